#pragma once
// The MODBUS check window beside the configuration window: caption
// (TextKey::CheckCaption), font, its controls and their places in dialog
// units of its font. Toolkit-free, like the traffic window's table; each
// front end builds its window from it.
#include <string>

#include "texts/texts.h"

constexpr char CHECK_FONT_FACE[] = "MS Shell Dlg";
constexpr int CHECK_FONT_POINTS = 9;
constexpr int CHECK_WIDTH_DU = 440;
constexpr int CHECK_HEIGHT_DU = 250;

// Control IDs of the check window (its own, apart from the other windows').
constexpr int IDC_CHECK_PORT = 1200;        // the gateway port the cable is on: RS485, RS232
constexpr int IDC_CHECK_BAUD = 1201;
constexpr int IDC_CHECK_PARITY = 1202;
constexpr int IDC_CHECK_STOPBITS = 1203;
constexpr int IDC_CHECK_ADDR = 1204;        // MODBUS address
constexpr int IDC_CHECK_FUNCTION = 1205;    // 03, 04
constexpr int IDC_CHECK_START = 1206;       // first register, 0-based
constexpr int IDC_CHECK_COUNT = 1207;
constexpr int IDC_CHECK_INTERVAL = 1208;    // ms between polls
constexpr int IDC_CHECK_UNSIGNED32 = 1209;  // check box: the pairs as unsigned 32-bit too
constexpr int IDC_CHECK_READ_ONCE = 1210;
constexpr int IDC_CHECK_START_POLL = 1211;
constexpr int IDC_CHECK_STOP_POLL = 1212;
constexpr int IDC_CHECK_TABLE = 1213;       // the results, a row per register
constexpr int IDC_CHECK_STATUS = 1214;      // time and outcome of the last reply
constexpr int IDC_CHECK_LABEL = -1;         // a label nobody reaches

enum class CheckKind { Label, List, Edit, CheckBox, Button, Table, Status };

// Item lists of the check window's lists.
enum class CheckItems { None, GatewayPort, Baud, Parity, StopBits, Function };

struct CheckRow {
    int id;
    CheckKind kind;
    TextKey text;
    int x, y, w, h;  // dialog units; for a list, h is the height of the opened list
    CheckItems items = CheckItems::None;
};

// In tab order. The table and the status line follow the window's size: a
// front end that lets the window be resized keeps their margins.
constexpr CheckRow CHECK_CONTROLS[] = {
    {IDC_CHECK_LABEL, CheckKind::Label, TextKey::CheckGatewayPortLabel, 7, 9, 50, 8},
    {IDC_CHECK_PORT, CheckKind::List, TextKey::NoText, 59, 7, 44, 60, CheckItems::GatewayPort},
    {IDC_CHECK_LABEL, CheckKind::Label, TextKey::BaudLabel, 111, 9, 30, 8},
    {IDC_CHECK_BAUD, CheckKind::List, TextKey::NoText, 143, 7, 44, 120, CheckItems::Baud},
    {IDC_CHECK_LABEL, CheckKind::Label, TextKey::ParityLabel, 195, 9, 30, 8},
    {IDC_CHECK_PARITY, CheckKind::List, TextKey::NoText, 227, 7, 38, 60, CheckItems::Parity},
    {IDC_CHECK_LABEL, CheckKind::Label, TextKey::StopBitsLabel, 273, 9, 30, 8},
    {IDC_CHECK_STOPBITS, CheckKind::List, TextKey::NoText, 305, 7, 38, 60, CheckItems::StopBits},
    {IDC_CHECK_LABEL, CheckKind::Label, TextKey::CheckAddrLabel, 347, 9, 52, 8},
    {IDC_CHECK_ADDR, CheckKind::Edit, TextKey::NoText, 401, 7, 32, 12},
    {IDC_CHECK_LABEL, CheckKind::Label, TextKey::CheckFunctionLabel, 7, 27, 50, 8},
    {IDC_CHECK_FUNCTION, CheckKind::List, TextKey::NoText, 59, 25, 110, 60, CheckItems::Function},
    {IDC_CHECK_LABEL, CheckKind::Label, TextKey::CheckStartLabel, 177, 27, 56, 8},
    {IDC_CHECK_START, CheckKind::Edit, TextKey::NoText, 235, 25, 34, 12},
    {IDC_CHECK_LABEL, CheckKind::Label, TextKey::CheckCountLabel, 277, 27, 26, 8},
    {IDC_CHECK_COUNT, CheckKind::Edit, TextKey::NoText, 305, 25, 24, 12},
    {IDC_CHECK_LABEL, CheckKind::Label, TextKey::CheckIntervalLabel, 337, 27, 62, 8},
    {IDC_CHECK_INTERVAL, CheckKind::Edit, TextKey::NoText, 401, 25, 32, 12},
    {IDC_CHECK_UNSIGNED32, CheckKind::CheckBox, TextKey::CheckUnsigned32, 7, 44, 150, 12},
    {IDC_CHECK_READ_ONCE, CheckKind::Button, TextKey::CheckReadOnce, 287, 43, 50, 14},
    {IDC_CHECK_START_POLL, CheckKind::Button, TextKey::CheckStartPolling, 341, 43, 44, 14},
    {IDC_CHECK_STOP_POLL, CheckKind::Button, TextKey::CheckStopPolling, 389, 43, 44, 14},
    {IDC_CHECK_TABLE, CheckKind::Table, TextKey::NoText, 7, 62, 426, 164},
    {IDC_CHECK_STATUS, CheckKind::Status, TextKey::CheckNotRead, 7, 232, 426, 10},
};

// The items of a list: how many, and the text of one (0-based) in the shown
// language; "" for an index outside the list.
int CheckItemCount(CheckItems list);
std::string CheckItemText(CheckItems list, int index);
// Whether the list holds words, which change with the language.
inline bool CheckItemsHaveWords(CheckItems list) { return list == CheckItems::Function; }
