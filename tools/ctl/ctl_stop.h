#pragma once
// The requests to end kt5530ctl: SIGINT, SIGTERM and SIGHUP on Linux;
// Ctrl+C, Ctrl+Break and closing the console on Windows. They do not end the
// program where they arrive: a port left open would stay locked (a
// pseudo-terminal keeps its exclusive-use flag while its peer holds it). The
// commands look between the steps of an exchange and between the tries of a
// scan, release the port, and then end as the request would have.
// Platform parts in ctl_stop_posix.cpp and ctl_stop_win32.cpp.

// Catches the requests. On Linux also ignores SIGPIPE: progress that a closed
// pipe no longer takes is dropped, and the result still goes to standard output.
void InstallStopRequests();

// The request that has arrived, 0 while none has; it stays once seen.
int StopRequest();

// Ends the program as the request itself would have (on Linux the signal's
// default action, so the shell sees 128 + its number). Call with the port
// released and the progress line ended.
[[noreturn]] void EndForStopRequest(int request);
