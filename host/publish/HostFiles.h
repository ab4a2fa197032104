// The files the host brings along: its copy of jQuery 1.12.4 and the demo media of the default
// site. Both sit beside the pagelathe program (the build and the install put them there); a
// build run straight from the source tree also finds them in the tree.
#pragma once

#include <string>

// The path of jquery-1.12.4.min.js, or empty when there is none.
std::string FindJquery();
// The same path; std::runtime_error saying how to get it when there is none.
std::string RequireJquery();
// The folder of the demo media (demo-01.mp3 ... cover-05.png) with a trailing "/", or empty.
std::string FindDemoMedia();
// The folder of the running program, with a trailing "/".
std::string ProgramFolder();
