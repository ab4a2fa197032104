// The host's sub-commands. Each command declares its options in one table, from which the host
// parses its command line and writes its --help, the man page and the shell completion, so that
// none of them can say something another does not.
//
// Conventions every command gets from the table (CommandLine.cpp):
//   --name VALUE, --name=VALUE, -n VALUE and -nVALUE alike; short flags may be bundled (-qo DIR);
//   options and operands in any order; "--" ends the options; "-" alone is an operand (standard
//   output, where a command writes a file), as is a negative number such as -1;
//   -h and --help anywhere before "--" print the command's help;
//   an option the table lacks is named in the error wherever it stands.
#pragma once

#include "platform/afx/CString.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class ExtensionModule;

// What an option's value is, for the help text and the shell completion.
enum class OptionValue {
   None,   // a flag
   Text,   // anything
   Number, // a whole number
   File,   // a path to a file
   Folder, // a path to a folder
   Choice, // one of the words of the placeholder, separated by "|"
};

struct Option {
   const char* name;     // "--player"
   char shortName;       // 'o' for -o, or 0
   OptionValue value;    // None for a flag
   const char* argument; // the placeholder in the help ("ID"), null for a flag
   const char* help;     // one line
};

// A command line parsed against a table: the options given and the operands in their order.
class ParsedOptions {
public:
   bool Has(const std::string& name) const { return m_values.count(name) != 0; }
   std::optional<std::string> Value(const std::string& name) const;
   // The value as a whole number (UsageError when it is not one).
   std::optional<int> Number(const std::string& name) const;
   void Set(const std::string& name, std::string value) { m_values[name] = std::move(value); }

private:
   std::map<std::string, std::string> m_values; // by long name; a flag has an empty value
};

// What every command gets: its options, its operands (after the command name) and the module.
struct CommandContext {
   ParsedOptions options;
   std::vector<std::string> operands;
   std::string modulePath;
   const ExtensionModule& Module(); // loaded on first use

   bool Flag(const std::string& name) const { return options.Has(name); }
   std::optional<std::string> Value(const std::string& name) const { return options.Value(name); }
   std::optional<int> Number(const std::string& name) const { return options.Number(name); }

private:
   struct Loaded;
   std::shared_ptr<Loaded> m_loaded;
};

// A user error: printed as "pagelathe: <message>" with exit status 2.
class UsageError : public std::runtime_error {
public:
   using std::runtime_error::runtime_error;
};

struct Command {
   const char* name;
   const char* summary;           // one line, for the command list and the man page's NAME
   std::vector<const char*> uses; // the operands of each form of the command ("FILE NAME=VALUE...")
   std::vector<Option> options;   // -h/--help is added to every command
   std::string description;       // paragraphs, each line ending in "\n"
   std::function<int(CommandContext&)> run;
};

// Adds a command to the host's table; used through a static Registrar in each command's file.
void RegisterCommand(Command command);
// Every command, sorted by name.
std::vector<Command> Commands();
const Command* FindCommand(const std::string& name);

struct CommandRegistrar {
   explicit CommandRegistrar(Command command) { RegisterCommand(std::move(command)); }
};

// The options of the host itself, given before the command name.
const std::vector<Option>& GlobalOptions();
// The option every command has.
const Option& HelpOption();

// Splits a command's arguments into options and operands by its table; UsageError for an
// unknown option, a missing or unexpected value, or a value option given twice.
// wantsHelp is set (and nothing else checked) when -h or --help comes before "--".
void ParseCommandLine(const Command& command, const std::vector<std::string>& args, ParsedOptions& options,
                      std::vector<std::string>& operands, bool& wantsHelp);

// "usage: pagelathe NAME ..." lines, the description and the options: the text of --help.
std::string HelpText(const Command& command);
// The host's own usage, with the command list.
std::string HostUsage();
// A table's options as help lines ("  -o, --output DIR   where to write").
std::string OptionLines(const std::vector<Option>& options);

// Output helpers shared by the commands.
void PrintText(const CString& text);                // UTF-8 to stdout
CString ReplaceId(CString text, const CString& id); // every "$ID$"
// The UTF-8 text as a JSON string, quotes included.
std::string JsonString(const std::string& text);
int ParseInt(const std::string& text, const std::string& what); // UsageError when not a number
// Command-line text that a project or the module keeps as text (a title, a setting, a stored
// path): a UsageError unless it is well-formed UTF-8, since a replacement character would
// silently stand for what was typed. A path that only names a file to read or write is used as
// the bytes given and never comes through here.
void RequireUtf8(const std::string& text, const std::string& what);
CString ArgumentText(const std::string& text, const std::string& what);
// UsageError naming the first operand beyond the first `count` ("unexpected argument").
void RefuseOperandsAfter(const std::vector<std::string>& operands, std::size_t count);
