// The head text, the empty ready script, and the resource and font lists.
#include "PagelatheExtension.h"

#include <gtest/gtest.h>

namespace {

// Both arguments are complete relative paths. $ID$ stays in the expected text because the object
// returns the placeholder itself; the published page has the player's id there instead. Each line,
// the last one included, ends in CR LF.
CString HeadWith(const CString& css, const CString& js)
{
   return L"<link rel=\"stylesheet\" href=\"" + css +
          L"\">\r\n"
          L"<script type=\"text/javascript\" src=\"" +
          js +
          L"\"></script>\r\n"
          L"<script type=\"text/javascript\">\r\n"
          L"document.addEventListener('DOMContentLoaded', function(event)\r\n"
          L"{\r\n"
          L"   var $ID$ = new PluraMusicPlayer('#$ID$');\r\n"
          L"});\r\n"
          L"</script>\r\n";
}

TEST(PageHead, WithoutFolderEntriesNamesTheBareFiles)
{
   CPagelatheExtension o;
   EXPECT_EQ(o.GetHeaderHtml(), HeadWith(L"plura-music-player.css", L"plura-music-player.min.js"));
   // A list that has entries but none for css or js must give the same head as an empty list.
   CStringArray folders;
   folders.Add(L"mp3|media");
   o.SetPublishFolders(folders);
   EXPECT_EQ(o.GetHeaderHtml(), HeadWith(L"plura-music-player.css", L"plura-music-player.min.js"));
   EXPECT_EQ(o.GetDocumentReadyScript(), L"");
}

TEST(PageHead, FolderEntriesAreLowerCased)
{
   CPagelatheExtension o;
   CStringArray folders;
   folders.Add(L"CSS|Styles");
   folders.Add(L"js|scripts");
   o.SetPublishFolders(folders);
   o.SetSharedFolder(L"https://cdn.example/"); // the head never uses the shared prefix
   EXPECT_EQ(o.GetHeaderHtml(), HeadWith(L"styles/plura-music-player.css", L"scripts/plura-music-player.min.js"));
}

TEST(PageHead, ResourcesAndFontsAddedOnce)
{
   CPagelatheExtension o;
   CStringArray resources;
   resources.Add(L"other.js");
   o.IncludeResource(resources);
   // The second call must find the script already listed: one entry before, two after both calls.
   // The existing entry keeps its place and the new one goes behind it.
   o.IncludeResource(resources);
   ASSERT_EQ(resources.GetSize(), 2);
   EXPECT_EQ(resources[1], L"jquery-1.12.4.min.js");

   CStringArray fonts;
   fonts.Add(L"Arial");
   // Arial is already in the list, so the object's unchanged font adds nothing.
   o.IncludeFonts(fonts);
   EXPECT_EQ(fonts.GetSize(), 1);
   // "arial" therefore counts as a new font beside "Arial", yet two calls add it only once.
   o.m_FontName = L"arial"; // the comparison is case-sensitive
   o.IncludeFonts(fonts);
   o.IncludeFonts(fonts);
   ASSERT_EQ(fonts.GetSize(), 2);
   EXPECT_EQ(fonts[1], L"arial");
}

} // namespace
