// The screen kit shared by the menu screens and the in-game states.
#include "shell/ScreenKit.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/VornelBitmapFont.h"
#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelImageList.h"
#include "engine/VornelRenderer.h"
#include "engine/VornelScreen.h"
#include "engine/VornelSprite.h"
#include "platform/Messages.h"
#include "shell/MenuSprites.h"
#include "text/TextCodec.h"
#include "text/Texts.h"

namespace {

// The text boxes' characters: the original 109 (space to "@", the capital Russian letters in
// keyboard order, "[" to "`", the small Russian letters in keyboard order, "{" to "~") and then
// the Latin letters, A to Z and a to z (Windows-1251). Names are stored as their bytes, so the
// Latin letters come after the 109 and every name saved before reads as it did.
const std::string& EditCharacters() {
  // Built once, on the first call, and kept until the program ends, so the reference handed out
  // stays valid for the fonts and text boxes that ask for it.
  static const std::string set = [] {
    std::string s;
    // Codes 32 to 64 give 33 characters; with 33 capitals, 6 signs, 33 small letters and 4 signs
    // that makes the 109, and the 52 Latin letters bring the set to 161.
    for (int c = 32; c <= 64; ++c) s += static_cast<char>(c);
    // ЯФЙЦЫЧСВУКАМИПЕНРТЬОГШЛБЮДЩЗЖЁЪХЭ
    s += "\xdf\xd4\xc9\xd6\xdb\xd7\xd1\xc2\xd3\xca\xc0\xcc\xc8\xcf\xc5\xcd\xd0\xd2\xdc\xce\xc3"
         "\xd8\xcb\xc1\xde\xc4\xd9\xc7\xc6\xa8\xda\xd5\xdd";
    s += "[\\]^_`";
    // йфячыцувсмакепитрнгоьблшщдюжзёъхэ
    s += "\xe9\xf4\xff\xf7\xfb\xf6\xf3\xe2\xf1\xec\xe0\xea\xe5\xef\xe8\xf2\xf0\xed\xe3\xee\xfc"
         "\xe1\xeb\xf8\xf9\xe4\xfe\xe6\xe7\xb8\xfa\xf5\xfd";
    s += "{|}~";
    for (char c = 'A'; c <= 'Z'; ++c) s += c;
    for (char c = 'a'; c <= 'z'; ++c) s += c;
    return s;
  }();
  return set;
}

// Main-menu and dialog placements of the five lights: X, Y, scale X, scale Y.
struct LightPlace {
  float x, y, sx, sy;
};
// Entry i belongs to the light of kind i + 1, here and in kDialogLights; the two tables must keep
// the same order, as PlaceLights picks between them with one index.
constexpr LightPlace kMenuLights[5] = {
    {730, 40, 1, 1}, {748, 40, 1, 1}, {295, -5, 1, 1}, {740, 111, 1, 1}, {-11, 52, 1, 1}};
constexpr LightPlace kDialogLights[5] = {{597, 167, 0.5f, 0.5f},
                                         {608, 167, 0.5f, 0.5f},
                                         {322, 140, 0.623f, 0.54f},
                                         {605, 199, 0.62f, 0.5f},
                                         {134, 173, 0.6f, 0.6f}};

// Gives the widget the size of one tile of the picture, not of the whole sheet. When the picture
// is not found the widget keeps the size it had.
void TileSize(engine::TVornelGUIComponent& widget, const std::string& image) {
  if (engine::TImageListItem* item = FindImage(image)) {
    widget.Width = item->TileWidth;
    widget.Height = item->TileHeight;
  }
}

}  // namespace

// Form1 and its sprite engine are dereferenced unchecked, so both must exist before any helper
// here that touches sprites is called.
engine::TVornelSprite& Sprites() {
  return *Form1->VornelSprite1;
}

void StepSprites() {
  Sprites().MoveAll(kMenuStep);
}

// ---- keys and sounds ----

bool TakeReleased(std::uint8_t key) {
  if (!Space.KeyReleased[key]) return false;
  // Clearing the flag makes one release count once: a second caller asking for the same key in the
  // same tick gets false.
  Space.KeyReleased[key] = false;
  return true;
}

