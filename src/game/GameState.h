// The state of a game in play that outlives single sprites: the ship's weapon and shield bonuses,
// the per-game tuning of difficulty, the formation rows, the bonus indicators and the references
// to the level's controller objects. One instance, `Play`; ResetProgram() gives a new process's
// values. Sprites referred to here are owned by the sprite engine; a reference reads
// null once its sprite is freed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/VornelSprite.h"
#include "game/GameObservers.h"
#include "game/replay/ReplayTapState.h"
#include "shell/Unit_space.h"

class TPlayerPriz;
class TEnemySeries;
class TStation;
class TMegaStation;
class TLastWall;
class TIslandPushka;
class TIslandBack;
class TIslandRound;

// One member's movement parameters, written by the formation spawner and copied by the ship.
struct TFormationRow {
  double Vx = 0;
  double Vy = 0;
  double Range = 0;
  double TurnY = 0;
  double Amp = 0;
  bool Dir = false;
};

// One weapon-bonus icon of the HUD.
struct TBonusIndicator {
  engine::TSpriteRef<TPlayerPriz> Icon;
  std::int32_t Group = 0;
  std::int32_t IndicatorKind = 0;
};

// The island in play with its cannons (at most one island is active at a time).
struct TIslandRecord {
  engine::TSpriteRef<TIslandPushka> Cannon1;
  engine::TSpriteRef<TIslandPushka> Cannon2;
  engine::TSpriteRef<TIslandPushka> Cannon3;
  bool Alive1 = false;
  bool Alive2 = false;
  bool Alive3 = false;
  engine::TSpriteRef<TIslandBack> Back;
  engine::TSpriteRef<TIslandRound> Core;
  bool Active = false;
  std::int32_t FireCounter = 0;
};

// What a new game starts with: the difficulty (NewGameTuning; the levels change it from there),
// the lives and the ship's health.
struct TGameTuning {
  std::int32_t PatternRollA = 600;
  std::int32_t PatternRollB = 960;
  std::int32_t StationFirePeriod = 100;
  std::int32_t MegaFirePeriod = 100;
  std::int32_t IslandFirePeriod = 150;
  std::int32_t Lives = kNewGameLives;
  std::int32_t CarriedHealth = kNewGameHealth;
};
inline constexpr TGameTuning kNewGameTuning{};

struct TPlayState {
  // Weapon bonus: -1 none, 0, 1, 2 for the prizes "priz1", "priz2", "priz3".
  std::int32_t PowerLevel = -1;
  bool Invulnerable = false;
  bool ShieldOn = false;
  double ShieldTime = 0;

  // Difficulty that runs through a game.
  std::int32_t PatternRollA = kNewGameTuning.PatternRollA;
  std::int32_t PatternRollB = kNewGameTuning.PatternRollB;
  std::int32_t StationFirePeriod = kNewGameTuning.StationFirePeriod;
  std::int32_t MegaFirePeriod = kNewGameTuning.MegaFirePeriod;
  std::int32_t IslandFirePeriod = kNewGameTuning.IslandFirePeriod;
  std::int32_t NextIslandGun = 1;

  engine::TSpriteRef<TEnemySeries> EnemySeries;
  std::array<TFormationRow, 11> FormationRows{};

  std::vector<TBonusIndicator> BonusIndicators;
  // Index of the entry FindBonusIndicator found last, or -1.
  std::int32_t FoundIndicator = -1;

  // The level's figures for its end panel, from the level's intro on. Counted only: no rule of
  // the game reads them, so a run plays the same with or without them.
  struct TLevelFigures {
    std::int32_t StartScore = 0;
    std::int32_t EnemiesDown = 0;
    std::int32_t PrizesTaken = 0;
  } LevelFigures;

  engine::TSpriteRef<TStation> CurrentStation;
  engine::TSpriteRef<TMegaStation> CurrentMegaStation;
  engine::TSpriteRef<TLastWall> LastWall;
  TIslandRecord Island;

  // Our own addition: the game's hooks, emptied with the rest of the state.
  TGameObservers Observers;
};

// The program's changing state above the lower layers: the shell's in TShellState
// (shell/ShellState.h: `Space`, the controls, the screen table) and the game's here: the game in
// play and the replay tap (the recorder and the table's viewer). ResetProgram()
// (game/ProgramState.h) gives it and every lower layer's a new process's values.
struct TProgramState {
  TPlayState Play;
  TReplayTapState ReplayTap;
};

TProgramState& Program();
// The one game in play, as the Parts name it: a name for Program().Play.
extern TPlayState& Play;
