/*
 * Supplies the init and deinit hooks as counters and checks that entry and exit calls nest. Only
 * the first entry runs InitModule, and only the matching last exit runs DeinitModule. An exit
 * without an entry fails, and a failed initialisation counts as no entry at all.
 */
#include "sdk/ModuleEntry.h"

#include <gtest/gtest.h>

namespace {
int gInitCalls = 0;
int gDeinitCalls = 0;
bool gInitResult = true;
}  // namespace

// These hooks sit outside the anonymous namespace so ModuleEntry and ModuleExit reach them.
// Returning gInitResult lets a test force initialisation to fail.
bool InitModule() {
  ++gInitCalls;
  return gInitResult;
}

bool DeinitModule() {
  ++gDeinitCalls;
  return true;
}

namespace {

class ModuleEntryTest : public ::testing::Test {
protected:
  // The counters are globals shared by every test, so they must be reset before each one.
  void SetUp() override {
    gInitCalls = 0;
    gDeinitCalls = 0;
    gInitResult = true;
  }
  // Only the addresses of these handles are passed to ModuleEntry.
  int mHandle = 0;
  int mOtherHandle = 0;
};

TEST_F(ModuleEntryTest, NestedPairsInitialiseOnceAndFinaliseOnce) {
  EXPECT_TRUE(ModuleEntry(&mHandle));
  EXPECT_TRUE(ModuleEntry(&mOtherHandle));
  EXPECT_EQ(gInitCalls, 1);

  EXPECT_TRUE(ModuleExit());
  EXPECT_EQ(gDeinitCalls, 0);
  EXPECT_TRUE(ModuleExit());
  EXPECT_EQ(gDeinitCalls, 1);

  // Entering again after the last exit initialises again.
  EXPECT_TRUE(ModuleEntry(&mOtherHandle));
  EXPECT_EQ(gInitCalls, 2);
  EXPECT_TRUE(ModuleExit());
}

TEST_F(ModuleEntryTest, AnExitWithoutEntryFailsAndCountsNothing) {
  EXPECT_FALSE(ModuleExit());
  EXPECT_EQ(gDeinitCalls, 0);
  EXPECT_TRUE(ModuleEntry(&mHandle));
  EXPECT_EQ(gInitCalls, 1);
  EXPECT_TRUE(ModuleExit());
  EXPECT_EQ(gDeinitCalls, 1);
}

TEST_F(ModuleEntryTest, AFailedInitialisationLeavesTheModuleUnentered) {
  gInitResult = false;
  // After the failed entry, exit fails as if nothing had been entered. The next successful entry
  // runs InitModule a second time (count 2), and DeinitModule runs only once.
  EXPECT_FALSE(ModuleEntry(&mHandle));
  EXPECT_FALSE(ModuleExit());

  gInitResult = true;
  EXPECT_TRUE(ModuleEntry(&mHandle));
  EXPECT_EQ(gInitCalls, 2);
  EXPECT_TRUE(ModuleExit());
  EXPECT_EQ(gDeinitCalls, 1);
}

}  // namespace