bool TakeEsc() {
  if (!TakeReleased(platform::VK_ESCAPE)) return false;
  if (Space.SoundOn) Form1->PlaySound("check2");
  return true;
}

void ClickSound() {
  if (Space.SoundOn) Form1->PlaySound("check");
}

// ---- sprites ----

void KillSprites(const std::string& name) {
  // Matches by name, so several sprites may go at once. The form's references are not reset here,
  // unlike in KillAllSprites and the Kill helpers of the panel, lights and cursor.
  for (int i = 0; i < Sprites().SpriteCount(); ++i) {
    engine::TSprite* sprite = Sprites().GetSprite(i);
    if (sprite->Name == name) sprite->Kill();
  }
}

void KillAllSprites() {
  for (int i = 0; i < Sprites().SpriteCount(); ++i) Sprites().GetSprite(i)->Kill();
  // The references are not kept past the sprites they name.
  TForm1& form = *Form1;
  form.MenuScreen = nullptr;
  form.MenuLights.fill(nullptr);
  form.RunningString = nullptr;
  form.Hyper = nullptr;
  Space.Cursor = nullptr;
}

// ---- the panel ----

void KillPanel() {
  // Bound by reference, so that the null assigned below lands in the form's own field and not in a
  // copy.
  engine::TSpriteRef<TMenuScreen>& panel = Form1->MenuScreen;
  if (panel) panel->Kill();
  panel = nullptr;
}

void SetPanelImage(const std::string& image) {
  TMenuScreen* panel = Form1->MenuScreen;
  if (!panel) return;
  if (engine::TImageListItem* item = FindImage(image)) panel->SetImage(item);
}

// With a target of 140, a panel at Y 130 first moves to 155 and gives false; the next call finds
// it past the target, puts it back to 140 and gives true. A panel standing exactly on the target
// is not moved and gives false, so true marks the arrival and not the rest that follows.
bool SlidePanel(int targetY) {
  TMenuScreen* panel = Form1->MenuScreen;
  if (!panel) return false;
  if (panel->Y < targetY) {
    panel->SetY(panel->Y + 25);
  } else if (panel->Y > targetY) {
    panel->SetY(static_cast<float>(targetY));
    return true;
  }
  return false;
}

void SlideQuestionPanel() {
  // ScreenFrame both gates and counts the slide: the screen sets it to 0 or more to start, each
  // call adds one, and from 200 on, or while negative, nothing here runs.
  if (Space.ScreenFrame < 0 || Space.ScreenFrame >= 200) return;
  HideLights();
  if (SlidePanel(140)) {
    // The buttons were made hidden by MakeYesNo and appear only with the panel in place. Either
    // slot may be null, since a new page clears them.
    for (engine::TVornelButton* button : {Form1->Buttons[0], Form1->Buttons[1]}) {
      if (button) button->Visible = true;
    }
  }
  Space.ScreenFrame += 1;
}

// ---- the five lights ----

void CreateDialogLights() {
  // Kinds run from 1 and slots from 0, hence the kind - 1. The lights are spawned at (0, 0)
  // because PlaceLights gives them their position and scale right after.
  for (int kind = 1; kind <= 5; ++kind) {
    Form1->MenuLights[static_cast<std::size_t>(kind - 1)] = &Sprites().Spawn<TLight>(0, 0, kind);
  }
  PlaceLights(true);
}

// Sets position and scale only. Visibility is left alone, so lights put out by HideLights stay
// hidden after being placed.
void PlaceLights(bool dialog) {
  for (int i = 0; i < 5; ++i) {
    TLight* light = Form1->MenuLights[static_cast<std::size_t>(i)];
    if (!light) continue;
    const LightPlace& place = dialog ? kDialogLights[i] : kMenuLights[i];
    light->SetX(place.x);
    light->SetY(place.y);
    light->ScaleX = place.sx;
    light->ScaleY = place.sy;
  }
}

void HideLights() {
  for (TLight* light : Form1->MenuLights) {
    if (light) light->Visible = false;
  }
}

