// The sprite engine: rounding, Z order, ownership, the three passes, patterns, drawing and
// collisions (rectangles and the pixel test).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/VornelScreenFixture.h"
#include "engine/VornelSprite.h"

namespace {

using engine::TSprite;
using engine::TSpriteRef;
using engine::TVornelSprite;

// A sprite that logs what happens to it.
class Probe : public TSprite {
 public:
  // The base constructor hands the sprite to the engine, which then owns it, so the tests may drop
  // the pointer that new returns. SetZ then moves it to its place in the order.
  Probe(TVornelSprite* engine, std::string tag, std::vector<std::string>& log, int z = 0)
      : TSprite(engine), tag_(std::move(tag)), log_(log) {
    SetZ(z);
  }
  // Logging from the destructor makes the order of frees visible, including those made while the
  // engine itself is being destroyed. The log must therefore outlive the engine, so each test
  // declares it first.
  ~Probe() override { log_.push_back("free " + tag_); }
  void Move(float) override {
    // The entry is written before the hook runs, so whatever the hook causes is logged after this
    // move.
    log_.push_back("move " + tag_);
    if (onMove) onMove();
  }
  void Draw() override { log_.push_back("draw " + tag_); }
  void OnCollision(TSprite* other, int x, int y) override {
    // The cast holds only while each colliding sprite is a Probe. The coordinates belong to this
    // sprite, so the two sides of one contact may log different numbers.
    log_.push_back("hit " + tag_ + " by " + static_cast<Probe*>(other)->tag_ + " at " +
                   std::to_string(x) + "," + std::to_string(y));
  }
  // Lets a test change the engine in the middle of a pass. It is empty unless set, and calling an
  // empty std::function would throw, hence the check in Move.
  std::function<void()> onMove;
  const std::string& Tag() const { return tag_; }

 private:
  std::string tag_;
  std::vector<std::string>& log_;
};

// Reads the tags by index, lowest Z first. It may only be used on an engine that holds nothing but
// Probes, because of the unchecked cast.
std::vector<std::string> Order(const TVornelSprite& engine) {
  std::vector<std::string> tags;
  for (int i = 0; i < engine.SpriteCount(); ++i) {
    tags.push_back(static_cast<Probe*>(engine.GetSprite(i))->Tag());
  }
  return tags;
}

TEST(EngineRound, HalvesAwayFromZeroAfterFourPlaces) {
  // At four places 2.49996 becomes 2.5000 and goes up to 3, while 2.4999 is unchanged and goes to
  // 2. Negative values mirror this.
  const std::pair<double, int> cases[] = {
      {2.5, 3}, {-2.5, -3}, {2.49996, 3}, {2.4999, 2}, {-2.49996, -3},
      {0.0, 0}, {-0.4, 0},  {7.0, 7},     {-7.0, -7},  {1e6 + 0.5, 1000001}};
  for (const auto& [value, expected] : cases)
    EXPECT_EQ(engine::EngineRound(value), expected) << value;
}

TEST(VornelSprite, ZOrderAndOwnership) {
  // Declared outside the inner block so that it can still be read after the engine's destructor
  // has written to it.
  std::vector<std::string> log;
  {
    TVornelSprite engine;
    new Probe(&engine, "a", log, 5);
    new Probe(&engine, "b", log, 5);
    new Probe(&engine, "low", log, -1);
    auto* c = new Probe(&engine, "c", log, 5);
    new Probe(&engine, "high", log, 9);
    // Among equal Z the one inserted last comes first.
    EXPECT_EQ(Order(engine), (std::vector<std::string>{"low", "c", "b", "a", "high"}));
    c->SetZ(5);  // same value: the order stays
    EXPECT_EQ(Order(engine), (std::vector<std::string>{"low", "c", "b", "a", "high"}));
    // A real change of Z inserts the sprite anew: c lands in front of high, being the later
    // arrival among the sprites with Z 9.
    c->SetZ(9);
    EXPECT_EQ(Order(engine), (std::vector<std::string>{"low", "b", "a", "c", "high"}));
    delete engine.GetSprite(1);  // freeing directly unlinks
    EXPECT_EQ(Order(engine), (std::vector<std::string>{"low", "a", "c", "high"}));
    // Four sprites are left, so 4 is the first index past the end. Indexes outside the list give
    // null on both sides.
    EXPECT_EQ(engine.GetSprite(4), nullptr);
    EXPECT_EQ(engine.GetSprite(-1), nullptr);
    // Drops the entry of the direct delete above, so that the final check sees only what the
    // engine frees by itself.
    log.clear();
  }
  // The engine frees the rest, last first.
  EXPECT_EQ(log, (std::vector<std::string>{"free high", "free c", "free a", "free low"}));
}

// Spawn puts the sprite into the engine by the same Z rule and hands back the sprite itself,
// which the engine then frees like any other.
TEST(VornelSprite, SpawnLinksTheSpriteAndHandsItBack) {
  std::vector<std::string> log;
  {
    TVornelSprite engine;
    Probe& a = engine.Spawn<Probe>("a", log, 5);
    Probe& b = engine.Spawn<Probe>("b", log, 5);
    Probe& low = engine.Spawn<Probe>("low", log, -1);
    EXPECT_EQ(a.Engine, &engine);
    EXPECT_EQ(engine.GetSprite(0), &low);
    EXPECT_EQ(Order(engine), (std::vector<std::string>{"low", "b", "a"}));
    b.Kill();
    engine.RemoveDead();
    EXPECT_EQ(log, std::vector<std::string>{"free b"});
    EXPECT_EQ(Order(engine), (std::vector<std::string>{"low", "a"}));
    log.clear();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"free a", "free low"}));
}

