// Publishes a site as the Pagelathe host does: hands each player the publish settings, asks it
// for its texts, writes one HTML5 page per page, has the player copy its files, publishes the
// resources the players asked for, and then checks which local assets did not arrive.
#pragma once

#include "host/publish/Site.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// The output cannot be created or written, or the site's settings would write outside it.
class PublishError : public std::runtime_error {
public:
   using std::runtime_error::runtime_error;
};

struct PublishOptions {
   std::string outputFolder;
   std::string jqueryFile; // the host's copy of jQuery 1.12.4
   // Called before each step with a short description, the step number and the step count.
   std::function<void(const std::string&, int, int)> progress;
   std::string projectFile; // the project published, never written over; empty for none
   // Called as each file of a player's copying arrives, with the same step and the step's text
   // followed by its counts ("…: 3 of 300 files, 1.2 of 60.0 MB").
   std::function<void(const std::string&, int, int)> copyProgress = nullptr;
};

struct PublishResult {
   std::vector<std::string> pagesWritten; // paths of the pages
   std::vector<std::string> warnings;     // one line each, without "warning: "
   // Writes refused because they would overwrite an input of the publish (the project file, a
   // source), and what did not arrive as written (a failed copy, an older file left in its
   // place, found by comparing the output with what it should hold); everything else was
   // published.
   std::vector<std::string> errors;
   int players = 0;
   int tracksCopied = 0;         // tracks whose local audio file arrived
   int tracksAtWebAddresses = 0; // tracks whose audio is a web address, not checked
   int copiesSkipped = 0;        // local files whose copy was already there, unchanged
};

// Throws PublishError; a missing local asset is a warning, not an error. Never writes over an
// input of the publish, and an asset never takes the place of one of the host's own files.
PublishResult PublishSite(const Site& site, const PublishOptions& options);

// Checks a site's settings and pages before anything is written (PublishError when unfit):
// identifiers that are not script identifiers, page names that break the page file name rule,
// folders that would lead outside the output folder.
void ValidateSite(const Site& site);
// The part of that check the publish settings alone decide: folder map sub-folders and the root
// folder must be relative and must not lead up with "..".
void CheckPublishFolders(const PublishSettings& settings);