void KillLights() {
  // Taken by reference, so that the null reaches the array; a copy would leave the form naming
  // killed lights.
  for (engine::TSpriteRef<TLight>& light : Form1->MenuLights) {
    if (light) light->Kill();
    light = nullptr;
  }
}

void DrawLights() {
  for (TLight* light : Form1->MenuLights) {
    if (light) light->Draw();
  }
}

void MoveAndDrawLights() {
  for (TLight* light : Form1->MenuLights) {
    if (!light) continue;
    light->Move(0);
    light->Draw();
  }
}

// ---- cursor ----

void NewCursor() {
  Space.Cursor = &Sprites().Spawn<TCursor>();
}

void KillCursor() {
  if (Space.Cursor) Space.Cursor->Kill();
  Space.Cursor = nullptr;
}

void DrawCursor() {
  if (Space.Cursor) Space.Cursor->Draw();
}

// ---- widgets ----

void NewGUIPage() {
  // The page that was current is only forgotten here, not destroyed; that is FreeGUIPage's part.
  // Widgets are added after this call, and SetDefaultFocus comes after them, because the default
  // set earlier is reset to -1 below.
  TForm1& form = *Form1;
  form.CurrentGUI = engine::TVornelGUIList::Create(*form.VornelGUI1);
  form.CurrentGUI->Name = "GUI2";
  form.CurrentGUI->BringToFront();
  form.Buttons.fill(nullptr);
  form.EditBox = nullptr;
  // A new page starts on its own default; whether the focus shows carries over.
  form.VornelGUI1->SetFocusID(-1);
  form.VornelGUI1->DefaultFocusID = -1;
}

void SetDefaultFocus(const engine::TVornelGUIComponent* widget) {
  Form1->VornelGUI1->DefaultFocusID = widget ? widget->ID : -1;
}

void FreeGUIPage() {
  TForm1& form = *Form1;
  // Without a page there is nothing to free, so a repeated call does no harm. The widget pointers
  // are cleared along with the page, so that nothing reaches a widget of a destroyed page through
  // the form.
  if (!form.CurrentGUI) return;
  form.CurrentGUI->Destroy();
  form.CurrentGUI = nullptr;
  form.Buttons.fill(nullptr);
  form.EditBox = nullptr;
}

// Needs a current page from NewGUIPage. The slot is not checked against the size of Buttons, and a
// button already in it is replaced there but stays on the page.
engine::TVornelButton* MakeButton(int slot, const std::string& image, int x, int y,
                                  std::function<void()> onClick) {
  auto* button = Form1->CurrentGUI->Add<engine::TVornelButton>();
  button->Caption.clear();
  button->FontColor = 0xFF000000;
  TileSize(*button, image);
  button->X = x;
  button->Y = y;
  button->StateImages[0] = {FindImage(image), 0, 0xFFFFFFFF};
  // Pattern 1 of the same picture is the hover look, which DimButton takes away again.
  button->StateImages[1] = {FindImage(image), 1, 0xFFFFFFFF};
  // The wrapper drops the widget argument, so screens can pass plain routines. The handler must
  // not be empty: calling an empty std::function throws.
  button->OnClick = [handler = std::move(onClick)](engine::TVornelGUIComponent&) { handler(); };
  Form1->Buttons[static_cast<std::size_t>(slot)] = button;
  return button;
}

engine::TVornelButton* MakeToggle(int slot, const std::string& image, int x, int y, bool on,
                                  std::function<void()> onClick) {
  auto* button = Form1->CurrentGUI->Add<engine::TVornelButton>();
  button->Caption.clear();
  button->FontColor = 0xFF000000;
  button->X = x;
  button->Y = y;
  // Only state image 0 is set for a toggle, so no hover picture is given here; pattern 1 already
  // stands for "off".
  SetToggleLook(*button, image, on);
  button->OnClick = [handler = std::move(onClick)](engine::TVornelGUIComponent&) { handler(); };
  Form1->Buttons[static_cast<std::size_t>(slot)] = button;
  return button;
}

// Called again whenever the setting changes. The colour is not touched, so a dimmed toggle stays
// dimmed.
void SetToggleLook(engine::TVornelButton& button, const std::string& image, bool on) {
  TileSize(button, image);
  button.StateImages[0].Image = FindImage(image);
  button.StateImages[0].PatternIndex = on ? 0 : 1;
}

