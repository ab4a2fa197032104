// Keeping a publish inside its output folder when the folder already holds links: a sub-folder
// the site writes into may be a link (or lie below one) that leads elsewhere, and writing
// through it would put files outside the site.
#pragma once

#include <string>
#include <vector>

// Raises PublishError naming the first of the sub-folders (relative to outputFolder) that
// exists and resolves outside outputFolder. Sub-folders that do not exist yet are fine: they
// are created as plain folders inside it.
void RefuseFoldersLeadingOutside(const std::string& outputFolder, const std::vector<std::string>& subFolders);
