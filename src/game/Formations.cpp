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

// Keeps groups of enemy ships coming for as long as the level has distance left to run. When the
// live count is used up, the controller sprite draws a shape, a start position and one movement
// pattern for the whole group. The pattern's drawing rules then fill one row of Play.FormationRows
// per member. Only after that may the ships be spawned, because each ship's constructor copies its
// row by index. Dying ships lower LiveCount again, which brings on the next group.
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
  // Zero lets the first Move that finds a player start a formation, without a wait.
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
  // The shapes are sorted by member count, so a higher FormationCount lets larger groups in; the
  // cap of 20 is the table's size.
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
  // FillRows gives all members the same pattern, so the first entry stands for the group.
  event.Pattern = patterns[0];
  event.X = x0;
  for (std::int32_t i = 0; i < shape.Members; ++i) {
    // Dx is relative to x0, but Y is an absolute height above the field. Lead is how much further
    // down a ship flies before it halts: in the third shape the ships start at -100 and -200 with
    // leads 100 and 0, so with equal TurnY both cover the same distance and keep their spacing.
    const TShapeMember& member = shape.Member[static_cast<std::size_t>(i)];
    // Type and grade are drawn per member, so one formation can mix them.
    const std::int32_t shipType = Random(std::min(player->ShipTypeCount, 4));
    const std::int32_t grade = Random(std::min(player->GradeCount, 5));
    Engine->Spawn<TEnemyShip>(x0 + member.Dx, member.Y, shipType, grade,
                              patterns[static_cast<std::size_t>(i)], i, member.Lead);
    event.Members.push_back({shipType, grade});
  }
  ReportSpawn(event);
}

// Cuts 0 to 1000 into bands by their upper bounds: five patterns up to a, five up to b, three up
// to 1000. With a = 500 and b = 800 the steps are 100, 60 and 67, the bounds around the middle are
// 560, 620 and 680, and a roll of 650 gives pattern 7.
std::int32_t PatternForRoll(std::int32_t m, std::int32_t a, std::int32_t b) {
  a = std::clamp(a, 0, 1000);
  // Holding b at or above a keeps the middle step from going negative. When the two are equal, the
  // five middle patterns cannot be picked, since a roll up to a has already matched an earlier
  // bound.
  b = std::clamp(b, a, 1000);
  // The quotients never end in exactly one half, so the rounding mode does not matter.
  const auto g = static_cast<std::int32_t>(std::lround(a / 5.0));
  const auto h = static_cast<std::int32_t>(std::lround((b - a) / 5.0));
  const auto l = static_cast<std::int32_t>(std::lround((1000 - b) / 3.0));
  const std::array<std::int32_t, kPatternCount> upper{
      g, 2 * g, 3 * g, 4 * g, a, a + h, a + 2 * h, a + 3 * h, a + 4 * h, b, b + l, b + 2 * l, 1000};
  for (std::int32_t pattern = kPatternDive; pattern < kPatternCount; ++pattern) {
    // The bounds are inclusive, so a roll of 0 picks kPatternDive even when a is 0.
    if (m <= upper[static_cast<std::size_t>(pattern)]) return pattern;
  }
  // Reached only by a roll above 1000.
  return kPatternScanBand;
}

// Besides returning the list, this overwrites the leading rows of Play.FormationRows. Ships
// already flying keep their values, having copied them when they were created.
TPatternList PickPattern(double x0, std::int32_t members) {
  const std::int32_t pattern = PatternForRoll(Random(1001), Play.PatternRollA, Play.PatternRollB);
  TPatternList patterns{};
  FillRows(pattern, x0, members, patterns);
  return patterns;
}

