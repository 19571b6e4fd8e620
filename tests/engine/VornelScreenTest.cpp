// The screen: property setters, device creation and reset, frame bracket, blend-mode cache,
// screen transform, component notifications, fatal reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/VornelScreenFixture.h"
#include "platform/Graphics.h"

namespace {

using engine::TVornelScreen;
using platform::RenderState;

// Alpha is the last argument of MakeARGB but lands in the top byte, so 0x12, 0x34, 0x56 with alpha
// 0x78 packs to 0x78123456.
TEST(VornelScreenColors, Helpers) {
  EXPECT_EQ(engine::MakeARGB(0x12, 0x34, 0x56, 0x78), 0x78123456u);
  // Form-library colours are $00BBGGRR; values above $FFFFFF pass unchanged.
  EXPECT_EQ(engine::ColorToD3D(0x00FF0000), 0xFF0000FFu);
  // Blue 0x12, green 0x34 and red 0x56 swap ends and get an opaque alpha: 0xFF563412.
  EXPECT_EQ(engine::ColorToD3D(0x00123456), 0xFF563412u);
  EXPECT_EQ(engine::ColorToD3D(0x01000000), 0x01000000u);
  EXPECT_EQ(engine::ColorToD3D(0xFFFFFFFF), 0xFFFFFFFFu);
  EXPECT_EQ(engine::TColorToARGB(0x00FF00FF, 0), 0x00FF00FFu);
  // Here the caller supplies the alpha: the same red and blue swap turns 0x563412 into 0x123456,
  // and 0x80 goes on top. An alpha of 0, as in the line before, is kept and not replaced by
  // opaque.
  EXPECT_EQ(engine::TColorToARGB(0x00563412, 0x80), 0x80123456u);
  EXPECT_EQ(engine::OpaqueBlack, 0xFF000000u);
}

// Both setters take any number and store an acceptable one instead of failing, so the getters are
// compared with the corrected value. Of the depths tried, 32 alone is kept as more than 16; 24, 8
// and 0 all become 16.
TEST_F(DrawingFixture, BppAndFrequencySetters) {
  const std::vector<std::pair<int, int>> bpp = {{24, 16}, {32, 32}, {16, 16}, {8, 16}, {0, 16}};
  for (const auto& [in, out] : bpp) {
    screen->SetBpp(in);
    EXPECT_EQ(screen->Bpp(), out) << in;
  }
  // A refused rate is stored as 0. Since 59 and 65 are refused although 56 and 75 pass, a plain
  // range check in the setter would not satisfy this table.
  const std::vector<std::pair<unsigned, unsigned>> rates = {
      {65, 0}, {75, 75}, {56, 56}, {240, 240}, {59, 0}, {0, 0}, {144, 144}};
  for (const auto& [in, out] : rates) {
    screen->SetFrequency(in);
    EXPECT_EQ(screen->Frequency(), out) << in;
  }
}

// SetUp has already run Initialize, so these are the values a screen has with no property touched,
// together with the states that device creation wrote.
TEST_F(DrawingFixture, DefaultsAfterCreate) {
  EXPECT_EQ(screen->Color(), 0xFFFFFFFFu);
  EXPECT_EQ(screen->Bpp(), 16);
  EXPECT_EQ(screen->Width, 800);
  EXPECT_EQ(screen->Height, 600);
  EXPECT_TRUE(screen->ZBuffer);
  EXPECT_TRUE(screen->Ready());
  EXPECT_TRUE(screen->Active());
  // The default ramp is linear: entry i of a channel holds i * 256, so entry 3 is 768.
  EXPECT_EQ(screen->GammaRamp()[1][3], 3 << 8);
  // The default states are those of blend mode 0, with point sampling.
  EXPECT_EQ(Device().GetRenderState(RenderState::SrcBlend), platform::BLEND_SRCALPHA);
  EXPECT_EQ(Device().GetRenderState(RenderState::DestBlend), platform::BLEND_INVSRCALPHA);
  EXPECT_EQ(Device().GetTextureStageState(platform::StageState::MagFilter), platform::FILTER_POINT);
  EXPECT_EQ(Device().GetTextureStageState(platform::StageState::MinFilter), platform::FILTER_NONE);
}

// Size and mode are plain fields that reach the device through Initialize. Full screen, 1152x864
// falls back to 800x600 with one beep; the same size in a window is taken as it is.
TEST_F(DrawingFixture, FullScreenBackBufferSize) {
  struct Case {
    bool fullScreen;
    int width, height;
    int bbWidth, bbHeight;
    int beeps;
  };
  const Case cases[] = {{true, 1152, 864, 800, 600, 1},
                        {true, 1024, 768, 1024, 768, 0},
                        {false, 1152, 864, 1152, 864, 0}};
  for (const Case& c : cases) {
    // The beep counter runs on across the cases, so each case compares the difference and not the
    // total.
    const int beepsBefore = screen->BeepCount();
    screen->FullScreen = c.fullScreen;
    screen->Width = c.width;
    screen->Height = c.height;
    screen->Initialize();
    // Taken after Initialize on purpose: Device() asks the screen for its current device each
    // time, and a reference from before the call could belong to a replaced one.
    const auto& params = Device().Params();
    EXPECT_EQ(params.backBufferWidth, c.bbWidth) << c.width;
    EXPECT_EQ(params.backBufferHeight, c.bbHeight) << c.width;
    EXPECT_EQ(params.windowed, !c.fullScreen);
    EXPECT_EQ(screen->BeepCount() - beepsBefore, c.beeps) << c.width;
  }
  // With 32 bits per pixel the back buffer gets the A8R8G8B8 format, and full screen uses a single
  // back buffer.
  screen->FullScreen = true;
  screen->SetBpp(32);
  screen->Initialize();
  EXPECT_EQ(Device().Params().backBufferFormat, platform::TextureFormat::A8R8G8B8);
  EXPECT_EQ(Device().Params().backBufferCount, 1);
}

TEST_F(DrawingFixture, BlendModeTableAndCache) {
  using namespace platform;
  // The row number is the blend mode; the columns are the source and the destination factor.
  const std::uint32_t table[14][2] = {{BLEND_SRCALPHA, BLEND_INVSRCALPHA},
                                      {BLEND_ONE, BLEND_ONE},
                                      {BLEND_SRCALPHA, BLEND_ONE},
                                      {BLEND_SRCCOLOR, BLEND_INVSRCCOLOR},
                                      {BLEND_SRCCOLOR, BLEND_ONE},
                                      {BLEND_ZERO, BLEND_SRCCOLOR},
                                      {BLEND_ZERO, BLEND_SRCALPHA},
                                      {BLEND_ZERO, BLEND_INVSRCCOLOR},
                                      {BLEND_ZERO, BLEND_INVSRCALPHA},
                                      {BLEND_INVDESTCOLOR, BLEND_ZERO},
                                      {BLEND_SRCCOLOR, BLEND_SRCCOLOR},
                                      {BLEND_DESTCOLOR, BLEND_DESTCOLOR},
                                      {BLEND_INVSRCCOLOR, BLEND_INVSRCCOLOR},
                                      {BLEND_INVDESTCOLOR, BLEND_INVDESTCOLOR}};
  // Counting down makes each call a real change. The screen starts in mode 0, so counting up would
  // begin with a cached mode that writes nothing; this way mode 0 comes last and has to replace
  // the factors of mode 1.
  for (int mode = 13; mode >= 0; --mode) {
    screen->SetBlendMode(mode);
    EXPECT_EQ(Device().GetRenderState(RenderState::SrcBlend), table[mode][0]) << mode;
    EXPECT_EQ(Device().GetRenderState(RenderState::DestBlend), table[mode][1]) << mode;
    EXPECT_EQ(screen->CurrentBlendMode(), mode);
  }

  // A negative mode is ignored altogether: neither the cached number nor the device state moves
  // away from mode 1.
  screen->SetBlendMode(1);
  screen->SetBlendMode(-1);
  EXPECT_EQ(screen->CurrentBlendMode(), 1);
  EXPECT_EQ(Device().GetRenderState(RenderState::SrcBlend), BLEND_ONE);

  // Unknown modes draw as mode 0 but are cached under their own number.
  screen->SetBlendMode(20);
  EXPECT_EQ(screen->CurrentBlendMode(), 20);
  EXPECT_EQ(Device().GetRenderState(RenderState::SrcBlend), BLEND_SRCALPHA);
  EXPECT_EQ(Device().GetRenderState(RenderState::DestBlend), BLEND_INVSRCALPHA);

  // A cached mode sets nothing: a state written past the cache stays.
  Device().SetRenderState(RenderState::DestBlend, BLEND_ONE);
  // Had the mode been applied again, the destination factor would be back at BLEND_INVSRCALPHA.
  // Code that writes blend states directly must therefore reckon with the cache.
  screen->SetBlendMode(20);
  EXPECT_EQ(Device().GetRenderState(RenderState::DestBlend), BLEND_ONE);
}

// SubmitVertices changes the caller's array in place, so the results are read from the same
// vertices that were passed in, and submitting one array twice would tint and transform it twice.
TEST_F(DrawingFixture, SubmitVerticesTintAndTransform) {
  platform::Vertex v[2];
  v[0].x = 10;
  v[0].y = 20;
  v[0].color = 0xFFFFFFFF;
  v[1].x = 400;
  v[1].y = 300;
  v[1].color = 0x80402010;
  screen->SubmitVertices(v, 2);
  // Each channel is multiplied by the screen colour and divided by 256, not 255. Even the default
  // white tint therefore takes a little off: 255 * 255 / 256 gives 254 (0xFE), and 0x80 becomes
  // 0x7F.
  EXPECT_EQ(v[0].color, 0xFEFEFEFEu);
  EXPECT_EQ(v[1].color, 0x7F3F1F0Fu);
  EXPECT_FLOAT_EQ(v[0].x, 10);
  EXPECT_FLOAT_EQ(v[0].y, 20);

  // Tint per channel, then a quarter turn clockwise about (400, 300), doubled, shifted.
  screen->SetColor(0x80FF8000);
  screen->CenterX = 400;
  screen->CenterY = 300;
  screen->Rotation = 90;
  screen->ScaleX = 2;
  screen->ScaleY = 2;
  screen->OffsetX = 5;
  screen->OffsetY = -5;
  platform::Vertex w;
  w.x = 410;
  w.y = 300;
  w.color = 0xFFFFFFFF;
  screen->SubmitVertices(&w, 1);
  // Alpha 255 * 0x80 / 256 is 0x7F, red 0xFE, green 0x7F and blue 0.
  EXPECT_EQ(w.color, 0x7FFE7F00u);
  // The vertex lies at (10, 0) from the centre. The turn makes that (0, 10), the scale (0, 20),
  // and adding centre and offset gives (400 + 0 + 5, 300 + 20 - 5) = (405, 315). Shifting before
  // scaling would double the offset.
  EXPECT_NEAR(w.x, 405, 1e-3);
  EXPECT_NEAR(w.y, 315, 1e-3);
}

// Clear takes red, green, blue, alpha and works outside a scene. ZBuffer is read at each call, so
// switching it off between the two clears drops the depth clear from the second without a new
// Initialize.
TEST_F(DrawingFixture, ClearAndFrameBracket) {
  screen->Clear(0, 0, 0, 0);
  screen->ZBuffer = false;
  screen->Clear(1, 2, 3, 4);
  ASSERT_EQ(Device().Clears().size(), 2u);
  EXPECT_EQ(Device().Clears()[0].argb, 0u);
  EXPECT_TRUE(Device().Clears()[0].depth);
  EXPECT_EQ(Device().Clears()[1].argb, 0x04010203u);
  EXPECT_FALSE(Device().Clears()[1].depth);

  screen->BeginScene();
  EXPECT_TRUE(screen->InScene());
  screen->EndScene();
  // The picture is presented by EndScene, once per scene that was really begun.
  EXPECT_EQ(Device().Presents(), 1);
  // EndScene without a scene presents nothing.
  screen->EndScene();
  EXPECT_EQ(Device().Presents(), 1);
}

// Records the order in which the screen calls its components.
class RecordingComponent : public engine::TComponent {
 public:
  // The log is held by reference and shared by all the recorders of a test, which is what makes
  // the order between components visible. It has to outlive them.
  RecordingComponent(engine::ComponentKind kind, std::string name, std::vector<std::string>& log)
      : kind_(kind), name_(std::move(name)), log_(log) {}
  engine::ComponentKind Kind() const override { return kind_; }
  void DeviceInit() override { log_.push_back("init " + name_); }
  // The suffix " free" would show a request to free textures; the expected lists below have none,
  // so both Reset and Finalize must pass false.
  void DeviceUninit(bool freeTextures) override {
    log_.push_back("uninit " + name_ + (freeTextures ? " free" : ""));
  }