TEST(VornelSprite, KilledSpriteMovesAndDrawsButNeverCollides) {
  std::vector<std::string> log;
  TVornelSprite engine;
  auto* a = new Probe(&engine, "a", log, 0);
  auto* b = new Probe(&engine, "b", log, 1);
  auto* c = new Probe(&engine, "c", log, 2);
  for (Probe* p : {a, b, c}) {
    p->Collide = true;
    p->SetX(0);
    p->SetY(0);
  }
  b->Kill();
  // A second Kill must not enter the sprite again: the dead list is expected to hold two entries,
  // not three.
  b->Kill();
  a->Kill();
  EXPECT_EQ(engine.DeadList().size(), 2u);
  engine.MoveAll(1.0f);
  engine.DrawAll();
  engine.CollideAll();
  // Killed sprites keep their place in the Z order for moving and drawing. Only c could still
  // collide, and it has no live partner, so CollideAll adds no entry.
  EXPECT_EQ(log,
            (std::vector<std::string>{"move a", "move b", "move c", "draw a", "draw b", "draw c"}));
  log.clear();
  engine.RemoveDead();
  EXPECT_EQ(log, (std::vector<std::string>{"free a", "free b"}));  // last killed first
  EXPECT_EQ(Order(engine), std::vector<std::string>{"c"});
  EXPECT_TRUE(engine.DeadList().empty());
  // A killed sprite freed directly leaves the dead list too.
  c->Kill();
  // The destructor has to unlink the sprite from the dead list as well as from the Z list, or the
  // dead list would keep a pointer to freed memory.
  delete c;
  EXPECT_TRUE(engine.DeadList().empty());
}

