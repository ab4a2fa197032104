// Stands in for a module file's version resource and version.dll's reading of it
// (GetFileVersionInfo, VerQueryValue "\StringFileInfo\...\ProductVersion"): a module states its
// version as one text in a section of its own, and a program reads that text from the file
// without loading it. Only the product version is covered; the fixed binary block, languages
// and the other strings of a version resource are left out.
#pragma once

#include <optional>
#include <string>

#define PLURA_FILE_VERSION_SECTION ".plura.version"

// Places text in the binary's version section; one use per module file.
#define PLURA_DECLARE_FILE_VERSION(text)                                                                               \
   extern "C" __attribute__((used, section(PLURA_FILE_VERSION_SECTION))) const char kPluraFileVersion[] = text

// The version text of the ELF file at path; nothing when the file cannot be read, is not an
// ELF file or states no version.
[[nodiscard]] std::optional<std::string> GetFileVersionText(const std::string& path);
