// Ends a frame of a test scene with a screenshot written into the build tree and reads the PNG
// back, so that the scene is checked exactly as it was saved for people to look at.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/VornelScreen.h"
#include "platform/Image.h"

namespace testsupport {

inline platform::Pixels FinishWithScreenshot(engine::TVornelScreen& screen,
                                             const std::string& file) {
  std::remove(file.c_str());
  screen.RequestScreenshot(file);
  screen.EndScene();
  platform::Picture shot;
  platform::Pixels pixels;
  EXPECT_TRUE(shot.LoadFromFile(file)) << file;
  EXPECT_TRUE(platform::DecodePicture(shot, pixels));
  return pixels;
}

}  // namespace testsupport
