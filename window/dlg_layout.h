#pragma once
// The window's control table: every control in creation order, which is also
// the tab order, with its place and size in dialog units of the window's font.
// Toolkit-free: a Qt front end creates widgets from it, a Win32 front end an
// in-memory dialog template.
#include <cstddef>
#include <string>

#include "texts/texts.h"

enum class ControlKind { DefaultButton, Button, Label, GroupBox, List, Edit, EtchedLine };

// Item lists of the drop-down lists, named by letter.
enum class ItemList { None, Baud, Parity, StopBits, HartAddr, DataSel, Master, Preambles, Float, HartError };

struct ControlRow {
    int id;
    ControlKind kind;
    TextKey text;
    int x, y, w, h;    // dialog units; for a list, h is the height of the opened list
    ItemList items;
    bool hidden = false;  // created hidden and disabled
};

constexpr int DLG_WIDTH_DU = 321;
constexpr int DLG_HEIGHT_DU = 231;
// Every control is created with this font; dialog units are measured in it.
constexpr char DLG_FONT_FACE[] = "Microsoft Sans Serif";
constexpr int DLG_FONT_POINTS = 12;
constexpr int DLG_CONTROL_COUNT = 79;

extern const ControlRow DLG_CONTROLS[DLG_CONTROL_COUNT];

// The items of a list: how many, and the text of one (0-based) in the shown
// language; "" for an index outside the list.
int ItemCount(ItemList list);
std::string ItemText(ItemList list, int index);
// Whether the list holds words, which change with the language (numbers and
// the gateway's own names read the same in every language).
bool ItemListHasWords(ItemList list);
