// pagelathe: a stand-in for the Pagelathe host. It loads the player module and drives it
// through the module's exported functions and the extension object's virtual operations.
#include "host/Command.h"
#include "host/ModuleLoader.h"
#include "host/project/ProjectFile.h"
#include "platform/afx/FileVersion.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

namespace {

// The host's version and the version the module file states, read without loading the module.
int PrintVersions(const std::string& modulePath)
{
   std::printf("pagelathe %s\n", PLURA_HOST_VERSION);
   const std::string path = modulePath.empty() ? ExtensionModule::DefaultPath() : modulePath;
   const std::optional<std::string> version = GetFileVersionText(path);
   if (!version) {
      std::fprintf(stderr, "pagelathe: module %s states no version (missing, unreadable or not a module)\n",
                   path.c_str());
      return 1;
   }
   std::printf("Plura Music Player module %s (%s)\n", version->c_str(), path.c_str());
   return 0;
}

int Run(int argc, char** argv)
{
   const std::vector<std::string> args(argv + 1, argv + argc);
   CommandContext context;
   try {
      // The host's own options come before the command name; after it, the command's table rules.
      std::size_t i = 0;
      for (; i < args.size() && args[i].size() > 1 && args[i][0] == '-'; ++i) {
         const std::string& a = args[i];
         if (a == "--") {
            ++i;
            break;
         }
         if (a == "--help" || a == "-h") {
            std::fputs(HostUsage().c_str(), stdout);
            return 0;
         }
         if (a == "--version" || a == "-V") {
            if (i + 1 < args.size())
               throw UsageError(a + " takes no arguments");
            return PrintVersions(context.modulePath);
         }
         if (a == "--module") {
            if (i + 1 >= args.size())
               throw UsageError("--module needs a value");
            context.modulePath = args[++i];
         } else if (a.rfind("--module=", 0) == 0) {
            context.modulePath = a.substr(std::string("--module=").size());
         } else {
            throw UsageError("unknown option \"" + a.substr(0, a.find('=')) + "\" (see pagelathe --help)");
         }
      }
      if (i >= args.size()) {
         std::fputs(HostUsage().c_str(), stderr);
         return 2;
      }
      const std::string& name = args[i];
      const Command* command = FindCommand(name);
      if (!command) {
         std::fprintf(stderr, "pagelathe: unknown command \"%s\" (see pagelathe --help)\n", name.c_str());
         return 2;
      }
      bool wantsHelp = false;
      ParseCommandLine(*command, {args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end()}, context.options,
                       context.operands, wantsHelp);
      if (wantsHelp) {
         std::fputs(HelpText(*command).c_str(), stdout);
         return 0;
      }
      return command->run(context);
   } catch (const UsageError& e) {
      std::fprintf(stderr, "pagelathe: %s\n", e.what());
      return 2;
   } catch (const std::exception& e) {
      std::fprintf(stderr, "pagelathe: %s\n", e.what());
      return 1;
   }
}

} // namespace

int main(int argc, char** argv)
{
   const int status = Run(argc, argv);
   // Output that never arrived (a full disk, say) must not pass for success.
   // A project saved before that stays saved, though: the command did its work.
   errno = 0;
   if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "pagelathe: cannot write the output%s%s\n", errno ? ": " : "",
                   errno ? std::strerror(errno) : "");
      for (const std::string& file : project::SavedProjects())
         std::fprintf(stderr, "pagelathe: %s was saved\n", file.c_str());
      return status == 0 && project::SavedProjects().empty() ? 1 : status;
   }
   return status;
}
