#pragma once
// Where kt5530ctl's messages and traces go.
#include <string>

// Messages of the core (AppMessageBox): warnings to standard error,
// information (success) to standard output.
void InstallConsoleMessages();

// Every frame sent and received, in hex with a time stamp and what it is,
// on standard error.
void InstallFrameTrace();

// The progress bar of a scan on a terminal: drawn over itself with "\r" on a
// line of its own. Everything else written to standard error or a message
// (a frame trace, the core's messages, an error) first ends the bar's line,
// so it never lands behind the bar.
void DrawProgressLine(const std::string& text);
// Ends the bar's line, if one is drawn: before any other output and on every
// way out of a scan.
void EndProgressLine();

// Writes text to standard error after ending the progress line. Text that
// cannot be written (a closed pipe) is dropped.
void WriteStandardError(const std::string& text);

// Writes text to standard output and remembers why a write failed, even
// when it failed inside a long write that filled the stream's buffer.
void WriteStandardOutput(const std::string& text);

// Flushes standard output and tells whether everything written to it arrived
// (a full disk, /dev/full, a closed output all fail); says so on standard
// error when not.
bool FinishStandardOutput();
