"""Ctrl-C stops a computation at once, leaves no thread computing, and the next one is right."""

import os
import signal
import subprocess
import sys
import textwrap
import threading
import time

import tbres

# What the children share: the threads of this process, and the processor
# time its threads take while the main thread sleeps a second.
HELPERS = textwrap.dedent("""
    import os, threading, time, _thread
    import tbres

    def thread_count():
        return len(os.listdir("/proc/self/task"))

    def busy_while_asleep():
        before = os.times()
        time.sleep(1.0)
        after = os.times()
        return (after.user + after.system) - (before.user + before.system)
""")

# A small survey, then a long one that the test interrupts once the engine's
# threads are running, then the small one again.
SURVEY_CHILD = HELPERS + textwrap.dedent("""
    small = dict(max_p=8, max_q=4, planets=(5, 6), a_range=(2.8, 3.0), e=0.3, inc=35,
                 argper=127, rho=True, threads=3)
    before = tbres.survey(**small)
    baseline = thread_count()

    def announce_workers():
        while thread_count() <= baseline + 1:
            time.sleep(0.005)
        print("computing", flush=True)

    watcher = threading.Thread(target=announce_workers)
    watcher.start()
    try:
        tbres.survey(40, 12, planets=(1, 8), a_range=(0.3, 40.0), e=0.2, inc=10, argper=30,
                     threads=4)
        print("finished", flush=True)
    except KeyboardInterrupt:
        print("interrupted", flush=True)
    watcher.join()
    print("busy", busy_while_asleep(), flush=True)
    after = tbres.survey(**small)
    kept = thread_count()
    tbres.survey(**small)
    print("same", before.tobytes() == after.tobytes(), flush=True)
    print("threads", kept == thread_count(), flush=True)
""")


# How soon an interrupt must be taken. The computations check for one
# between samples or steps, a small fraction of a second apart, so an idle
# machine answers within a tenth of a second; the bound leaves room for a
# machine busy with other builds and tests, and stays far below the length
# of each interrupted call (tens of seconds or more).
RESPONSE = 5.0


class Child:
    """A child interpreter running `code`, killed if it has not ended within `limit` seconds."""

    def __init__(self, code, limit):
        self.process = subprocess.Popen([sys.executable, "-c", code], stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True,
                                        env=os.environ.copy())
        self.guard = threading.Timer(limit, self.process.kill)
        self.guard.start()

    def line(self):
        return self.process.stdout.readline()

    def rest(self):
        """The words of the child's remaining output, once it has ended with status 0."""
        words = self.process.stdout.read().split()
        assert self.process.wait() == 0, self.process.stderr.read()
        return words

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.guard.cancel()
        self.process.kill()
        self.process.wait()


def test_ctrl_c_raises_keyboard_interrupt_promptly_and_leaves_no_thread_computing():
    with Child(SURVEY_CHILD, 60.0) as child:
        assert child.line() == "computing\n"
        sent = time.monotonic()
        child.process.send_signal(signal.SIGINT)
        assert child.line() == "interrupted\n"
        assert time.monotonic() - sent < RESPONSE
        rest = child.rest()
    # Four threads still computing would take four seconds of a second's sleep.
    assert rest[0] == "busy" and float(rest[1]) < 0.5, rest
    # The engines are kept from one call to the next, not made again.
    assert rest[2:] == ["same", "True", "threads", "True"], rest


# One strength of 2000 samples and |k2| = 1000: a run of its samples takes
# seconds on one thread. The interrupt comes from a thread of the child a
# second after the engine's thread has started, so within a run.
STRENGTH_CHILD = HELPERS + textwrap.dedent("""
    baseline = thread_count()
    sent = []

    def interrupt_a_run():
        while thread_count() <= baseline + 1:
            time.sleep(0.005)
        time.sleep(1.0)
        sent.append(time.monotonic())
        _thread.interrupt_main()

    interrupter = threading.Thread(target=interrupt_a_run)
    interrupter.start()
    try:
        tbres.strength((5, 6), (1, 1, -1000), e=0.3, inc=10, argper=30, samples=2000, threads=1)
        print("finished", flush=True)
    except KeyboardInterrupt:
        print("interrupted", time.monotonic() - sent[0], flush=True)
    interrupter.join()
    print("busy", busy_while_asleep(), flush=True)
""")


def test_ctrl_c_stops_a_strength_of_2000_samples_within_its_run():
    with Child(STRENGTH_CHILD, 120.0) as child:
        lines = child.rest()
    # A run of samples takes ten seconds or more here; checked between its
    # mean anomalies, the interrupt is taken within a fraction of a second.
    assert lines[0] == "interrupted" and float(lines[1]) < 5.0, lines
    assert lines[2] == "busy" and float(lines[3]) < 0.5, lines


def test_other_python_threads_run_while_a_survey_computes():
    ticks = 0
    worker = threading.Thread(target=tbres.survey, args=(12, 4), kwargs=dict(
        planets=(5, 6), a_range=(2.0, 3.0), e=0.1, inc=5, argper=60, threads=1))
    worker.start()
    while worker.is_alive():
        ticks += 1
        time.sleep(0.001)
    worker.join()
    assert ticks > 20


def interrupted_promptly(call, delay, limit):
    """`call` (code using tbres) run in a child, sent SIGINT `delay` seconds after it starts,
    raises KeyboardInterrupt within RESPONSE seconds."""
    code = "import tbres\nprint('started', flush=True)\ntry:\n" + textwrap.indent(
        textwrap.dedent(call), "    ") + textwrap.dedent("""
            print("finished", flush=True)
        except KeyboardInterrupt:
            print("interrupted", flush=True)
    """)
    with Child(code, limit) as child:
        assert child.line() == "started\n"
        time.sleep(delay)
        sent = time.monotonic()
        child.process.send_signal(signal.SIGINT)
        assert child.line() == "interrupted\n"
        assert time.monotonic() - sent < RESPONSE
        child.rest()


def test_ctrl_c_stops_a_long_search_promptly():
    # All 28 planet pairs at max p 100: seconds of enumeration before any strength.
    interrupted_promptly("""
        tbres.search(100, 300, planets=(1, 8), a_range=(0.01, 1000.0))
    """, 0.3, 60.0)


def test_ctrl_c_stops_the_integration_of_bodies_promptly():
    # One body integrated for 10^7 years on one thread: minutes.
    interrupted_promptly("""
        body = {"name": ["A"], "a": [3.0794], "e": [0.1], "inc": [5.0], "argper": [0.0],
                "epoch": [2451545.0], "M": [100.0], "node": [0.0]}
        tbres.bodies(body, window=0.01, max_p=6, max_q=3, pair=(5, 6), verify=True,
                     years=1e7, threads=1)
    """, 3.0, 120.0)
