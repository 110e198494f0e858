/*
 * Holds the window's control table and supplies the item texts of its fixed lists. A row names an
 * ItemList; the control is filled by asking ItemCount for the number of items and ItemText for
 * each index below it, so the two functions must agree on every list. Texts given as TextKey are
 * looked up at the moment of the call and so come out in the language shown then. ItemListHasWords
 * tells ShowLanguage which lists must be filled again after a switch.
 */
#include "window/dlg_layout.h"

#include <iterator>

#include "protocol/gateway_facts.h"
#include "window/control_ids.h"

namespace {
using K = ControlKind;
using L = ItemList;
using T = TextKey;

// Lists of words follow the shown language; lists of numbers and of the
// gateway's own names read the same in every language. The lists of words are
// the gateway's codes' words (protocol/gateway_facts.h).
constexpr const char* HART_ADDR_NUMBERS[] = {"0", "1", "2",  "3",  "4",  "5",  "6",  "7",
                                             "8", "9", "10", "11", "12", "13", "14", "15"};
// The index is not the number shown: index 0 is "4" and index 6 is "10", an offset of 4.
constexpr const char* PREAMBLE_ITEMS[] = {"4", "5", "6", "7", "8", "9", "10"};

// The array is taken by reference so that N is deduced and the bound follows the array when items
// are added. An index outside it, such as the -1 of a list without selection, gives an empty text
// instead of a read past the array.
template <std::size_t N>
std::string At(const char* const (&items)[N], int index)
{
    return index >= 0 && index < static_cast<int>(N) ? items[index] : "";
}

// The element type picks this overload, so the calls in ItemText look the same for both sorts of
// list. The key is resolved on each call; a text kept from an earlier call would stay in the old
// language.
template <std::size_t N>
std::string At(const TextKey (&items)[N], int index)
{
    return index >= 0 && index < static_cast<int>(N) ? Text(items[index]) : "";
}
}  // namespace

