#pragma once
#include "texts/texts.h"

// The About box (dialog template 100): caption (TextKey::AboutCaption), font
// and its four controls,
// in dialog units of its own font. Toolkit-free, like the window's table.

constexpr char ABOUT_FONT_FACE[] = "MS Shell Dlg";
constexpr int ABOUT_FONT_POINTS = 9;
constexpr int ABOUT_WIDTH_DU = 170;
constexpr int ABOUT_HEIGHT_DU = 62;

struct AboutRow {
    TextKey text;  // shown as it is (an ampersand is no mnemonic)
    int x, y, w, h;
};

constexpr AboutRow ABOUT_ICON = {TextKey::NoText, 14, 14, 20, 20};
constexpr AboutRow ABOUT_VERSION = {TextKey::AboutVersion, 42, 14, 114, 8};
constexpr AboutRow ABOUT_NOTICE = {TextKey::AboutNotice, 42, 26, 114, 8};
constexpr AboutRow ABOUT_OK = {TextKey::Ok, 113, 41, 50, 14};  // the default button, IDOK
