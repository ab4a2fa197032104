// Arbitrary bytes as a saved player record: the archive must end in its end-of-file exception
// or load a record that stays in range and stores back to itself.
#include "fuzz/persistence/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
   StartModule();
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const BYTE* data, std::size_t size)
{
   LoadAndCheck(data, size);
   return 0;
}
