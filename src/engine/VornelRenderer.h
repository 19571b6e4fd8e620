// TVornelRenderer: the four vertices of one textured quad (0 top-left, 1 top-right, 2 bottom-right,
// 3 bottom-left). It sets their positions, texture coordinates and colours, rotates and scales
// them, and hands them to the screen to draw. One per image list and per bitmap font; it refers
// to the screen and its device and owns neither.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Graphics.h"

namespace engine {

class TVornelScreen;

class TVornelRenderer {
 public:
  TVornelRenderer();

  std::array<float, 8> TexCoords{};
  bool FlipVertical = false;
  bool FlipHorizontal = false;
  platform::GraphicsDevice* Device = nullptr;
  TVornelScreen* Screen = nullptr;
  std::array<platform::Vertex, 4> Vertices{};

  void SetScreen(TVornelScreen* screen) { Screen = screen; }
  void Init();
  // Right and bottom edges are moved out by half a pixel.
  void SetPositions(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
  void SetTexCoords(float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3);
  void SetFlipVertical(bool value);
  void SetColors(std::uint32_t c0, std::uint32_t c1, std::uint32_t c2, std::uint32_t c3);
  void SetTexture(platform::Texture* texture);
  // Positive angles (degrees) turn clockwise on screen.
  void Transform(float centerX, float centerY, float angle, float scaleX, float scaleY);
  void Rotate(float centerX, float centerY, float angle) {
    Transform(centerX, centerY, angle, 1.0f, 1.0f);
  }
  void Render();

 private:
  void AssignTexCoords();
};

}  // namespace engine
