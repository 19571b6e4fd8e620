// Test entry: every unit test runs on the headless back end with the manual clock, and the
// archives' pictures are decoded once per process (the fixtures load the same ones again and
// again).
#include <gtest/gtest.h>

#include "platform/Backend.h"
#include "platform/Image.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  platform::SelectBackend(platform::BackendKind::Headless);
  platform::RememberDecodedPictures(true);
  return RUN_ALL_TESTS();
}
