// Enemy formations: the series controller, the shapes, the pattern roll and the rows.
// Needs the ship (Space.Player) for the level's difficulty counts and Play for the split points
// of the roll and the rows.
#include "game/Formations.h"

#include <algorithm>
#include <cmath>

#include "game/Enemies.h"
#include "game/GameKit.h"
#include "game/Player.h"
#include "game/SpawnEvents.h"

const std::array<TFormationShape, 20> FormationShapes{{
    {1, {{{0, -100, 0}}}},
    {2, {{{-50, -100, 0}, {50, -100, 0}}}},
    {2, {{{0, -100, 100}, {0, -200, 0}}}},
    {2, {{{-50, -100, 100}, {50, -200, 0}}}},
    {2, {{{50, -100, 100}, {-50, -200, 0}}}},
    {3, {{{-70, -200, 90}, {0, -110, 0}, {70, -200, 90}}}},
    {3, {{{-100, -100, 0}, {0, -100, 0}, {100, -100, 0}}}},
    {3, {{{0, -300, 0}, {0, -200, 100}, {0, -100, 200}}}},
    {3, {{{-70, -110, 90}, {0, -200, 0}, {70, -110, 90}}}},
    {3, {{{-70, -110, 180}, {0, -200, 90}, {70, -290, 0}}}},
    {3, {{{-70, -290, 0}, {0, -200, 90}, {70, -110, 180}}}},
    {4, {{{-80, -250, 0}, {0, -210, 40}, {0, -110, 140}, {80, -250, 0}}}},
    {4, {{{0, -250, 0}, {-80, -160, 90}, {0, -110, 140}, {80, -160, 90}}}},
    {4, {{{-110, -200, 0}, {-55, -100, 100}, {55, -100, 100}, {110, -200, 0}}}},
    {4, {{{-60, -200, 0}, {-60, -100, 100}, {60, -100, 100}, {60, -200, 0}}}},
    {5, {{{-110, -310, 0}, {-55, -200, 90}, {0, -110, 200}, {55, -200, 90}, {110, -310, 0}}}},
    {5, {{{-110, -210, 0}, {-55, -100, 110}, {0, -210, 0}, {55, -100, 110}, {110, -210, 0}}}},
    {5, {{{-100, -200, 100}, {-40, -300, 0}, {0, -110, 190}, {40, -300, 0}, {100, -200, 100}}}},
    {5, {{{-60, -300, 0}, {-60, -200, 100}, {0, -110, 190}, {60, -300, 0}, {60, -200, 100}}}},
    {5, {{{-100, -270, 0}, {-100, -130, 140}, {0, -200, 70}, {100, -130, 140}, {100, -270, 0}}}},
}};

TEnemySeries::TEnemySeries(engine::TVornelSprite* engine) : TSprite(engine) {
  UseImage(*this, "enemyship4");
  SetX(-200);
  SetY(-100);
  LiveCount = 0;
  Formation = 0;
}

void TEnemySeries::Move(float) {
  if (Dead) return;
  const TPlayer* player = Space.Player;
  if (!player) return;
  // Below zero counts as empty too, so that a miscount can never stop the formations.
  if (LiveCount <= 0 && player->Distance < player->LevelLength) SpawnFormation();
}

void TEnemySeries::SpawnFormation() {
  const TPlayer* player = Space.Player;
  if (!player) return;
  const std::int32_t f = std::clamp(Random(std::min(player->FormationCount, 20)), 0, 19);
  Formation = f;
  const double x0 = Random(700) + 50;
  const TFormationShape& shape = FormationShapes[static_cast<std::size_t>(f)];
  // The count is of this formation's own members, whatever an earlier one left behind.
  LiveCount = shape.Members;
  const TPatternList patterns = PickPattern(x0, shape.Members);

  TSpawnEvent event;
  event.Kind = "formation";
  event.Shape = f;
  event.Pattern = patterns[0];
  event.X = x0;
  for (std::int32_t i = 0; i < shape.Members; ++i) {
    const TShapeMember& member = shape.Member[static_cast<std::size_t>(i)];
    const std::int32_t shipType = Random(std::min(player->ShipTypeCount, 4));
    const std::int32_t grade = Random(std::min(player->GradeCount, 5));
    new TEnemyShip(Engine, x0 + member.Dx, member.Y, shipType, grade,
                   patterns[static_cast<std::size_t>(i)], i, member.Lead);
    event.Members.push_back({shipType, grade});
  }
  ReportSpawn(event);
}

