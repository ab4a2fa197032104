#include "host/Command.h"

#include "host/ModuleLoader.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

struct CommandContext::Loaded {
   explicit Loaded(const std::string& path) : module(path) {}
   ExtensionModule module;
};

const ExtensionModule& CommandContext::Module()
{
   if (!m_loaded)
      m_loaded = std::make_shared<Loaded>(modulePath.empty() ? ExtensionModule::DefaultPath() : modulePath);
   return m_loaded->module;
}

namespace {

std::vector<Command>& Table()
{
   static std::vector<Command> table;
   return table;
}

} // namespace

void RegisterCommand(Command command)
{
   Table().push_back(std::move(command));
}

const std::vector<Command>& Commands()
{
   return Table();
}

void PrintText(const CString& text)
{
   const std::string utf8 = text.ToUtf8();
   std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

std::string JsonString(const std::string& text)
{
   std::string out = "\"";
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

bool WantsHelp(const std::vector<std::string>& args)
{
   for (const auto& a : args)
      if (a == "--help" || a == "-h")
         return true;
   return false;
}

std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& flag)
{
   for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i] == flag) {
         if (i + 1 >= args.size())
            throw UsageError(flag + " needs a value");
         std::string value = args[i + 1];
         args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
         return value;
      }
      if (args[i].rfind(flag + "=", 0) == 0) {
         std::string value = args[i].substr(flag.size() + 1);
         args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
         return value;
      }
   }
   return std::nullopt;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& flag)
{
   for (std::size_t i = 0; i < args.size(); ++i)
      if (args[i] == flag) {
         args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
         return true;
      }
   return false;
}

int ParseInt(const std::string& text, const std::string& what)
{
   errno = 0;
   char* end = nullptr;
   const long value = std::strtol(text.c_str(), &end, 10);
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
