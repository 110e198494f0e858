/*
 * Gives the dialog its own look: background and label colours, coloured buttons, and group boxes
 * it paints itself. SetUpDlgLook makes the brush and font and subclasses the group boxes;
 * OnLookMessage then answers the dialog's colour, drawing and resolution messages with them. The
 * group boxes hold the bare font handle, so a font may be deleted only after they have been given
 * another or will paint no more. DeleteDlgPaintObjects ends the objects' life.
 */
#include "win32/dlg_paint.h"

#include <commctrl.h>

#include <string>

#include "win32/win32_controls.h"

namespace {
constexpr UINT_PTR GROUP_SUBCLASS_ID = 1;

// The buffer has one place more than the length for the closing null; the text is then cut to what
// was really copied, and is empty if that failed.
std::wstring TextOf(HWND h)
{
    const int len = GetWindowTextLengthW(h);
    std::wstring text(static_cast<std::size_t>(len) + 1, L'\0');
    const int got = GetWindowTextW(h, text.data(), len + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

// Paints frame and caption in answer to WM_PAINT. Without a font or pen the device context keeps
// the one it has.
void PaintGroupBox(HWND group, HFONT font)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(group, &ps);
    RECT rc;
    GetClientRect(group, &rc);
    HPEN pen = CreatePen(PS_SOLID, 1, CLR_GROUP_FRAME);
    HGDIOBJ oldPen = pen != nullptr ? SelectObject(dc, pen) : nullptr;
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // The top edge lies at half the text height, level with the middle of the caption: a height of
    // 16 puts it at 8. The null brush leaves the inside unpainted, so controls within the frame
    // are not covered.
    Rectangle(dc, rc.left, tm.tmHeight / 2, rc.right, rc.bottom);
    // The caption's cell hides the frame's top edge behind the text.
    const std::wstring caption = TextOf(group);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, CLR_WINDOW_BACKGROUND);
    SetTextColor(dc, CLR_BLACK);
    TextOutW(dc, GROUP_CAPTION_X, 0, caption.c_str(), static_cast<int>(caption.size()));
    // The old objects go back in before the pen is deleted, as a pen must not be deleted while it
    // is selected.
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    if (oldPen != nullptr)
        SelectObject(dc, oldPen);
    EndPaint(group, &ps);
    if (pen != nullptr)
        DeleteObject(pen);
}

// 10 points at dpi: 13 pixels at 96 dpi, 20 at 144.
HFONT MakeGroupFont(int dpi)
{
    // A negative height asks for the height of the characters, without the font's internal
    // leading.
    return CreateFontW(-MulDiv(10, dpi, 72), 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       L"Microsoft Sans Serif");
}

// The resolution of the monitor the window is on. GetDpiForWindow came with
// Windows 10 (1607); before it the screen has one resolution for every window.
int WindowDpi(HWND h)
{
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Looked up at run time and only once, so the program also starts where user32.dll has no such
    // function. A null or a result of 0 leads on to the screen's own resolution.
    static const auto getDpi = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpi != nullptr)
        if (const UINT dpi = getDpi(h))
            return static_cast<int>(dpi);
    HDC dc = GetDC(h);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(h, dc);
    return dpi;
}

// Stands in front of the button class for one group box; font is the handle given to
// SetWindowSubclass.
LRESULT CALLBACK GroupBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR font)
{
    switch (msg) {
    case WM_PAINT:
        PaintGroupBox(h, reinterpret_cast<HFONT>(font));
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the window's background shows through the frame
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The button class would draw its own group box here; draw ours instead.
        const LRESULT r = DefSubclassProc(h, msg, wParam, lParam);
        // The group box erases nothing itself, so the parent is redrawn with erasing; otherwise a
        // longer old caption would show behind a shorter new one.
        InvalidateRect(GetParent(h), nullptr, TRUE);
        return r;
    }
    // The last message a window gets: the subclass is taken off here and the message still passed
    // on.
    case WM_NCDESTROY:
        RemoveWindowSubclass(h, &GroupBoxProc, GROUP_SUBCLASS_ID);
        break;
    }
    return DefSubclassProc(h, msg, wParam, lParam);
}
}  // namespace

