// The interface between the Pagelathe host and the Plura Music Player module.
//
// The host loads the module, calls the five plain functions by their undecorated names,
// and drives each CPagelatheExtension object through its virtual operations. The order of
// the virtual operations is the host's binary contract: never reorder, insert or remove one.
// The non-virtual members are exported as well, for hosts that link against them.
#pragma once

#include "platform/afx/Collections.h"
#include "platform/afx/WinTypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/ImageList.h"

// Keeps the symbol visible to dlsym and to linking hosts even when the module is built with hidden
// visibility as the default.
#define PLURA_EXPORT __attribute__((visibility("default")))

class CArchive;

class PLURA_EXPORT CPagelatheExtension {
public:
   CPagelatheExtension();

   // The host's virtual interface, slot by slot.
   virtual ~CPagelatheExtension();
   // Under the Itanium C++ ABI, which GCC and Clang follow on Linux, the virtual destructor above
   // fills two slots, so this is the third entry in the table.
   virtual int GetVersion();
   virtual void Draw(HDC dc, const RECT* rect);
   virtual void Properties(HWND parent);
   // The unused parameter is part of the slot's signature: the host passes it, so it has to stay
   // in the declaration.
   virtual CString GetHtml(const wchar_t* unused);
   virtual CString GetHeaderHtml();
   virtual int CopyFiles(const wchar_t* folder, const wchar_t* unused);
   virtual void Move(const RECT* rect);
   // One call serves both directions: StoreObjectBytes passes a storing archive and
   // LoadObjectBytes a loading one. The bytes carry no field names, so values must be read back in
   // the order and with the types they were written.
   virtual void Serialize(CArchive& archive);
   virtual int UseDIV();
   virtual void GetMinimumSize(int& width, int& height);
   virtual CString GetBkColor();
   virtual CString GetBkImage();
   virtual CString GetUniqueName();
   virtual void SetUniqueName(const wchar_t* name);
   virtual void SetStyleSheet(const wchar_t* styleSheet);
   virtual void SetID(int id);
   virtual int IncludePngFix();
   virtual int GetURLCount();
   virtual CString GetURL(int index);
   virtual void SetURL(int index, const wchar_t* url);
   virtual CString GetStartofPageHTML();
   virtual int GetAssetCount();
   virtual CString GetAssetFileName(int index);
   virtual void SetAssetFileName(int index, const wchar_t* fileName);
   virtual CString GetDocumentReadyScript();
   virtual void IncludeResource(CStringArray& resources);
   virtual CString GetTheme();
   virtual void SetPublishFolders(CStringArray& folders);
   virtual void SetSiteStructure(const wchar_t* structure);
   virtual void SetRootFolder(const wchar_t* folder);
   virtual void SetSharedFolder(const wchar_t* folder);
   virtual CString GetBeginOfBodyHTML();
   virtual CString GetEndOfBodyHTML();
   virtual CString GetCSS();
   virtual void IncludeFonts(CStringArray& fonts);
   virtual int GetDisplayMode();
   virtual void LoadBreakpointData(int breakpoint, int unused);
   virtual CString GetBreakPointCSS(int unused1, int unused2, int breakpoint, int unused4);
   virtual void SetFontLibraryFolder(const wchar_t* libraryFolder, const wchar_t* fontAwesomeFolder);
   virtual CString GetFontLibrary();

   // From here on the members are not virtual and take no slot, so adding one leaves the host's
   // table as it is.
   void SetDefaults();
   void LoadLogo();
   void ApplyPreset(int preset);
   void StoreBreakpointData();
   CString GetPublishRoot(const wchar_t* folder);
   CString GetPublishSubFolder(const wchar_t* path);
   CString GetSharedFolder();
   CString PrepareImagesFolder(const wchar_t* root, const wchar_t* path);
   CString GetFamilyName(const wchar_t* iconFont);
   CString GetIconFontFileName(const wchar_t* iconFont);
   CString GetFontAwesomeFileName();
   void GetIconFontMap(const wchar_t* iconFont, CStringArray& items);
   CString GetIconFontGlyph(const wchar_t* iconFont, const wchar_t* iconName);
   CString GetIconSVG(const wchar_t* iconName);
   CString GetIconSVGElement(const wchar_t* iconName, const wchar_t* className);

