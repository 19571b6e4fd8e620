// Prizes that destroyed meteorites leave: the roll of their kind, the falling prize and its
// effect when the ship or its shield picks it up (a weapon prize shows in the HUD's indicators).
#include "game/Prizes.h"

#include <string>

#include "game/GameKit.h"
#include "game/Hud.h"
#include "game/Islands.h"
#include "game/Player.h"
#include "game/Stations.h"

namespace {

// Turns a random roll into a falling prize and applies its effect on contact. DropPrize rolls a
// kind and spawns a TPriz, which takes its picture, name and animation from the table; from then
// on its name alone decides what a pick-up does. The prize sinks until it leaves the field, hits
// an island or station core, or touches the ship or shield. Effects go into the shared `Play` and
// the ship in `Space.Player`.
struct TPrizKind {
  const char* Image;
  const char* Name;
  std::int32_t FrameDelay;
  std::int32_t LastPattern;
};

constexpr TPrizKind kPrizKinds[] = {
    {"priz1", "priz1", 12, 8},  {"priz2", "priz2", 12, 8},  {"prizshield", "prizshield", 12, 8},
    {"priz3", "priz3", 12, 8},  {"heart", "heart", 12, 8},  {"prizlife", "prizlife", 12, 8},
    {"money1", "money", 14, 6}, {"money2", "money", 14, 6}, {"money3", "money", 14, 6},
};

const TPrizKind* PrizKind(std::int32_t kind) {
  return kind >= 1 && kind <= 9 ? &kPrizKinds[kind - 1] : nullptr;
}

// A weapon prize: the bonus level, the gun's look and the indicator kind.
void GiveWeapon(TPlayer& player, std::int32_t powerLevel, std::int32_t gunPattern,
                std::int32_t indicatorKind) {
  Play.PowerLevel = powerLevel;
  if (player.Gun) player.Gun->SetPatternIndex(gunPattern);
  // Set, not added: a second weapon prize restarts the time at 80, whereas shield time adds up.
  player.PowerTime = 80;
  AddBonusIndicator(1, indicatorKind);
}

}  // namespace

// The upper bounds are inclusive: 0..50 gives kind 1, 51..100 kind 2, and 251 alone kind 6. Roll
// 300 with `moneyRoll` 2 gives 9, the money3 picture.
std::int32_t PrizeKindOfRoll(std::int32_t roll, std::int32_t moneyRoll) {
  if (roll <= 50) return 1;
  if (roll <= 100) return 2;
  if (roll <= 150) return 3;
  if (roll <= 200) return 4;
  if (roll <= 250) return 5;
  if (roll == 251) return 6;
  return 7 + moneyRoll;
}

void DropPrize(double x, double y) {
  const std::int32_t roll = Random(800);
  // The second number is drawn only for money; drawing it for every prize would shift the random
  // sequence that a seeded replay relies on.
  const std::int32_t moneyRoll = roll >= 252 ? Random(3) : 0;
  Sprites().Spawn<TPriz>(x, y, PrizeKindOfRoll(roll, moneyRoll));
}

TPriz::TPriz(engine::TVornelSprite* engine, double x, double y, std::int32_t kind)
    : TSprite(engine) {
  SetPatternIndex(0);
  if (const TPrizKind* look = PrizKind(kind)) {
    UseImage(*this, look->Image);
    SetName(look->Name);
    FrameDelay = look->FrameDelay;
    LastPattern = look->LastPattern;
  }
  Collide = true;
  PixelCheck = true;
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  SetZ(120);
  FrameCounter = 0;
}

void TPriz::Move(float) {
  // The counter starts at 0, so the first Move already shows tile 1; after that a tile lasts
  // FrameDelay moves.
  if (FrameDelay > 0 && FrameCounter % FrameDelay == 0) {
    SetPatternIndex(PatternIndex == LastPattern ? 0 : PatternIndex + 1);
    FrameCounter = 0;
  }
  ++FrameCounter;
  SetY(static_cast<float>(Y + 0.4));
  SetX(static_cast<float>(X + WorldShift()));
  // Below the field a prize can no longer be reached.
  if (Y > kFieldHeight) Kill();
}

void TPriz::OnCollision(engine::TSprite* other, int, int) {
  if (dynamic_cast<TIslandRound*>(other) || dynamic_cast<TFortRound*>(other)) {
    Kill();
    return;
  }
  if (!dynamic_cast<TPlayer*>(other) && !dynamic_cast<TPlayerShield*>(other)) return;
  PlayGameSound("takeit");
  Play.LevelFigures.PrizesTaken += 1;
  TPlayer* player = Space.Player;
  if (player) {
    if (Name == "priz1") {
      GiveWeapon(*player, 0, 0, 1);
    } else if (Name == "priz2") {
      GiveWeapon(*player, 1, 2, 2);
    } else if (Name == "priz3") {
      GiveWeapon(*player, 2, 1, 3);
    } else if (Name == "heart") {
      player->Heal(30);
    } else if (Name == "prizshield") {
      if (player->Shield) {
        player->Shield->Visible = true;
        player->Shield->Collide = true;
      }
      player->Collide = false;
      Play.ShieldOn = true;
      Play.ShieldTime += 100;
    }
  }
  // Lives and money need no ship, so they stand outside the `player` check.
  if (Name == "prizlife") {
    ChangeLives(1);
  } else if (Name == "money") {
    AddScore(Random(70), "money");
  }
  Kill();
}
