#include "mpi/launcher_output.hpp"

#include <cstdlib>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace tbres::mpi {

namespace {

// Whether the process that started this one is the job's launcher: Open
// MPI's environment names the daemon of this machine and the job's head
// (mpirun) by the same address when they are one process.
bool started_by_launcher_here() {
    const char* head = std::getenv("OMPI_MCA_orte_hnp_uri");
    const char* local = std::getenv("OMPI_MCA_orte_local_daemon_uri");
    return head != nullptr && local != nullptr && std::strcmp(head, local) == 0;
}

// The system calls themselves: glibc 2.36 declares their wrappers without C
// linkage for C++.
int open_process(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

int duplicate_descriptor(int process, int fd) {
    return static_cast<int>(::syscall(SYS_pidfd_getfd, process, fd, 0));
}

}  // namespace

bool write_to_launchers_output() {
    if (!started_by_launcher_here()) {
        return false;
    }
    const int parent = open_process(::getppid());
    if (parent < 0) {
        return false;
    }
    const int output = duplicate_descriptor(parent, 1);
    ::close(parent);
    if (output < 0) {
        return false;
    }
    const bool replaced = ::dup2(output, 1) == 1;
    ::close(output);
    return replaced;
}

}  // namespace tbres::mpi
