#pragma once
// Resource numbers of kt5530.exe (res/kt5530_win32.rc); a plain macro, since
// the resource compiler reads this file too.
#define IDR_MAINFRAME 128
