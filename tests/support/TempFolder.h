// A fresh folder under the system's temporary folder for one test, removed afterwards even when
// the test stops at a failed assertion, and the whole-file reads and writes tests check with.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

class TempFolder {
public:
   TempFolder()
   {
      std::string pattern = (std::filesystem::temp_directory_path() / "plura-test-XXXXXX").string();
      m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
   }
   ~TempFolder()
   {
      std::error_code ignored;
      std::filesystem::remove_all(m_path, ignored);
   }
   TempFolder(const TempFolder&) = delete;
   TempFolder& operator=(const TempFolder&) = delete;

   // The folder with a trailing "/", as the host passes folders to the module.
   std::string Path() const { return m_path + "/"; }
   std::string operator/(const std::string& relative) const { return Path() + relative; }

private:
   std::string m_path;
};

inline void WriteFile(const std::string& path, const std::string& content)
{
   std::filesystem::create_directories(std::filesystem::path(path).parent_path());
   std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFile(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
