// The player's stored settings by user-facing name, for showing and setting them from the
// command line: each name is the field's name without "m_" (FontSize, PrimaryColor, LabelPlay).
#pragma once

#include "PagelatheExtension.h"

#include <optional>
#include <span>
#include <string>

namespace project {

struct SettingField {
   enum Kind { Int, Color, Text };
   const char* name;
   Kind kind;
   int CPagelatheExtension::*intField = nullptr;
   COLORREF CPagelatheExtension::*colorField = nullptr;
   CString CPagelatheExtension::*textField = nullptr;
   bool settable = true; // the id belongs to the host and is set with the player
};

// The settings of the saved record other than the track list and the breakpoint map, in the
// record's order.
std::span<const SettingField> SettingFields();
// By name, ignoring case; null when there is none.
const SettingField* FindSettingField(const std::string& name);

// The value as shown: decimal, #RRGGBB, or the text (UTF-8).
std::string FormatSetting(const CPagelatheExtension& object, const SettingField& field);
// "#RRGGBB" (or "RRGGBB") as a COLORREF; nothing when it is not one.
std::optional<COLORREF> ParseHexColor(const std::string& text);

} // namespace project
