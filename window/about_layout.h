#pragma once
// The About box (dialog template 100): caption, font and its four controls,
// in dialog units of its own font. Toolkit-free, like the window's table.

constexpr char ABOUT_CAPTION[] = "关于 KT-5530";
constexpr char ABOUT_FONT_FACE[] = "MS Shell Dlg";
constexpr int ABOUT_FONT_POINTS = 9;
constexpr int ABOUT_WIDTH_DU = 170;
constexpr int ABOUT_HEIGHT_DU = 62;

struct AboutRow {
    const char* text;  // UTF-8, shown as it is (an ampersand is no mnemonic)
    int x, y, w, h;
};

constexpr AboutRow ABOUT_ICON = {"", 14, 14, 20, 20};
constexpr AboutRow ABOUT_VERSION = {"KT-5530，版本 1.1", 42, 14, 114, 8};
constexpr AboutRow ABOUT_NOTICE = {"版权所有 (C) 2026 KT网关开发组", 42, 26, 114, 8};
constexpr AboutRow ABOUT_OK = {"确定", 113, 41, 50, 14};  // the default button, IDOK