namespace {

// How one value of a formation's rows is drawn.
enum class TDraw : std::uint8_t {
  None,      // not drawn
  Fixed,     // Offset
  Roll,      // (Random(Span) + Add) / Divisor + Offset
  Centring,  // toward the middle of the field when Random(20) is over Span, else 0
  Shared,    // the formation's shared value of the same field
  Coin,      // Random(20) > 10
  ByHalf,    // the formation starts right of the middle
};

struct TDrawRule {
  TDraw Draw = TDraw::None;
  std::int32_t Span = 0;
  std::int32_t Add = 0;
  // Being a double, it keeps the fraction: a draw of 7 under Roll(15, 5, 10) gives 1.2.
  double Divisor = 1;
  double Offset = 0;
};

constexpr TDrawRule Fixed(double value) {
  return {TDraw::Fixed, 0, 0, 1, value};
}
constexpr TDrawRule Roll(std::int32_t span, std::int32_t add = 0, double divisor = 1,
                         double offset = 0) {
  return {TDraw::Roll, span, add, divisor, offset};
}
constexpr TDrawRule Centring(std::int32_t over) {
  return {TDraw::Centring, over};
}
constexpr TDrawRule kNone{};
constexpr TDrawRule kShared{TDraw::Shared};
constexpr TDrawRule kCoin{TDraw::Coin};
constexpr TDrawRule kByHalf{TDraw::ByHalf};

enum class TRowField : std::uint8_t { Vx, Range, TurnY, Amp, Dir };

struct TRowValue {
  TRowField Field = TRowField::Vx;
  TDrawRule Rule;
};

// One movement pattern's rows. The random draws happen in the order written: the shared values
// once per formation (after its vertical speed), then each member's values in turn. A field a
// pattern does not name keeps what the row held.
struct TPatternRows {
  TDrawRule SharedVx;
  TDrawRule SharedAmp;
  // Drawn only for kPatternPatrol, where one common line plus each ship's Lead lets the group halt
  // roughly in the shape it flew in with.
  TDrawRule SharedTurnY;
  // Must equal the number of values listed. Too small drops the last ones; too large reaches
  // default entries, which would write 0 into Vx.
  std::int32_t Count = 0;
  std::array<TRowValue, 5> Values{};
};

using enum TRowField;
// Indexed by pattern number, so the order must match kPatternSteps in Enemies.cpp. A field marked
// kShared needs a rule in the matching shared slot, or it is written as 0.
const std::array<TPatternRows, kPatternCount> kPatternRows{{
    // kPatternDive
    {Centring(13), kNone, kNone, 3, {{{Vx, kShared}, {Range, Fixed(400)}, {TurnY, Fixed(300)}}}},
    // kPatternWeave
    {Centring(5),
     Roll(20, 0, 10),
     kNone,
     5,
     {{{Vx, kShared}, {Range, Fixed(400)}, {TurnY, Fixed(300)}, {Amp, kShared}, {Dir, kCoin}}}},
    // kPatternSwerve
    {Centring(5),
     Roll(30, 0, 10),
     kNone,
     5,
     {{{Vx, kShared}, {Range, Fixed(400)}, {TurnY, Roll(300)}, {Dir, kCoin}, {Amp, kShared}}}},
    // kPatternSwoop
    {Centring(5),
     kNone,
     kNone,
     5,
     {{{Vx, kShared},
       {Range, Fixed(400)},
       {TurnY, Roll(200)},
       {Dir, kCoin},
       {Amp, Roll(20, 0, 10)}}}},
    // kPatternHoverSweep
    {kNone,
     kNone,
     kNone,
     5,
     {{{Vx, Roll(6, 2, 10)},
       {TurnY, Roll(300)},
       {Range, Roll(200, 200)},
       {Amp, Fixed(0)},
       {Dir, kByHalf}}}},
    // kPatternPatrol
    {Roll(15, 5, 10),
     kNone,
     Roll(200),
     5,
     {{{Vx, kShared}, {Range, Roll(200, 200)}, {TurnY, kShared}, {Amp, Fixed(0)}, {Dir, kByHalf}}}},
    // kPatternSwitcher
    {Centring(10), kNone, kNone, 3, {{{Vx, kShared}, {Range, Fixed(400)}, {TurnY, Roll(250)}}}},
    // kPatternWander
    {Roll(15, 5, 10),
     kNone,
     kNone,
     5,
     {{{Vx, kShared},
       {TurnY, Roll(200)},
       {Amp, Roll(10, 0, 10, 0.5)},
       {Range, Roll(200, 100)},
       {Dir, kByHalf}}}},
    // kPatternTrack
    {Roll(10, 2, 10),
     kNone,
     kNone,
     5,
     {{{Vx, kShared},
       {TurnY, Roll(300)},
       {Range, Roll(200, 200)},
       {Amp, Fixed(0)},
       {Dir, kByHalf}}}},
    // kPatternBandWander
    {Roll(15, 5, 10),
     kNone,
     kNone,
     5,
     {{{Vx, kShared},
       {TurnY, Roll(100)},
       {Amp, Roll(10, 0, 10, 0.5)},
       {Range, Roll(200, 100)},
       {Dir, kByHalf}}}},
    // kPatternScanPatrol
    {Roll(15, 5, 10),
     kNone,
     kNone,
     5,
     {{{Vx, kShared}, {TurnY, Roll(70)}, {Range, Roll(100, 20)}, {Amp, Fixed(0)}, {Dir, kByHalf}}}},
    // kPatternScanBob
    {Roll(15, 5, 10),
     kNone,
     kNone,
     5,
     {{{Vx, kShared}, {TurnY, Roll(70)}, {Range, Roll(100, 20)}, {Amp, Fixed(0)}, {Dir, kByHalf}}}},
    // kPatternScanBand
    {Roll(15, 5, 10),
     kNone,
     kNone,
     5,
     {{{Vx, kShared},
       {TurnY, Roll(100)},
       {Amp, Roll(10, 0, 10, 0.5)},
       {Range, Roll(200, 100)},
       {Dir, kByHalf}}}},
}};

struct TSharedRowValues {
  double Vx = 0;
  double Amp = 0;
  double TurnY = 0;
};

// `shared` is read only by TDraw::Shared. None, Fixed, Shared and ByHalf use up no random number,
// while Centring uses a second one only when the first passes the threshold.
double DrawValue(const TDrawRule& rule, double x0, double shared) {
  switch (rule.Draw) {
    case TDraw::None:
      return 0;
    case TDraw::Fixed:
      return rule.Offset;
    case TDraw::Roll:
      return (Random(rule.Span) + rule.Add) / rule.Divisor + rule.Offset;
    case TDraw::Centring:
      // The sideways speed that would cover the way to a point near the middle in 600 steps. With
      // a draw of 50, x0 = 100 gives 350 / 600, about 0.58 rightwards, and x0 = 700 gives about
      // -0.42.
      if (Random(20) > rule.Span) return (Random(100) + 400 - x0) / 600.0;
      return 0;
    case TDraw::Shared:
      return shared;
    case TDraw::Coin:
      return Random(20) > 10 ? 1 : 0;
    case TDraw::ByHalf:
      // Written to Dir, 1 means rightwards, so a group starting right of 400 first heads right.
      return x0 > 400 ? 1 : 0;
  }
  return 0;
}

double SharedValue(TRowField field, const TSharedRowValues& shared) {
  switch (field) {
    case Vx:
      return shared.Vx;
    case Amp:
      return shared.Amp;
    case TurnY:
      return shared.TurnY;
    // Range and Dir have no shared value; their rules in the table ignore this 0.
    default:
      return 0;
  }
}

void Write(TFormationRow& row, TRowField field, double value) {
  switch (field) {
    case Vx:
      row.Vx = value;
      break;
    case Range:
      row.Range = value;
      break;
    case TurnY:
      row.TurnY = value;
      break;
    case Amp:
      row.Amp = value;
      break;
    case Dir:
      row.Dir = value != 0;
      break;
  }
}

}  // namespace

