// TVornelRenderer: one quad's vertices, the flip rule for texture corners, rotation and scale.
#include "engine/VornelRenderer.h"

#include <cmath>
#include <numbers>

#include "engine/VornelScreen.h"

namespace engine {

// With rhw at 1 the vertices count as already transformed: x and y are screen pixels.
TVornelRenderer::TVornelRenderer() {
  for (platform::Vertex& v : Vertices) {
    v.z = 0;
    v.rhw = 1.0f;
  }
}

// Needs SetScreen and a created device first. Otherwise it changes nothing, and Device keeps its
// old value.
void TVornelRenderer::Init() {
  if (!Screen || !Screen->Device()) return;
  Device = Screen->Device();
  SetFlipVertical(false);
  FlipHorizontal = false;
  SetPositions(0, 0, 100, 0, 100, 100, 0, 100);
  SetTexCoords(0, 0, 1, 0, 1, 1, 0, 1);
  SetColors(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
}

// A quad from 0,0 to 100,100 is stored as 0,0 to 100.5,100.5.
void TVornelRenderer::SetPositions(float x0, float y0, float x1, float y1, float x2, float y2,
                                   float x3, float y3) {
  Vertices[0].x = x0;
  Vertices[0].y = y0;
  Vertices[1].x = x1 + 0.5f;
  Vertices[1].y = y1;
  Vertices[2].x = x2 + 0.5f;
  Vertices[2].y = y2 + 0.5f;
  Vertices[3].x = x3;
  Vertices[3].y = y3 + 0.5f;
}

void TVornelRenderer::SetTexCoords(float u0, float v0, float u1, float v1, float u2, float v2,
                                   float u3, float v3) {
  TexCoords = {u0, v0, u1, v1, u2, v2, u3, v3};
  AssignTexCoords();
}

void TVornelRenderer::AssignTexCoords() {
  // Which texture corner each vertex takes: flips swap corners, they never move vertices.
  static constexpr int order[2][2][4] = {{{0, 1, 2, 3}, {1, 0, 3, 2}},
                                         {{3, 2, 1, 0}, {2, 3, 0, 1}}};
  // With only FlipHorizontal set, vertex 0 takes corner 1, which is TexCoords[2] and TexCoords[3].
  const int* corner = order[FlipVertical ? 1 : 0][FlipHorizontal ? 1 : 0];
  for (int i = 0; i < 4; ++i) {
    Vertices[i].u = TexCoords[corner[i] * 2];
    Vertices[i].v = TexCoords[corner[i] * 2 + 1];
  }
}

// Takes effect at once. FlipHorizontal is a plain field, so a change to it shows only after the
// next SetTexCoords or SetFlipVertical.
void TVornelRenderer::SetFlipVertical(bool value) {
  FlipVertical = value;
  AssignTexCoords();
}

void TVornelRenderer::SetColors(std::uint32_t c0, std::uint32_t c1, std::uint32_t c2,
                                std::uint32_t c3) {
  Vertices[0].color = c0;
  Vertices[1].color = c1;
  Vertices[2].color = c2;
  Vertices[3].color = c3;
}

void TVornelRenderer::SetTexture(platform::Texture* texture) {
  // A device released or recreated since Init is not ours to touch.
  if (Device && Screen && Screen->Device() == Device) Device->SetTexture(texture);
}

// Scales along the quad's own axes, then rotates, both about the centre. Screen y grows downwards:
// at 90 degrees a point 10 to the right of the centre moves to 10 below it. It works on the
// current positions, so repeated calls add up until SetPositions is called again.
void TVornelRenderer::Transform(float centerX, float centerY, float angle, float scaleX,
                                float scaleY) {
  if (angle == 0 && scaleX == 1.0f && scaleY == 1.0f) return;
  const double r = angle * std::numbers::pi / 180.0;
  const double a = std::cos(r) * scaleX, b = std::sin(r) * scaleX;
  const double c = -std::sin(r) * scaleY, d = std::cos(r) * scaleY;
  for (platform::Vertex& v : Vertices) {
    const double x = v.x - centerX, y = v.y - centerY;
    v.x = static_cast<float>(centerX + a * x + c * y);
    v.y = static_cast<float>(centerY + b * x + d * y);
  }
}

// SubmitVertices tints and moves Vertices in place, so positions and colours must be set again
// before the next Render, or the screen's changes apply twice. The fan draws triangles 0-1-2 and
// 0-2-3.
void TVornelRenderer::Render() {
  if (!Device || !Screen || Screen->Device() != Device) return;
  Screen->SubmitVertices(Vertices.data(), 4);
  Device->DrawTriangleFan(0, 2);
}

}  // namespace engine
