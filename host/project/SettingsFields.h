// The player's stored settings by name, for showing and setting them from the command line: the
// rows of the module's settings table that hold a number, a colour or a text. Each name is the
// field's name without "m_" (FontSize, PrimaryColor, LabelPlay).
#pragma once

#include "PagelatheExtension.h"
#include "extension/SettingsTable.h"

#include <optional>
#include <span>
#include <string>

namespace project {

// Every row but the track list and the breakpoint map (shown apart), in the record's order.
std::span<const Setting* const> NamedSettings();
// By name, ignoring case; null when there is none.
const Setting* FindNamedSetting(const std::string& name);

// The value as shown: decimal, #RRGGBB, or the text (UTF-8).
std::string FormatSetting(const CPagelatheExtension& object, const Setting& setting);

} // namespace project