// A reference held outside the engine reads the sprite until it is freed, whichever way it goes
// (RemoveDead after Kill, delete, the engine's own end), and never what took its memory.
TEST(VornelSprite, RefsReadNullOnceTheirSpriteIsFreed) {
  std::vector<std::string> log;
  // Lives longer than the engine below, which is what lets the test read a reference after the
  // engine's own end.
  TSpriteRef<Probe> engineEnd;
  {
    TVornelSprite engine;
    auto* killed = new Probe(&engine, "killed", log, 0);
    auto* deleted = new Probe(&engine, "deleted", log, 0);
    const TSpriteRef<Probe> ref = killed;
    // A copy has to be tracked on its own: both it and the reference it came from must turn null
    // when the sprite is freed.
    TSpriteRef<Probe> copy = ref;
    TSpriteRef<Probe> other = deleted;
    engineEnd = new Probe(&engine, "kept", log, 0);
    EXPECT_EQ(ref.Get(), killed);
    EXPECT_EQ(ref.Live(), killed);

    killed->Kill();
    // Killed but not yet freed: the sprite is still there, but no longer live.
    EXPECT_EQ(ref.Get(), killed);
    // Get answers whether the object still exists, Live whether it also has not been killed. The
    // two differ just between Kill and the freeing.
    EXPECT_EQ(ref.Live(), nullptr);
    engine.RemoveDead();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_FALSE(copy);

    delete deleted;
    EXPECT_EQ(other.Get(), nullptr);
    EXPECT_EQ(other.Live(), nullptr);
    // A fresh sprite may take the freed memory; the old reference still reads null.
    auto* fresh = new Probe(&engine, "fresh", log, 0);
    EXPECT_EQ(other.Get(), nullptr);
    // A reference that has gone null can be used again for another sprite, and can be emptied by
    // assigning nullptr.
    other = fresh;
    EXPECT_EQ(other.Get(), fresh);
    other = nullptr;
    EXPECT_EQ(other.Get(), nullptr);
    // Shows that the reference is still set just before the engine goes, so the null read after
    // the block comes from the engine's destructor.
    EXPECT_NE(engineEnd.Get(), nullptr);
  }
  EXPECT_EQ(engineEnd.Get(), nullptr);
  EXPECT_EQ(engineEnd.Live(), nullptr);
}

TEST(VornelSprite, PassesStopAtTheStartingCount) {
  std::vector<std::string> log;
  TVornelSprite engine;
  auto* a = new Probe(&engine, "a", log, 0);
  new Probe(&engine, "b", log, 1);
  // A sprite made in front during the pass shifts b past the count: b is not visited, a twice.
  a->onMove = [&] {
    // The count check limits the hook to one insertion, since a is visited twice. The pass starts
    // with count 2; at index 0 a runs and front takes that index, so index 1 is a again and b
    // waits at index 2.
    if (engine.SpriteCount() == 2) new Probe(&engine, "front", log, -1);
  };
  engine.MoveAll(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"move a", "move a"}));
  log.clear();
  // Made behind: not visited in this pass.
  a->onMove = [&] {
    // The list is now front, a, b. The new sprite lands at index 3, just past the starting count
    // of 3.
    if (engine.SpriteCount() == 3) new Probe(&engine, "back", log, 10);
  };
  engine.MoveAll(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"move front", "move a", "move b"}));
}

TEST(VornelSprite, PositionSettersKeepCornersAndRectangle) {
  TVornelSprite engine;
  auto* s = new TSprite(&engine);
  EXPECT_EQ(s->CollisionRect.Right, 0);  // empty until the first SetX
  s->SetWidth(20);
  s->SetHeight(10);
  s->SetX(2.5f);
  s->SetY(-2.5f);
  // The corners run clockwise from the top left and keep fractions: X2 is 2.5 + 20, Y3 is -2.5 +
  // 10, and the middle is half the size further on.
  EXPECT_FLOAT_EQ(s->X2, 22.5f);
  EXPECT_FLOAT_EQ(s->X3, 22.5f);
  EXPECT_FLOAT_EQ(s->X4, 2.5f);
  EXPECT_FLOAT_EQ(s->Y3, 7.5f);
  EXPECT_FLOAT_EQ(s->MidX, 12.5f);
  EXPECT_FLOAT_EQ(s->MidY, 2.5f);
  EXPECT_EQ(s->CollisionRect.Left, 3);
  EXPECT_EQ(s->CollisionRect.Right, 23);
  EXPECT_EQ(s->CollisionRect.Top, -3);
  // The far edge is the rounded near edge plus the size: -2.5 goes to -3, and -3 + 10 is 7.
  // Rounding Y3 = 7.5 by itself would give 8, and the rectangle would no longer be 10 high.
  EXPECT_EQ(s->CollisionRect.Bottom, 7);

  // Writing the field does not go through a setter; the colour setter called next builds the
  // vertex colours from it. The bytes are alpha, red, green, blue from the top.
  s->Alpha = 0x10;
  s->SetRed(0x1FF);  // only the low byte counts
  EXPECT_EQ(s->VertexColors[2], 0x10FFFFFFu);
  s->SetBlue(0);
  EXPECT_EQ(s->VertexColors[0], 0x10FFFF00u);
}

