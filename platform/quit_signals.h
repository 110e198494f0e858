#pragma once
// The signals that ask a program to end (SIGTERM at logout or shutdown,
// SIGHUP when its terminal goes, SIGINT for Ctrl-C), turned into a
// descriptor that becomes readable, so the window can end the way its exit
// button ends it and write its settings back. The handler only writes one
// byte to a pipe; everything else happens on the window's thread.

// Catches the three signals. Returns the descriptor to watch, -1 when the
// pipe could not be made (the signals then keep their default action).
int InstallQuitSignals();

// The signal that arrived since the last call, 0 when none.
int TakeQuitSignal();

// Ends the process as the signal itself would have (its default action), so
// whoever started the program sees the usual status for it.
[[noreturn]] void ExitWithSignal(int sig);
