/*
 * Passes a message to the one handler shared by the process, or prints it and returns a default
 * answer.
 */
#include "platform/app_message_box.h"

#include <cstdio>
#include <utility>

namespace {
AppMessageBoxHandler& Handler()
{
    static AppMessageBoxHandler handler;
    return handler;
}
}  // namespace

int AppMessageBox(const std::string& text, unsigned type)
{
    if (Handler())
        return Handler()(text, type);
    std::fprintf(stderr, "%s\n", text.c_str());
    // Masking drops the icon bits, leaving the button set.
    return (type & 0x0F) == MB_YESNO ? IDNO : IDOK;
}

AppMessageBoxHandler SetAppMessageBoxHandler(AppMessageBoxHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}
