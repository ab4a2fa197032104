// The one place that keeps a player's numbers within their ranges (the ranges are in the
// settings table).
//
// The same bounds apply after a saved player is loaded and when the properties dialog is
// closed with OK, so both call ClampSettings. Each out-of-range value moves to the nearer
// bound; nothing is rejected. The font size and the colours have no range.
#pragma once

#include "PagelatheExtension.h"

// Brings every ranged setting of the object into its range.
void ClampSettings(CPagelatheExtension& object);

// The value brought into the field's range; unchanged for a field without one.
int ClampToRange(int CPagelatheExtension::*field, int value);