std::int32_t PatternForRoll(std::int32_t m, std::int32_t a, std::int32_t b) {
  a = std::clamp(a, 0, 1000);
  b = std::clamp(b, a, 1000);
  // The quotients never end in exactly one half, so the rounding mode does not matter.
  const auto g = static_cast<std::int32_t>(std::lround(a / 5.0));
  const auto h = static_cast<std::int32_t>(std::lround((b - a) / 5.0));
  const auto l = static_cast<std::int32_t>(std::lround((1000 - b) / 3.0));
  const std::array<std::int32_t, kPatternCount> upper{
      g, 2 * g, 3 * g, 4 * g, a, a + h, a + 2 * h, a + 3 * h, a + 4 * h, b, b + l, b + 2 * l, 1000};
  for (std::int32_t pattern = kPatternDive; pattern < kPatternCount; ++pattern) {
    if (m <= upper[static_cast<std::size_t>(pattern)]) return pattern;
  }
  return kPatternScanBand;
}

TPatternList PickPattern(double x0, std::int32_t members) {
  const std::int32_t pattern = PatternForRoll(Random(1001), Play.PatternRollA, Play.PatternRollB);
  TPatternList patterns{};
  FillRows(pattern, x0, members, patterns);
  return patterns;
}

void FillRows(std::int32_t pattern, double x0, std::int32_t members, TPatternList& patterns) {
  members = std::clamp(members, 0, 11);
  auto centring = [x0](std::int32_t chanceAbove) {
    if (Random(20) > chanceAbove) return (Random(100) + 400 - x0) / 600.0;
    return 0.0;
  };
  auto dirByHalf = [x0] { return x0 > 400; };

  // Values shared by the whole formation, drawn first.
  const double vy = (Random(10) + 5) / 10.0;
  double vx = 0;
  double sharedAmp = 0;
  double sharedTurnY = 0;
  switch (pattern) {
    case kPatternDive:
      vx = centring(13);
      break;
    case kPatternWeave:
    case kPatternSwerve:
    case kPatternSwoop:
      vx = centring(5);
      break;
    case kPatternSwitcher:
      vx = centring(10);
      break;
    case kPatternPatrol:
    case kPatternWander:
    case kPatternBandWander:
    case kPatternScanPatrol:
    case kPatternScanBob:
    case kPatternScanBand:
      vx = (Random(15) + 5) / 10.0;
      break;
    case kPatternTrack:
      vx = (Random(10) + 2) / 10.0;
      break;
    default:
      break;
  }
  if (pattern == kPatternWeave) sharedAmp = Random(20) / 10.0;
  if (pattern == kPatternSwerve) sharedAmp = Random(30) / 10.0;
  if (pattern == kPatternPatrol) sharedTurnY = Random(200);

  for (std::int32_t i = 0; i < members; ++i) {
    TFormationRow& row = Play.FormationRows[static_cast<std::size_t>(i)];
    row.Vy = vy;
    switch (pattern) {
      case kPatternDive:
        row.Vx = vx;
        row.Range = 400;
        row.TurnY = 300;
        break;
      case kPatternWeave:
        row.Vx = vx;
        row.Range = 400;
        row.TurnY = 300;
        row.Amp = sharedAmp;
        row.Dir = Random(20) > 10;
        break;
      case kPatternSwerve:
        row.Vx = vx;
        row.Range = 400;
        row.TurnY = Random(300);
        row.Dir = Random(20) > 10;
        row.Amp = sharedAmp;
        break;
      case kPatternSwoop:
        row.Vx = vx;
        row.Range = 400;
        row.TurnY = Random(200);
        row.Dir = Random(20) > 10;
        row.Amp = Random(20) / 10.0;
        break;
      case kPatternHoverSweep:
        row.Vx = (Random(6) + 2) / 10.0;
        row.TurnY = Random(300);
        row.Range = Random(200) + 200;
        row.Amp = 0;
        row.Dir = dirByHalf();
        break;
      case kPatternPatrol:
        row.Vx = vx;
        row.Range = Random(200) + 200;
        row.TurnY = sharedTurnY;
        row.Amp = 0;
        row.Dir = dirByHalf();
        break;
      case kPatternSwitcher:
        row.Vx = vx;
        row.Range = 400;
        row.TurnY = Random(250);
        break;
      case kPatternWander:
        row.Vx = vx;
        row.TurnY = Random(200);
        row.Amp = Random(10) / 10.0 + 0.5;
        row.Range = Random(200) + 100;
        row.Dir = dirByHalf();
        break;
      case kPatternTrack:
        row.Vx = vx;
        row.TurnY = Random(300);
        row.Range = Random(200) + 200;
        row.Amp = 0;
        row.Dir = dirByHalf();
        break;
      case kPatternBandWander:
      case kPatternScanBand:
        row.Vx = vx;
        row.TurnY = Random(100);
        row.Amp = Random(10) / 10.0 + 0.5;
        row.Range = Random(200) + 100;
        row.Dir = dirByHalf();
        break;
      case kPatternScanPatrol:
      case kPatternScanBob:
        row.Vx = vx;
        row.TurnY = Random(70);
        row.Range = Random(100) + 20;
        row.Amp = 0;
        row.Dir = dirByHalf();
        break;
      default:
        break;
    }
    patterns[static_cast<std::size_t>(i)] = pattern;
  }
}
