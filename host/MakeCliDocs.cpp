// make_cli_docs: writes the man page and the bash and zsh completions of pagelathe from the
// commands' option tables, the same tables that parse the command line and write --help.
// Usage: make_cli_docs MAN_PAGE BASH_COMPLETION ZSH_COMPLETION
#include "host/Command.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// roff text: backslashes escaped, every "-" a minus sign (so options copy as typed), and a line
// that would start with a control character made plain.
std::string Roff(const std::string& text)
{
   std::string out;
   // Text is taken to begin a line, even when the caller inserts it in the middle of one; the
   // extra "\&" prints nothing there.
   bool lineStart = true;
   for (char c : text) {
      // "\&" has no width, so ".html" at the start of a line becomes "\&.html" and prints as
      // written instead of being read as a request.
      if (lineStart && (c == '.' || c == '\''))
         out += "\\&";
      lineStart = c == '\n';
      if (c == '\\')
         out += "\\e";
      else if (c == '-')
         out += "\\-";
      else
         out += c;
   }
   return out;
}

// After .TP, roff takes the next line as the tag and what follows as its indented text. The
// option's spellings and argument must therefore stay on one line, with the help on the next.
void OptionItems(std::ostringstream& man, const std::vector<Option>& options)
{
   for (const Option& o : options) {
      man << ".TP\n";
      if (o.shortName)
         man << "\\fB\\-" << o.shortName << "\\fR, ";
      man << "\\fB" << Roff(o.name) << "\\fR";
      if (o.argument)
         man << " \\fI" << Roff(o.argument) << "\\fR";
      man << "\n" << Roff(o.help) << "\n";
   }
}

std::string ManPage()
{
   std::ostringstream man;
   man << ".TH PAGELATHE 1 \"\" \"pagelathe " << PLURA_HOST_VERSION << "\" \"User Commands\"\n"
       << ".SH NAME\npagelathe \\- the Pagelathe host's commands for the Plura Music Player module\n"
       << ".SH SYNOPSIS\n.B pagelathe\n[\\fIOPTION\\fR...] \\fICOMMAND\\fR [\\fIOPTION\\fR...] [\\fIARG\\fR...]\n"
       << ".SH DESCRIPTION\n"
       << "Loads the Plura Music Player module and drives it as the Pagelathe host does: makes and\n"
          "changes projects, previews players, and publishes sites.\n"
       << ".PP\nA command's options may stand anywhere after its name, as \\fB\\-\\-opt\\fR \\fIVALUE\\fR,\n"
          "\\fB\\-\\-opt=\\fR\\fIVALUE\\fR, \\fB\\-o\\fR \\fIVALUE\\fR or \\fB\\-o\\fR\\fIVALUE\\fR; "
          "\\fB\\-\\-\\fR ends them.\nWhere a command writes a file, \\fB\\-\\fR is standard output.\n"
       << ".SH OPTIONS\nThese come before \\fICOMMAND\\fR.\n";
   OptionItems(man, GlobalOptions());
   man << ".SH COMMANDS\n";
   for (const Command& c : Commands()) {
      // .nf keeps the line breaks of the help text, which roff would otherwise fill into
      // paragraphs; .fi ends that below.
      man << ".SS " << c.name << "\n" << Roff(c.summary) << ".\n.PP\n.nf\n";
      // The usage lines and the description as --help gives them, laid out as they are there.
      const std::string help = HelpText(c);
      const std::size_t options = help.find("\noptions:\n");
      // Drops the plain option list, since OptionItems sets the same options as roff items. The
      // heading's leading newline is cut as well, so the description must end with its own newline
      // for .fi to start a line.
      man << Roff(help.substr(0, options)) << ".fi\n";
      // A copy, because the help option must not be added to the command's own table, which the
      // parser also uses.
      std::vector<Option> table = c.options;
      table.push_back(HelpOption());
      OptionItems(man, table);
   }
   man << ".SH EXIT STATUS\n0 when the command did its work, 1 when it failed, 2 for a wrong command line.\n"
       << ".SH FILES\n"
       << ".TP\n\\fIPREFIX\\fB/lib/pagelathe/PluraMusicPlayer.uqzx\\fR\n"
          "the module, with the platform libraries beside it\n"
       << ".TP\n\\fIPREFIX\\fB/share/pagelathe/\\fR\njQuery 1.12.4, published with every page, and the "
          "demo media of the default site\n"
       << ".TP\n\\fIPREFIX\\fB/share/doc/pagelathe/PluraMusicPlayer.pdf\\fR\nthe manual\n"
       << ".SH ENVIRONMENT\n.TP\n.B QT_QPA_PLATFORM\n\\fBoffscreen\\fR lets \\fBedit\\fR and "
          "\\fBdesign\\fR run without a display.\n";
   return man.str();
}

