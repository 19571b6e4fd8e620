// Exit promotion screen.
#include "publisher/ShareScreen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include "engine/VornelFont.h"
#include "engine/VornelGUI.h"
#include "engine/VornelImageList.h"
#include "platform/App.h"
#include "platform/FileRead.h"
#include "platform/Image.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "publisher/Shortcuts.h"

namespace {

constexpr const char* kDefinitionFile = "wdata\\config.ini";
constexpr int kFieldWidth = 800;
constexpr int kFieldHeight = 600;

// Reads at most maxBytes (+1, to tell an oversized file) from a file of the game's folder.
bool ReadBounded(const std::string& windowsPath, std::uintmax_t maxBytes, std::string& out) {
  if (!IsGameFile(windowsPath, maxBytes)) return false;
  // No more than the limit, whatever the path became since it was looked at.
  int error = 0;
  return platform::ReadRegularFile(platform::HostPath(windowsPath), out, error, maxBytes);
}

platform::PictureFormat FormatOf(const std::string& file) {
  std::string extension = file.size() >= 4 ? file.substr(file.size() - 4) : std::string();
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (extension == ".png") return platform::PictureFormat::Png;
  if (extension == ".bmp") return platform::PictureFormat::Bitmap;
  return platform::PictureFormat::None;
}

// The definition's lines as the reader takes them: once reading has stopped (end of file or a
// bad line) every further line reads as nothing and the definition stays invalid.
class TDefinitionReader {
 public:
  TDefinitionReader(std::string_view text, bool& ok) : rest_(text), ok_(ok) {}

  // The next line without its leading spaces (and without the CR of a CRLF ending).
  std::string Text() {
    if (!ok_) return {};
    if (rest_.empty()) {
      ok_ = false;
      return {};
    }
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    return std::string(line);
  }

  // A file name: an empty one ends reading.
  std::string Name() {
    std::string name = Text();
    if (name.empty()) ok_ = false;
    return name;
  }

  // Exactly `count` decimal integers one space apart; anything else ends reading and the
  // numbers read as 0.
  void Numbers(std::int32_t* out, int count) {
    std::fill(out, out + count, 0);
    const std::string line = Text();
    if (!ok_) return;
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
      if (i > 0) {
        if (at >= line.size() || line[at] != ' ') return Fail(out, count);
        ++at;
      }
      const char* first = line.data() + at;
      const char* last = line.data() + line.size();
      // "+5" is an integer too, "+-5" is not.
      if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
      const auto [end, error] = std::from_chars(first, last, out[i]);
      if (error != std::errc()) return Fail(out, count);
      at = static_cast<std::size_t>(end - line.data());
    }
    if (at != line.size()) Fail(out, count);
  }

  std::int32_t Number() {
    std::int32_t value = 0;
    Numbers(&value, 1);
    return value;
  }

  void Invalidate() { ok_ = false; }
  bool Ok() const { return ok_; }

 private:
  void Fail(std::int32_t* out, int count) {
    std::fill(out, out + count, 0);
    ok_ = false;
  }

  std::string_view rest_;
  bool& ok_;
};

bool OnField(const TButton& button) {
  return button.NormalX >= 0 && button.NormalY >= 0 && button.AreaWidth >= 1 &&
         button.AreaHeight >= 1 && std::int64_t{button.NormalX} + button.AreaWidth <= kFieldWidth &&
         std::int64_t{button.NormalY} + button.AreaHeight <= kFieldHeight;
}

}  // namespace

TShareScreen::TShareScreen(engine::TVornelImageList* shareList, engine::TVornelFont* countFont)
    : list_(shareList), font_(countFont) {}

void TShareScreen::LoadShareScreen() {
  if (!platform::FileExists(kDefinitionFile)) {
    HasContent = false;
    return;
  }
  std::string text;
  if (!ReadBounded(kDefinitionFile, kMaxShareConfigBytes, text)) {
    HasContent = false;
    return;
  }
  ReadDefinition(text);
}

