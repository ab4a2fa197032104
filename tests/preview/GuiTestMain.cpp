// The test main of the drawing and preview tests: fonts need a running QGuiApplication (the
// offscreen platform comes from CTest's environment), and the preview needs the module's
// resources attached, as the load hook does.
#include "extension/ModuleStartup.h"

#include <QGuiApplication>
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
   // Listing the tests (CTest's discovery, run without the tests' environment) needs no fonts,
   // and no display either.
   if (testing::GTEST_FLAG(list_tests))
      return RUN_ALL_TESTS();
   QGuiApplication app(argc, argv);
   testing::AddGlobalTestEnvironment(new ModuleEnvironment);
   return RUN_ALL_TESTS();
}