TEST_F(DrawingFixture, SpritePatternsClamp) {
  TVornelSprite engine;
  auto* item = AddItem("tiles", testpics::Solid(100, 40, 0xFFFFFF), 20, 20);  // 10 patterns
  auto* s = new TSprite(&engine);
  s->SetImage(item);
  // The sprite takes the size of one pattern, not of the whole 100 x 40 picture, and its collision
  // rectangle follows without a call to SetX.
  EXPECT_EQ(s->Width, 20);
  EXPECT_EQ(s->CollisionRect.Right, 20);
  s->SetPatternIndex(7);
  // Patterns are counted row by row with five to a row, so 7 is column 2 of row 1: left 2 * 20,
  // top 1 * 20.
  EXPECT_EQ(s->PatternLeft, 40);
  EXPECT_EQ(s->PatternTop, 20);
  for (int value : {10, 15}) {
    s->SetPatternIndex(value);
    // The setter lets the index reach the pattern count itself, one past the last pattern.
    // GetPatternRect then lowers the stored index to 9, so reading the rectangle changes the
    // sprite and the order of these checks matters.
    EXPECT_EQ(s->PatternIndex, 10) << value;
    const engine::TRect rect = s->GetPatternRect();
    EXPECT_EQ(s->PatternIndex, 9);
    EXPECT_EQ(rect.Left, 80);
    EXPECT_EQ(rect.Top, 20);
    EXPECT_EQ(rect.Right, 100);
    EXPECT_EQ(rect.Bottom, 40);
  }
  s->SetPatternIndex(-3);
  EXPECT_EQ(s->GetPatternRect().Left, 0);
  EXPECT_EQ(s->PatternIndex, 0);
}

TEST_F(DrawingFixture, SpriteDrawPositionsMirrorsAndCulling) {
  TVornelSprite engine;
  auto* item = AddItem("tiles", testpics::Solid(64, 32, 0xFFFFFF), 32, 32);
  auto* s = new TSprite(&engine);
  s->SetImage(item);
  s->SetX(10.5f);
  s->SetY(-0.5f);
  s->DrawOffsetX = 1;
  s->MirrorY = true;  // passed as the vertical flip
  s->SetPatternIndex(1);
  s->BlendMode = 1;
  // Forgets earlier device records, so the one draw counted below is this pass's.
  Device().ClearRecords();
  engine.DrawAll();
  ASSERT_EQ(Device().Draws().size(), 1u);
  const auto& v = Device().Draws()[0].vertices;
  EXPECT_FLOAT_EQ(v[0].x, 11.5f);  // EngineRound(11.5) = 12, minus half a pixel
  EXPECT_FLOAT_EQ(v[0].y, -1.5f);  // EngineRound(-0.5) = -1
  // Pattern 1 of two starts halfway across the texture. The vertical flip puts the bottom edge, v
  // = 1, at the first vertex.
  EXPECT_FLOAT_EQ(v[0].u, 0.5f);
  EXPECT_FLOAT_EQ(v[0].v, 1.0f);
  EXPECT_EQ(Device().Draws()[0].destBlend, platform::BLEND_ONE);

  // The world offset moves sprites that are not fixed on screen.
  engine.WorldX = 100;
  engine.DrawAll();
  // The position is rounded before the world offset is taken off: 11.5 goes to 12, 12 - 100 is
  // -88, and half a pixel less is -88.5. Rounding -88.5 after the subtraction would end at -89.5.
  EXPECT_FLOAT_EQ(Device().Draws().back().vertices[0].x, -88.5f);
  s->FixedOnScreen = true;
  engine.DrawAll();
  EXPECT_FLOAT_EQ(Device().Draws().back().vertices[0].x, 11.5f);

  // Culling against the draw area; touching edges count as inside.
  struct Case {
    float x;
    bool drawn;
  };
  engine.DrawAreaX1 = 0;
  engine.DrawAreaY1 = 0;
  engine.DrawAreaX2 = 800;
  engine.DrawAreaY2 = 600;
  // The sprite is 32 wide, so at -32 its right edge is exactly on 0 and at 800 its left edge is on
  // the area's right border. It is still fixed on screen, so WorldX = 100 plays no part here.
  const Case cases[] = {{-32, true}, {-33, false}, {800, true}, {801, false}};
  for (const Case& c : cases) {
    Device().ClearRecords();
    s->SetX(c.x);
    s->SetY(0);
    s->DrawOffsetX = 0;
    engine.DrawAll();
    EXPECT_EQ(Device().Draws().size(), c.drawn ? 1u : 0u) << c.x;
  }
  s->Visible = false;
  Device().ClearRecords();
  engine.DrawAll();
  EXPECT_TRUE(Device().Draws().empty());
}

