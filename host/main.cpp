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

void PrintUsage(std::FILE* out)
{
   std::fprintf(out, "usage: pagelathe [--module PATH] COMMAND [ARGS...]\n"
                     "       pagelathe [--module PATH] --version\n\n"
                     "Loads the Plura Music Player module (by default the PluraMusicPlayer.uqzx beside this\n"
                     "program) and drives it as the Pagelathe host does.\n\ncommands:\n");
   std::vector<Command> sorted = Commands();
   std::sort(sorted.begin(), sorted.end(),
             [](const Command& a, const Command& b) { return std::string(a.name) < b.name; });
   for (const Command& c : sorted)
      std::fprintf(out, "  %-12s %s\n", c.name, c.summary);
   std::fprintf(out, "\n'pagelathe COMMAND --help' describes a command.\n");
}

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
   std::vector<std::string> args(argv + 1, argv + argc);
   CommandContext context;
   try {
      if (auto module = TakeOption(args, "--module"))
         context.modulePath = *module;
      if (args.empty()) {
         PrintUsage(stderr);
         return 2;
      }
      if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
         PrintUsage(stdout);
         return 0;
      }
      if (args[0] == "--version") {
         if (args.size() > 1)
            throw UsageError("--version takes no arguments");
         return PrintVersions(context.modulePath);
      }
      const std::string name = args[0];
      const auto& commands = Commands();
      const auto it = std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return name == c.name; });
      if (it == commands.end()) {
         std::fprintf(stderr, "pagelathe: unknown command \"%s\" (see pagelathe --help)\n", name.c_str());
         return 2;
      }
      context.args.assign(args.begin() + 1, args.end());
      if (WantsHelp(context.args)) {
         std::fputs(it->help, stdout);
         return 0;
      }
      return it->run(context);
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
