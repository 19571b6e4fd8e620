// State 12: the level in play. One frame: Esc, the ship's keys, the creature spawners, then the
// sprite passes and the HUD. Losing the window's focus counts as Esc. Leaving the state ends the
// level: every sprite goes, and every reference to the level's objects is forgotten with them.
#include <utility>

#include "engine/VornelFont.h"
#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "game/Creatures.h"
#include "game/Formations.h"
#include "game/GameKit.h"
#include "game/Hud.h"
#include "game/Islands.h"
#include "game/Level.h"
#include "game/Meteorites.h"
#include "game/Player.h"
#include "game/Prizes.h"
#include "game/World.h"
#include "game/replay/ReplayViewer.h"
#include "game/screens/GameScreens.h"
#include "platform/Messages.h"

namespace {

bool Held(std::uint8_t a, std::uint8_t b) {
  return Space.KeyHeld[a] || Space.KeyHeld[b];
}

class TPlayingScreen final : public TScreen {
 public:
  void Enter() override;
  void Tick() override;
  void Leave() override;
  void FocusLost() override;
  void CloseBox() override { CloseBoxInPlay(); }
};

void TPlayingScreen::Enter() {
  TForm1& form = *Form1;
  ClearKeyReleased();
  Space.ScreenState = stPlaying;
  form.VornelFont1->SetFont("DS Crystal", 16, 0);
  form.VornelFont1->SetColor(engine::MakeARGB(200, 200, 200, 255));
  if (Space.Player) Space.Player->Distance = 0;
  ClearBonusIndicators();
  Space.ShotTimer = 300;
  Space.GunSide = true;
  Play.LastWall = &Sprites().Spawn<TLastWall>(850);
  ShowHealthBar(true);
  Play.EnemySeries = &Sprites().Spawn<TEnemySeries>();
  ResetCreatures();
  SetupLevel();
  if (Play.Observers.LevelSetUp) Play.Observers.LevelSetUp();
  PlaceMeteorField();
}

// The ship's keys, in the order right, left, up, down, fire: opposite keys both apply.
void SteerAndFire(TPlayer& player) {
  using namespace platform;
  const bool roomRight = player.X + player.Width < kFieldWidth;
  // A released side key keeps stopping the drift until the next screen entry clears it.
  if ((Space.KeyReleased[VK_RIGHT] || Space.KeyReleased[VK_D]) && roomRight) {
    player.WorldShiftX = 0;
  }
  if ((Space.KeyReleased[VK_LEFT] || Space.KeyReleased[VK_A]) && player.X > 0) {
    player.WorldShiftX = 0;
  }
  const int tileWidth = player.Image ? player.Image->TileWidth : player.Width;
  if (Held(VK_RIGHT, VK_D) && roomRight && player.X < kFieldWidth - tileWidth) {
    player.MoveRight();
  }
  if (Held(VK_LEFT, VK_A) && player.X > 0) player.MoveLeft();
  if (Held(VK_UP, VK_W) && player.Y > 0) player.SetY(player.Y - 1);
  if (Held(VK_DOWN, VK_S) && player.Y + player.Height < 570) player.SetY(player.Y + 1);
  if (Space.KeyHeld[VK_SPACE] || Space.KeyHeld[VK_CONTROL] || Space.KeyHeld[VK_N]) {
    player.Fire();
  }
}

void TPlayingScreen::Tick() {
  if (TakeEsc()) {
    EnterScreen(stInGameMenu);
    return;
  }
  if (TPlayer* player = Space.Player) SteerAndFire(*player);
  SpawnBirds();
  SpawnFish();
  Space.ShotTimer += 1;
  // Drawing comes before collisions and movement: a frame shows where the last one ended.
  engine::TVornelScreen& screen = *Form1->VornelScreen1;
  screen.Clear(0, 0, 0, 0);
  Sprites().RemoveDead();
  screen.BeginScene();
  Sprites().DrawAll();
  Sprites().CollideAll();
  Sprites().MoveAll(1.0f);
  TickIslandCannons();
  DrawBonusIndicators();
  DrawHud();
  screen.EndScene();
}

// A player who switches away finds the game waiting under the quit panel: the window's focus
// going is Esc pressed, through the form like a real key, so a recorded run holds it too.
// A replay being watched is not the player's game: it runs on.
void TPlayingScreen::FocusLost() {
  if (ViewingReplay()) return;
  Form1->FormKeyDown(platform::VK_ESCAPE);
  Form1->FormKeyUp(platform::VK_ESCAPE);
}

void TPlayingScreen::Leave() {
  KillAllSprites();
  Sprites().RemoveDead();
  Space.Player = nullptr;
  Space.HealthBar = nullptr;
  Play.LastWall = nullptr;
  Play.EnemySeries = nullptr;
  Play.CurrentStation = nullptr;
  Play.CurrentMegaStation = nullptr;
  Play.Island = TIslandRecord{};
  Play.BonusIndicators.clear();
  Play.FoundIndicator = -1;
}

}  // namespace

std::unique_ptr<TScreen> PlayingScreen() {
  return std::make_unique<TPlayingScreen>();
}