void TShareScreen::ReadDefinition(std::string_view text) {
  HasContent = true;
  Buttons.clear();
  pixels_ = 0;
  TDefinitionReader reader(text, HasContent);

  ButtonCount = reader.Number();
  // No buttons means no exit, and a huge count only stands for a broken file.
  if (ButtonCount < 1 || ButtonCount > kMaxShareButtons) reader.Invalidate();
  BackgroundFile = reader.Name();
  if (reader.Ok() && !IsGameFile(BackgroundFile, kMaxSharePictureBytes)) reader.Invalidate();

  for (int i = 0; reader.Ok() && i < ButtonCount; ++i) {
    const bool exit = i == ButtonCount - 1;
    TButton button;
    std::int32_t hot[4], normal[4], disabled[4];
    reader.Numbers(hot, 4);
    reader.Numbers(normal, 4);
    if (exit) reader.Numbers(disabled, 4);
    button.HotX = hot[0];
    button.HotY = hot[1];
    button.NormalX = normal[0];
    button.NormalY = normal[1];
    button.AreaWidth = normal[2];
    button.AreaHeight = normal[3];
    button.NormalPicture = reader.Name();
    button.NormalImage = LoadPicture(button.NormalPicture);
    button.HotPicture = reader.Name();
    button.HotImage = LoadPicture(button.HotPicture);
    if (exit) {
      button.DisabledX = disabled[0];
      button.DisabledY = disabled[1];
      button.DisabledPicture = reader.Name();
      button.DisabledImage = LoadPicture(button.DisabledPicture);
      button.Target = "exit";
      button.Enabled = false;
      // An exit the pointer cannot reach would keep the player in for good.
      if (!OnField(button)) reader.Invalidate();
    } else {
      button.DisabledX = button.NormalX;
      button.DisabledY = button.NormalY;
      button.DisabledPicture = button.NormalPicture;
      button.DisabledImage = button.NormalImage;
      button.Target = reader.Name();
      // A click opens nothing but a web shortcut: any other target would be a dead button.
      if (reader.Ok() && ShortcutUrl(button.Target).empty()) reader.Invalidate();
    }
    if (button.NormalImage < -1 || button.HotImage < -1 || button.DisabledImage < -1)
      reader.Invalidate();
    if (reader.Ok()) Buttons.push_back(std::move(button));
  }

  std::int32_t centre[2];
  reader.Numbers(centre, 2);
  CountX = centre[0];
  CountY = centre[1];
  const std::int32_t seconds = reader.Number();
  // A countdown below one second would never reach 0 and the window could never close.
  if (seconds < 1) reader.Invalidate();
  Countdown = (std::clamp(seconds, 1, kMaxCountdownSeconds) - 1) * 100;
  std::int32_t colors[3];
  reader.Numbers(colors, 3);
  CountColor1 = colors[0];
  CountColor2 = colors[1];
  CountColor3 = colors[2];
  CustomFontSize = reader.Text() == "TRUE";
  if (CustomFontSize) {
    FontSize = reader.Number();
    if (FontSize < 1 || FontSize > kMaxCountFontSize) reader.Invalidate();
  }

  if (reader.Ok()) {
    BackgroundImage = LoadPicture(BackgroundFile);
    if (BackgroundImage < -1) reader.Invalidate();
  }
  if (!HasContent) {
    // Nothing of a broken definition is shown; its pictures need not stay.
    if (list_) list_->ImageList().Clear();
    return;
  }
  SetCountdownFont();
}

