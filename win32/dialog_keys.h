#pragma once
// Tab, the arrows, Enter and Esc in a modeless companion window (traffic,
// MODBUS check): the configuration window's message loop does not route
// them, so each window installs a message filter that hands its messages to
// IsDialogMessage.
#include <windows.h>

// TRUE when the filtered message (the hook's lParam) belongs to dialog or
// one of its controls and IsDialogMessage took it. The guard inside stops
// the recursion of IsDialogMessage calling the filter itself.
BOOL FilterDialogKeys(HWND dialog, int code, LPARAM lParam);
