#pragma once

namespace tbres::mpi {

// Gives rank 0 the standard output of the mpirun that started it.
//
// Under mpirun, a rank's standard output is a pipe to mpirun, which copies
// what comes through to its own standard output: a write that fails there
// is lost without a word (a full disk, and the job ends with status 0), and
// a reader that goes away ends mpirun with a signal of its own. Written
// directly, those failures are the run's own, reported with the messages
// and statuses of tbres.
//
// It takes effect when this process was started by Open MPI's mpirun on
// mpirun's own machine (the job's launcher is the local daemon) and the
// system lets it duplicate its parent's descriptor (pidfd_getfd: Linux 5.6
// or later, the same user, and a ptrace policy that allows it). Otherwise
// nothing changes and the output goes through the launcher as before.
// Returns whether it took effect.
bool write_to_launchers_output();

}  // namespace tbres::mpi
