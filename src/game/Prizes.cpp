// Prizes that destroyed meteorites leave: the roll of their kind, the falling prize and its
// effect when the ship or its shield picks it up; the HUD icon of the running weapon bonus.
#include "game/Prizes.h"

#include <string>

#include "engine/VornelFont.h"
#include "game/GameKit.h"
#include "game/Islands.h"
#include "game/Player.h"
#include "game/Stations.h"

namespace {

// Name decides the prize's effect in TPriz::OnCollision, Image just its look: the three money rows
// share one name and so pay out alike. FrameDelay is the number of ticks per pattern.
struct TPrizKind {
  const char* Image;
  const char* Name;
  std::int32_t FrameDelay;
  std::int32_t LastPattern;
};

// Row order is the kind number less one and must match PrizeKindOfRoll. The shield is kind 3,
// which makes "priz3" kind 4.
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
  // The level must be the indicator kind less one, because TPlayer::Move looks the icon up as
  // PowerLevel + 1 when the bonus ends.
  Play.PowerLevel = powerLevel;
  if (player.Gun) player.Gun->SetPatternIndex(gunPattern);
  // The time is set, not added, so a second weapon prize restarts the count at 80, whereas shield
  // prizes add up.
  player.PowerTime = 80;
  AddBonusIndicator(1, indicatorKind);
}

}  // namespace

// For rolls 0..799, kind 1 has 51 chances, kinds 2 to 5 have 50 each, the extra life has the
// single roll 251, and the 548 rolls from 252 on give money. Roll 300 with moneyRoll 2 gives kind
// 9.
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
  // The second random number is drawn only when the first one means money; PrizeKindOfRoll ignores
  // it otherwise.
  const std::int32_t moneyRoll = roll >= 252 ? Random(3) : 0;
  new TPriz(&Sprites(), x, y, PrizeKindOfRoll(roll, moneyRoll));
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
  // The first test keeps a zero delay out of the remainder operation; such a prize falls without
  // animation.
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
  // An island's core or a fort's round part destroys the prize without giving its effect.
  if (dynamic_cast<TIslandRound*>(other) || dynamic_cast<TFortRound*>(other)) {
    Kill();
    return;
  }
  // The shield has to count as well: while it is on, the ship's own collisions are off and the
  // shield is what touches the prize.
  if (!dynamic_cast<TPlayer*>(other) && !dynamic_cast<TPlayerShield*>(other)) return;
  PlayGameSound("takeit");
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
      // Collisions pass from the ship to the shield here, and TPlayer::Move passes them back when
      // the time runs out. A prize taken with 40 left gives 140.
      if (player->Shield) {
        player->Shield->Visible = true;
        player->Shield->Collide = true;
      }
      player->Collide = false;
      Play.ShieldOn = true;
      Play.ShieldTime += 100;
    }
  }
  // Lives and score do not belong to the ship object, so these two effects stand outside the test
  // for it.
  if (Name == "prizlife") {
    ChangeLives(1);
  } else if (Name == "money") {
    // The sum is random, from 0 to 69, whichever money picture was shown.
    AddScore(Random(70), "money");
  }
  Kill();
}

TPlayerPriz::TPlayerPriz(engine::TVornelSprite* engine, double x, double y, std::int32_t group,
                         std::int32_t indicatorKind)
    : TSprite(engine) {
  SetName("priz1");
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
  SetZ(400);
  Visible = true;
  // Only group 1 with kinds 1..3 gets a picture, that of the weapon prize with the same number.
  if (group == 1 && indicatorKind >= 1 && indicatorKind <= 3) {
    UseImage(*this, "priz" + std::to_string(indicatorKind));
  }
}


