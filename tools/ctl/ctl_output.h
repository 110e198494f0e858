#pragma once
// Where kt5530ctl's messages and traces go.

// Messages of the core (AppMessageBox): warnings to standard error,
// information (success) to standard output.
void InstallConsoleMessages();

// Every frame sent and received, in hex with a time stamp, on standard error.
void InstallFrameTrace();
