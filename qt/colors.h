#pragma once
// Colours as the window's drawing code names them: COLORREF 0x00BBGGRR.
#include <QColor>
#include <cstdint>

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

inline QColor ToQColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

constexpr COLORREF CLR_WINDOW_BACKGROUND = RGB(90, 200, 200);
constexpr COLORREF CLR_BUTTON_FACE = RGB(100, 210, 210);
constexpr COLORREF CLR_BUTTON_FACE_OPEN = RGB(255, 148, 115);
constexpr COLORREF CLR_BUTTON_TEXT = RGB(0, 0, 200);
constexpr COLORREF CLR_RED = RGB(255, 0, 0);
constexpr COLORREF CLR_BLUE = RGB(0, 0, 255);
constexpr COLORREF CLR_GROUP_FRAME = RGB(122, 122, 122);
