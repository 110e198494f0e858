#pragma once
// Busy cursor for the length of a command. The window installs hooks that
// switch the application cursor; without hooks (tools, tests) it does nothing.
#include <functional>

struct BusyCursorHooks {
    std::function<void()> begin;    // show the busy cursor
    std::function<void()> end;      // remove it
    std::function<void()> restore;  // show it again after a message box replaced it
};

void SetBusyCursorHooks(BusyCursorHooks hooks);

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
