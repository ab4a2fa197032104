// Finding the files the host brings along (see HostFiles.h).
#include "host/publish/HostFiles.h"

#include "host/InstallLayout.h"

#include <stdexcept>

std::string FindJquery()
{
   return FindDataFile("jquery-1.12.4.min.js");
}

std::string RequireJquery()
{
   std::string jquery = FindJquery();
   if (jquery.empty())
      throw std::runtime_error("jQuery 1.12.4 (jquery-1.12.4.min.js) was not found with pagelathe; "
                               "run scripts/setup.sh and build again");
   return jquery;
}

std::string FindDemoMedia()
{
   const std::string first = FindDataFile("demo/demo-01.mp3");
   // When nothing was found, first is empty, find_last_of gives npos and adding 1 wraps to 0, so
   // the result is empty too. A path "x/demo/demo-01.mp3" gives "x/demo/".
   return first.substr(0, first.find_last_of('/') + 1);
}
