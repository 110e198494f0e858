#pragma once
// How the configuration window looks on Windows, drawn with GDI: the teal
// background (the dialog's own brush), labels without boxes of their own,
// grey-framed group boxes and coloured button faces.
#include <windows.h>

#include "window/dlg_colors.h"

class CWin32Controls;

// Drawing objects of one window, made when it is created and deleted with it.
struct DlgPaintObjects {
    HBRUSH background = nullptr;  // CLR_WINDOW_BACKGROUND
    HFONT groupFont = nullptr;    // 10 pt "Microsoft Sans Serif" at the window's dpi, for group-box captions
};
// Makes the drawing objects and lets the group boxes of the layout paint
// themselves; call once the controls exist.
DlgPaintObjects SetUpDlgLook(HWND hDlg);
void DeleteDlgPaintObjects(DlgPaintObjects& objects);

// Answers the messages that colour the window (WM_CTLCOLORDLG,
// WM_CTLCOLORSTATIC, WM_DRAWITEM) and WM_DPICHANGED: true when msg was one of
// them, with the dialog procedure's return value in result.
bool OnLookMessage(UINT msg, WPARAM wParam, LPARAM lParam, const CWin32Controls& controls,
                   DlgPaintObjects& objects, INT_PTR& result);

// The window moved to a monitor of another resolution (dpi): the captions'
// font is made anew for it, the group boxes are painted with it, and the
// window takes the rectangle Windows suggested.
void OnDpiChanged(HWND hDlg, int dpi, const RECT& suggested, DlgPaintObjects& objects);

// A label's text in its colour straight on the window's background; returns
// the brush WM_CTLCOLORSTATIC answers with.
HBRUSH PrepareLabel(HDC dc, DlgColor text, const DlgPaintObjects& objects);

// An owner-drawn push button: face, raised edge (sunken while pressed),
// centred caption, focus rectangle.
void DrawColoredButton(const DRAWITEMSTRUCT& item, DlgColor face, DlgColor text);

// Where a group box's caption starts, in pixels from its left edge.
constexpr int GROUP_CAPTION_X = 10;

// From now on the group box paints itself: a one-pixel grey frame whose top
// edge runs at half the caption's height, and its caption at GROUP_CAPTION_X,
// 0 on a patch of the window's background; nothing inside the frame.
void PaintGroupBoxOurselves(HWND group, const DlgPaintObjects& objects);
