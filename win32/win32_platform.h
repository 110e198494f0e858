#pragma once
// The program's message box and busy cursor on Windows.
#include <windows.h>

#include <string>

// Installs MessageBoxW as the application's message box (caption: the
// executable's name without extension; OK only; warning or information icon;
// application-modal over the window of SetMessageBoxOwner; while the window
// shows English, MessageBoxExW asking for an English OK button) and the
// IDC_WAIT busy cursor.
void InstallWin32Platform();

// The window that owns every message box, and is disabled while one is up;
// nullptr: boxes without owner.
void SetMessageBoxOwner(HWND owner);
// Clears the owner if it is window (a window going away).
void ForgetMessageBoxOwner(HWND window);
// While held, a message box is not shown (the session is ending: nobody is
// left to read it, and it would keep the command from returning).
void HoldMessageBoxes(bool hold);

// Asks Windows to start the program again after it was ended for an update
// or by a crash or hang (Vista and later); false when refused.
bool RegisterForRestart();

// TRUE while a command shows the busy cursor and no message box is up: the
// window then answers WM_SETCURSOR with the busy cursor.
bool BusyCursorWanted();

// The executable's file name without folder and extension ("kt5530").
std::wstring ExecutableBaseName();
