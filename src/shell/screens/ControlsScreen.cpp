// The controls and sound screen, reached from the options screen: per action two key slots and
// a pad slot (a click waits for the key or pad control, Esc or the pad's B cancels), the music and
// effects volume sliders, the defaults, and back (button or Esc) to the options screen. Every way
// out writes controls.ini.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelImageList.h"
#include "engine/VornelScreen.h"
#include "engine/VornelSound3D.h"
#include "engine/VornelSprite.h"
#include "platform/Encoding.h"
#include "platform/Gamepad.h"
#include "platform/Messages.h"
#include "shell/Controls.h"
#include "shell/MenuSprites.h"
#include "shell/ScreenKit.h"
#include "shell/screens/MenuScreens.h"
#include "text/Texts.h"

namespace {

// Screen places of what the panel picture (at 70, 40) draws: see tools/artgen/ui_controls.cpp.
constexpr int kPanelX = 70, kPanelY = 40;
constexpr int kFirstRowY = kPanelY + 112, kRowStep = 38, kSlotH = 30;
constexpr int kSlotX[] = {kPanelX + 230, kPanelX + 360, kPanelX + 490};
constexpr int kSlotW[] = {120, 120, 134};
constexpr int kTrackY[] = {kPanelY + 350, kPanelY + 392};
constexpr int kTrackLeft = kPanelX + 230, kTrackRight = kPanelX + 560;
constexpr int kKnobW = 16, kKnobH = 26;
// The volume figures end inside their rows' plates, which end at panel X 636.
constexpr int kVolumeRight = kPanelX + 628;
constexpr int kNoteY = kPanelY + 422;
constexpr int kVolumeStep = 5;
// Slot 2 of a row is its pad control.
constexpr int kPadSlot = kKeySlots;

enum class TSlider { Music, Effects };

struct TScreenState {
  // The slot waiting for a key or pad control, if any.
  std::optional<std::pair<TAction, int>> capturing;
  // What the capture listeners caught, taken by the next tick (the listeners run inside the
  // window's message handling, where the bindings must not change).
  std::optional<std::uint16_t> caughtKey;
  std::optional<platform::PadControl> caughtPad;
  std::optional<TSlider> dragging;
  bool leftWasDown = false;
  std::string note;  // Windows-1251
};

// It waits for the key or pad control of a slot itself: what it catches is taken by the next
// tick (the captures run inside the window's message handling, where the bindings must not
// change).
class TControlsScreen final : public TMenuScreenBase,
                              public TKeyCapture,
                              public platform::PadCapture {
 public:
  TControlsScreen() : TMenuScreenBase(stControls) {}
  void Enter() override;
  void Tick() override;
  void Leave() override;
  void KeyCaught(std::uint16_t key) override { state_.caughtKey = key; }
  void PadCaught(platform::PadControl control) override { state_.caughtPad = control; }
  const std::string& Note() const { return state_.note; }

 private:
  void StopCapture();
  void ListenForKey();
  void StartCapture(TAction action, int slot);
  void TakeCaught();
  void RestoreDefaults();
  void DriveSliders();
  void DrawSlots();

  TScreenState state_;
};

using text::Text;
using text::TText;

void TControlsScreen::StopCapture() {
  state_.capturing.reset();
  Form1->VornelGUI1->KeyNavigation = true;
  CaptureNextKey(nullptr);
  platform::SetGamepadCapture(nullptr);
}

void TControlsScreen::ListenForKey() {
  CaptureNextKey(this);
}

void TControlsScreen::StartCapture(TAction action, int slot) {
  ClickSound();
  state_.capturing = {action, slot};
  // The key pressed now is the one to bind, not a move of the focus.
  Form1->VornelGUI1->KeyNavigation = false;
  state_.caughtKey.reset();
  state_.caughtPad.reset();
  // Esc cancels a pad capture and the pad's B a key capture, so the keyboard and the pads are
  // listened to either way.
  ListenForKey();
  platform::SetGamepadCapture(this);
  state_.note = Text(slot == kPadSlot ? TText::PressPad : TText::PressKey);
}

std::string MovedNote(const std::string& what, TAction from) {
  return what + Text(TText::MovedFromAction) + ActionCaption(from) +
         Text(TText::MovedFromActionEnd);
}

void Rebound() {
  ApplyControls();
  ClickSound();
}

// What the listeners caught since the last tick.
void TControlsScreen::TakeCaught() {
  if (!state_.capturing) return;
  const auto [action, slot] = *state_.capturing;
  if (state_.caughtKey) {
    const std::uint16_t key = *state_.caughtKey;
    state_.caughtKey.reset();
    if (key == platform::VK_ESCAPE) {
      StopCapture();
      state_.note = Text(TText::Cancelled);
      return;
    }
    if (slot == kPadSlot) {
      ListenForKey();  // only Esc means something while a pad control is awaited
      return;
    }
    if (ReservedKey(key)) {
      const char* name = key == platform::VK_F12      ? "F12"
                         : key == platform::VK_RETURN ? "Enter"
                                                      : "Backspace";
      const TText owner = key == platform::VK_F12 ? TText::KeptForScreenshot : TText::KeptForMenus;
      state_.note = Text(TText::KeyWord) + name + Text(TText::KeptFor) + Text(owner) +
                    Text(TText::ChooseAnother);
      ListenForKey();
      return;
    }
    const TBindOutcome outcome = BindKey(Controls(), action, slot, static_cast<std::uint8_t>(key));
    StopCapture();
    state_.note =
        outcome.Result == TBindResult::Moved
            ? MovedNote(Text(TText::KeyWord) + KeyCaption(static_cast<std::uint8_t>(key)) +
                            Text(TText::KeyTaken),
                        outcome.From)
            : std::string();
    Rebound();
    return;
  }
  if (state_.caughtPad) {
    const platform::PadControl control = *state_.caughtPad;
    state_.caughtPad.reset();
    // B is the pad's way back in every menu, so it cancels here as Esc does.
    if (control == platform::PadButtonControl(platform::PadButton::B)) {
      StopCapture();
      state_.note = Text(TText::Cancelled);
      return;
    }
    if (slot != kPadSlot) {
      platform::SetGamepadCapture(this);  // only B means something while a key is awaited
      return;
    }
    const TBindOutcome outcome = BindPad(Controls(), action, control);
    StopCapture();
    state_.note =
        outcome.Result == TBindResult::Moved
            ? MovedNote(Text(TText::PadAssignment) + PadCaption(control) + Text(TText::PadTaken),
                        outcome.From)
            : std::string();
    Rebound();
  }
}

void TControlsScreen::RestoreDefaults() {
  StopCapture();
  // The button says it brings back the bindings: the volumes are the sliders' alone.
  Controls().Actions = DefaultControls().Actions;
  state_.note = Text(TText::DefaultsRestored);
  Rebound();
}

int& VolumeOf(TSlider slider) {
  return slider == TSlider::Music ? Controls().MusicVolume : Controls().EffectsVolume;
}

int KnobCentre(int volume) {
  return kTrackLeft + (kTrackRight - kTrackLeft) * volume / 100;
}

void SetVolume(TSlider slider, int volume) {
  int& stored = VolumeOf(slider);
  if (volume == stored) return;
  stored = volume;
  if (slider == TSlider::Music) {
    Form1->Sound3D->SetMusicVolume(volume);
  } else {
    Form1->Sound3D->SetEffectsVolume(volume);
    ClickSound();
  }
}

// Sets a volume from the pointer's X, in steps of 5; a new step is heard at once.
void DragTo(TSlider slider, int x) {
  const int span = kTrackRight - kTrackLeft;
  const int raw = (std::clamp(x, kTrackLeft, kTrackRight) - kTrackLeft) * 100;
  SetVolume(slider, (raw + span * kVolumeStep / 2) / (span * kVolumeStep) * kVolumeStep);
}

bool OnTrack(TSlider slider, int x, int y) {
  const int centreY = kTrackY[static_cast<int>(slider)];
  return x >= kTrackLeft - kKnobW && x <= kTrackRight + kKnobW && y >= centreY - kKnobH / 2 &&
         y <= centreY + kKnobH / 2;
}

// A press on a track or its knob takes the slider until the button is let go.
void TControlsScreen::DriveSliders() {
  const engine::TVornelGUI::TState& mouse = Form1->VornelGUI1->Current;
  const bool pressed = mouse.LeftDown && !state_.leftWasDown;
  state_.leftWasDown = mouse.LeftDown;
  if (!mouse.LeftDown) {
    state_.dragging.reset();
    return;
  }
  if (pressed) {
    for (const TSlider slider : {TSlider::Music, TSlider::Effects}) {
      if (OnTrack(slider, mouse.MouseX, mouse.MouseY)) state_.dragging = slider;
    }
  }
  if (state_.dragging) DragTo(*state_.dragging, mouse.MouseX);
}

void Back() {
  LeaveScreen(stControls);
  ClickSound();
  EnterScreen(stOptions);
}

// Invisible hit areas over the slots and the tracks; the picture draws them.
engine::TVornelButton* MakeHitArea(int x, int y, int w, int h, std::function<void()> onClick) {
  auto* widget = Form1->CurrentGUI->Add<engine::TVornelButton>();
  widget->Caption.clear();
  widget->X = x;
  widget->Y = y;
  widget->Width = w;
  widget->Height = h;
  widget->OnClick = [handler = std::move(onClick)](engine::TVornelGUIComponent&) { handler(); };
  return widget;
}

void TControlsScreen::Enter() {
  ClearKeyReleased();
  Space.ScreenState = stControls;
  state_ = TScreenState{};
  state_.leftWasDown = true;  // the click that brought us here is not a press on a slider
  NewGUIPage();
  MakeButton(0, "b_defaults", 94, 515, [this] { RestoreDefaults(); });
  MakeButton(1, "b_back", 560, 515, Back);
  for (int a = 0; a < kActionCount; ++a) {
    const int top = kFirstRowY + kRowStep * a - kSlotH / 2;
    for (int slot = 0; slot <= kPadSlot; ++slot) {
      MakeHitArea(kSlotX[slot], top, kSlotW[slot], kSlotH,
                  [this, a, slot] { StartCapture(static_cast<TAction>(a), slot); });
    }
  }
  for (const TSlider slider : {TSlider::Music, TSlider::Effects}) {
    // A click too short for the tick to see the button down still sets the volume.
    engine::TVornelButton* track =
        MakeHitArea(kTrackLeft - kKnobW, kTrackY[static_cast<int>(slider)] - kKnobH / 2,
                    kTrackRight - kTrackLeft + 2 * kKnobW, kKnobH, [this, slider] {
                      // Enter on a focused slider is no click on it: the pointer may be anywhere.
                      const engine::TVornelGUI::TState& mouse = Form1->VornelGUI1->Current;
                      if (!state_.dragging && OnTrack(slider, mouse.MouseX, mouse.MouseY)) {
                        DragTo(slider, mouse.MouseX);
                      }
                    });
    // With the focus on a slider, Left and Right take it a step down or up.
    track->OnKeyPress = [slider](engine::TVornelGUIComponent&, std::uint16_t& key) {
      if (key != platform::VK_LEFT && key != platform::VK_RIGHT) return;
      const int step = key == platform::VK_LEFT ? -kVolumeStep : kVolumeStep;
      SetVolume(slider, std::clamp(VolumeOf(slider) + step, 0, 100));
      key = 0;
    };
  }
  Form1->MenuScreen =
      &Sprites().Spawn<TMenuScreen>(kPanelX, kPanelY, 20, "scr_controls", "scrControls", 255, true);
  Form1->VornelFont1->SetFont("verdana", 11, 0);
  Space.ScreenFrame = 0;
  NewCursor();
}

bool Hovered(int x, int y, int w, int h) {
  const engine::TVornelGUI::TState& mouse = Form1->VornelGUI1->Current;
  return mouse.MouseX >= x && mouse.MouseX < x + w && mouse.MouseY >= y && mouse.MouseY < y + h;
}

void TControlsScreen::DrawSlots() {
  engine::TVornelFont& font = *Form1->VornelFont1;
  for (int a = 0; a < kActionCount; ++a) {
    const TActionBinding& binding = Controls().Actions[static_cast<std::size_t>(a)];
    const int top = kFirstRowY + kRowStep * a - kSlotH / 2;
    for (int slot = 0; slot <= kPadSlot; ++slot) {
      const bool waiting = state_.capturing && state_.capturing->first == static_cast<TAction>(a) &&
                           state_.capturing->second == slot;
      std::string text = slot == kPadSlot
                             ? PadCaption(binding.Pad)
                             : KeyCaption(binding.Keys[static_cast<std::size_t>(slot)]);
      if (waiting) text = (Space.ScreenFrame / 20) % 2 == 0 ? std::string("? ? ?") : std::string();
      const bool hover = Hovered(kSlotX[slot], top, kSlotW[slot], kSlotH);
      font.SetColor(waiting ? 0xFFFF8A1F : hover ? 0xFFBFF2FF : 0xFFFFFFFF);
      CentredText(font, text, kSlotX[slot] + kSlotW[slot] / 2,
                  top + (kSlotH - font.TextHeight("W")) / 2);
    }
  }
  for (const TSlider slider : {TSlider::Music, TSlider::Effects}) {
    const int centreY = kTrackY[static_cast<int>(slider)];
    const int volume = VolumeOf(slider);
    const int knobX = KnobCentre(volume) - kKnobW / 2;
    const bool lit =
        state_.dragging == slider || Hovered(knobX, centreY - kKnobH / 2, kKnobW, kKnobH);
    if (engine::TImageListItem* knob = FindImage("b_knob"); knob && knob->Renderer) {
      knob->DrawPattern(knobX, centreY - kKnobH / 2, lit ? 1 : 0);
    }
    font.SetColor(0xFFFFFFFF);
    const std::string figure = std::to_string(volume) + " %";
    font.TextOut(kVolumeRight - font.TextWidth(figure), centreY - font.TextHeight("0") / 2, figure);
  }
  if (!state_.note.empty()) {
    font.SetColor(0xFFFFD040);
    CentredText(font, state_.note, 400, kNoteY);
  }
  font.SetColor(0xFFFFFFFF);
}

void TControlsScreen::Tick() {
  TakeCaught();
  DriveSliders();
  if (Space.ScreenFrame >= 0 && Space.ScreenFrame < 1000) Space.ScreenFrame += 1;
  // Esc that ended a capture went to the capture, not here.
  if (TakeEsc()) {
    LeaveScreen(stControls);
    EnterScreen(stOptions);
    return;
  }
  DrawFrame([this] {
    DrawSpritesBelowPanel();
    DrawImage("mainback", 0, 0);
    DrawLights();
    DrawPanel();
    Form1->VornelGUI1->Draw();
    DrawSlots();
    DrawTicker();
    DrawCursor();
  });
}

void TControlsScreen::Leave() {
  StopCapture();
  SaveControls();
  FreeGUIPage();
  KillCursor();
  KillPanel();
  Sprites().RemoveDead();
}

}  // namespace

std::string ControlsScreenNote() {
  const auto* screen = dynamic_cast<const TControlsScreen*>(ShownScreen(stControls));
  return screen ? screen->Note() : std::string();
}

std::unique_ptr<TScreen> ControlsScreen() {
  return std::make_unique<TControlsScreen>();
}