// A pattern outside the table still gets a vertical speed and its entry in `patterns`, but the
// other row fields stay as an earlier formation left them. StepPattern does not move such a ship.
void FillRows(std::int32_t pattern, double x0, std::int32_t members, TPatternList& patterns) {
  // Eleven rows match the ship constructor, which clamps its row index to 0 to 10.
  members = std::clamp(members, 0, 11);
  // One downward speed for all members, so that the shape holds on the way in; a draw of 3 gives
  // 0.8.
  const double vy = (Random(10) + 5) / 10.0;
  const bool known = pattern >= 0 && pattern < kPatternCount;
  const TPatternRows* rows = known ? &kPatternRows[static_cast<std::size_t>(pattern)] : nullptr;
  TSharedRowValues shared;
  if (rows) {
    shared.Vx = DrawValue(rows->SharedVx, x0, 0);
    shared.Amp = DrawValue(rows->SharedAmp, x0, 0);
    shared.TurnY = DrawValue(rows->SharedTurnY, x0, 0);
  }
  for (std::int32_t i = 0; i < members; ++i) {
    TFormationRow& row = Play.FormationRows[static_cast<std::size_t>(i)];
    row.Vy = vy;
    for (std::int32_t k = 0; rows && k < rows->Count; ++k) {
      const TRowValue& value = rows->Values[static_cast<std::size_t>(k)];
      Write(row, value.Field, DrawValue(value.Rule, x0, SharedValue(value.Field, shared)));
    }
    patterns[static_cast<std::size_t>(i)] = pattern;
  }
}