// Changes the look alone: OnClick stays as it was. It has to follow MakeButton, which writes both
// state images afresh.
void DimButton(engine::TVornelButton& button) {
  button.StateImages[0].Color = kDimmedColor;
  button.StateImages[1] = {nullptr, 1, 0xFFFFFFFF};
}

void MakeYesNo(TYesNoOrder order, std::function<void()> onYes, std::function<void()> onNo) {
  // The handlers are moved out of the parameters, which works because each of the two lambdas runs
  // exactly once. Places on the screen are fixed; the order changes only the slot and the order of
  // creation.
  const auto yes = [&](int slot) { MakeButton(slot, "b_yes", 458, 444, std::move(onYes)); };
  const auto no = [&](int slot) { MakeButton(slot, "b_no", 528, 445, std::move(onNo)); };
  if (order == TYesNoOrder::NoFirst) {
    no(0);
    yes(1);
  } else {
    yes(0);
    no(1);
  }
  Form1->Buttons[0]->Visible = false;
  Form1->Buttons[1]->Visible = false;
  // Every question is answered "no" unless the player chooses otherwise.
  SetDefaultFocus(Form1->Buttons[order == TYesNoOrder::NoFirst ? 0 : 1]);
}

const std::string& EditBoxCharacters() {
  return EditCharacters();
}

void UseEditFont() {
  Form1->VornelBitmapFont1->GenerateFont("DS Crystal", EditCharacters(), 0, 20);
}

engine::TVornelEdit* MakeEditBox(const std::string& image, const std::string& name, int x, int y,
                                 const std::string& text) {
  // The box's characters must be in the bitmap font before it is shown, so the font is rebuilt
  // first.
  UseEditFont();
  auto* edit = Form1->CurrentGUI->Add<engine::TVornelEdit>();
  edit->Name = name;
  edit->CaretText.assign(1, '.');
  edit->StateImages[0] = {FindImage(image), 0, 0xFFFFFFFF};
  TileSize(*edit, image);
  edit->MaxLength = 12;
  // Clear of the box's rounded frame (7 px at the corners, a 1.5 px rim).
  edit->TextMargin = 9;
  edit->X = x;
  edit->Y = y;
  edit->Text = text;
  edit->CaretPos = edit->TextLength();
  Form1->EditBox = edit;
  return edit;
}

void DriveEditBox(engine::TVornelEdit& edit) {
  // While letters are not being picked, the caret is held one past the end on every tick, so
  // typing goes on at the end of the text.
  if (!edit.PickingLetters) edit.CaretPos = edit.TextLength() + 1;
  // The underscore set at frame 63 resets the count to 0, and the increment below makes it 1, so
  // the next call does not clear it at once. It shows for 31 calls, until frame 31 clears it;
  // frame 62 clears it again, and frame 63 brings it back: a cycle of 63 calls.
  if (Space.CaretFrame % 31 == 0) {
    edit.CaretText.clear();
  } else if (Space.CaretFrame % 63 == 0) {
    edit.CaretText.assign(1, '_');
    Space.CaretFrame = 0;
  }
  Space.CaretFrame += 1;
  // The release is taken even when the text is empty, so it is not left over for a later tick. One
  // byte is one character in Windows-1251, so pop_back removes a whole letter.
  if (TakeReleased(platform::VK_BACK) && !edit.Text.empty()) edit.Text.pop_back();
}

void SetBitmapFontColor(int red, int green, int blue, int alpha) {
  engine::TVornelBitmapFont& font = *Form1->VornelBitmapFont1;
  font.SetRed(red);
  font.SetGreen(green);
  font.SetBlue(blue);
  font.SetAlpha(alpha);
}

// ---- drawing ----

void DrawFrame(const std::function<void()>& drawing) {
  engine::TVornelScreen& screen = *Form1->VornelScreen1;
  screen.Clear(0, 0, 0, 0);
  screen.BeginScene();
  // Called unconditionally, so it must hold a routine, unlike the optional overPanel of
  // DrawPanelScreen.
  drawing();
  screen.EndScene();
}

