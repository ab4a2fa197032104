// The test main of every test that uses the extension object: it attaches the module first,
// as the library's load hook does, so that bitmaps and dialogs are found by their ids.
#include "extension/ModuleStartup.h"

#include <gtest/gtest.h>

namespace {

class ModuleEnvironment : public testing::Environment {
public:
   void SetUp() override { ASSERT_TRUE(PluraModuleAttach()); }
   void TearDown() override { PluraModuleDetach(); }
};

} // namespace

int main(int argc, char** argv)
{
   testing::InitGoogleTest(&argc, argv);
   testing::AddGlobalTestEnvironment(new ModuleEnvironment);
   return RUN_ALL_TESTS();
}