// Each row gives ID, kind, text, x, y, width, height and item list. The channel rows spell their
// IDs as numbers: 1012 to 1019 follow IDC_HART_ADDR1 and 1020 to 1027 follow IDC_HART_DATASEL1, so
// both runs must stay unbroken. IDC_PORT and IDC_WORK_MODE are lists with L::None because their
// items are not fixed; ShowLanguage therefore skips them in its loop and refills the work modes
// separately. The text of IDC_OPEN_PORT is the one for a closed port; ShowLanguage puts ClosePort
// in its place while the port is open.
const ControlRow DLG_CONTROLS[DLG_CONTROL_COUNT] = {
    {IDOK, K::DefaultButton, T::Ok, 264, 105, 50, 14, L::None, true},
    {IDCANCEL, K::Button, T::Exit, 264, 209, 50, 15, L::None},
    {1011, K::Label, T::PortLabel, 13, 18, 23, 8, L::None},
    {1064, K::GroupBox, T::Rs485Group, 157, 7, 76, 66, L::None},
    {1065, K::GroupBox, T::Rs232Group, 237, 7, 77, 66, L::None},
    {1063, K::GroupBox, T::PcGroup, 7, 7, 146, 66, L::None},
    {IDC_PORT, K::List, T::NoText, 39, 18, 46, 30, L::None},
    {1037, K::Label, T::BaudLabel, 13, 32, 23, 8, L::None},
    {IDC_PC_BAUD, K::List, T::NoText, 39, 31, 46, 30, L::Baud},
    {1038, K::Label, T::ParityLabel, 90, 18, 23, 8, L::None},
    {IDC_PC_PARITY, K::List, T::NoText, 117, 17, 30, 30, L::Parity},
    {IDC_OPEN_PORT, K::Button, T::OpenPort, 99, 43, 47, 15, L::None},
    {IDC_READ, K::Button, T::Read, 147, 209, 50, 15, L::None},
    {1040, K::Label, T::BaudLabel, 162, 18, 23, 8, L::None},
    {IDC_RS485_BAUD, K::List, T::NoText, 194, 18, 32, 30, L::Baud},
    {1042, K::Label, T::ParityLabel, 162, 32, 23, 8, L::None},
    {IDC_RS485_PARITY, K::List, T::NoText, 194, 31, 32, 30, L::Parity},
    {1039, K::Label, T::StopBitsLabel, 90, 31, 23, 8, L::None},
    {IDC_PC_STOPBITS, K::List, T::NoText, 117, 30, 30, 30, L::StopBits},
    {1041, K::Label, T::StopBitsLabel, 162, 45, 23, 8, L::None},
    {IDC_RS485_STOPBITS, K::List, T::NoText, 194, 44, 24, 30, L::StopBits},
    {1060, K::Label, T::DeviceAddrLabel, 13, 47, 44, 8, L::None},
    {IDC_DEVICE_ADDR, K::Edit, T::NoText, 61, 45, 24, 12, L::None},
    {IDC_ADDR_SET, K::Button, T::AddrSet, 30, 209, 50, 15, L::None, true},
    {1066, K::GroupBox, T::HartChannelsGroup, 7, 75, 146, 125, L::None},
    {1048, K::Label, T::Channel1, 14, 95, 20, 8, L::None},
    {1012, K::List, T::NoText, 39, 95, 30, 30, L::HartAddr},
    {1049, K::Label, T::Channel2, 14, 108, 20, 8, L::None},
    {1013, K::List, T::NoText, 39, 108, 30, 30, L::HartAddr},
    {1050, K::Label, T::Channel3, 14, 121, 20, 8, L::None},
    {1014, K::List, T::NoText, 39, 121, 30, 30, L::HartAddr},
    {1051, K::Label, T::Channel4, 14, 134, 20, 8, L::None},
    {1015, K::List, T::NoText, 39, 134, 30, 30, L::HartAddr},
    {1052, K::Label, T::Channel5, 14, 147, 20, 8, L::None},
    {1016, K::List, T::NoText, 39, 147, 30, 30, L::HartAddr},
    {1053, K::Label, T::Channel6, 14, 160, 20, 8, L::None},
    {1017, K::List, T::NoText, 39, 160, 30, 30, L::HartAddr},
    {1054, K::Label, T::Channel7, 14, 173, 20, 8, L::None},
    {1018, K::List, T::NoText, 39, 173, 30, 30, L::HartAddr},
    {1055, K::Label, T::Channel8, 14, 186, 20, 8, L::None},
    {1019, K::List, T::NoText, 39, 186, 30, 30, L::HartAddr},
    {1020, K::List, T::NoText, 79, 95, 66, 30, L::DataSel},
    {1046, K::Label, T::HartAddrLabel, 40, 85, 31, 8, L::None},
    {1047, K::Label, T::DataSelLabel, 82, 85, 31, 8, L::None},
    {1021, K::List, T::NoText, 79, 108, 66, 30, L::DataSel},
    {1022, K::List, T::NoText, 79, 121, 66, 30, L::DataSel},
    {1023, K::List, T::NoText, 79, 134, 66, 30, L::DataSel},
    {1024, K::List, T::NoText, 79, 147, 66, 30, L::DataSel},
    {1025, K::List, T::NoText, 79, 160, 66, 30, L::DataSel},
    {1026, K::List, T::NoText, 79, 173, 66, 30, L::DataSel},
    {1027, K::List, T::NoText, 79, 186, 66, 30, L::DataSel},
    {IDC_LBL_WORK_MODE, K::Label, T::WorkModeLabel, 163, 187, 45, 8, L::None},
    {IDC_WORK_MODE, K::List, T::NoText, 221, 187, 84, 30, L::None},
    {1056, K::Label, T::HartIntervalLabel, 163, 89, 49, 8, L::None},
    {IDC_HART_INTERVAL, K::Edit, T::NoText, 221, 88, 40, 12, L::None},
    {1057, K::Label, T::HartIntervalUnit, 266, 90, 23, 8, L::None},
    {1058, K::Label, T::HartMasterLabel, 163, 103, 49, 8, L::None},
    {IDC_HART_MASTER, K::List, T::NoText, 221, 103, 40, 30, L::Master},
    {1059, K::Label, T::PreamblesLabel, 163, 117, 56, 8, L::None},
    {IDC_PREAMBLES, K::List, T::NoText, 221, 116, 32, 30, L::Preambles},
    {1061, K::Label, T::FloatFormatLabel, 163, 165, 45, 8, L::None},
    {IDC_FLOAT_FORMAT, K::List, T::NoText, 221, 164, 83, 30, L::Float},
    {1043, K::Label, T::BaudLabel, 244, 18, 23, 8, L::None},
    {IDC_RS232_BAUD, K::List, T::NoText, 275, 18, 32, 30, L::Baud},
    {IDC_RS232_PARITY, K::List, T::NoText, 275, 31, 32, 30, L::Parity},
    {1044, K::Label, T::StopBitsLabel, 244, 45, 23, 8, L::None},
    {IDC_RS232_STOPBITS, K::List, T::NoText, 275, 44, 24, 30, L::StopBits},
    {1045, K::Label, T::ParityLabel, 244, 32, 23, 8, L::None},
    {IDC_WRITE, K::Button, T::Write, 206, 209, 50, 15, L::None},
    {1068, K::GroupBox, T::ModbusGroup, 157, 136, 157, 48, L::None},
    {1067, K::GroupBox, T::HartGeneralGroup, 157, 75, 157, 57, L::None},
    {IDC_STATIC, K::EtchedLine, T::NoText, 7, 204, 307, 1, L::None},
    {1069, K::Label, T::ModbusAddrLabel, 162, 59, 46, 8, L::None},
    {IDC_RS485_ADDR, K::Edit, T::NoText, 209, 57, 18, 12, L::None},
    {1071, K::Label, T::ModbusAddrLabel, 244, 58, 46, 8, L::None},
    {IDC_RS232_ADDR, K::Edit, T::NoText, 290, 57, 18, 12, L::None},
    {1073, K::Label, T::HartErrorLabel, 163, 150, 54, 8, L::None},
    {IDC_HART_ERROR, K::List, T::NoText, 221, 149, 83, 30, L::HartError},
    {IDC_LBL_BROADCAST, K::Label, T::BroadcastNote, 13, 62, 138, 8, L::None},
};

