/*
 * Keeps the table of sub-commands and the helpers they share. Commands enter the table through
 * RegisterCommand, and are then found by exact name or listed as a sorted copy. A running command
 * reaches the module through its context, which loads it on first use. The argument helpers report
 * bad input by throwing UsageError, while the output helpers write or return UTF-8.
 */
#include "host/Command.h"

#include "host/ModuleLoader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

struct CommandContext::Loaded {
   explicit Loaded(const std::string& path) : module(path) {}
   ExtensionModule module;
};

const ExtensionModule& CommandContext::Module()
{
   // Copies of the context made after the first call share the loaded module, and a later change
   // to modulePath has no effect.
   if (!m_loaded)
      m_loaded = std::make_shared<Loaded>(modulePath.empty() ? ExtensionModule::DefaultPath() : modulePath);
   return m_loaded->module;
}

namespace {

std::vector<Command>& Table()
{
   // Built on first call, so registrars running during static initialization in other files find
   // it ready, whatever their order.
   static std::vector<Command> table;
   return table;
}

} // namespace

void RegisterCommand(Command command)
{
   Table().push_back(std::move(command));
}

std::vector<Command> Commands()
{
   std::vector<Command> sorted = Table();
   // The names are plain character pointers; without the std::string this would order addresses.
   std::sort(sorted.begin(), sorted.end(),
             [](const Command& a, const Command& b) { return std::string(a.name) < b.name; });
   return sorted;
}

const Command* FindCommand(const std::string& name)
{
   // With duplicate names the first registered wins. The pointer is into the table, so a later
   // registration can invalidate it.
   for (const Command& c : Table())
      if (name == c.name)
         return &c;
   return nullptr;
}

const std::vector<Option>& GlobalOptions()
{
   static const std::vector<Option> options = {
       {"--module", 0, OptionValue::File, "PATH",
        "the module to load (default: the PluraMusicPlayer.uqzx installed with pagelathe)"},
       {"--version", 'V', OptionValue::None, nullptr, "print the host's and the module's version and exit"},
       HelpOption(),
   };
   return options;
}

void PrintText(const CString& text)
{
   const std::string utf8 = text.ToUtf8();
   std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

std::string JsonString(const std::string& text)
{
   std::string out = "\"";
   // Unsigned, so that bytes of 0x80 and above do not compare as below 0x20 and UTF-8 sequences
   // pass through whole.
   for (unsigned char c : text) {
      switch (c) {
      case '"':
         out += "\\\"";
         break;
      case '\\':
         out += "\\\\";
         break;
      case '\n':
         out += "\\n";
         break;
      case '\r':
         out += "\\r";
         break;
      case '\t':
         out += "\\t";
         break;
      default:
         if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
         } else {
            out += static_cast<char>(c);
         }
      }
   }
   return out + "\"";
}

CString ReplaceId(CString text, const CString& id)
{
   text.Replace(L"$ID$", id);
   return text;
}

int ParseInt(const std::string& text, const std::string& what)
{
   errno = 0;
   char* end = nullptr;
   const long value = std::strtol(text.c_str(), &end, 10);
   // Where long has 64 bits, "3000000000" converts without ERANGE, so the range of int is checked
   // separately; the test on end refuses "12x".
   if (text.empty() || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
      throw UsageError(what + " must be a whole number, not \"" + text + "\"");
   return static_cast<int>(value);
}

void RequireUtf8(const std::string& text, const std::string& what)
{
   if (!CString::IsUtf8(text))
      throw UsageError(what + " is not valid UTF-8");
}

CString ArgumentText(const std::string& text, const std::string& what)
{
   RequireUtf8(text, what);
   return CString::FromUtf8(text);
}

void RefuseOperandsAfter(const std::vector<std::string>& operands, std::size_t count)
{
   if (operands.size() > count)
      throw UsageError("unexpected argument \"" + operands[count] + "\"");
}
