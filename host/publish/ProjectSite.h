// The site a project describes, ready for PublishSite: its publish settings with the host's
// defaults where the project leaves them empty, and every page with its placed players.
#pragma once

#include "host/publish/Site.h"

#include <string>

namespace project {
class Project;
struct SiteSettings;
} // namespace project

// The publish settings a project's site settings give: the host's defaults where they are empty.
PublishSettings PublishSettingsOf(const project::SiteSettings& settings);
// The same settings exactly as the project stores them, without the host's defaults.
PublishSettings StoredPublishSettings(const project::SiteSettings& settings);
// The settings as a JSON object, as the --json outputs of show and site write them.
std::string PublishSettingsJson(const PublishSettings& settings);

// The players' relative local asset paths are made absolute (from the project file's folder)
// through each object's asset list, so the objects are changed: publish from a project that
// will not be saved afterwards.
Site SiteOfProject(project::Project& project, const std::string& projectPath);
