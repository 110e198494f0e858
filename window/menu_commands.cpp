/*
 * Builds an entry's label; a row without a need stays plain even when disabled.
 */
#include "window/menu_commands.h"

std::string MenuEntryText(const MenuCommandRow& row, bool enabled)
{
    if (enabled || row.needs == TextKey::NoText)
        return Text(row.text);
    return TextWith(TextKey::MenuEntryUnavailable, {Text(row.text), Text(row.needs)});
}
