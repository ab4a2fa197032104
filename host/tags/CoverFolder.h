// The folder covers/ beside a project, where pictures embedded in audio files are kept.
//
// A picture is named by its contents (CRC-32C and size), so the twelve tracks of an album
// that carry one cover share one file, adding the same files again writes nothing, and a file
// already there is never replaced: a name taken by other bytes gets the next free "-2", "-3"...
// Files are written through the safe write. The folder must be a real folder (not a link), so
// that nothing is written outside the project's folder.
#pragma once

#include "host/tags/AudioTags.h"

#include <map>
#include <string>

namespace tags {

class CoverFolder {
public:
   explicit CoverFolder(const std::string& projectFile);
   // The kept picture's path (as the project file's own path is given); ProjectError when it
   // cannot be written.
   std::string Keep(const Picture& picture);

private:
   std::string m_folder; // "covers" beside the project, in the form the project file was named
   bool m_ready = false; // the folder is known to exist
   std::map<std::pair<std::uint32_t, std::size_t>, std::string> m_kept; // this run's pictures
};

} // namespace tags
