#pragma once
// SIGTERM, SIGINT and SIGHUP (the terminal closed, a logout) as quit
// requests; SIGQUIT keeps its default (a core dump). The handlers are
// installed before anything else of the program runs (ahead of every other
// static object), so a request at any point of start-up is only counted; the
// application loop takes each one as an interrupt message and ends in order,
// with code 0. A signal the parent process set to be ignored (nohup) stays
// ignored.

namespace platform {

// Idempotent; called by the program's static initialisation.
void InstallTerminationHandlers();
// How many termination signals have arrived since the program started.
int TerminationRequests();

}
