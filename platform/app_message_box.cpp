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

void AppMessageBox(const std::string& text, unsigned type)
{
    if (Handler()) {
        Handler()(text, type);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

AppMessageBoxHandler SetAppMessageBoxHandler(AppMessageBoxHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}
