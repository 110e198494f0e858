#pragma once
// Where kt5530ctl's messages and traces go.

// Messages of the core (AppMessageBox): warnings to standard error,
// information (success) to standard output.
void InstallConsoleMessages();

// Every frame sent and received, in hex with a time stamp, on standard error.
void InstallFrameTrace();

// Flushes standard output and tells whether everything written to it arrived
// (a full disk, /dev/full, a closed output all fail); says so on standard
// error when not.
bool FinishStandardOutput();
