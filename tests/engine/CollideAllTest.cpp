// CollideAll against a plain reference on random fields: the same pairs reach OnCollision in the
// same order with the same contact points. The reference tests every pair in list order and
// scans the overlap texel by texel, reading any position outside a texture as empty. The fields
// mix 32- and 16-bit textures, sprites that stick out of their textures, mirrored and patterned
// sprites, and sprites that do not collide or check pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/VornelSprite.h"

namespace {

using engine::TRect;
using engine::TSprite;
using engine::TVornelSprite;

struct Call {
  int self, other, x, y;
  bool operator==(const Call&) const = default;
};

class Recorder : public TSprite {
 public:
  Recorder(TVornelSprite* engine, int id, std::vector<Call>& log)
      : TSprite(engine), Id(id), log_(log) {}
  void OnCollision(TSprite* other, int x, int y) override {
    log_.push_back({Id, static_cast<Recorder*>(other)->Id, x, y});
  }
  int Id;

 private:
  std::vector<Call>& log_;
};

std::uint32_t ReferenceTexel(const platform::Texture& texture, int column, int row) {
  const int size = texture.Format() == platform::TextureFormat::A8R8G8B8 ? 4 : 2;
  if (column < 0 || row < 0 || column >= texture.Width() || row >= texture.Height()) return 0;
  std::uint32_t value = 0;
  std::memcpy(&value, texture.Bits() + row * texture.Pitch() + column * size, size);
  return value;
}

// The pixel test as written out: every scan position in order.
bool ReferenceScan(const TSprite& a, const TSprite& b, const TRect& r, int out[4]) {
  const platform::Texture& ta = *a.Image->Texture;
  const platform::Texture& tb = *b.Image->Texture;
  if (ta.Format() != tb.Format()) {
    std::fill(out, out + 4, 0);
    return true;
  }
  auto texelOf = [&r](const TSprite& s, const platform::Texture& t, int c, int row) {
    const TRect& sr = s.CollisionRect;
    const int dx = r.Left - sr.Left, dy = r.Top - sr.Top;
    const int sw = sr.Right - sr.Left, sh = sr.Bottom - sr.Top;
    const int column = (s.MirrorX ? sw - dx - 1 - c : dx + 1 + c) + s.PatternLeft;
    const int line = (s.MirrorY ? sh - dy - 1 - row : dy + 1 + row) + s.PatternTop;
    return ReferenceTexel(t, column, line);
  };
  for (int row = 0; row <= r.Bottom - r.Top - 2; ++row) {
    for (int c = 0; c <= r.Right - r.Left - 2; ++c) {
      if (texelOf(a, ta, c, row) != 0 && texelOf(b, tb, c, row) != 0) {
        out[0] = r.Left + c - a.CollisionRect.Left;
        out[1] = r.Top + row - a.CollisionRect.Top;
        out[2] = r.Left + c - b.CollisionRect.Left;
        out[3] = r.Top + row - b.CollisionRect.Top;
        return true;
      }
    }
  }
  return false;
}

std::vector<Call> ReferenceCollideAll(const TVornelSprite& engine) {
  std::vector<Call> calls;
  const int n = engine.SpriteCount();
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const auto& a = *static_cast<const Recorder*>(engine.GetSprite(i));
      const auto& b = *static_cast<const Recorder*>(engine.GetSprite(j));
      if (!a.Collide || !b.Collide || a.Dead || b.Dead) continue;
      TRect r{std::max(a.CollisionRect.Left, b.CollisionRect.Left),
              std::max(a.CollisionRect.Top, b.CollisionRect.Top),
              std::min(a.CollisionRect.Right, b.CollisionRect.Right),
              std::min(a.CollisionRect.Bottom, b.CollisionRect.Bottom)};
      if (r.Right - r.Left <= 0 || r.Bottom - r.Top <= 0) continue;
      int at[4] = {0, 0, 0, 0};
      if ((a.PixelCheck && b.PixelCheck) || a.PixelOnly || b.PixelOnly) {
        if (!a.PixelCheck || !b.PixelCheck || !ReferenceScan(a, b, r, at)) continue;
      }
      calls.push_back({a.Id, b.Id, at[0], at[1]});
      calls.push_back({b.Id, a.Id, at[2], at[3]});
    }
  }
  return calls;
}

