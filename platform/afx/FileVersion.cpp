/*
 * Finds a text in an ELF file by walking its section headers, without loading the module.
 * GetFileVersionText checks the magic, byte order and class, then hands the open stream to the
 * Read instance for 32 or 64 bits, which finds the named section through the section name table.
 * Sizes and indexes from the file are checked before use, and a failed check or short read ends in
 * an empty optional.
 */
#include "FileVersion.h"

#include <elf.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// A version is one short line; anything longer is not one this build wrote.
constexpr std::size_t kLongestVersion = 256;
constexpr std::size_t kMostSections = 4096;

template <typename Header, typename Section> std::optional<std::string> Read(std::ifstream& file)
{
   Header header{};
   file.seekg(0);
   if (!file.read(reinterpret_cast<char*>(&header), sizeof header) || header.e_shentsize != sizeof(Section) ||
       header.e_shnum == 0 || header.e_shnum > kMostSections || header.e_shstrndx >= header.e_shnum)
      return std::nullopt;
   std::vector<Section> sections(header.e_shnum);
   file.seekg(static_cast<std::streamoff>(header.e_shoff));
   if (!file.read(reinterpret_cast<char*>(sections.data()),
                  static_cast<std::streamsize>(sections.size() * sizeof(Section))))
      return std::nullopt;
   auto contents = [&file](const Section& s, std::size_t limit) -> std::optional<std::string> {
      // A SHT_NOBITS section takes up no bytes in the file, so its offset has nothing to read.
      if (s.sh_type == SHT_NOBITS || s.sh_size > limit)
         return std::nullopt;
      std::string bytes(static_cast<std::size_t>(s.sh_size), '\0');
      file.seekg(static_cast<std::streamoff>(s.sh_offset));
      if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
         return std::nullopt;
      return bytes;
   };
   const std::optional<std::string> names = contents(sections[header.e_shstrndx], 1 << 20);
   if (!names)
      return std::nullopt;
   for (const Section& s : sections) {
      if (s.sh_name >= names->size() || std::strcmp(names->c_str() + s.sh_name, PLURA_FILE_VERSION_SECTION) != 0)
         continue;
      std::optional<std::string> text = contents(s, kLongestVersion);
      // The section holds the array with its terminating NUL; cutting at the first NUL leaves just
      // the characters.
      if (text)
         text->resize(std::strlen(text->c_str()));
      return text;
   }
   return std::nullopt;
}

} // namespace

std::optional<std::string> GetFileVersionText(const std::string& path)
{
   std::ifstream file(path, std::ios::binary);
   unsigned char ident[EI_NIDENT] = {};
   // The headers are read as raw structs, so the file's byte order must be the machine's own.
   if (!file.read(reinterpret_cast<char*>(ident), sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0 ||
       ident[EI_DATA] != (std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB))
      return std::nullopt;
   if (ident[EI_CLASS] == ELFCLASS64)
      return Read<Elf64_Ehdr, Elf64_Shdr>(file);
   if (ident[EI_CLASS] == ELFCLASS32)
      return Read<Elf32_Ehdr, Elf32_Shdr>(file);
   return std::nullopt;
}
