// The ranges a player's settings are kept within, and the one place that enforces them.
//
// The same bounds apply after a saved player is loaded and when the properties dialog is
// closed with OK, so both call ClampSettings. Each out-of-range value moves to the nearer
// bound; nothing is rejected. The font size and the colours have no range.
#pragma once

#include "PagelatheExtension.h"

#include <climits>
#include <span>

struct SettingRange {
   int CPagelatheExtension::*field;
   int low;
   int high; // INT_MAX for "at least low"
};

// The clamping table, in the order of the settings' declaration.
std::span<const SettingRange> SettingRanges();

// Brings every ranged setting of the object into its range.
void ClampSettings(CPagelatheExtension& object);

// The value brought into the field's range; unchanged for a field without one.
int ClampToRange(int CPagelatheExtension::*field, int value);
