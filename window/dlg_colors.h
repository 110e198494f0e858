#pragma once
// The window's colours, 0x00BBGGRR as the original platform packs them, so a
// Win32 front end passes them on unchanged and Qt unpacks them.
#include <cstdint>

using DlgColor = std::uint32_t;

constexpr DlgColor DlgRgb(int r, int g, int b)
{
    return static_cast<DlgColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

constexpr DlgColor CLR_WINDOW_BACKGROUND = DlgRgb(90, 200, 200);
constexpr DlgColor CLR_BUTTON_FACE = DlgRgb(100, 210, 210);
constexpr DlgColor CLR_BUTTON_FACE_OPEN = DlgRgb(255, 148, 115);
constexpr DlgColor CLR_BUTTON_TEXT = DlgRgb(0, 0, 200);
constexpr DlgColor CLR_BLACK = DlgRgb(0, 0, 0);
constexpr DlgColor CLR_RED = DlgRgb(255, 0, 0);
constexpr DlgColor CLR_BLUE = DlgRgb(0, 0, 255);
constexpr DlgColor CLR_GROUP_FRAME = DlgRgb(122, 122, 122);