// Call it once the dialog's controls exist. The caller owns the returned objects and hands them to
// DeleteDlgPaintObjects.
DlgPaintObjects SetUpDlgLook(HWND hDlg)
{
    DlgPaintObjects objects;
    objects.background = CreateSolidBrush(CLR_WINDOW_BACKGROUND);
    objects.groupFont = MakeGroupFont(WindowDpi(hDlg));
    for (const ControlRow& row : DLG_CONTROLS)
        if (row.kind == ControlKind::GroupBox)
            PaintGroupBoxOurselves(GetDlgItem(hDlg, row.id), objects);
    return objects;
}

void OnDpiChanged(HWND hDlg, int dpi, const RECT& suggested, DlgPaintObjects& objects)
{
    // The captions' font for the new resolution; the frames' tops follow
    // its height when they are painted again.
    HFONT old = objects.groupFont;
    // The group boxes get the new font before the old one is deleted, so none is left with a dead
    // handle.
    objects.groupFont = MakeGroupFont(dpi);
    for (const ControlRow& row : DLG_CONTROLS)
        if (row.kind == ControlKind::GroupBox)
            PaintGroupBoxOurselves(GetDlgItem(hDlg, row.id), objects);
    if (old != nullptr)
        DeleteObject(old);
    // The size Windows proposes keeps the window's place on the new monitor.
    SetWindowPos(hDlg, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hDlg, nullptr, TRUE);
}

void DeleteDlgPaintObjects(DlgPaintObjects& objects)
{
    if (objects.background != nullptr)
        DeleteObject(objects.background);
    if (objects.groupFont != nullptr)
        DeleteObject(objects.groupFont);
    // Clearing the handles makes a second call harmless.
    objects = {};
}

// The brush returned still belongs to objects; the caller must not delete it.
HBRUSH PrepareLabel(HDC dc, DlgColor text, const DlgPaintObjects& objects)
{
    SetTextColor(dc, text);
    SetBkMode(dc, TRANSPARENT);
    // The label fills its rectangle with the window's own colour, so a shorter
    // new text leaves nothing of the old one behind.
    return objects.background;
}

void DrawColoredButton(const DRAWITEMSTRUCT& item, DlgColor face, DlgColor text)
{
    HDC dc = item.hDC;
    RECT rc = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    HBRUSH brush = CreateSolidBrush(face);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    DrawEdge(dc, &rc, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    const std::wstring caption = TextOf(item.hwndItem);
    RECT textRect = rc;
    // The caption moves one pixel right and down with the sunken edge, so the button seems to go
    // in.
    if (pressed)
        OffsetRect(&textRect, 1, 1);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : text);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &textRect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Drawn last, over the face, and three pixels in so that it stays clear of the edge.
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        InflateRect(&rc, -3, -3);
        DrawFocusRect(dc, &rc);
    }
}

void PaintGroupBoxOurselves(HWND group, const DlgPaintObjects& objects)
{
    // For a group box that already has this procedure and id, the call only replaces the font
    // handle, which is how OnDpiChanged passes on a new font.
    SetWindowSubclass(group, &GroupBoxProc, GROUP_SUBCLASS_ID, reinterpret_cast<DWORD_PTR>(objects.groupFont));
    InvalidateRect(group, nullptr, TRUE);
}

// True means the message is dealt with and result holds its answer; on false, result is untouched
// and the message is left to the caller.
bool OnLookMessage(UINT msg, WPARAM wParam, LPARAM lParam, const CWin32Controls& controls,
                   DlgPaintObjects& objects, INT_PTR& result)
{
    switch (msg) {
    case WM_DPICHANGED:
        // The high word of wParam is the new vertical resolution, and lParam points to the window
        // rectangle Windows suggests.
        OnDpiChanged(controls.Dialog(), HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam), objects);
        result = TRUE;
        return true;
    case WM_CTLCOLORDLG:
        result = reinterpret_cast<INT_PTR>(objects.background);
        return true;
    case WM_CTLCOLORSTATIC: {
        const ControlRow* row = FindControlRow(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        if (row == nullptr || (row->kind != ControlKind::Label && row->kind != ControlKind::EtchedLine))
            return false;  // an edit shown read-only keeps the system's colours
        result = reinterpret_cast<INT_PTR>(
            PrepareLabel(reinterpret_cast<HDC>(wParam), controls.TextColor(row->id), objects));
        return true;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_BUTTON)
            return false;
        const int id = static_cast<int>(item->CtlID);
        DrawColoredButton(*item, controls.FaceColor(id), controls.TextColor(id));
        result = TRUE;
        return true;
    }
    default:
        return false;
    }
}
