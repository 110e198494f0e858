#pragma once
#include "texts/texts.h"

// The traffic window beside the configuration window: caption
// (TextKey::TrafficCaption), font, its
// three controls and their places in dialog units of its font. Toolkit-free,
// like the window's and the About box's tables; each front end builds its
// window from it.

constexpr char TRAFFIC_FONT_FACE[] = "MS Shell Dlg";
constexpr int TRAFFIC_FONT_POINTS = 9;
constexpr int TRAFFIC_WIDTH_DU = 400;
constexpr int TRAFFIC_HEIGHT_DU = 220;

// Control IDs of the traffic window (its own, apart from the main window's).
constexpr int IDC_TRAFFIC_LIST = 1100;
constexpr int IDC_TRAFFIC_CLEAR = 1101;
constexpr int IDC_TRAFFIC_SAVE = 1102;

struct TrafficRow {
    int id;
    TextKey text;
    int x, y, w, h;
};

// The list fills the window above the buttons; the buttons sit at its lower
// right. A front end that lets the window be resized keeps these margins.
constexpr TrafficRow TRAFFIC_CONTROLS[] = {
    {IDC_TRAFFIC_LIST, TextKey::NoText, 7, 7, 386, 184},
    {IDC_TRAFFIC_CLEAR, TextKey::TrafficClear, 289, 199, 50, 14},
    {IDC_TRAFFIC_SAVE, TextKey::TrafficSave, 343, 199, 50, 14},
};
