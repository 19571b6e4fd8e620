// A busy field of play for the benchmarks: the real form on a chosen back end with the in-game
// pictures, and a seeded field of the real sprite classes (see BuildField).
#pragma once

#include <filesystem>
#include <memory>

#include "engine/VornelSprite.h"
#include "game/Enemies.h"
#include "game/EnemyBullet.h"
#include "game/Explosions.h"
#include "game/GameKit.h"
#include "game/GameState.h"
#include "game/Hud.h"
#include "game/Islands.h"
#include "game/Meteorites.h"
#include "game/Player.h"
#include "game/Prizes.h"
#include "game/Stations.h"
#include "game/World.h"
#include "platform/App.h"
#include "shell/ScreenStates.h"
#include "shell/Unit_space.h"

namespace busyfield {

inline std::unique_ptr<TForm1> form;

inline engine::TVornelSprite& Engine() {
  return *form->VornelSprite1;
}

inline void ClearField() {
  Space.Player = nullptr;
  Space.HealthBar = nullptr;
  engine::TVornelSprite& e = Engine();
  while (e.SpriteCount() > 0) delete e.GetSprite(e.SpriteCount() - 1);
  Play = TPlayState{};
}

// The sea, planets, the ship, a mega-station with its cannons and an island with three cannons,
// then enemy ships, enemy and player bullets, meteorites, prizes and explosions in a fixed mix
// until the engine holds n sprites. The same n gives the same field: the generator is reseeded.
inline void BuildField(int n) {
  ClearField();
  RandSeed(4242u);
  Space.Level = 15;
  Space.Lives = 3;
  Space.ScreenState = stPlaying;
  engine::TVornelSprite* e = &Engine();
  CreateSeaLayers(e);
  CreateLevelPlanets(e);
  Space.HealthBar = new TBlood(e);
  Space.Player = new TPlayer(e, 350, 450);
  new TMegaStation(e, 250, 40, 1, 3, 900);
  MakeIsland(3, 560, 120, &SpawnMeteor);
  int i = 0;
  while (e->SpriteCount() < n) {
    const double x = Random(780);
    const double y = Random(620) - 20;
    switch (i++ % 10) {
      case 0:
      case 1:
        new TEnemyShip(e, x, Random(300), Random(4), Random(5), i % 13, i % 11, 0);
        break;
      case 2:
      case 3:
        new TFortPula(e, x, y, -90 + Random(60) - 30, 2, Random(3));
        break;
      case 4:
      case 5:
        new TPlayerPula(e, Random(400) + 200, Random(450), Random(3), 90);
        break;
      case 6:
        new TBomb(e, -Random(400), Random(3));
        break;
      case 7:
        new TPriz(e, x, y, Random(8));
        break;
      default:
        new TExplosion(e, x, y, Random(8));
        break;
    }
  }
}

// Makes the form in RUN_DIR (which holds Data/data1.oil) and loads the in-game pictures; the
// back end must be selected first.
inline void OpenForm(const char* runDir) {
  std::filesystem::current_path(runDir);
  platform::Application::Instance().CreateMainWindow("bench", 800, 600);
  form = std::make_unique<TForm1>();
  form->FormCreate();
  form->LoadArchive("Data\\data1.oil");
}

inline void CloseForm() {
  ClearField();
  form.reset();
}

}  // namespace busyfield
