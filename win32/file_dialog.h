#pragma once
// The file dialog of the Windows front end (CDlgControls::AskFileName): the
// common Save As and Open dialogs of comdlg32.
#include <windows.h>

#include <string>

#include "window/dlg_controls.h"

bool AskFileNameWin32(HWND owner, bool save, FileKind kind, const std::string& folder,
                      const std::string& suggestedName, std::string& path);