// Keeps at most one entry per group. An entry of the same kind stays as it is; one of another kind
// is removed first, and the search restarts because removal changes the list and its positions.
void AddBonusIndicator(std::int32_t group, std::int32_t indicatorKind) {
  auto& list = Play.BonusIndicators;
  for (;;) {
    if (list.empty()) {
      auto* icon = new TPlayerPriz(&Sprites(), 15, 515, group, indicatorKind);
      list.push_back({icon, group, indicatorKind});
      return;
    }
    std::int32_t last = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].Group == group) last = static_cast<std::int32_t>(i);
    }
    if (last < 0) break;
    if (list[static_cast<std::size_t>(last)].IndicatorKind == indicatorKind) return;
    // RemoveBonusIndicator takes its target from this shared field, not from a parameter. With
    // kind 1 listed, adding kind 3 removes that entry, finds the list empty and puts the new icon
    // at height 515.
    Play.FoundIndicator = last;
    RemoveBonusIndicator();
  }
  // Icons are stacked 100 apart by list position, so a second entry stands at 615. Removal relies
  // on an icon's place matching its index.
  const double y = 515 + 100.0 * static_cast<double>(list.size());
  auto* icon = new TPlayerPriz(&Sprites(), 15, y, group, indicatorKind);
  list.push_back({icon, group, indicatorKind});
}

std::int32_t FindBonusIndicator(std::int32_t group, std::int32_t indicatorKind) {
  const auto& list = Play.BonusIndicators;
  // Cleared before the search, so a miss leaves -1 and a following RemoveBonusIndicator does
  // nothing. With several matches the last one is kept.
  Play.FoundIndicator = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Group == group && list[i].IndicatorKind == indicatorKind) {
      Play.FoundIndicator = static_cast<std::int32_t>(i);
    }
  }
  return Play.FoundIndicator;
}

void RemoveBonusIndicator() {
  auto& list = Play.BonusIndicators;
  const std::int32_t found = Play.FoundIndicator;
  // Nothing was found: there is no entry to remove.
  if (found < 0 || static_cast<std::size_t>(found) >= list.size()) return;
  // The icons stay in their places; each takes the look of the entry that moves up into it.
  for (std::size_t i = static_cast<std::size_t>(found); i + 1 < list.size(); ++i) {
    TPlayerPriz* icon = list[i].Icon;
    const TPlayerPriz* next = list[i + 1].Icon;
    if (icon && next) {
      if (next->Image) icon->SetImage(next->Image);
      icon->SetWidth(next->Width);
      icon->SetHeight(next->Height);
      icon->SetPatternIndex(next->PatternIndex);
    }
    list[i].Group = list[i + 1].Group;
    list[i].IndicatorKind = list[i + 1].IndicatorKind;
  }
  // The looks have moved up by one, so the last icon is the surplus one, whichever entry was
  // removed. With entries A, B, C, removing A leaves the first two icons showing B and C and kills
  // the third.
  if (list.back().Icon) list.back().Icon->Kill();
  list.pop_back();
  // The index is used up; left in place, it could remove another entry on a repeated call.
  Play.FoundIndicator = -1;
}

std::int32_t BonusIndicatorNumber() {
  // Rounds first and then drops the last digit: 80 shows 8, and 79.4 becomes 79 and shows 7.
  // Without a ship the number is 0.
  return Space.Player ? RoundHalfEven(Space.Player->PowerTime) / 10 : 0;
}

void DrawBonusIndicators() {
  if (!Space.Player || !Form1 || !Form1->VornelFont1) return;
  engine::TVornelFont& font = *Form1->VornelFont1;
  for (const TBonusIndicator& entry : Play.BonusIndicators) {
    if (entry.Group != 1 || !entry.Icon) continue;
    const std::string text = std::to_string(BonusIndicatorNumber());
    // Half the icon's width less half the text's width centres the number under the icon, whether
    // it has one digit or more.
    const int x = RoundHalfEven(entry.Icon->X) + RoundHalfEven(entry.Icon->Width / 2.0) -
                  font.TextWidth(text) / 2;
    font.TextOut(x, RoundHalfEven(entry.Icon->Y) + 49, text);
  }
}

void HideBonusIndicators() {
  for (const TBonusIndicator& entry : Play.BonusIndicators) {
    // Hiding keeps the entries and their sprites, so the list still describes the running bonus;
    // ClearBonusIndicators removes both.
    if (entry.Icon) entry.Icon->Visible = false;
  }
}

void ClearBonusIndicators() {
  for (const TBonusIndicator& entry : Play.BonusIndicators) {
    // The icons are killed before the list is cleared, since the list holds the pointers used here
    // to reach them.
    if (entry.Icon) entry.Icon->Kill();
  }
  Play.BonusIndicators.clear();
  Play.FoundIndicator = -1;
}
