// The host's sub-commands: each registers itself with a name, a one-line summary and a runner.
#pragma once

#include "platform/afx/CString.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class ExtensionModule;

// What every command gets: its own arguments (after the command name) and the module.
struct CommandContext {
   std::vector<std::string> args;
   std::string modulePath;
   const ExtensionModule& Module(); // loaded on first use

private:
   struct Loaded;
   std::shared_ptr<Loaded> m_loaded;
};

// A user error: printed as "pagelathe: <message>" with a non-zero exit.
class UsageError : public std::runtime_error {
public:
   using std::runtime_error::runtime_error;
};

struct Command {
   const char* name;
   const char* summary;
   const char* help; // the full text for "pagelathe NAME --help"
   std::function<int(CommandContext&)> run;
};

// Adds a command to the host's table; used through a static Registrar in each command's file.
void RegisterCommand(Command command);
const std::vector<Command>& Commands();

struct CommandRegistrar {
   explicit CommandRegistrar(Command command) { RegisterCommand(std::move(command)); }
};

// Output helpers shared by the commands.
void PrintText(const CString& text);                // UTF-8 to stdout
CString ReplaceId(CString text, const CString& id); // every "$ID$"
// The UTF-8 text as a JSON string, quotes included.
std::string JsonString(const std::string& text);
bool WantsHelp(const std::vector<std::string>& args);
// The value after a flag such as "--size" (removing both from args), or nothing.
std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& flag);
bool TakeFlag(std::vector<std::string>& args, const std::string& flag);
int ParseInt(const std::string& text, const std::string& what); // UsageError when not a number
// Command-line text that a project or the module keeps as text (a title, a setting, a stored
// path): a UsageError unless it is well-formed UTF-8, since a replacement character would
// silently stand for what was typed. A path that only names a file to read or write is used as
// the bytes given and never comes through here.
void RequireUtf8(const std::string& text, const std::string& what);
CString ArgumentText(const std::string& text, const std::string& what);
