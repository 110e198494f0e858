#pragma once
// The program's message box and busy cursor on Windows.

// Installs MessageBoxW as the application's message box (caption: the
// executable's name without extension; OK only; warning or information icon)
// and the IDC_WAIT busy cursor.
void InstallWin32Platform();

// TRUE while a command shows the busy cursor and no message box is up: the
// window then answers WM_SETCURSOR with the busy cursor.
bool BusyCursorWanted();

// The executable's file name without folder and extension ("kt5530").
#include <string>
std::wstring ExecutableBaseName();
