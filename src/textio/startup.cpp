#include "textio/startup.hpp"

#include <cfenv>
#include <csignal>

#include "survey/driver.hpp"
#include "textio/io_failure.hpp"
#include "textio/posix_io.hpp"
#include "textio/signal_watch.hpp"
#include "textio/streams.hpp"

namespace tbres {

int run_program() {
    connect_closed_standard_descriptors();
    // A closed pipe on standard output loses the console lines, never the run.
    std::signal(SIGPIPE, SIG_IGN);
    std::fesetenv(FE_DFL_ENV);

    Streams streams;
    SignalWatch signal_watch(streams);
    int status = 0;
    try {
        status = run_survey(streams);
    } catch (const IoFailure& failure) {
        streams.fail(failure);
    }
    // No other thread is left once the watcher has ended, so the streams
    // can be closed and the process left in the ordinary way.
    signal_watch.stop();
    streams.close_all();
    return status;
}

}  // namespace tbres
