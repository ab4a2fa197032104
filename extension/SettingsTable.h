// The player's saved settings, each named once: what the record holds and in which order, the
// name the host's show/set and the manual use, the value a new player starts with, the range a
// number is kept within, whether the host's set may change it, which colour of a preset sets it,
// and whether a page breakpoint keeps a value of its own.
//
// Saving and loading, the defaults, clamping, the presets, the breakpoint records and their CSS,
// the properties dialog's copy in and out and its arrows' ranges, and the host's show, set and
// breakpoint all walk this table. It is plain data over the public fields, so the host,
// which never links the module, compiles it too.
#pragma once

#include "PagelatheExtension.h"
#include "extension/PresetTable.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

struct SettingRange {
   int low;
   int high; // INT_MAX for "at least low"
};

struct Setting {
   using P = CPagelatheExtension;
   // The alternatives' order is Kind's.
   using Member = std::variant<int P::*, COLORREF P::*, CString P::*, CStringArray P::*, CMapStringToString P::*>;
   enum Kind { Number, Colour, Text, List, Map };

   const char* name; // the field's name without "m_"
   Member member;
   std::optional<SettingRange> range = std::nullopt; // numbers only; none: any value is kept
   bool settable = true;                             // false: the host's own (the id) or edited by its own command
   COLORREF PresetColors::*preset = nullptr;         // the preset's colour that sets this one
   // What a new player starts with: a number or colour, or a text. None for the id (the host's)
   // and the lists, which the defaults fill themselves.
   std::optional<std::int64_t> initialNumber = std::nullopt;
   const wchar_t* initialText = nullptr;
   // The place of this size in a page breakpoint's record; -1 for a value every breakpoint shares.
   int breakpointSlot = -1;

   Kind kind() const { return static_cast<Kind>(member.index()); }
   template <typename T> T P::*As() const { return std::get<T P::*>(member); }
};

// Every saved value after the record's version, in the record's order.
std::span<const Setting> Settings();
// The row of a member; null for a field the record does not hold.
const Setting* FindSetting(const Setting::Member& member);

// A page breakpoint's record keeps six sizes, "font|padding|padH|padV|control|cover".
constexpr std::size_t kBreakpointSizeCount = 6;
// Their rows, in the record's order.
std::span<const Setting* const, kBreakpointSizeCount> BreakpointSizes();

// Sets every value the table gives a starting value.
void ApplyTableDefaults(CPagelatheExtension& object);

// Whether a preset sets the value. Choosing such a colour by hand turns the preset back to
// "Custom" (0), so that the next OK does not paint over it: the Settings page and the host's set
// both ask here.
bool PresetSets(const Setting& setting);
