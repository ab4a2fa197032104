// Arbitrary bytes as a project file, published as `pagelathe publish` does into a sandbox: the
// module is loaded the host's way (dlopen), the project read, its site built and published.
// Between the publish's steps the output folder is changed as someone else writing into it
// might: sub-folders swapped for links to a folder outside (or moved away first), files and
// folders planted where the site writes, names like temporary files; the changes are drawn
// from the input's own bytes, so that a finding replays. Whatever the bytes, nothing may be
// written beside the output folder or into the folder the links lead to, and every page
// written must have exactly one head and one style element.
#include "host/ModuleLoader.h"
#include "host/project/ProjectFile.h"
#include "host/publish/HostFiles.h"
#include "host/publish/ProjectSite.h"
#include "host/publish/SiteWriter.h"

#include <cstdint>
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

// The changes to the output folder before each step, drawn from a seed.
class Meddler {
public:
   Meddler(const std::string& out, const std::string& bait, std::uint64_t seed)
       : m_out(out), m_bait(bait), m_state(seed)
   {
   }
   void operator()(const std::string&, int, int)
   {
      static const char* const places[] = {
          "media", "images", "scripts", "styles", "index.html", "media/a.mp3", ".index.html.~plura~AbC123", "assets"};
      const std::uint64_t r = Next();
      const std::string place = m_out + "/" + places[(r >> 8) % (sizeof places / sizeof *places)];
      std::error_code ignored;
      // Never through a link this made: what lands in the folder outside must be the publish's.
      if (fs::is_symlink(fs::path(place).parent_path(), ignored))
         return;
      switch (r % 6) {
      case 0:
         break;
      case 1: // a link to the folder outside, where nothing is there yet
         fs::create_directory_symlink(m_bait, place, ignored);
         break;
      case 2: // the folder moved away, a link in its place
         fs::rename(place, place + ".away", ignored);
         fs::create_directory_symlink(m_bait, place, ignored);
         break;
      case 3: // a file where a folder or page goes
         std::ofstream(place, std::ios::binary) << "planted";
         break;
      case 4: // a folder where a file goes
         fs::create_directories(place, ignored);
         break;
      case 5: // a link back where it was
         if (fs::is_symlink(place, ignored)) {
            fs::remove(place, ignored);
            fs::rename(place + ".away", place, ignored);
         }
         break;
      }
   }

private:
   std::uint64_t Next()
   {
      m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
      return m_state >> 16;
   }
   std::string m_out, m_bait;
   std::uint64_t m_state;
};

std::uint64_t SeedOf(const unsigned char* data, std::size_t size)
{
   std::uint64_t h = 1469598103934665603ULL;
   for (std::size_t i = 0; i < size; ++i)
      h = (h ^ data[i]) * 1099511628211ULL;
   return h;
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
   const std::string folder = sandbox + "/p", bait = sandbox + "/bait";
   std::error_code ignored;
   fs::remove_all(folder, ignored);
   fs::remove_all(bait, ignored);
   fs::create_directories(folder);
   fs::create_directories(bait);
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
      // Half of the inputs publish into a folder that already holds a site.
      const bool again = SeedOf(data, size) & 1;
      if (again)
         PublishSite(site, {folder + "/out", jquery, nullptr, folder + "/p.plp"});
      result = PublishSite(
          site, {folder + "/out", jquery, Meddler(folder + "/out", bait, SeedOf(data, size)), folder + "/p.plp"});
   } catch (const PublishError&) {
      CheckNothingBeside(folder);
      if (!fs::is_empty(bait))
         std::abort();
      return 0;
   }
   CheckNothingBeside(folder);
   if (!fs::is_empty(bait))
      std::abort();
   for (const std::string& page : result.pagesWritten) {
      const std::string html = ReadWhole(page);
      if (CountElements(html, "head") != 1 || CountElements(html, "style") != 1)
         std::abort();
   }
   return 0;
}
