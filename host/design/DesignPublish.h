// Publishing from the design view: the site as the window shows it, unsaved edits included,
// through the same code as `pagelathe publish`.
#pragma once

#include "host/publish/SiteWriter.h"

#include <string>

namespace design {

class DesignDocument;

// Publishes into folder. The players published are copies made from the document's records,
// so the host's rewriting of asset paths for publishing never reaches what is saved.
// Throws what PublishSite throws.
PublishResult PublishDocument(DesignDocument& document, const std::string& folder,
                              const std::function<void(const std::string&, int, int)>& progress);

// A fresh folder of its own under the system's temporary folder, for "Open in browser";
// std::runtime_error when none can be made.
std::string MakePreviewFolder();

} // namespace design