// Counts come from the arrays themselves, so a longer array needs no change here. There is no
// default case, which lets a compiler warn when a new ItemList value is not handled; None has no
// items and gives 0.
int ItemCount(ItemList list)
{
    switch (list) {
    case L::Baud: return static_cast<int>(std::size(BAUD_RATE_TEXTS));
    case L::Parity: return static_cast<int>(std::size(PARITY_NAMES));
    case L::StopBits: return static_cast<int>(std::size(STOPBIT_NAMES));
    // The "off" item stands before the 16 numbers, which makes 17 items with indexes 0 to 16.
    case L::HartAddr: return 1 + static_cast<int>(std::size(HART_ADDR_NUMBERS));
    case L::DataSel: return static_cast<int>(std::size(HART_DATA_SEL_ITEMS));
    case L::Master: return static_cast<int>(std::size(HART_MASTER_ITEMS));
    case L::Preambles: return static_cast<int>(std::size(PREAMBLE_ITEMS));
    case L::Float: return static_cast<int>(std::size(FLOAT_FORMAT_ITEMS));
    case L::HartError: return static_cast<int>(std::size(HART_ERROR_ITEMS));
    case L::None: break;
    }
    return 0;
}

std::string ItemText(ItemList list, int index)
{
    switch (list) {
    // The port lists show the gateway's own names, in the order of their codes.
    case L::Baud: return At(BAUD_RATE_TEXTS, index);
    case L::Parity: return At(PARITY_NAMES, index);
    case L::StopBits: return At(STOPBIT_NAMES, index);
    // The "off" item moves the numbers up by one: index 1 shows "0" and index 16 shows "15". Index
    // 17 becomes 16 and index -1 becomes -2, both outside the array, so At returns an empty text.
    case L::HartAddr: return index == 0 ? Text(T::ItemChannelOff) : At(HART_ADDR_NUMBERS, index - 1);
    case L::DataSel: return At(HART_DATA_SEL_ITEMS, index);
    case L::Master: return At(HART_MASTER_ITEMS, index);
    case L::Preambles: return At(PREAMBLE_ITEMS, index);
    case L::Float: return At(FLOAT_FORMAT_ITEMS, index);
    case L::HartError: return At(HART_ERROR_ITEMS, index);
    case L::None: break;
    }
    return {};
}

// Must name each list with at least one item that comes from the text table; one left out would
// keep its old words after a language switch. HartAddr belongs here for its first item alone, its
// numbers being the same in both languages. Refilling restores the selection by index, so the
// order and count of the items must not depend on the language.
bool ItemListHasWords(ItemList list)
{
    return list == L::HartAddr || list == L::DataSel || list == L::Master || list == L::Float || list == L::HartError;
}