// A picture of `columns` x `rows` tiles, each a random blob of opaque texels in a clear frame.
std::unique_ptr<engine::TImageListItem> RandomImage(std::mt19937& random, bool wide) {
  auto item = std::make_unique<engine::TImageListItem>(nullptr);
  std::uniform_int_distribution<int> tile(3, 24), tiles(1, 3);
  item->TileWidth = tile(random);
  item->TileHeight = tile(random);
  item->ImageWidth = item->TileWidth * tiles(random);
  item->ImageHeight = item->TileHeight * tiles(random);
  // Some textures are smaller than the tile, so sprites read past their edges.
  const int texWidth = std::max(1, item->ImageWidth - (random() % 4 == 0 ? 3 : 0));
  const int texHeight = std::max(1, item->ImageHeight - (random() % 4 == 0 ? 3 : 0));
  const auto format = wide ? platform::TextureFormat::A8R8G8B8 : platform::TextureFormat::A4R4G4B4;
  item->Texture = std::make_shared<platform::Texture>(format, texWidth, texHeight);
  platform::LockedRect lock;
  item->Texture->Lock(lock, false);
  const int size = wide ? 4 : 2;
  const int fill = static_cast<int>(random() % 90) + 5;
  for (int y = 0; y < texHeight; ++y) {
    for (int x = 0; x < texWidth; ++x) {
      if (static_cast<int>(random() % 100) >= fill) continue;
      const std::uint32_t value = (random() | 1u) & (wide ? 0xFFFFFFFFu : 0xFFFFu);
      std::memcpy(lock.bits + y * lock.pitch + x * size, &value, size);
    }
  }
  item->Texture->Unlock();
  item->PatternColumns = item->ImageWidth / item->TileWidth;
  item->PatternRows = item->ImageHeight / item->TileHeight;
  return item;
}

TEST(CollideAll, SamePairsOrderAndContactPointsAsThePlainLoop) {
  std::mt19937 random(7);
  int hits = 0;
  for (int field = 0; field < 60; ++field) {
    std::vector<std::unique_ptr<engine::TImageListItem>> images;
    for (int i = 0; i < 6; ++i) images.push_back(RandomImage(random, i != 5));
    std::vector<Call> log;
    TVornelSprite engine;
    const int count = 10 + static_cast<int>(random() % 60);
    const int area = 30 + static_cast<int>(random() % 120);
    for (int id = 0; id < count; ++id) {
      auto* s = new Recorder(&engine, id, log);
      s->SetZ(static_cast<int>(random() % 5));
      engine::TImageListItem* image = images[random() % images.size()].get();
      s->SetImage(image);
      s->SetPatternIndex(static_cast<int>(random() % (image->PatternCount() + 1)));
      s->SetX(static_cast<float>(random() % area) - 10 + (random() % 8) * 0.25f);
      s->SetY(static_cast<float>(random() % area) - 10 + (random() % 8) * 0.25f);
      s->MirrorX = random() % 3 == 0;
      s->MirrorY = random() % 3 == 0;
      s->Collide = random() % 6 != 0;
      s->PixelCheck = random() % 5 != 0;
      s->PixelOnly = random() % 7 == 0;
      if (random() % 9 == 0) s->Kill();
    }
    const std::vector<Call> expected = ReferenceCollideAll(engine);
    engine.CollideAll();
    ASSERT_EQ(log, expected) << "field " << field;
    hits += static_cast<int>(expected.size());
    engine.RemoveDead();
  }
  // The fields must exercise the handlers, not only the empty case.
  EXPECT_GT(hits, 500);
}

}  // namespace