   // Objects are handed around by pointer, from CreateExtensionObject to DeleteExtensionObject,
   // and cannot be copied.
   CPagelatheExtension(const CPagelatheExtension&) = delete;
   CPagelatheExtension& operator=(const CPagelatheExtension&) = delete;

protected:
   // Takes the font by value, so changes made to it inside do not reach the caller's structure.
   void SetFont(LOGFONTW font);

public:
   // The settings, in their declared order.
   int m_LogoWidth;
   // The fields are public, so code compiled against this header reaches them at fixed offsets.
   // Inserting, removing or reordering one means rebuilding that code too.
   int m_LogoHeight;
   CImageList m_LogoImage;
   // Zeroed here, as is m_ID. The other plain numbers and colours have no initializer, so they
   // hold indeterminate values until something sets them, which must happen before the first read.
   RECT m_Rect{};
   int m_ID = 0;
   CString m_FontName;
   int m_FontSize;        // points
   // In this layout five fields take four bars, so a track with only a file and a title would be
   // "a.mp3|Song|||".
   CStringArray m_Tracks; // "file|title|artist|image|album"
   // A COLORREF holds red in its lowest byte, the reverse of CSS order: 0x00336699 is red 99,
   // green 66, blue 33, or #996633 in a style sheet.
   COLORREF m_BackgroundColor;
   int m_PlaylistOpacity; // 0 transparent to 255 opaque
   COLORREF m_ControlsColor;
   COLORREF m_PlaylistBackgroundColor;
   COLORREF m_PlaylistTextColor;
   COLORREF m_TrackColor;
   COLORREF m_PrimaryColor;   // "Active:"
   COLORREF m_SecondaryColor; // "Accent:"
   int m_Spacing;
   int m_ThumbSize;
   int m_BorderWidth;
   int m_BorderRadius;
   int m_CoverSize;
   int m_CoverRadius;
   int m_ControlSize;
   int m_ControlRadius;
   int m_Padding;
   int m_PlaylistPaddingH;
   int m_PlaylistPaddingV;
   CString m_IconPlay;
   CString m_IconPause;
   CString m_IconPrevious;
   CString m_IconNext;
   CString m_LabelPlaylist;
   CString m_LabelNoTracks;
   CString m_LabelUnknownTitle;
   CString m_LabelUnknownArtist;
   CString m_LabelRepeat;
   CString m_LabelPrevious;
   CString m_LabelPlay;
   CString m_LabelPause;
   CString m_LabelNext;
   CString m_LabelShuffle;
   CString m_LabelSeek;
   CString m_LabelVolume;
   COLORREF m_ShadowColor;
   int m_ShadowOffsetX;
   int m_ShadowOffsetY;
   int m_ShadowBlur;
   int m_ShadowAlpha; // 0: no shadow
   int m_DisplayMode;
   int m_Layout;                  // 0 Full, 1 Compact
   int m_Preset;                  // 0 Custom, 1 to 11
   int m_Breakpoint;              // px
   CStringArray m_PublishFolders; // "ext|subfolder"
   CString m_RootFolder;
   CString m_SharedFolder;
   int m_CurrentBreakpoint;
   // Keys are strings, so a breakpoint number has to be turned into text before a lookup. As in
   // MFC, the 10 is an allocation block size and not a limit on the entries.
   CMapStringToString m_BreakpointData{10}; // breakpoint number -> "font|pad|padH|padV|control|cover"
   CString m_IconFont;
   CString m_FontLibraryFolder;
   CString m_FontAwesomeFolder;
   // The font is part of the key because two fonts can use the same icon name for different
   // glyphs.
   CMapStringToString m_GlyphCache{10}; // "font|icon" -> glyph
};

extern "C" {
// C linkage keeps the name unmangled, so dlsym finds it. The compiler cannot check the cast from
// dlsym's result, so a change to a signature here must be made in the matching Fn alias below as
// well.
PLURA_EXPORT CPagelatheExtension* CreateExtensionObject();
PLURA_EXPORT void DeleteExtensionObject(CPagelatheExtension* object);
PLURA_EXPORT int GetDescription(wchar_t* buffer, unsigned size);
PLURA_EXPORT HBITMAP GetToolbarBitmap();
PLURA_EXPORT int GetToolbarText(wchar_t* buffer, unsigned size);
}

// The signatures the host looks up with dlsym.
using CreateExtensionObjectFn = CPagelatheExtension* (*)();
using DeleteExtensionObjectFn = void (*)(CPagelatheExtension*);
using GetDescriptionFn = int (*)(wchar_t*, unsigned);
using GetToolbarBitmapFn = HBITMAP (*)();
using GetToolbarTextFn = int (*)(wchar_t*, unsigned);
