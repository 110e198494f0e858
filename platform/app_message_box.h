#pragma once
// The application's message box. Core code (link, protocol, settings) reports
// every failure through this one function, at the point of detection; the
// program that hosts the core decides how a box is shown: the window installs
// a modal dialog, the command-line tools a writer to standard error, tests a
// recorder.
#include <functional>
#include <string>

#include "platform/win_types.h"  // MB_ICONEXCLAMATION, MB_ICONINFORMATION, MB_YESNO

// Shows the box and returns the button that closed it (IDOK, IDYES, IDNO).
using AppMessageBoxHandler = std::function<int(const std::string& textUtf8, unsigned type)>;

// Shows text (UTF-8) with the given icon and an OK button, or Yes and No
// with MB_YESNO; returns when dismissed, with IDOK, IDYES or IDNO. A box
// nobody can answer (no window: the text goes to standard error) is IDNO.
int AppMessageBox(const std::string& text, unsigned type = MB_ICONEXCLAMATION);

// Installs the handler used by AppMessageBox and returns the previous one.
// With no handler installed the text goes to standard error.
AppMessageBoxHandler SetAppMessageBoxHandler(AppMessageBoxHandler handler);
