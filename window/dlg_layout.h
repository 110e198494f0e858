#pragma once
// The window's control table: every control in creation order, which is also
// the tab order, with its place and size in dialog units of the window's font.
// Toolkit-free: a Qt front end creates widgets from it, a Win32 front end an
// in-memory dialog template.
#include <cstddef>

enum class ControlKind { DefaultButton, Button, Label, GroupBox, List, Edit, EtchedLine };

// Item lists of the drop-down lists, named by letter.
enum class ItemList { None, Baud, Parity, StopBits, HartAddr, DataSel, Master, Preambles, Float, HartError };

struct ControlRow {
    int id;
    ControlKind kind;
    const char* text;  // UTF-8
    int x, y, w, h;    // dialog units; for a list, h is the height of the opened list
    ItemList items;
    bool hidden = false;  // created hidden and disabled
};

constexpr int DLG_WIDTH_DU = 321;
constexpr int DLG_HEIGHT_DU = 231;
constexpr char DLG_CAPTION[] = "KT-5530参数配置软件 KT网关开发组";
// Every control is created with this font; dialog units are measured in it.
constexpr char DLG_FONT_FACE[] = "Microsoft Sans Serif";
constexpr int DLG_FONT_POINTS = 12;
constexpr int DLG_CONTROL_COUNT = 79;

extern const ControlRow DLG_CONTROLS[DLG_CONTROL_COUNT];

// Texts of one item list, in list order.
struct ItemTexts {
    const char* const* texts;
    std::size_t count;
};
ItemTexts ItemListTexts(ItemList list);