void DrawImage(const std::string& name, int x, int y) {
  engine::TImageListItem* item = FindImage(name);
  if (item && item->Renderer) item->DrawPattern(x, y, 0);
}

namespace {
// The cells of a picture that hold a texel with any alpha, for one texture.
struct InkedCells {
  // The texture the cells were found in; another pointer in the item means they must be found
  // anew.
  const platform::Texture* texture = nullptr;
  std::vector<engine::TRect> cells;
};

const InkedCells& CellsOf(engine::TImageListItem& item) {
  static std::map<const engine::TImageListItem*, InkedCells> cache;
  // A fresh entry has a null texture, which never equals the item's, as DrawInkedImage turns away
  // items without one; so the first call scans. Later calls compare one pointer. References into a
  // std::map stay valid as it grows.
  InkedCells& entry = cache[&item];
  if (entry.texture == item.Texture.get()) return entry;
  entry = {item.Texture.get(), {}};
  constexpr int kCell = 40;
  const platform::Texture& texture = *item.Texture;
  for (int top = 0; top < item.ImageHeight; top += kCell) {
    for (int left = 0; left < item.ImageWidth; left += kCell) {
      // The last column and row are cut to the picture: a width of 100 gives cells 0 to 40, 40 to
      // 80 and 80 to 100.
      const int right = std::min(left + kCell, item.ImageWidth);
      const int bottom = std::min(top + kCell, item.ImageHeight);
      bool inked = false;
      for (int y = top; y < bottom && !inked; ++y) {
        for (int x = left; x < right && !inked; ++x) {
          // Byte 3 of a four-byte A8R8G8B8 texel is its alpha, so the caller must check the format
          // first. Rows are stepped by the pitch, which may exceed the width. The scan of a cell
          // ends at its first inked texel.
          inked = texture.Bits()[y * texture.Pitch() + 4 * x + 3] != 0;
        }
      }
      if (inked) entry.cells.push_back({left, top, right, bottom});
    }
  }
  return entry;
}
}  // namespace

