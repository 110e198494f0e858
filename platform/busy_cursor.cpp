/*
 * Ties the installed hooks to a CWaitCursor's lifetime; each is tested before its call because an
 * empty std::function throws.
 */
#include "platform/busy_cursor.h"

#include <utility>

namespace {
BusyCursorHooks& Hooks()
{
    static BusyCursorHooks hooks;
    return hooks;
}
}  // namespace

void SetBusyCursorHooks(BusyCursorHooks hooks) { Hooks() = std::move(hooks); }

CWaitCursor::CWaitCursor()
{
    if (Hooks().begin)
        Hooks().begin();
}

CWaitCursor::~CWaitCursor()
{
    if (Hooks().end)
        Hooks().end();
}

void CWaitCursor::Restore()
{
    if (Hooks().restore)
        Hooks().restore();
}
