// The main form TForm1 and the program-wide game state.
//
// The form owns every engine component and handles the window's events; the state below is
// shared by the whole game (one instance, `Space`), and ResetSharedState() returns it to the
// values a new process has, for tests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/VornelSprite.h"
#include "engine/VornelTimer.h"
#include "platform/Messages.h"
#include "shell/ShellObservers.h"

namespace engine {
class TVornelScreen;
class TVornelImageList;
class TVornelSprite;
class TVornelFont;
class TVornelBitmapFont;
class TVornelGUI;
class TVornelGUIList;
class TVornelButton;
class TVornelEdit;
class TVornelSound3D;
class TVornelMusic;
class TVornelInput;
}  // namespace engine

class TPlayer;
class TCursor;
class TBlood;
class TShareScreen;
class TMenuScreen;
class TLight;
class TRunningString;
class THyper;

struct THiScoreEntry {
  std::string Place;
  std::string Name;
  std::string Points;
};

// What a new game starts with. The menu shows them and the game's new-game tuning takes them.
inline constexpr std::int32_t kNewGameLives = 3;
inline constexpr std::int32_t kNewGameHealth = 100;

struct TSharedState {
  std::uint8_t ScreenState = 2;
  std::int32_t ScreenFrame = 0;
  std::int32_t IntroFrame = 0;
  std::int32_t CaretFrame = 0;
  std::array<bool, 256> KeyHeld{};
  std::array<bool, 256> KeyReleased{};
  std::int32_t Level = 0;
  std::int32_t Score = 0;
  std::int32_t Lives = 0;
  bool FullScreen = false;
  bool AppliedFullScreen = false;
  bool MusicOn = false;
  bool SoundOn = false;
  std::string AddInfo;     // Windows-1251
  std::string PlayerName;  // Windows-1251
  bool SavedSoundOn = false;
  bool SavedMusicOn = false;
  bool SavedFullScreen = false;
  std::string SavedAddInfo;
  // Entries 1..10; element 0 is unused so that indices read as the table's places.
  std::array<THiScoreEntry, 11> HiScores{};
  engine::TSpriteRef<TPlayer> Player;
  engine::TSpriteRef<TCursor> Cursor;
  engine::TSpriteRef<TBlood> HealthBar;
  TShareScreen* ShareScreen = nullptr;
  bool GameOverSliding = false;
  bool NameEntryActive = false;
  bool ReturnToMenu = false;
  std::int32_t ShotTimer = 0;
  bool GunSide = false;
  std::int32_t BirdCount = 0;
  // Our own additions: the game's one random generator (Random, RandSeed) and the shell's hooks,
  // both back to a new process's with the rest of the state.
  std::mt19937 Generator{1};
  TShellObservers Observers;
  // Config.cfg was there at start but could not be read: it is never written over, and the
  // session's saves go to a file beside it instead.
  bool ConfigUnreadable = false;
};

// The shared state lives in the shell's state object (shell/ShellState.h); this is its name.
extern TSharedState& Space;
void ResetSharedState();

// The one random generator of the game. Random(n) is uniform in 0..n-1 (0 when n <= 0).
int Random(int n);
void Randomize();  // seeds from the clock
void RandSeed(std::uint32_t seed);

class TForm1 : public engine::TComponentOwner {
 public:
  TForm1();
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Components, in creation order (the screen tells them about the device in this order).
  std::unique_ptr<engine::TVornelScreen> VornelScreen1;
  std::unique_ptr<engine::TVornelImageList> VornelImageList1;
  std::unique_ptr<engine::TVornelFont> VornelFont1;
  std::unique_ptr<engine::TVornelFont> VornelFont2;
  engine::TVornelTimer VornelTimer1;
  engine::TVornelTimer GameTimer;
  engine::TVornelTimer AnimTimer;
  std::unique_ptr<engine::TVornelSprite> VornelSprite1;
  std::unique_ptr<engine::TVornelGUI> VornelGUI1;
  std::unique_ptr<engine::TVornelMusic> VornelMusic1;
  std::unique_ptr<engine::TVornelSound3D> Sound3D;
  std::unique_ptr<engine::TVornelInput> VornelInput1;
  std::unique_ptr<engine::TVornelImageList> ShareList;
  std::unique_ptr<engine::TVornelFont> VornelFont3;
  std::unique_ptr<engine::TVornelBitmapFont> VornelBitmapFont1;
  // Our own additions: the fonts of the captions laid over every frame (the screenshot's and
  // the replay viewer's), so that neither disturbs the fonts the screens set up.
  std::unique_ptr<engine::TVornelFont> CaptionFont;
  std::unique_ptr<engine::TVornelFont> ReplayFont;
  // The status line in the menus' top bar (ScreenKit's DrawMenuStatus), a size below the
  // ticker's.
  std::unique_ptr<engine::TVornelFont> StatusFont;

  // Fields shared by the screens.
  engine::TSpriteRef<TMenuScreen> MenuScreen;
  std::array<engine::TSpriteRef<TLight>, 5> MenuLights{};
  engine::TSpriteRef<TRunningString> RunningString;
  engine::TSpriteRef<THyper> Hyper;
  engine::TVornelGUIList* CurrentGUI = nullptr;
  std::array<engine::TVornelButton*, 7> Buttons{};
  engine::TVornelEdit* EditBox = nullptr;
  int HelpPage = 1;
  std::int32_t CarriedHealth = kNewGameHealth;
  // The menu archive was read to its end by FormCreate.
  bool MenuArchiveComplete = false;
  // The close box was used before the level was in play: the quit panel opens when it is.
  bool CloseBoxPending = false;

  // Published event handlers.
  void FormCreate();
  void FormShow();
  void FormKeyDown(std::uint16_t key);
  void FormKeyUp(std::uint16_t key);
  void FormMouseDown(platform::MouseButton button, int x, int y);
  void FormCloseQuery(bool& canClose);
  void FormDestroy();
  void VornelTimer1Timer();
  void GameTimerTimer();

  // Switches the running loop: the running timer is disabled before the other is enabled.
  void SwitchToGameTimer();
  void SwitchToMenuTimer();
  // Closes the main window (the close query still decides).
  void Close();
  // Shows the "loading" picture, then replaces the image list's archive and makes its textures.
  void LoadArchive(const std::string& fileName);

  // Plays a sound item by name; the callers check SoundOn.
  void PlaySound(const std::string& name);
  // A module that failed to load is shown once and not tried again for the run.
  void StartMusic(const std::string& name);
  // The keyboard and pad as the window reports them (not as a replay drives the form): what
  // the player holds down now, whatever the game has cleared since.
  void WindowKey(std::uint16_t key, bool down);
  void StopMusic(const std::string& name);
  // Lets the music component service its song list (menu loop, while music is on).
  void ServiceMusic();

 private:
  std::unique_ptr<TShareScreen> shareScreen_;
  std::vector<std::string> brokenModules_;
  std::array<bool, 256> windowHeld_{};
};

extern TForm1* Form1;

// Hands the main window's events to the form's handlers.
void ConnectFormEvents(TForm1& form);
// Program entry: application, title, form, message loop. Returns the process exit code.
int RunZvezdolom();
// After the message loop: the form's shutdown, with Config.cfg saved first when a termination
// signal ended the loop. The program's exit code.
int EndRun(TForm1& form);
