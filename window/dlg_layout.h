#pragma once
// The window's control table: every control in creation order, which is also
// the tab order, with its place and size in dialog units of the window's font.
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
};

constexpr int DLG_WIDTH_DU = 321;
constexpr int DLG_HEIGHT_DU = 231;
constexpr int DLG_CONTROL_COUNT = 79;

extern const ControlRow DLG_CONTROLS[DLG_CONTROL_COUNT];

// Texts of one item list, in list order.
struct ItemTexts {
    const char* const* texts;
    std::size_t count;
};
ItemTexts ItemListTexts(ItemList list);
