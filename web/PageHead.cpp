// The page head's links and start-up script, and the resources and fonts the page needs.
#include "PagelatheExtension.h"

// Not built yet: empty results, lists untouched.
CString CPagelatheExtension::GetHeaderHtml() { return CString(); }
CString CPagelatheExtension::GetDocumentReadyScript() { return CString(); }
void CPagelatheExtension::IncludeResource(CStringArray&) {}
void CPagelatheExtension::IncludeFonts(CStringArray&) {}
