// The screen kit: what every screen, menu or in-game, builds itself from. The one form and its
// sprite engine, released keys, the click and Esc sounds, the panel picture (`MenuScreen`) and
// its slide, the five lights, the cursor, the widget page with its buttons and text box, the
// frame, centred text and the menu background.
//
// Everything here works on the one form, `Form1`; the sprites it creates belong to the sprite
// engine, and the form's fields (MenuScreen, MenuLights, Buttons, EditBox, CurrentGUI) only refer
// to them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "shell/Unit_space.h"

namespace engine {
class TVornelSprite;
class TVornelFont;
class TVornelButton;
class TVornelGUIComponent;
class TVornelEdit;
}  // namespace engine

// The form's sprite engine; every sprite lives in it.
engine::TVornelSprite& Sprites();
// The factor of a menu tick's step: menu sprites move by frames, not by time, and take it only
// because the engine's Move wants one.
inline constexpr float kMenuStep = 0.00001f;
// One menu tick's step of every sprite.
void StepSprites();

// ---- keys and sounds ----

// True when `key` was released since its flag was last taken; takes the flag.
bool TakeReleased(std::uint8_t key);
// Esc taken as above; when taken, "check2" plays if sound is on.
bool TakeEsc();
// "check" when sound is on: the click of a button.
void ClickSound();

// ---- sprites ----

void KillSprites(const std::string& name);
// Kills every sprite and forgets the form's references to them.
void KillAllSprites();

// ---- the panel (MenuScreen) ----

void KillPanel();
// Gives the panel the named picture with its size; a missing picture changes nothing.
void SetPanelImage(const std::string& image);
// One step of the panel toward `targetY` from above: 25 pixels down, or snapped onto it once
// past. True on the step that snaps it.
bool SlidePanel(int targetY);
// One tick of a question panel sliding down (hidden lights, panel to Y 140, Buttons[0] and
// Buttons[1] shown on the tick it arrives), while ScreenFrame is below 200.
void SlideQuestionPanel();

// ---- the five lights ----

// The lights of an in-game dialog: made anew and put in the dialog placement.
void CreateDialogLights();
// The main-menu (false) or dialog (true) placement.
void PlaceLights(bool dialog);
void HideLights();
void KillLights();
void DrawLights();
void MoveAndDrawLights();

// ---- cursor ----

void NewCursor();
void KillCursor();
void DrawCursor();

// ---- widgets ----

// A new widget page ("GUI2", in front) in CurrentGUI; the form forgets the old page's widgets.
void NewGUIPage();
void FreeGUIPage();
// Where the keyboard and pad focus starts on the current page (null: the top left widget).
void SetDefaultFocus(const engine::TVornelGUIComponent* widget);
engine::TVornelButton* MakeButton(int slot, const std::string& image, int x, int y,
                                  std::function<void()> onClick);
// A button showing pattern 0 of its picture while the setting is on, pattern 1 while off.
engine::TVornelButton* MakeToggle(int slot, const std::string& image, int x, int y, bool on,
                                  std::function<void()> onClick);
void SetToggleLook(engine::TVornelButton& button, const std::string& image, bool on);
// A button that leads nowhere: shown dimmed and without its hover look.
void DimButton(engine::TVornelButton& button);
// The colour of a dimmed button's picture.
inline constexpr std::uint32_t kDimmedColor = 0x80707070;
// The hidden "b_yes" and "b_no" pair of the question panels, in Buttons[0] and Buttons[1]; the
// in-game quit panel makes "no" first.
enum class TYesNoOrder { YesFirst, NoFirst };
void MakeYesNo(TYesNoOrder order, std::function<void()> onYes, std::function<void()> onNo);
// The text boxes' character set (Windows-1251): what a name or a city may be typed with.
const std::string& EditBoxCharacters();
// Rebuilds VornelBitmapFont1 from "DS Crystal" 20 with the text boxes' character set.
void UseEditFont();
engine::TVornelEdit* MakeEditBox(const std::string& image, const std::string& name, int x, int y,
                                 const std::string& text);
// Drives the text box's caret blink, and takes a released Backspace as "remove the last
// character".
void DriveEditBox(engine::TVornelEdit& edit);
void SetBitmapFontColor(int red, int green, int blue, int alpha);

// ---- drawing ----

// Clear to black, begin the scene, `drawing`, end the scene and present.
void DrawFrame(const std::function<void()>& drawing);
// Draws a picture of the current list, pattern 0, opaque white, unscaled, at (x, y).
void DrawImage(const std::string& name, int x, int y);
// The same picture as DrawImage, drawing only the parts of it that are not fully transparent.
void DrawInkedImage(const std::string& name, int x, int y);
void DrawPanel();
// Every sprite but the panel, for screens that draw the panel again above the menu's frame:
// the panel is nearly opaque, so its first copy would cost a screenful of pixels and show
// through the second by a few hundredths at most.
void DrawSpritesBelowPanel();
// Help and options: all sprites, the menu's back picture, the lights, the panel (and what the
// screen writes on it), the widgets, the ticker and the cursor.
void DrawPanelScreen(const std::function<void()>& overPanel = {});
// The ticker's visible characters with VornelFont2 at (330, 18), and the status line.
void DrawTicker();
// The status line in the top bar's slot, where the ticker runs: the best score of the table with
// its name, and the name the player last gave.
void DrawMenuStatus();
// `text` with its middle on `centreX` (halving toward zero) and its top at `top`.
void CentredText(engine::TVornelFont& font, const std::string& text, int centreX, int top);

// ---- the menu background ----

// The turning star field, the lights in the main-menu placement, the ticker and a planet.
void BuildMenuBackground();
