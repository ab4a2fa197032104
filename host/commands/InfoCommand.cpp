// pagelathe info: what the host shows of the module before any player exists.
#include "host/Command.h"
#include "host/ModuleLoader.h"

#include <cstdio>

namespace {

// Prints what the module tells of itself and of a player at its defaults. The texts and the
// toolbar picture come from the module, the version and both minimum sizes from one temporary
// object. That object is measured twice, with its layout switched for the second call and put back
// afterwards.
int RunInfo(CommandContext& context)
{
   if (!context.operands.empty())
      throw UsageError("info takes no arguments");
   const ExtensionModule& module = context.Module();
   wchar_t caption[256];
   wchar_t description[1024];
   // The length is passed in characters, not bytes: 256 for the caption, whatever the size of
   // wchar_t.
   module.ToolbarText(caption, sizeof caption / sizeof caption[0]);
   module.Description(description, sizeof description / sizeof description[0]);

   ExtensionObject object(module);
   int fullWidth = 0, fullHeight = 0, compactWidth = 0, compactHeight = 0;
   // The layout a new object starts in is the one printed as Full; m_Layout 1 is printed as
   // Compact.
   object->GetMinimumSize(fullWidth, fullHeight);
   const int layout = object->m_Layout;
   object->m_Layout = 1;
   object->GetMinimumSize(compactWidth, compactHeight);
   object->m_Layout = layout;

   HBITMAP bitmap = module.ToolbarBitmap();
   // Zeroed first, so that a bitmap GetObjectW cannot describe is printed as 0x0, 0 bits instead
   // of stray memory.
   BITMAP info{};
   GetObjectW(reinterpret_cast<HGDIOBJ>(bitmap), sizeof info, &info);
   // The bitmap is released here by the caller; its measures have already been copied into info.
   DeleteObject(bitmap);

   PrintText(CString(L"caption:      ") + caption + L"\n");
   PrintText(CString(L"description:  ") + description + L"\n");
   std::printf("version:      %d\n", object->GetVersion());
   std::printf("module:       %s\n", module.Path().c_str());
   std::printf("toolbar icon: %dx%d, %d bits\n", static_cast<int>(info.bmWidth), static_cast<int>(info.bmHeight),
               static_cast<int>(info.bmBitsPixel));
   std::printf("minimum size: Full %dx%d, Compact %dx%d\n", fullWidth, fullHeight, compactWidth, compactHeight);
   return 0;
}

const CommandRegistrar kInfo{{
    "info",
    "show the module's caption, description, version and minimum sizes",
    {},
    {},
    "Prints the toolbar caption, the description, the interface version, the toolbar icon's size\n"
    "and the smallest size of a player in the Full and the Compact layout.\n",
    RunInfo,
}};

} // namespace
