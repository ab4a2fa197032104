// Arbitrary bytes as a project file: the reader must report a fault or give pages whose
// players' records load as the host loads them, and the file must write back to itself.
#include "fuzz/persistence/FuzzSupport.h"
#include "host/project/ProjectFormat.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
   StartModule();
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const BYTE* data, std::size_t size)
{
   project::ProjectData parsed;
   try {
      parsed = project::ParseProject(data, size);
   } catch (const project::ProjectError&) {
      return 0;
   }
   const std::vector<BYTE> written = project::FormatProject(parsed);
   if (project::FormatProject(project::ParseProject(written.data(), written.size())) != written)
      std::abort();
   for (const project::PageData& page : parsed.pages)
      for (const project::PlayerData& player : page.players)
         LoadAndCheck(player.record.data(), player.record.size());
   return 0;
}
