// The page head's links and start-up script, and the resources and fonts the page needs.
// The links name the same sub-folders that the copying step writes the two runtime files to.
#include "PagelatheExtension.h"
#include "rules/SiteUrls.h"
#include "rules/SubFolderTable.h"

namespace {

// Appends the text unless the list already holds it exactly (case matters).
void AddUniqueString(CStringArray& list, const CString& text)
{
   for (const CString& entry : list)
      if (entry == text)
         return;
   list.Add(text);
}

// A runtime file's link: its place in the page's folder, as CopyFiles writes it there.
CString RuntimeLink(CStringArray& folders, const wchar_t* fileName)
{
   std::wstring link;
   AppendUrlPath(link, AssetPlace(SubFolderTable(folders), fileName), true);
   return CString(std::move(link));
}

} // namespace

CString CPagelatheExtension::GetHeaderHtml()
{
   CString head;
   head += L"<link rel=\"stylesheet\" href=\"" + RuntimeLink(m_PublishFolders, L"plura-music-player.css") + L"\">\r\n";
   head += L"<script type=\"text/javascript\" src=\"" + RuntimeLink(m_PublishFolders, L"plura-music-player.min.js") +
           L"\"></script>\r\n";
   head += L"<script type=\"text/javascript\">\r\n"
           L"document.addEventListener('DOMContentLoaded', function(event)\r\n"
           L"{\r\n"
           L"   var $ID$ = new PluraMusicPlayer('#$ID$');\r\n"
           L"});\r\n"
           L"</script>\r\n";
   return head;
}

CString CPagelatheExtension::GetDocumentReadyScript()
{
   return CString();
}

void CPagelatheExtension::IncludeResource(CStringArray& resources)
{
   AddUniqueString(resources, L"jquery-1.12.4.min.js");
}

void CPagelatheExtension::IncludeFonts(CStringArray& fonts)
{
   AddUniqueString(fonts, m_FontName);
}
