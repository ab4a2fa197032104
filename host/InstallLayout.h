// Where the host's own files are, found from the running program's place, so that an installed
// tree works wherever it is put and no source or build path is compiled in:
//   installed:   PREFIX/bin/pagelathe
//                PREFIX/lib/pagelathe/    the module and the platform libraries (RUNPATH)
//                PREFIX/share/pagelathe/  jQuery 1.12.4 and the demo media
//   build tree:  all of them in build/bin/, beside the program
#pragma once

#include <string>

// The folder of the running program, with a trailing "/".
std::string ProgramFolder();
// The module the host loads unless --module names another.
std::string DefaultModulePath();
// A file the host brings along (a path under share/pagelathe/), or empty when there is none.
std::string FindDataFile(const std::string& name);
