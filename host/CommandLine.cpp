// Parsing a command's arguments by its option table, and the help text written from the same table.
#include "host/Command.h"

#include <algorithm>

namespace {

// Kept out of the commands' tables: FindLong and FindShort test for it before they search a table,
// and HelpText appends it to a copy when it writes the list.
const Option kHelp{"--help", 'h', OptionValue::None, nullptr, "print this help and exit"};

// The result points into the caller's table, so it stays good only while that vector is unchanged;
// null means no such option.
const Option* FindLong(const std::vector<Option>& options, const std::string& name)
{
   if (name == kHelp.name)
      return &kHelp;
   for (const Option& o : options)
      if (name == o.name)
         return &o;
   return nullptr;
}

const Option* FindShort(const std::vector<Option>& options, char c)
{
   if (c == kHelp.shortName)
      return &kHelp;
   for (const Option& o : options)
      if (o.shortName != 0 && o.shortName == c)
         return &o;
   return nullptr;
}

bool IsOptionLike(const std::string& arg)
{
   // "-" is standard output, and "-1" a number (a breakpoint), not options.
   return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9');
}

std::string UnknownOption(const Command& command, const std::string& text)
{
   return "unknown option \"" + text + "\" (see 'pagelathe " + command.name + " --help')";
}

void Store(ParsedOptions& options, const Option& option, std::string value)
{
   // A flag may be repeated, but a second value would silently replace the first. Both spellings
   // are stored under the long name, so a short and a long form of the same option also count as
   // twice.
   if (option.value != OptionValue::None && options.Has(option.name))
      throw UsageError(std::string(option.name) + " is given twice");
   options.Set(option.name, std::move(value));
}

std::string OptionLabel(const Option& o)
{
   // Four spaces stand in for "-h, ", so long names line up whether or not there is a short form.
   std::string label = o.shortName ? std::string("-") + o.shortName + ", " : "    ";
   label += o.name;
   if (o.argument)
      label += std::string(" ") + o.argument;
   return label;
}

} // namespace

const Option& HelpOption()
{
   return kHelp;
}

std::optional<std::string> ParsedOptions::Value(const std::string& name) const
{
   const auto it = m_values.find(name);
   if (it == m_values.end())
      return std::nullopt;
   return it->second;
}

std::optional<int> ParsedOptions::Number(const std::string& name) const
{
   // An absent option gives nullopt rather than 0, so callers can tell "not given" from a given
   // zero.
   if (const auto v = Value(name))
      return ParseInt(*v, name);
   return std::nullopt;
}

void ParseCommandLine(const Command& command, const std::vector<std::string>& args, ParsedOptions& options,
                      std::vector<std::string>& operands, bool& wantsHelp)
{
   // Help wins over every other fault of the line, so that a user can always ask.
   wantsHelp = false;
   // Runs before anything is stored, so a help request leaves options and operands untouched.
   // After "--" the words are operands, and "--help" there is no request.
   for (const std::string& a : args) {
      if (a == "--")
         break;
      if (a == "--help" || a == "-h")
         wantsHelp = true;
   }
   if (wantsHelp)
      return;

   for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string& arg = args[i];
      if (arg == "--") {
         // Takes the rest unread and drops the "--" itself: "a -- -x" gives the operands "a" and
         // "-x".
         operands.insert(operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
         return;
      }
      if (!IsOptionLike(arg)) {
         operands.push_back(arg);
         continue;
      }
      if (arg[1] == '-') {
         const std::size_t eq = arg.find('=');
         // Splits at the first "=", so "--name=a=b" has the value "a=b". Without "=", eq is npos
         // and substr returns the whole argument.
         const std::string name = arg.substr(0, eq);
         const Option* option = FindLong(command.options, name);
         if (!option)
            throw UsageError(UnknownOption(command, name));
         if (option->value == OptionValue::None) {
            if (eq != std::string::npos)
               throw UsageError(name + " takes no value");
            Store(options, *option, "");
         } else if (eq != std::string::npos) {
            Store(options, *option, arg.substr(eq + 1));
         } else {
            if (i + 1 >= args.size())
               throw UsageError(name + " needs a value");
            // The next argument is taken whatever it looks like, so a value may begin with "-".
            // The increment keeps the outer loop from reading it again as an option or operand.
            Store(options, *option, args[++i]);
         }
         continue;
      }
      // Short options: flags may be bundled; one that takes a value takes the rest of the
      // argument, or the next argument.
      for (std::size_t k = 1; k < arg.size(); ++k) {
         // If -v is a flag and -o takes a value, "-vofile" stores v, then o with "file"; "-vo
         // file" gives the same.
         const Option* option = FindShort(command.options, arg[k]);
         if (!option)
            throw UsageError(UnknownOption(command, std::string("-") + arg[k]));
         if (option->value == OptionValue::None) {
            Store(options, *option, "");
            continue;
         }
         if (k + 1 < arg.size()) {
            Store(options, *option, arg.substr(k + 1));
         } else {
            if (i + 1 >= args.size())
               throw UsageError(std::string("-") + arg[k] + " needs a value");
            Store(options, *option, args[++i]);
         }
         // The rest of the argument was the value, so its letters must not be read as further
         // flags.
         break;
      }
   }
}

std::string OptionLines(const std::vector<Option>& options)
{
   constexpr std::size_t kColumn = 26;
   std::string text;
   for (const Option& o : options) {
      const std::string label = "  " + OptionLabel(o);
      text += label;
      // A label of up to 24 characters is padded to column 26, which leaves at least two spaces. A
      // longer one gets just two spaces and pushes its help text to the right, and the unsigned
      // subtraction is never reached with a larger size.
      text += label.size() + 2 <= kColumn ? std::string(kColumn - label.size(), ' ') : "  ";
      text += std::string(o.help) + "\n";
   }
   return text;
}

std::string HelpText(const Command& command)
{
   std::string text;
   // A command without listed uses still gets one usage line, through a single empty entry.
   const std::vector<const char*> uses = command.uses.empty() ? std::vector<const char*>{""} : command.uses;
   for (std::size_t i = 0; i < uses.size(); ++i) {
      text += i ? "       " : "usage: ";
      text += std::string("pagelathe ") + command.name;
      if (!command.options.empty())
         text += " [OPTION...]";
      if (*uses[i])
         text += std::string(" ") + uses[i];
      text += "\n";
   }
   text += "\n" + command.description;
   std::vector<Option> options = command.options;
   options.push_back(kHelp);
   // ManPage cuts the text at this heading, so a change to its wording must be made there too.
   text += "\noptions:\n" + OptionLines(options);
   return text;
}

std::string HostUsage()
{
   std::string text = "usage: pagelathe [OPTION...] COMMAND [ARGS...]\n\n"
                      "Loads the Plura Music Player module and drives it as the Pagelathe host does.\n"
                      "These options come before COMMAND:\n";
   text += OptionLines(GlobalOptions());
   text += "\ncommands:\n";
   // Grows to the longest command name, so the resize below only pads and never cuts a name.
   std::size_t width = 12;
   for (const Command& c : Commands())
      width = std::max(width, std::string(c.name).size());
   for (const Command& c : Commands()) {
      std::string name = c.name;
      name.resize(width, ' ');
      text += "  " + name + " " + c.summary + "\n";
   }
   text += "\n'pagelathe help COMMAND' (or 'pagelathe COMMAND --help') describes a command.\n";
   return text;
}
