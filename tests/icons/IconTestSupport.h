// Shared by the icon tests: the Debian icon fonts, and a font library folder made for one test.
#pragma once

#include "platform/afx/CString.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>

// gtest shows texts as UTF-8 with any character past ASCII as its code.
inline void PrintTo(const CString& text, std::ostream* os)
{
   *os << '"';
   for (wchar_t c : text.str()) {
      if (c >= 0x20 && c < 0x7F) {
         *os << static_cast<char>(c);
      } else {
         char code[16];
         std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(c));
         *os << code;
      }
   }
   *os << '"';
}

inline const char* kFontAwesomeDir = "/usr/share/fonts/truetype/font-awesome/";
inline const char* kFontAwesomeFile = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
inline const char* kMaterialFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
inline const char* kGlyphiconsFile = "/usr/share/fonts/truetype/glyphicons/glyphicons-halflings-regular.ttf";

// A fresh font library folder, removed with everything in it at the end of the test.
class TempLibrary {
public:
   TempLibrary()
   {
      std::string pattern = (std::filesystem::temp_directory_path() / "plura-icons-XXXXXX").string();
      m_root = mkdtemp(pattern.data());
   }
   ~TempLibrary()
   {
      std::error_code error;
      std::filesystem::remove_all(m_root, error);
   }
   TempLibrary(const TempLibrary&) = delete;
   TempLibrary& operator=(const TempLibrary&) = delete;

   // The folder text as the host passes it: with a trailing separator.
   CString Folder() const { return CString::FromUtf8(m_root.string() + "/"); }
   std::filesystem::path Path(const std::string& relative) const { return m_root / relative; }

   void Write(const std::string& relative, const std::string& bytes) const
   {
      const auto path = Path(relative);
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << bytes;
   }
   void CopyFont(const std::string& relative, const char* source) const
   {
      const auto path = Path(relative);
      std::filesystem::create_directories(path.parent_path());
      std::filesystem::copy_file(source, path);
   }
   void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(Path(relative)); }

private:
   std::filesystem::path m_root;
};
