// Test entry: every unit test runs on the headless back end with the manual clock.
#include <gtest/gtest.h>

#include "platform/Backend.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  platform::SelectBackend(platform::BackendKind::Headless);
  return RUN_ALL_TESTS();
}
