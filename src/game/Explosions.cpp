// Explosions: the one routine that sets them off, with its sound, and the animation it creates.
#include "game/Explosions.h"

#include "game/GameKit.h"

namespace {

struct TExplosionKind {
  const char* Image;
  std::int32_t LastPattern;
};

constexpr TExplosionKind kExplosionKinds[] = {
    {"exploid", 9}, {"exploidsmall", 9}, {"megaexplose1", 8},  {"exp1", 9},
    {"exp2", 9},    {"exp3", 9},         {"exploidsmall2", 9}, {"exploidsmall3", 9},
};
constexpr std::int32_t kKindCount = 8;

bool KnownKind(std::int32_t kind) {
  return kind >= 0 && kind < kKindCount;
}

}  // namespace

void Explode(std::int32_t kind, double x, double y) {
  if (x <= 0 || x >= kFieldWidth || y <= 0 || y >= kFieldHeight) return;
  // An unknown kind has no picture: it would leave a blank sprite behind a sound.
  if (!KnownKind(kind)) return;
  PlayGameSound(kind == 0 ? "bombexp" : "miniexp");
  Sprites().Spawn<TExplosion>(x, y, kind);
}

TExplosion::TExplosion(engine::TVornelSprite* engine, double x, double y, std::int32_t kind)
    : TSprite(engine) {
  if (KnownKind(kind)) {
    UseImage(*this, kExplosionKinds[kind].Image);
    LastPattern = kExplosionKinds[kind].LastPattern;
  }
  SetName("exploid");
  SetX(static_cast<float>(x - Width / 2));
  SetY(static_cast<float>(y - Height / 2));
  SetZ(130);
  FrameCounter = 1;
  SetPatternIndex(0);
}

void TExplosion::Move(float) {
  if (FrameCounter % 6 == 0) {
    if (PatternIndex == LastPattern) {
      Kill();
    } else {
      SetPatternIndex(PatternIndex + 1);
    }
  }
  ++FrameCounter;
  SetX(static_cast<float>(X + WorldShift()));
}