TEST(VornelSprite, DrawWithoutRendererShowsTheBox) {
  engine::TImageListCollection list;
  engine::TImageListItem* item = list.Add();
  TVornelSprite engine;
  auto* s = new TSprite(&engine);
  s->SetImage(item);
  platform::ClearShownMessages();
  // The message comes with each attempt to draw, not once per sprite, so two passes leave two
  // entries.
  engine.DrawAll();
  engine.DrawAll();
  ASSERT_EQ(platform::ShownMessages().size(), 2u);
  EXPECT_EQ(platform::ShownMessages()[0].text, "No VornelImageList assigned to sprite!");
  EXPECT_EQ(platform::ShownMessages()[0].caption, "Error");
}

TEST(VornelSprite, RectangleCollisions) {
  std::vector<std::string> log;
  TVornelSprite engine;
  auto* a = new Probe(&engine, "a", log, 0);
  auto* b = new Probe(&engine, "b", log, 1);
  for (Probe* p : {a, b}) {
    p->Collide = true;
    p->SetWidth(10);
    p->SetHeight(10);
    p->SetY(0);
  }
  a->SetX(0);
  struct Case {
    float bx;
    bool hit;
  };
  // Here touching edges do not count, unlike in the culling: a covers 0 to 10, so b at 10 only
  // shares a border, while at 9 one column overlaps. The negative values test the other side.
  const Case cases[] = {{10, false}, {9, true}, {-10, false}, {-9, true}};
  for (const Case& c : cases) {
    log.clear();
    b->SetX(c.bx);
    engine.CollideAll();
    if (c.hit) {
      // Both sprites are told, the one earlier in Z order first. Without the pixel test the
      // contact point is 0,0.
      EXPECT_EQ(log, (std::vector<std::string>{"hit a by b at 0,0", "hit b by a at 0,0"}));
    } else {
      EXPECT_TRUE(log.empty()) << c.bx;
    }
  }
  b->SetX(9);
  // At 9 the rectangles do overlap, so only the cleared flag keeps the pair apart. One side
  // without it is enough.
  b->Collide = false;
  log.clear();
  engine.CollideAll();
  EXPECT_TRUE(log.empty());
}

class PixelCollision : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    // 8x8, transparent (magenta key) except texel (5, 5); pattern 1 (right half of a 16x8
    // strip) is all opaque.
    dot = AddItem("dot",
                  testpics::Picture(16, 8,
                                    [](int x, int y) -> std::uint32_t {
                                      if (x >= 8) return 0xFFFFFF;
                                      return x == 5 && y == 5 ? 0x00FF00 : 0xFF00FF;
                                    }),
                  8, 8, true, 0xFF00FF);
    // Added without a colour key, so each of its texels is opaque and the outcome depends on the
    // dot picture alone.
    block = AddItem("block", testpics::Solid(8, 8, 0xFFFFFF));
  }
  engine::TImageListItem* dot = nullptr;
  engine::TImageListItem* block = nullptr;
};

