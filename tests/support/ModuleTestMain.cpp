// The test main of every test that uses the extension object: it attaches the module first,
// as the library's load hook does, so that bitmaps and dialogs are found by their ids. Built a
// second time with PLURA_TEST_MAIN_GUI for the drawing and preview tests, whose fonts need a
// running QGuiApplication (the offscreen platform comes from CTest's environment).
#include "extension/ModuleStartup.h"

#include <gtest/gtest.h>

#ifdef PLURA_TEST_MAIN_GUI
#include <QGuiApplication>
#endif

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
#ifdef PLURA_TEST_MAIN_GUI
   // Listing the tests (CTest's discovery, run without the tests' environment) needs no fonts,
   // and no display either.
   if (testing::GTEST_FLAG(list_tests))
      return RUN_ALL_TESTS();
   QGuiApplication app(argc, argv);
#endif
   testing::AddGlobalTestEnvironment(new ModuleEnvironment);
   return RUN_ALL_TESTS();
}
