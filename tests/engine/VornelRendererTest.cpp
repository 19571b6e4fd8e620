// The quad renderer: half-pixel positions, the flip rule, rotation and scale, drawing.
#include <gtest/gtest.h>

#include "engine/VornelRenderer.h"
#include "engine/VornelScreenFixture.h"

namespace {

using engine::TVornelRenderer;

TEST(VornelRenderer, RightAndBottomEdgesMoveOutHalfAPixel) {
  TVornelRenderer r;
  r.SetPositions(0, 1, 10, 2, 11, 12, 3, 13);
  const float expected[4][2] = {{0, 1}, {10.5f, 2}, {11.5f, 12.5f}, {3, 13.5f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(r.Vertices[i].x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(r.Vertices[i].y, expected[i][1]) << i;
    EXPECT_FLOAT_EQ(r.Vertices[i].z, 0);
    EXPECT_FLOAT_EQ(r.Vertices[i].rhw, 1);
  }
}

TEST(VornelRenderer, FlipRuleAssignsTextureCorners) {
  struct Case {
    bool vertical, horizontal;
    int corners[4];
  };
  const Case cases[] = {{false, false, {0, 1, 2, 3}},
                        {true, false, {3, 2, 1, 0}},
                        {false, true, {1, 0, 3, 2}},
                        {true, true, {2, 3, 0, 1}}};
  // Corner k has u = k, v = 10 + k.
  for (const Case& c : cases) {
    TVornelRenderer r;
    r.FlipHorizontal = c.horizontal;
    r.SetFlipVertical(c.vertical);
    r.SetTexCoords(0, 10, 1, 11, 2, 12, 3, 13);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(r.Vertices[i].u, static_cast<float>(c.corners[i]))
          << c.vertical << c.horizontal << i;
      EXPECT_FLOAT_EQ(r.Vertices[i].v, 10.0f + c.corners[i]);
    }
  }
  // Changing the vertical flag re-assigns the stored coordinates.
  TVornelRenderer r;
  r.SetTexCoords(0, 10, 1, 11, 2, 12, 3, 13);
  r.SetFlipVertical(true);
  EXPECT_FLOAT_EQ(r.Vertices[0].u, 3);
}

TEST(VornelRenderer, TransformTurnsClockwiseAndScales) {
  TVornelRenderer r;
  r.SetPositions(10, 0, 10, 0, 10, 0, 10, 0);  // vertex 0 at (10, 0)
  r.Rotate(0, 0, 90);
  EXPECT_NEAR(r.Vertices[0].x, 0, 1e-5);
  EXPECT_NEAR(r.Vertices[0].y, 10, 1e-5);  // y grows downwards: clockwise on screen
  r.Transform(0, 5, 0, 3, 2);
  EXPECT_NEAR(r.Vertices[0].x, 0, 1e-5);
  EXPECT_NEAR(r.Vertices[0].y, 15, 1e-5);
}

TEST_F(DrawingFixture, RenderDrawsThroughTheScreenOnlyWithItsDevice) {
  TVornelRenderer r;
  r.Render();  // no screen, no device: nothing
  r.SetScreen(screen.get());
  r.Init();
  EXPECT_EQ(r.Device, screen->Device());
  EXPECT_FLOAT_EQ(r.Vertices[2].x, 100.5f);
  EXPECT_EQ(r.Vertices[3].color, 0xFFFFFFFFu);
  Device().ClearRecords();
  r.Render();
  ASSERT_EQ(Device().Draws().size(), 1u);
  const auto& draw = Device().Draws()[0];
  ASSERT_EQ(draw.vertices.size(), 4u);
  EXPECT_EQ(draw.vertices[0].color, 0xFEFEFEFEu);
  EXPECT_FLOAT_EQ(draw.vertices[1].u, 1);

  // After the device is gone the renderer no longer touches it.
  screen->Finalize();
  r.SetTexture(nullptr);
  r.Render();
}

}  // namespace
