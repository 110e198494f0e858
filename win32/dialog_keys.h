#pragma once
// Tab, the arrows, Enter and Esc in a modeless companion window (traffic,
// MODBUS check): the configuration window's message loop does not route
// them, so a message filter on the thread hands the messages of each added
// window to IsDialogMessage.
#include <windows.h>

// Adds dialog to the windows the filter serves (the filter is installed with
// the first one). A window adds itself when created.
void AddDialogKeys(HWND dialog);
// Takes dialog out again (the filter goes with the last one). A window takes
// itself out when destroyed.
void RemoveDialogKeys(HWND dialog);
