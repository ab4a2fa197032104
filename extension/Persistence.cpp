// Saving and loading a player inside the host's project file.
//
// One flat record, in a fixed order, in the archive's own encodings; stored projects depend on
// both, so neither may change. The record carries no length or terminator: the next object's
// data follows it in the host's file.
#include "PagelatheExtension.h"
#include "extension/SettingsRanges.h"
#include "extension/SettingsTable.h"
#include "platform/afx/Archive.h"

namespace {

constexpr int kRecordVersion = 100;

// Visits the record's values 2 to 51 in the settings table's order, the same walk for both
// directions.
template <typename Archive, typename Object> void Walk(Archive& ar, Object& o)
{
   for (const Setting& s : Settings())
      std::visit([&](auto member) { ar(o.*member); }, s.member);
}

struct Storer {
   CArchive& ar;
   template <typename T> void operator()(const T& value) { ar << value; }
   void operator()(const CStringArray& list) { SerializeStringArray(ar, const_cast<CStringArray&>(list)); }
   void operator()(const CMapStringToString& map) { SerializeStringMap(ar, const_cast<CMapStringToString&>(map)); }
};

struct Loader {
   CArchive& ar;
   template <typename T> void operator()(T& value) { ar >> value; }
   void operator()(CStringArray& list) { SerializeStringArray(ar, list); }
   void operator()(CMapStringToString& map) { SerializeStringMap(ar, map); }
};

} // namespace

void CPagelatheExtension::Serialize(CArchive& archive)
{
   if (archive.IsStoring()) {
      archive << kRecordVersion;
      Storer store{archive};
      Walk(store, *this);
      return;
   }
   // There has only ever been one layout, so the version is read and not compared.
   int version;
   archive >> version;
   Loader load{archive};
   Walk(load, *this);
   ClampSettings(*this);
}
