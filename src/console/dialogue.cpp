#include "console/dialogue.hpp"

#include <cfenv>

#include "console/driver.hpp"
#include "console/io_failure.hpp"
#include "posix/posix_io.hpp"
#include "console/signal_watch.hpp"
#include "console/streams.hpp"

namespace tbres {

int run_dialogue() {
    connect_closed_standard_descriptors();
    // A closed pipe on standard output loses the console lines, never the
    // run; a results file at its size limit takes the path of a full disk.
    report_failed_writes_as_errors();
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
