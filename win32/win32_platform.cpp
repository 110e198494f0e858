#include "win32/win32_platform.h"

#include "platform/app_message_box.h"
#include "platform/busy_cursor.h"

#include <windows.h>

#include <iterator>

#include "platform/text_win32.h"
#include "texts/texts.h"

namespace {
int g_busyDepth = 0;
bool g_boxUp = false;
bool g_boxesHeld = false;
HWND g_boxOwner = nullptr;
HCURSOR g_cursorBefore = nullptr;

HCURSOR WaitCursor() { return LoadCursorW(nullptr, IDC_WAIT); }
HCURSOR ArrowCursor() { return LoadCursorW(nullptr, IDC_ARROW); }

int ShowMessageBox(const std::string& textUtf8, unsigned type)
{
    // Held while the session ends: a question is answered No, so that
    // nothing new starts then.
    if (g_boxesHeld)
        return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    // Only the information icon is asked for by name; everything else warns.
    const UINT icon = (type & 0xF0) == MB_ICONINFORMATION ? MB_ICONINFORMATION : MB_ICONWARNING;
    // The user reads the box with the normal arrow; a busy cursor returns after it.
    g_boxUp = true;
    if (g_busyDepth > 0)
        SetCursor(ArrowCursor());
    // Owned by the window, not by whichever window is active (none while the
    // window is inactive or starting): an owned box disables its owner, so no
    // second command can start under it.
    HWND owner = g_boxOwner != nullptr && IsWindow(g_boxOwner) ? g_boxOwner : nullptr;
    const std::wstring text = WideFromUtf8(textUtf8);
    // A question has Yes (the default button) and No, and nothing else
    // closes it: Windows gives such a box neither Esc nor a close box.
    const bool question = (type & MB_TYPEMASK) == MB_YESNO;
    const UINT style = (question ? MB_YESNO : MB_OK) | MB_APPLMODAL | icon;
    // Windows names the OK button in its own language; an English window
    // asks for an English one (where Windows has it).
    int pressed = 0;
    if (ShownLanguage() == TextLanguage::English)
        pressed = MessageBoxExW(owner, text.c_str(), ExecutableBaseName().c_str(), style,
                                MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    else
        pressed = MessageBoxW(owner, text.c_str(), ExecutableBaseName().c_str(), style);
    g_boxUp = false;
    if (g_busyDepth > 0)
        SetCursor(WaitCursor());
    if (!question)
        return IDOK;
    return pressed == IDYES ? IDYES : IDNO;
}
}  // namespace

std::wstring ExecutableBaseName()
{
    wchar_t path[MAX_PATH * 4] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    std::wstring name(path, n);
    const std::size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && dot != 0)
        name.erase(dot);
    return name;
}

bool BusyCursorWanted() { return g_busyDepth > 0 && !g_boxUp; }

void SetMessageBoxOwner(HWND owner) { g_boxOwner = owner; }

void ForgetMessageBoxOwner(HWND window)
{
    if (g_boxOwner == window)
        g_boxOwner = nullptr;
}

void HoldMessageBoxes(bool hold) { g_boxesHeld = hold; }

bool RegisterForRestart()
{
    // No arguments to repeat: the program takes none. Windows restarts it
    // after an update or a crash (once it has run for a minute).
    return SUCCEEDED(RegisterApplicationRestart(nullptr, 0));
}

void InstallWin32Platform()
{
    SetAppMessageBoxHandler(&ShowMessageBox);
    BusyCursorHooks hooks;
    hooks.begin = [] {
        const HCURSOR before = SetCursor(WaitCursor());
        if (g_busyDepth++ == 0)
            g_cursorBefore = before;
    };
    hooks.end = [] {
        if (g_busyDepth > 0 && --g_busyDepth == 0)
            SetCursor(g_cursorBefore != nullptr ? g_cursorBefore : ArrowCursor());
    };
    hooks.restore = [] {
        if (g_busyDepth > 0)
            SetCursor(WaitCursor());
    };
    SetBusyCursorHooks(std::move(hooks));
}