std::int32_t TShareScreen::LoadPicture(const std::string& file) {
  if (file.empty()) return -2;
  if (list_) {
    // One item per picture file, however many buttons show it.
    for (int i = 0; i < list_->ImageList().Count(); ++i) {
      if (list_->ImageList().Items(i)->Name == file) return i;
    }
  }
  const platform::PictureFormat format = FormatOf(file);
  std::string bytes;
  if (format == platform::PictureFormat::None || !ReadBounded(file, kMaxSharePictureBytes, bytes))
    return -2;
  platform::Picture picture;
  if (!picture.Assign(format, std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) return -2;
  if (picture.Width() < 1 || picture.Height() < 1 || picture.Width() > kMaxSharePictureSide ||
      picture.Height() > kMaxSharePictureSide)
    return -2;
  pixels_ += static_cast<std::uint64_t>(picture.Width()) * picture.Height();
  if (pixels_ > kMaxSharePixels) return -2;
  // Decoded now, so that a damaged picture fails here and not when its texture is made.
  platform::Canvas canvas;
  if (!platform::DecodeToCanvas(picture, canvas)) return -2;
  if (!list_) return -1;
  engine::TVornelScreen* screen = list_->VornelScreen();
  if (screen && screen->Device() &&
      std::max(canvas.width, canvas.height) > screen->Device()->MaxTextureSize())
    return -2;
  picture.KeepDecoded(std::move(canvas));
  engine::TImageListItem* item = list_->ImageList().Add();
  item->Name = file;
  item->SetPicture(picture);
  picture.Clear();  // the item holds the only copy, so its texture takes the decoded canvas
  item->LoadTexture();
  return list_->ImageList().Count() - 1;
}

void TShareScreen::SetCountdownFont() {
  if (!font_) return;
  const auto low = [](std::int32_t value) { return static_cast<std::uint8_t>(value & 0xFF); };
  if (CustomFontSize) {
    font_->SetFont("Verdana", FontSize);
    font_->Red = low(CountColor1);
    font_->Green = low(CountColor2);
    font_->Blue = low(CountColor3);
    return;
  }
  for (const TButton& button : Buttons) {
    if (button.Target != "exit") continue;
    font_->SetFont("Verdana", static_cast<int>(std::nearbyint(0.6 * button.AreaHeight)));
    // Green and blue swap places here, unlike with a size given in the file.
    font_->Red = low(CountColor1);
    font_->Green = low(CountColor3);
    font_->Blue = low(CountColor2);
  }
}

void TShareScreen::KeyDown(std::uint16_t key) {
  using namespace platform;
  const bool arrow = key >= VK_LEFT && key <= VK_DOWN;
  if (!HasContent || Buttons.empty() || (!arrow && key != VK_RETURN && key != VK_SPACE)) return;
  if (Focus < 0 || Focus >= static_cast<std::int32_t>(Buttons.size())) {
    Focus = static_cast<std::int32_t>(Buttons.size()) - 1;  // the exit
  }
  if (!FocusShown) {
    FocusShown = true;
    return;
  }
  if (!arrow) {
    Press(Buttons[static_cast<std::size_t>(Focus)]);
    return;
  }
  std::vector<engine::TRect> areas;
  for (const TButton& button : Buttons) {
    areas.push_back({button.NormalX, button.NormalY, button.NormalX + button.AreaWidth,
                     button.NormalY + button.AreaHeight});
  }
  const int dx = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0;
  const int dy = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
  const int next = engine::NearestInDirection(areas, Focus, dx, dy);
  if (next >= 0) Focus = next;
}

void TShareScreen::PointerAt(int clientX, int clientY) {
  // Client pixels to the field, as the widgets of the menus scale them.
  const platform::Point client = platform::Application::Instance().ClientSize();
  pointerX_ = client.x > 0 ? clientX * static_cast<double>(kFieldWidth) / client.x : clientX;
  pointerY_ = client.y > 0 ? clientY * static_cast<double>(kFieldHeight) / client.y : clientY;
  pointerKnown_ = true;
  FocusShown = false;
}

void TShareScreen::UpdateHot() {
  // Until the window reports the mouse, the pointer is where the desktop has it.
  if (!pointerKnown_) {
    const platform::FieldPoint pointer =
        platform::Application::Instance().PointerOnField(kFieldWidth, kFieldHeight);
    pointerX_ = pointer.x;
    pointerY_ = pointer.y;
  }
  if (FocusShown && Focus >= 0 && Focus < static_cast<std::int32_t>(Buttons.size())) {
    for (TButton& button : Buttons)
      button.Hot = &button == &Buttons[static_cast<std::size_t>(Focus)];
    return;
  }
  for (TButton& button : Buttons) {
    button.Hot = button.NormalX <= pointerX_ &&
                 pointerX_ <= std::int64_t{button.NormalX} + button.AreaWidth &&
                 button.NormalY <= pointerY_ &&
                 pointerY_ <= std::int64_t{button.NormalY} + button.AreaHeight;
  }
}

void TShareScreen::DrawShareScreen() {
  if (!HasContent || !list_) return;
  const auto draw = [this](std::int32_t index, int x, int y) {
    if (index < 0 || index >= list_->ImageList().Count()) return;
    engine::TImageListItem* item = list_->ImageList().Items(index);
    if (item->Renderer) item->DrawPattern(x, y, 0);
  };
  draw(BackgroundImage, 0, 0);
  for (const TButton& button : Buttons) {
    if (!button.Enabled)
      draw(button.DisabledImage, button.DisabledX, button.DisabledY);
    else if (button.Hot)
      draw(button.HotImage, button.HotX, button.HotY);
    else
      draw(button.NormalImage, button.NormalX, button.NormalY);
  }
  if (Countdown == 0) {
    for (TButton& button : Buttons) {
      if (button.Target == "exit") button.Enabled = true;
    }
  }
  if (Countdown > 0 && font_) {
    const std::string text = std::to_string(CountdownNumber(Countdown));
    const int left = static_cast<int>(std::nearbyint(CountX - font_->TextWidth(text) / 2.0));
    const int top = static_cast<int>(std::nearbyint(CountY - font_->TextHeight(text) / 2.0));
    font_->TextOut(left, top, text);
  }
}

void TShareScreen::ClickAt(platform::MouseButton button) {
  if (button != platform::MouseButton::Left || !HasContent) return;
  for (const TButton& shareButton : Buttons) {
    if (shareButton.Hot) Press(shareButton);
  }
}

void TShareScreen::Press(const TButton& button) {
  if (button.Target == "exit")
    platform::Application::Instance().Close();  // refused while the countdown runs
  else
    OpenShortcut(button.Target);
}

void TShareScreen::ClickAt(platform::MouseButton button, int clientX, int clientY) {
  PointerAt(clientX, clientY);
  UpdateHot();
  ClickAt(button);
}

std::int32_t TShareScreen::CountdownNumber(std::int32_t countdown) {
  return ((countdown / 10) + 1) / 10 + 1;
}