 private:
  engine::ComponentKind kind_;
  std::string name_;
  std::vector<std::string>& log_;
};

// Start-up goes through the image lists first, then the other kinds in the order they were added,
// presumably no later than anything that draws from a list. A component of kind Other gets no call
// at all.
TEST_F(DrawingFixture, ComponentsInitialisedImageListsFirst) {
  using engine::ComponentKind;
  std::vector<std::string> log;
  RecordingComponent font(ComponentKind::Font, "font", log);
  RecordingComponent list1(ComponentKind::ImageList, "list1", log);
  RecordingComponent gui(ComponentKind::GUI, "gui", log);
  RecordingComponent bitmapFont(ComponentKind::BitmapFont, "bitmapfont", log);
  RecordingComponent input(ComponentKind::Input, "input", log);
  RecordingComponent other(ComponentKind::Other, "other", log);
  RecordingComponent list2(ComponentKind::ImageList, "list2", log);
  engine::TComponentOwner owner;
  for (auto* c : {&font, &list1, &gui, &bitmapFont, &input, &other, &list2}) owner.AddComponent(c);
  // A screen of its own keeps the fixture's components out of the log. Being declared last, it is
  // destroyed before the owner and the components it calls.
  TVornelScreen own(&owner);
  own.Initialize();
  EXPECT_EQ(log, (std::vector<std::string>{"init list1", "init list2", "init font", "init gui",
                                           "init bitmapfont", "init input"}));
  log.clear();
  // Reset runs a full uninit pass and then a full init pass. The uninit order differs: bitmap
  // fonts go first, the rest follow in the order added, and the input component is left out.
  EXPECT_EQ(own.Reset(), 0);
  EXPECT_EQ(log,
            (std::vector<std::string>{"uninit bitmapfont", "uninit font", "uninit list1",
                                      "uninit gui", "uninit list2", "init list1", "init list2",
                                      "init font", "init gui", "init bitmapfont", "init input"}));
  log.clear();
  // Finalize makes the same uninit pass as Reset but no init pass, and leaves the screen without a
  // device.
  own.Finalize();
  EXPECT_EQ(log, (std::vector<std::string>{"uninit bitmapfont", "uninit font", "uninit list1",
                                           "uninit gui", "uninit list2"}));
  EXPECT_EQ(own.Device(), nullptr);
  EXPECT_FALSE(own.Ready());
}

// A successful Reset returns 0, calls each callback once, and leaves filtering and blend mode in
// force. The states are read from the device, because the screen's own cached values could be
// right while the device's were not.
TEST_F(DrawingFixture, ResetKeepsStatesAndCallbacks) {
  // The counters outlive the test body: the fixture's TearDown frees the screen, which calls
  // OnUnInit once more.
  auto inits = std::make_shared<int>(0), uninits = std::make_shared<int>(0);
  screen->OnInit = [inits](TVornelScreen&) { ++*inits; };
  screen->OnUnInit = [uninits](TVornelScreen&) { ++*uninits; };
  screen->SetFiltering(true);
  screen->SetBlendMode(4);
  EXPECT_EQ(screen->Reset(), 0);
  EXPECT_EQ(*inits, 1);
  EXPECT_EQ(*uninits, 1);
  EXPECT_EQ(Device().GetTextureStageState(platform::StageState::MagFilter),
            platform::FILTER_LINEAR);
  EXPECT_EQ(Device().GetRenderState(RenderState::SrcBlend), platform::BLEND_SRCCOLOR);
  EXPECT_EQ(screen->CurrentBlendMode(), 4);

  // One reset is set to fail, and the caller learns of it from a nonzero result.
  Device().FailResets(1);
  EXPECT_NE(screen->Reset(), 0);

  // This screen was not initialised, so there is nothing to reset and the result is 1.
  TVornelScreen noDevice(nullptr);
  EXPECT_EQ(noDevice.Reset(), 1);
}

// While the device reports itself lost, BeginScene opens no scene and the matching EndScene
// presents nothing, so a game loop may go on calling both without testing for the loss.
TEST_F(DrawingFixture, LostDeviceSkipsFramesUntilReset) {
  Device().SetCooperativeLevel(platform::CooperativeLevel::Lost);
  screen->BeginScene();
  EXPECT_FALSE(screen->InScene());
  screen->EndScene();
  EXPECT_EQ(Device().Presents(), 0);

  // The window says the device's resources are gone: the next frame resets instead of drawing.
  Device().SetCooperativeLevel(platform::CooperativeLevel::Ok);
  screen->DeviceLost();
  Device().FailResets(1);
  screen->BeginScene();
  EXPECT_FALSE(screen->InScene());
  // The counter includes attempts that failed.
  EXPECT_EQ(Device().Resets(), 1);
  screen->BeginScene();  // the failed reset is tried again
  EXPECT_FALSE(screen->InScene());
  // This reset succeeds, yet its frame is still skipped; drawing resumes with the next BeginScene.
  EXPECT_EQ(Device().Resets(), 2);
  screen->BeginScene();
  EXPECT_TRUE(screen->InScene());
  screen->EndScene();
  EXPECT_EQ(Device().Presents(), 1);
}

// The flag and the device's windowed parameter have to change together, in both directions, and
// the screen must be ready again after the switch.
TEST_F(DrawingFixture, ToggleFullScreen) {
  screen->ToggleFullScreen();
  EXPECT_TRUE(screen->FullScreen);
  EXPECT_FALSE(Device().Params().windowed);
  EXPECT_TRUE(screen->Ready());
  screen->ToggleFullScreen();
  EXPECT_FALSE(screen->FullScreen);
  EXPECT_TRUE(Device().Params().windowed);
}

TEST_F(DrawingFixture, FailedDeviceCreationIsFatal) {
  platform::ClearShownMessages();
  // Two failures are needed because Initialize tries twice, the second time in software mode; with
  // one failure the retry would succeed.
  platform::FailHeadlessDeviceCreation(2);
  screen->Initialize();
  EXPECT_EQ(screen->Device(), nullptr);
  EXPECT_EQ(screen->RenderMode, engine::TRenderMode::rmSoftware);
  // The exit request reaches the observer that SetUp installed, which records the code, so the
  // test carries on after a fatal report and can look at the screen.
  ASSERT_EQ(exitCodes, std::vector<int>{1});
  const auto& shown = platform::ShownMessages();
  // An assertion, since the next lines index both messages.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Could not find any compatible Direct3D\ndevices.");
  EXPECT_EQ(shown[0].caption, "Error");
  EXPECT_EQ(shown[1].text, "This application will now exit.");
  // Without a device nothing is begun or drawn.
  screen->BeginScene();
  EXPECT_FALSE(screen->InScene());
}

// With a single failure the second attempt yields a device: no exit is requested, and RenderMode
// stays at software to show which attempt worked.
TEST_F(DrawingFixture, HardwareFailureRetriedOnce) {
  platform::FailHeadlessDeviceCreation(1);
  screen->Initialize();
  EXPECT_NE(screen->Device(), nullptr);
  EXPECT_TRUE(exitCodes.empty());
  EXPECT_EQ(screen->RenderMode, engine::TRenderMode::rmSoftware);
}

TEST_F(DrawingFixture, ScreenshotWrittenAtEndScene) {
  const std::string file = std::string(ZV_BINARY_DIR) + "/screen_test_shot.png";
  // A file left by an earlier run would let the load below succeed even if nothing had been
  // written.
  std::remove(file.c_str());
  // The request is only noted here; the file is written when the next scene ends.
  screen->RequestScreenshot(file);
  screen->BeginScene();
  screen->EndScene();
  platform::Picture shot;
  ASSERT_TRUE(shot.LoadFromFile(file));
  EXPECT_EQ(shot.Width(), 800);
  EXPECT_EQ(shot.Height(), 600);
  std::remove(file.c_str());
}

// The folder does not exist, so saving fails. The request has to be dropped after the first
// failure; if it stayed pending, each of the three frames would print its own line.
TEST_F(DrawingFixture, AFailedScreenshotIsReportedOnceNotRetriedEveryFrame) {
  screen->RequestScreenshot(std::string(ZV_BINARY_DIR) + "/no such folder/shot.png");
  testing::internal::CaptureStderr();
  for (int frame = 0; frame < 3; ++frame) {
    screen->BeginScene();
    screen->EndScene();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  // One report is one line, so the newlines are counted.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("Screenshot not saved"), std::string::npos) << said;
}

}  // namespace
