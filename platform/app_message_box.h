#pragma once
// The application's message box. Core code (link, protocol, settings) reports
// every failure through this one function, at the point of detection; the
// program that hosts the core decides how a box is shown: the window installs
// a modal dialog, the command-line tools a writer to standard error, tests a
// recorder.
#include <functional>
#include <string>

#include "platform/win_types.h"  // MB_ICONEXCLAMATION, MB_ICONINFORMATION

using AppMessageBoxHandler = std::function<void(const std::string& textUtf8, unsigned type)>;

// Shows text (UTF-8) with an OK button and the given icon; returns when dismissed.
void AppMessageBox(const std::string& text, unsigned type = MB_ICONEXCLAMATION);

// Installs the handler used by AppMessageBox and returns the previous one.
// With no handler installed the text goes to standard error.
AppMessageBoxHandler SetAppMessageBoxHandler(AppMessageBoxHandler handler);
