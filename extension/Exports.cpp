// The five plain functions the host finds by name.
#include "PagelatheExtension.h"
#include "platform/afx/StringFunctions.h"

#include <cwchar>
#include <new>

namespace {

constexpr UINT kToolbarBitmapId = 31975;

int CopyWithLimit(wchar_t* buffer, unsigned size, const wchar_t* text)
{
   // lstrcpynW takes an int: a size past INT_MAX is as good as unlimited.
   lstrcpynW(buffer, text, size > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(size));
   const auto length = static_cast<unsigned>(std::wcslen(text));
   return static_cast<int>(length < size ? length : size);
}

} // namespace

extern "C" {

CPagelatheExtension* CreateExtensionObject()
{
   return new (std::nothrow) CPagelatheExtension;
}

void DeleteExtensionObject(CPagelatheExtension* object)
{
   delete object;
}

int GetDescription(wchar_t* buffer, unsigned size)
{
   return CopyWithLimit(buffer, size, L"Plura Music Player is a configurable two-panel audio player with playlist.");
}

HBITMAP GetToolbarBitmap()
{
   CBitmap bitmap;
   if (!bitmap.LoadBitmap(kToolbarBitmapId))
      return nullptr;
   return reinterpret_cast<HBITMAP>(bitmap.Detach());
}

int GetToolbarText(wchar_t* buffer, unsigned size)
{
   return CopyWithLimit(buffer, size, L"Plura Music Player");
}

} // extern "C"