std::string Words(const std::vector<std::string>& words)
{
   std::string s;
   for (const std::string& w : words)
      s += (s.empty() ? "" : " ") + w;
   return s;
}

std::vector<std::string> Spellings(const std::vector<Option>& options)
{
   std::vector<std::string> words;
   for (const Option& o : options) {
      words.push_back(o.name);
      if (o.shortName)
         words.push_back(std::string("-") + o.shortName);
   }
   return words;
}

// A choice option names its alternatives in its argument text, separated by "|": "a|b" becomes "a
// b", the word list both shells expect. The argument must not be null for such an option, and as
// the words go unescaped into shell code, they must hold no quotes.
std::string Choices(const Option& o)
{
   std::string s = o.argument;
   for (char& c : s)
      if (c == '|')
         c = ' ';
   return s;
}

// What bash completes after an option that takes a value.
std::string BashValue(const Option& o)
{
   // Each result is a shell command that BashCompletion places in a case branch, ahead of ";
   // return ;;". The ":" does nothing, so the branch returns without falling through to the file
   // names offered at the end of the script.
   switch (o.value) {
   case OptionValue::File:
      return "_filedir";
   case OptionValue::Folder:
      return "_filedir -d";
   case OptionValue::Choice:
      return "COMPREPLY=($(compgen -W '" + Choices(o) + "' -- \"$cur\"))";
   default:
      return ":"; // nothing to offer for a number or a text
   }
}

std::string BashCompletion()
{
   std::vector<std::string> names;
   for (const Command& c : Commands())
      names.push_back(c.name);
   std::ostringstream sh;
   // The script first looks for the command: the first word that is not an option. For "pagelathe
   // --module m edit", the loop skips "m" along with --module and stops at "edit". --module is
   // written out by hand here and in the $prev test below, so another global option that takes a
   // value needs adding in both places. With no command found yet, it offers global options or
   // command names.
   sh << "# bash completion for pagelathe, written from its option tables by make_cli_docs\n"
      << "_pagelathe()\n{\n"
      << "    local cur prev words cword split\n"
      << "    _init_completion -s || return\n"
      << "    local i command=\n"
      << "    for ((i = 1; i < cword; i++)); do\n"
      << "        case ${words[i]} in\n"
      << "            --module) ((i++)) ;;\n"
      << "            -*) ;;\n"
      << "            *) command=${words[i]}; break ;;\n"
      << "        esac\n"
      << "    done\n"
      << "    if [[ -z $command ]]; then\n"
      << "        case $prev in --module) _filedir; return ;; esac\n"
      << "        if [[ $cur == -* ]]; then\n"
      << "            COMPREPLY=($(compgen -W '" << Words(Spellings(GlobalOptions())) << "' -- \"$cur\"))\n"
      << "        else\n"
      << "            COMPREPLY=($(compgen -W '" << Words(names) << "' -- \"$cur\"))\n"
      << "        fi\n"
      << "        return\n"
      << "    fi\n"
      << "    local options=\n"
      << "    case $command in\n";
   for (const Command& c : Commands()) {
      std::vector<Option> table = c.options;
      table.push_back(HelpOption());
      sh << "        " << c.name << ")\n"
         << "            options='" << Words(Spellings(table)) << "'\n";
      std::string values;
      // Only options with a value need a branch on the previous word. The help option takes none,
      // so the command's own table is enough here.
      for (const Option& o : c.options)
         if (o.value != OptionValue::None) {
            // Both spellings form one case pattern, such as "--name|-n)", since either may be the
            // word before the cursor.
            std::string spell = o.name;
            if (o.shortName)
               spell += std::string("|-") + o.shortName;
            values += "                " + spell + ") " + BashValue(o) + "; return ;;\n";
         }
      // Without such options the inner case would have no branches, so it is left out.
      if (!values.empty())
         sh << "            case $prev in\n" << values << "            esac\n";
      sh << "            ;;\n";
   }
   // A word that names no command gets no suggestions. Otherwise "-" brings up the options
   // collected above, "help" takes a command name, and other commands fall back to files.
   sh << "        *) return ;;\n"
      << "    esac\n"
      << "    if [[ $cur == -* ]]; then\n"
      << "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      << "    elif [[ $command == help ]]; then\n"
      << "        COMPREPLY=($(compgen -W '" << Words(names) << "' -- \"$cur\"))\n"
      << "    else\n"
      << "        _filedir\n"
      << "    fi\n"
      << "}\n"
      << "complete -F _pagelathe pagelathe\n";
   return sh.str();
}

