// The files the host brings along: its copy of jQuery 1.12.4 and the demo media of the default
// site, found where host/InstallLayout says (share/pagelathe/ installed, beside the program in
// the build tree).
#pragma once

#include <string>

// The path of jquery-1.12.4.min.js, or empty when there is none.
std::string FindJquery();
// The same path; std::runtime_error saying how to get it when there is none.
std::string RequireJquery();
// The folder of the demo media (demo-01.mp3 ... cover-05.png) with a trailing "/", or empty.
std::string FindDemoMedia();
