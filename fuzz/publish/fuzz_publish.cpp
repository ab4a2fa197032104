// Arbitrary bytes as a project file, published as `pagelathe publish` does into a sandbox: the
// module is loaded the host's way (dlopen), the project read, its site built and published.
// Whatever the bytes, nothing may be written beside the output folder, and every page written
// must have exactly one head and one style element.
#include "host/ModuleLoader.h"
#include "host/project/ProjectFile.h"
#include "host/publish/HostFiles.h"
#include "host/publish/ProjectSite.h"
#include "host/publish/SiteWriter.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const ExtensionModule* module = nullptr;
std::string sandbox; // holds the project's folder "p" and the output folder "p/out"
std::string jquery;

std::string ReadWhole(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Lower(std::string text)
{
   for (char& c : text)
      if (c >= 'A' && c <= 'Z')
         c = static_cast<char>(c + 32);
   return text;
}

// Start tags named name, outside the raw text of script and style elements, which end only at
// their own end tag.
int CountElements(const std::string& page, const std::string& name)
{
   const std::string html = Lower(page);
   int count = 0;
   for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
      auto opens = [&](const std::string& tag) {
         const std::size_t end = at + 1 + tag.size();
         return html.compare(at + 1, tag.size(), tag) == 0 && end < html.size() &&
                (html[end] == '>' || html[end] == ' ' || html[end] == '\r' || html[end] == '\n');
      };
      if (opens(name))
         ++count;
      for (const char* raw : {"script", "style"})
         if (opens(raw)) {
            at = html.find(std::string("</") + raw, at);
            if (at == std::string::npos)
               return count;
         }
   }
   return count;
}

// Everything in the sandbox's project folder other than the output folder is a write outside.
void CheckNothingBeside(const std::string& folder)
{
   for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename() != "out")
         std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
   setenv("QT_QPA_PLATFORM", "offscreen", 1);
   module = new ExtensionModule(ExtensionModule::DefaultPath());
   jquery = FindJquery();
   // A memory file system where there is one: the publish flushes every file it writes.
   const std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
   std::string pattern = base + "/plura-fuzz-publish-XXXXXX";
   if (!::mkdtemp(pattern.data()))
      std::abort();
   sandbox = pattern;
   std::atexit([] {
      std::error_code ignored;
      fs::remove_all(sandbox, ignored);
   });
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
   const std::string folder = sandbox + "/p";
   std::error_code ignored;
   fs::remove_all(folder, ignored);
   fs::create_directories(folder);
   std::unique_ptr<project::Project> project;
   try {
      const project::ProjectData parsed = project::ParseProject(data, size);
      project = std::make_unique<project::Project>(project::Project::FromData(*module, parsed, "fuzz.plp"));
   } catch (const project::ProjectError&) {
      return 0;
   }
   PublishResult result;
   try {
      const Site site = SiteOfProject(*project, folder + "/p.plp");
      result = PublishSite(site, {folder + "/out", jquery, nullptr, folder + "/p.plp"});
   } catch (const PublishError&) {
      CheckNothingBeside(folder);
      return 0;
   }
   CheckNothingBeside(folder);
   for (const std::string& page : result.pagesWritten) {
      const std::string html = ReadWhole(page);
      if (CountElements(html, "head") != 1 || CountElements(html, "style") != 1)
         std::abort();
   }
   return 0;
}