void DrawInkedImage(const std::string& name, int x, int y) {
  engine::TImageListItem* item = FindImage(name);
  if (!item || !item->Renderer || !item->Texture) return;
  // The cell scan reads alpha in this one format only; a picture in another is drawn whole.
  if (item->Texture->Format() != platform::TextureFormat::A8R8G8B8) {
    item->DrawPattern(x, y, 0);
    return;
  }
  engine::TVornelRenderer& renderer = *item->Renderer;
  if (renderer.Screen) renderer.Screen->SetBlendMode(0);
  // Texture coordinates are fractions of the texture's size, which may be larger than the
  // picture's. In a texture 1024 wide, a cell from 40 to 80 runs from 0.0390625 to 0.078125.
  const float iw = 1.0f / static_cast<float>(item->TexWidth);
  const float ih = 1.0f / static_cast<float>(item->TexHeight);
  // Texels of alpha 0 leave the frame as it is: only the cells with ink are drawn, each
  // texel onto the same pixel as a draw of the whole picture would put it.
  for (const engine::TRect& c : CellsOf(*item).cells) {
    renderer.SetColors(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    renderer.FlipVertical = false;
    renderer.FlipHorizontal = false;
    renderer.SetTexCoords(c.Left * iw, c.Top * ih, c.Right * iw, c.Top * ih, c.Right * iw,
                          c.Bottom * ih, c.Left * iw, c.Bottom * ih);
    renderer.SetTexture(item->Texture.get());
    // The corners go top left, top right, bottom right, bottom left, as the texture coordinates
    // do. Neighbouring cells share an edge: with x 0, the cell from 40 to 80 spans 39.5 to 79.5
    // and the next begins at 79.5, so there is no gap or overlap.
    const float l = x + c.Left - 0.5f, t = y + c.Top - 0.5f;
    const float r = x + c.Right - 0.5f, b = y + c.Bottom - 0.5f;
    renderer.SetPositions(l, t, r, t, r, b, l, b);
    renderer.Render();
  }
}

void DrawPanel() {
  if (Form1->MenuScreen) Form1->MenuScreen->Draw();
}

void DrawSpritesBelowPanel() {
  TMenuScreen* panel = Form1->MenuScreen;
  // Remembered so that a panel that was already hidden is not made visible afterwards.
  const bool shown = panel && panel->Visible;
  if (shown) panel->Visible = false;
  Sprites().DrawAll();
  if (shown) panel->Visible = true;
}

void DrawPanelScreen(const std::function<void()>& overPanel) {
  DrawFrame([&overPanel] {
    DrawSpritesBelowPanel();
    // This picture goes over the sprites drawn before it, the lights among them, so the lights are
    // drawn again on top. The cursor comes last to stay above the widgets.
    DrawInkedImage("mainback", 0, 0);
    DrawLights();
    DrawPanel();
    if (overPanel) overPanel();
    Form1->VornelGUI1->Draw();
    DrawTicker();
    DrawCursor();
  });
}

void DrawTicker() {
  // Only the running text depends on the ticker sprite; the status line is drawn without it too.
  if (Form1->RunningString) Form1->VornelFont2->TextOut(330, 18, Form1->RunningString->Window);
  DrawMenuStatus();
}

void DrawMenuStatus() {
  engine::TVornelFont* font = Form1->StatusFont.get();
  if (!font) return;
  // The slot of the top bar runs from X 318 to 790 and Y 8 to 46; the face's capitals stand
  // low in its line, so a top of 13 puts them in the middle.
  constexpr int kLeft = 332, kRight = 776, kTop = 13, kGap = 24;
  // Row 1 is the top of the table; rows count from 1. With no points there the left text stays
  // empty.
  const THiScoreEntry& best = Space.HiScores[1];
  std::string left;
  if (!best.Points.empty()) {
    const std::string score = text::Text(text::TText::MenuBest) + best.Points;
    // A name too wide for the slot is cut short, with an ellipsis.
    std::string name = StripPadding(best.Name);
    left = name.empty() ? score : score + " \x97 " + name;
    // The slot is 444 pixels wide. Each pass drops one letter and measures again with the ellipsis
    // included; it ends when the line fits or the name has run out.
    while (!name.empty() && kLeft + font->TextWidth(left) > kRight) {
      name.pop_back();
      left = score + " \x97 " + name + "\x85";
    }
  }
  // The names are kept padded for the file once it has been written.
  const std::string pilot = StripPadding(Space.PlayerName);
  const std::string right =
      pilot.empty() ? std::string() : text::Text(text::TText::MenuPilot) + pilot;
  const int rightWidth = font->TextWidth(right);
  font->TextOutRGBA(kLeft, kTop, left, 0x7F, 0xCB, 0xE8, 0xFF);
  // The player's name gives way where the two would not fit side by side.
  if (!right.empty() && kLeft + font->TextWidth(left) + kGap + rightWidth <= kRight) {
    font->TextOutRGBA(kRight - rightWidth, kTop, right, 0xBF, 0xF2, 0xFF, 0xFF);
  }
}

void CentredText(engine::TVornelFont& font, const std::string& text, int centreX, int top) {
  // A text 101 wide centred on 400 starts at 400 - 50 = 350.
  font.TextOut(centreX - font.TextWidth(text) / 2, top, text);
}

// ---- the menu background ----

void BuildMenuBackground() {
  TForm1& form = *Form1;
  for (const int layer : {0, 1}) {
    // Three tiles per layer, stacked upward from the top of the screen 599 apart.
    for (const double y : {0.0, -599.0, -1198.0}) {
      Sprites().Spawn<TTitleSpace>(-209, y, layer);
    }
  }
  for (int kind = 1; kind <= 5; ++kind) {
    const LightPlace& place = kMenuLights[kind - 1];
    form.MenuLights[static_cast<std::size_t>(kind - 1)] =
        &Sprites().Spawn<TLight>(place.x, place.y, kind);
  }
  form.VornelFont2->SetFont("DS Crystal", 18, 0);
  // StatusFont must exist by now, although DrawMenuStatus puts up with its absence.
  form.StatusFont->SetFont("DS Crystal", 14, 0);
  form.RunningString = &Sprites().Spawn<TRunningString>();
  Sprites().Spawn<TMenuPlanet>(Random(700), -Random(500));
}