// Text inside one single-quoted argument of zsh's _arguments: quotes closed and reopened, and
// the brackets and colons that _arguments reads escaped.
std::string ZshText(const std::string& text)
{
   std::string out;
   for (char c : text) {
      if (c == '\'')
         out += "'\\''";
      else if (c == '[' || c == ']' || c == ':' || c == '\\')
         out += std::string("\\") + c;
      else
         out += c;
   }
   return out;
}

// Builds the part of an _arguments spec that follows the help text, ":message:action". A flag has
// no such part, which tells zsh that no value follows. For a number or text the action is a single
// space: zsh shows the message but has nothing to complete.
std::string ZshValue(const Option& o)
{
   const std::string label = ZshText(o.argument ? o.argument : "");
   switch (o.value) {
   case OptionValue::File:
      return ":" + label + ":_files";
   case OptionValue::Folder:
      return ":" + label + ":_files -/";
   case OptionValue::Choice:
      return ":" + label + ":(" + Choices(o) + ")";
   case OptionValue::None:
      return "";
   default:
      return ":" + label + ": ";
   }
}

// Writes one spec per line, each ending in a backslash, so the caller must follow with a last spec
// that ends the command.
std::string ZshSpecs(const std::vector<Option>& options, const std::string& indent)
{
   std::string s;
   for (const Option& o : options) {
      const std::string help = "[" + ZshText(o.help) + "]" + ZshValue(o);
      // The "=" lets zsh accept the value after an equals sign as well as in the next word.
      const std::string equals = o.value == OptionValue::None ? "" : "=";
      if (o.shortName)
         s += indent + "'(-" + o.shortName + " " + o.name + ")'{-" + o.shortName + "," + o.name + equals + "}'" + help +
              "' \\\n";
      else
         s += indent + "'" + o.name + equals + help + "' \\\n";
   }
   return s;
}

std::string ZshCompletion()
{
   std::ostringstream z;
   // Completion runs in two stages: the outer _arguments handles the global options and the
   // command, then sets the state. The "*::" form narrows $words to what remains, so $words[1] is
   // the command and picks the branch with that command's own options.
   z << "#compdef pagelathe\n"
     << "# zsh completion for pagelathe, written from its option tables by make_cli_docs\n\n"
     << "_pagelathe() {\n"
     << "  local curcontext=$curcontext state line\n"
     << "  local -a commands\n"
     << "  commands=(\n";
   for (const Command& c : Commands())
      z << "    '" << c.name << ":" << ZshText(c.summary) << "'\n";
   z << "  )\n"
     << "  _arguments -C \\\n"
     << ZshSpecs(GlobalOptions(), "    ") << "    '1:command:->command' \\\n"
     << "    '*::argument:->argument' && return\n"
     << "  case $state in\n"
     << "    command) _describe -t commands 'pagelathe command' commands ;;\n"
     << "    argument)\n"
     << "      case $words[1] in\n";
   for (const Command& c : Commands()) {
      std::vector<Option> table = c.options;
      table.push_back(HelpOption());
      z << "        " << c.name << ")\n          _arguments -s \\\n" << ZshSpecs(table, "            ");
      // Either branch ends the continued _arguments line left open by ZshSpecs: "help" with the
      // command names, the others with files.
      if (std::string(c.name) == "help") {
         z << "            '1:command:(";
         for (const Command& other : Commands())
            z << other.name << " ";
         z << ")'\n";
      } else {
         z << "            '*:file:_files'\n";
      }
      z << "          ;;\n";
   }
   z << "      esac ;;\n"
     << "  esac\n"
     << "}\n\n"
     << "_pagelathe \"$@\"\n";
   return z.str();
}

bool Write(const char* path, const std::string& text)
{
   std::ofstream out(path, std::ios::binary);
   out << text;
   // Closing flushes the buffer, so a full disk shows up in the test below instead of being missed
   // in the destructor.
   out.close();
   if (!out) {
      std::fprintf(stderr, "make_cli_docs: cannot write %s\n", path);
      return false;
   }
   return true;
}

} // namespace

int main(int argc, char** argv)
{
   if (argc != 4) {
      std::fprintf(stderr, "usage: make_cli_docs MAN_PAGE BASH_COMPLETION ZSH_COMPLETION\n");
      return 2;
   }
   // Stops at the first file that cannot be written; those written before it stay, and the exit
   // status is 1.
   return Write(argv[1], ManPage()) && Write(argv[2], BashCompletion()) && Write(argv[3], ZshCompletion()) ? 0 : 1;
}
