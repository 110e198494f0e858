#pragma once
// The window menu's own commands beyond the About entry: finding a gateway,
// keeping a configuration in a file, and the traffic view. Each front end
// shows them after the About entry (a separator first), in this order, and
// asks CKT5530Dlg::IsMenuCommandEnabled each time its menu opens. The IDs are
// multiples of 16 below 0xF000, as a Windows system menu requires.
constexpr unsigned IDM_SCAN_GATEWAY = 0x20;
constexpr unsigned IDM_SAVE_PARAMS = 0x30;
constexpr unsigned IDM_LOAD_PARAMS = 0x40;
constexpr unsigned IDM_TRAFFIC_LOG = 0x50;

struct MenuCommandRow {
    unsigned id;
    const char* text;
};

constexpr MenuCommandRow MENU_COMMANDS[] = {
    {IDM_SCAN_GATEWAY, "搜索网关..."},
    {IDM_SAVE_PARAMS, "保存参数到文件..."},
    {IDM_LOAD_PARAMS, "从文件载入参数..."},
    {IDM_TRAFFIC_LOG, "通讯记录..."},
};
