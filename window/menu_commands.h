#pragma once
#include <string>

#include "texts/texts.h"

// The window menu's own commands beyond the About entry: finding a gateway,
// keeping a configuration in a file, the traffic view, the MODBUS check and the language. Each front end
// shows them after the About entry (a separator first), in this order, and
// asks CKT5530Dlg::IsMenuCommandEnabled each time its menu opens. Their
// texts are in the shown language: a front end takes them (and the About
// entry's, TextKey::MenuAbout) each time its menu opens, or again when the
// language changes. The IDs are
// multiples of 16 below 0xF000, as a Windows system menu requires.
constexpr unsigned IDM_SCAN_GATEWAY = 0x20;
constexpr unsigned IDM_SAVE_PARAMS = 0x30;
constexpr unsigned IDM_LOAD_PARAMS = 0x40;
constexpr unsigned IDM_TRAFFIC_LOG = 0x50;
// Opens the MODBUS check window beside the configuration window.
constexpr unsigned IDM_MODBUS_CHECK = 0x70;
// Switches the window between Chinese and English; its entry names the other language.
constexpr unsigned IDM_LANGUAGE = 0x60;

struct MenuCommandRow {
    unsigned id;
    TextKey text;
    // What a greyed entry waits for (TextKey::NoText: it is never greyed). A
    // front end shows it as the entry's tooltip, or after its text
    // (TextKey::MenuEntryUnavailable) where the menu shows no tooltips.
    TextKey needs;
};

constexpr MenuCommandRow MENU_COMMANDS[] = {
    {IDM_SCAN_GATEWAY, TextKey::MenuScanGateway, TextKey::NoText},
    {IDM_SAVE_PARAMS, TextKey::MenuSaveParams, TextKey::MenuNeedsRead},
    {IDM_LOAD_PARAMS, TextKey::MenuLoadParams, TextKey::MenuNeedsRead},
    {IDM_TRAFFIC_LOG, TextKey::MenuTrafficLog, TextKey::NoText},
    {IDM_MODBUS_CHECK, TextKey::MenuModbusCheck, TextKey::NoText},
    {IDM_LANGUAGE, TextKey::MenuLanguage, TextKey::NoText},
};

// The entry's text as a menu without tooltips shows it: with what it waits
// for while it is greyed.
std::string MenuEntryText(const MenuCommandRow& row, bool enabled);
