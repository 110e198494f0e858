/*
 * Supplies the item counts and texts of the check window's lists: the gateway port and function
 * items are held here, the serial ones come from the shared ItemList. CheckItemText relies on
 * CheckItemCount for its bounds, so a new list needs a case in both.
 */
#include "window/modbus_check_view.h"

#include <iterator>

#include "window/dlg_layout.h"

namespace {
constexpr const char* GATEWAY_PORT_NAMES[] = {"RS485", "RS232"};
constexpr TextKey FUNCTION_ITEMS[] = {TextKey::ItemFunctionHolding, TextKey::ItemFunctionInput};
}  // namespace

int CheckItemCount(CheckItems list)
{
    switch (list) {
    case CheckItems::None: return 0;
    case CheckItems::GatewayPort: return static_cast<int>(std::size(GATEWAY_PORT_NAMES));
    case CheckItems::Baud: return ItemCount(ItemList::Baud);
    case CheckItems::Parity: return ItemCount(ItemList::Parity);
    case CheckItems::StopBits: return ItemCount(ItemList::StopBits);
    case CheckItems::Function: return static_cast<int>(std::size(FUNCTION_ITEMS));
    }
    return 0;
}

std::string CheckItemText(CheckItems list, int index)
{
    // Guards the array lookups below: GatewayPort has two items, so index 1 gives "RS232" while 2
    // or -1 gives "".
    if (index < 0 || index >= CheckItemCount(list))
        return "";
    switch (list) {
    case CheckItems::None: return "";
    case CheckItems::GatewayPort: return GATEWAY_PORT_NAMES[index];
    // The same rates and names as the form's port lists.
    case CheckItems::Baud: return ItemText(ItemList::Baud, index);
    case CheckItems::Parity: return ItemText(ItemList::Parity, index);
    case CheckItems::StopBits: return ItemText(ItemList::StopBits, index);
    case CheckItems::Function: return Text(FUNCTION_ITEMS[index]);
    }
    return "";
}
