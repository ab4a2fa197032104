// What the host publishes: its publish settings, and the pages with the players placed on them.
// A project file fills this in; with no project the host uses its embedded default site.
#pragma once

#include "host/publish/PageLayout.h"
#include "platform/afx/WinTypes.h"

#include <string>
#include <vector>

class CPagelatheExtension;

struct PublishSettings {
   std::vector<std::string> folderMap; // "ext|sub-folder", as the module receives it
   std::string rootFolder;             // relative to the output folder; empty: the page's folder
   std::string sharedFolder;           // URL prefix written before every local asset
   std::string iconLibraryFolder;      // with a trailing "/"
   std::string fontAwesomeFolder;      // with a trailing "/"
};

// The settings a site starts with: media, images, scripts and styles each in a sub-folder of
// its own, assets beside the pages, the icon fonts installed on this machine.
PublishSettings DefaultPublishSettings();

struct PlacedPlayer {
   std::string id;                              // element id, CSS id and script variable name
   RECT rect{};                                 // where the player stands on the page
   CPagelatheExtension* object = nullptr;       // owned by whoever built the site
   std::vector<layout::BreakpointPlace> places; // its own places at page breakpoints
};

struct SitePage {
   std::string fileName; // "index.html"; see host/PageFileName.h
   std::string title;
   std::vector<int> breakpoints; // viewport widths in px, each with its own media query
   std::vector<PlacedPlayer> players;
};

struct Site {
   PublishSettings settings;
   std::vector<SitePage> pages;
};
