#pragma once
// Where kt5530ctl's messages and traces go.
#include <string>

// Messages of the core (AppMessageBox): warnings to standard error,
// information (success) to standard output.
void InstallConsoleMessages();

// Every frame sent and received, in hex with a time stamp and what it is,
// on standard error.
void InstallFrameTrace();

// Writes text to standard output and remembers why a write failed, even
// when it failed inside a long write that filled the stream's buffer.
void WriteStandardOutput(const std::string& text);

// Flushes standard output and tells whether everything written to it arrived
// (a full disk, /dev/full, a closed output all fail); says so on standard
// error when not.
bool FinishStandardOutput();