TEST_F(PixelCollision, ContactPointsWithMirroring) {
  // Each side gets the contact in its own pixels, B's being A's less the offset of 2. Unmirrored,
  // column 5 = 2 + 1 + c gives c = 2, hence 4 for A and 2 for B. Mirrored, the dot is met at c =
  // 0, hence 2 and 0. Rows work the same way. Pattern 1 is opaque, so the first texel scanned
  // hits.
  struct Case {
    bool mirrorX, mirrorY;
    int pattern;
    const char* hitA;
    const char* hitB;
  };
  // A at (0, 0), B at (2, 2): overlap (2,2)-(8,8); the scan reads texel dx+1+c of A.
  const Case cases[] = {
      {false, false, 0, "hit a by b at 4,4", "hit b by a at 2,2"},
      {true, false, 0, "hit a by b at 2,4", "hit b by a at 0,2"},
      {false, true, 0, "hit a by b at 4,2", "hit b by a at 2,0"},
      {true, true, 0, "hit a by b at 2,2", "hit b by a at 0,0"},
      {false, false, 1, "hit a by b at 2,2", "hit b by a at 0,0"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    TVornelSprite engine;
    auto* a = new Probe(&engine, "a", log, 0);
    auto* b = new Probe(&engine, "b", log, 1);
    a->SetImage(dot);
    a->SetPatternIndex(c.pattern);
    a->MirrorX = c.mirrorX;
    a->MirrorY = c.mirrorY;
    b->SetImage(block);
    a->SetX(0);
    a->SetY(0);
    b->SetX(2);
    b->SetY(2);
    for (Probe* p : {a, b}) p->Collide = p->PixelCheck = true;
    engine.CollideAll();
    // Exactly two entries, even where many texels overlap: a pair is reported once, at the first
    // contact found.
    EXPECT_EQ(log, (std::vector<std::string>{c.hitA, c.hitB})) << c.mirrorX << c.mirrorY;
  }
}

TEST_F(PixelCollision, TransparentTexelsNeverHit) {
  std::vector<std::string> log;
  TVornelSprite engine;
  auto* a = new Probe(&engine, "a", log, 0);
  auto* b = new Probe(&engine, "b", log, 1);
  a->SetImage(dot);
  b->SetImage(block);
  a->SetX(0);
  a->SetY(0);
  b->SetX(-4);  // overlap (0,0)-(4,8): the dot at column 5 is outside it
  b->SetY(0);
  for (Probe* p : {a, b}) p->Collide = p->PixelCheck = true;
  engine.CollideAll();
  EXPECT_TRUE(log.empty());
  // PixelOnly against a sprite without the pixel test: never reported.
  b->SetX(2);
  b->PixelCheck = false;
  a->PixelOnly = true;
  engine.CollideAll();
  EXPECT_TRUE(log.empty());
  // Opaque against opaque: one column of overlap is never scanned, two are.
  a->SetImage(block);
  a->PixelOnly = false;
  b->PixelCheck = true;
  // The scan starts one texel inside the overlap. At 7 that would be column 8 of an 8-wide
  // pattern, so nothing is left to read; at 6 it is column 7, the last one.
  b->SetX(7);
  engine.CollideAll();
  EXPECT_TRUE(log.empty());
  b->SetX(6);
  engine.CollideAll();
  EXPECT_EQ(log, (std::vector<std::string>{"hit a by b at 6,0", "hit b by a at 0,0"}));
  // Both textures were unlocked again.
  EXPECT_FALSE(dot->Texture->Locked());
  EXPECT_FALSE(block->Texture->Locked());
}

TEST_F(PixelCollision, DifferentTexelFormatsAlwaysHit) {
  std::vector<std::string> log;
  TVornelSprite engine;
  auto* glyphs = images->ImageList().Add();
  glyphs->SetPicture(testpics::Solid(8, 8, 0));
  // Replaces the item's texture with a 16-bit one of the same size, so its format differs from
  // that of the dot's texture.
  glyphs->Texture = Device().CreateTexture(8, 8, platform::TextureFormat::A4R4G4B4);
  auto* a = new Probe(&engine, "a", log, 0);
  auto* b = new Probe(&engine, "b", log, 1);
  a->SetImage(dot);
  b->SetImage(glyphs);  // all texels zero, yet the pair collides
  a->SetX(0);
  a->SetY(0);
  b->SetX(-4);
  b->SetY(0);
  for (Probe* p : {a, b}) p->Collide = p->PixelCheck = true;
  engine.CollideAll();
  // The point 0,0 is the one rectangle hits report. A scan would have found nothing, as the dot
  // lies outside this overlap and the other texture is empty.
  EXPECT_EQ(log, (std::vector<std::string>{"hit a by b at 0,0", "hit b by a at 0,0"}));

  // Two 16-bit textures are scanned: a texel written at (3, 3) hits.
  log.clear();
  a->SetImage(glyphs);
  auto* other = images->ImageList().Add();
  other->SetPicture(testpics::Solid(8, 8, 0));
  other->Texture = Device().CreateTexture(8, 8, platform::TextureFormat::A4R4G4B4);
  platform::LockedRect locked;
  ASSERT_TRUE(other->Texture->Lock(locked, false));
  // A row is pitch bytes long and a texel takes two bytes. Setting just the first byte of texel
  // (3, 3) is enough to make it count as a hit.
  locked.bits[3 * locked.pitch + 3 * 2] = 0x0F;
  other->Texture->Unlock();
  b->SetImage(other);
  b->SetX(0);
  engine.CollideAll();
  EXPECT_TRUE(log.empty());  // glyphs is all zero
  log.clear();
  a->SetImage(other);
  b->SetImage(other);
  engine.CollideAll();
  // With no offset between the sprites, column 3 = 0 + 1 + c gives c = 2, so the texel written at
  // (3, 3) is reported as 2,2 on both sides.
  EXPECT_EQ(log, (std::vector<std::string>{"hit a by b at 2,2", "hit b by a at 2,2"}));
}

TEST_F(DrawingFixture, AssignCopiesSettingsButNotLife) {
  TVornelSprite engine;
  auto* item = AddItem("tiles", testpics::Solid(64, 32, 0xFFFFFF), 32, 32);
  auto* source = new TSprite(&engine);
  source->SetName("priz");
  source->SetImage(item);
  source->SetX(5);
  source->SetY(6);
  source->SetZ(3);
  source->SetAlpha(128);
  source->SetPatternIndex(1);
  source->Collide = true;
  source->MirrorX = true;
  source->BlendMode = 2;
  source->ScaleX = 2;
  source->Kill();
  auto* copy = new TSprite(&engine);
  copy->SetImage(item);
  // Values derived from the copied settings must arrive too: the rectangle from the position,
  // alpha 128 as 0x80 in the vertex colours, and the left edge 32 from pattern index 1.
  copy->Assign(*source);
  EXPECT_EQ(copy->Name, "priz");
  EXPECT_EQ(copy->Z, 3);
  EXPECT_EQ(copy->CollisionRect.Left, 5);
  EXPECT_EQ(copy->VertexColors[1], 0x80FFFFFFu);
  EXPECT_EQ(copy->PatternIndex, 1);
  EXPECT_EQ(copy->PatternLeft, 32);
  EXPECT_TRUE(copy->Collide);
  EXPECT_TRUE(copy->MirrorX);
  EXPECT_EQ(copy->BlendMode, 2);
  EXPECT_FLOAT_EQ(copy->ScaleX, 2);
  // The source was killed before the copy was made, yet the copy stays alive.
  EXPECT_FALSE(copy->Dead);
  EXPECT_EQ(engine.GetSprite(0), copy);  // same Z, inserted later: first
}

}  // namespace
