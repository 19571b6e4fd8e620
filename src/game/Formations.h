// Enemy formations: the controller that sends the next formation once the last one is gone,
// the twenty shapes, the pattern roll and the members' parameter rows.
#pragma once

#include <array>
#include <cstdint>

#include "engine/VornelSprite.h"

class TEnemySeries : public engine::TSprite {
 public:
  explicit TEnemySeries(engine::TVornelSprite* engine);
  void Move(float factor) override;

  void SpawnFormation();

  std::int32_t LiveCount = 0;
  std::int32_t Formation = 0;
};

// One member of a shape: offset from the formation's centre line, start Y of its centre, and
// the depth added to its turn line.
struct TShapeMember {
  double Dx = 0;
  double Y = 0;
  double Lead = 0;
};

struct TFormationShape {
  std::int32_t Members = 0;
  std::array<TShapeMember, 5> Member{};
};

extern const std::array<TFormationShape, 20> FormationShapes;

// The movement patterns of enemy ships. The values are the bands of the pattern roll, lowest
// first, and what a trace records.
enum TMovePattern : std::int32_t {
  kPatternDive = 0,
  kPatternWeave,
  kPatternSwerve,
  kPatternSwoop,
  kPatternHoverSweep,
  kPatternPatrol,
  kPatternSwitcher,
  kPatternWander,
  kPatternTrack,
  kPatternBandWander,
  kPatternScanPatrol,
  kPatternScanBob,
  kPatternScanBand,
};
inline constexpr std::int32_t kPatternCount = kPatternScanBand + 1;

using TPatternList = std::array<std::int32_t, 11>;

// The movement pattern whose band of the roll holds `m` (0..1000), with the split points
// `a` <= `b` (out-of-order or out-of-range split points are clamped first).
std::int32_t PatternForRoll(std::int32_t m, std::int32_t a, std::int32_t b);
// Rolls the movement pattern of a formation of `members` ships and fills their rows.
TPatternList PickPattern(double x0, std::int32_t members);
// Writes rows 0..members-1 of Play.FormationRows for `pattern` and sets their patterns.
void FillRows(std::int32_t pattern, double x0, std::int32_t members, TPatternList& patterns);
