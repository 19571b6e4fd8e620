// What a menu frame costs against a frame of busy play, on the real form and data.
//
//   bench_menu_frames pixels BUSY.replay
//     Headless: the screen pixels covered by each frame's quads (clipped to the field) in each
//     menu screen once its buttons have arrived, and in the play frames of the replayed level.
//     Prints menu_frame_pixels_vs_busy_play: the costliest menu screen's frame over the busy
//     level's median frame.
//   bench_menu_frames cpu BUSY.replay [SECONDS]
//     SDL's offscreen driver (with ZV_BENCH_WINDOW=1 a real window, for an X server such as
//     Xvfb): every menu screen and the busy level run paced at the frame cap of 120 a second,
//     one after the other in this process. The figure is the process's CPU time per frame times
//     120 frames a second: the share of one core the screen takes at the cap (on an idle
//     machine, what `top` shows; on a busy one it still counts the work, not the waiting).
//     Prints menu_cpu_percent_main, menu_cpu_percent (the costliest screen),
//     busy_play_cpu_percent and menu_cpu_vs_busy_play, the frames each reached a second (a
//     figure below 120 means the frames took longer than the cap allows) and the least of them,
//     frames_per_second_least. With ZV_BENCH_FULL_SCREEN=1 as well, the game is full screen
//     (as the options' switch puts it), at the X screen's size.
//   bench_menu_frames memory BUSY.replay [SWITCHES]
//     As cpu, unpaced: the resident memory in the main menu and in busy play, then again after
//     SWITCHES (50) rounds of menu -> game (the busy replay's first seconds) -> game over ->
//     menu. Prints rss_menu_mb, rss_play_mb and rss_growth_percent (the last round's menu
//     against the first's).
//   bench_menu_frames shots BUSY.replay DIR [ru|en]
//     SDL's offscreen driver: one PNG of each menu screen (same seed, same tick) into DIR, to
//     compare the pictures before and after a change of how they are drawn; the controls
//     screen too. The language (Russian unless named) picks the texts and the archive.
//
// Run where Data/ and Sounds/ are (Config.cfg is written there).
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/form_driver.h"
#include "engine/VornelScreen.h"
#include "game/screens/NewGame.h"
#include "platform/App.h"
#include "platform/headless/HeadlessGraphics.h"
#include "text/Texts.h"

namespace {

struct Point {
  double x, y;
};

// The part of a convex polygon inside the field (800 x 600), by clipping against each edge.
std::vector<Point> ClipToField(std::vector<Point> polygon) {
  const auto clip = [&](auto inside, auto cross) {
    std::vector<Point> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) out.push_back(cross(a, b));
    }
    polygon = std::move(out);
  };
  const auto atX = [](double x) {
    return [x](Point a, Point b) { return Point{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
  };
  const auto atY = [](double y) {
    return [y](Point a, Point b) { return Point{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
  };
  clip([](Point p) { return p.x >= 0; }, atX(0));
  clip([](Point p) { return p.x <= 800; }, atX(800));
  clip([](Point p) { return p.y >= 0; }, atY(0));
  clip([](Point p) { return p.y <= 600; }, atY(600));
  return polygon;
}

double Area(const std::vector<Point>& polygon) {
  double twice = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2;
}

// Pixels the recorded quads cover since the records were last forgotten.
double DrawnPixels(bool list = false) {
  double pixels = 0;
  for (const platform::RecordedDraw& draw : platform::HeadlessDevice()->Draws()) {
    std::vector<Point> fan;
    for (const platform::Vertex& v : draw.vertices) fan.push_back({v.x, v.y});
    const double area = fan.size() >= 3 ? Area(ClipToField(std::move(fan))) : 0;
    pixels += area;
    if (list && area > 0) {
      std::fprintf(stderr, "  %8.0f px  texture %dx%d  blend %u/%u%s\n", area,
                   draw.texture ? draw.texture->Width() : 0,
                   draw.texture ? draw.texture->Height() : 0, draw.srcBlend, draw.destBlend,
                   draw.alphaBlend ? "" : " opaque");
    }
  }
  return pixels;
}

// The same menu every run: the planet and the lights draw from the generator.
std::unique_ptr<TForm1> NewForm() {
  std::unique_ptr<TForm1> form = bench::NewMenuForm({.sound = false, .seed = 20261215u});
  // The whole screen, as the options' switch gives it (in a window only).
  if (std::getenv("ZV_BENCH_FULL_SCREEN") && form->VornelScreen1 &&
      !form->VornelScreen1->FullScreen) {
    form->VornelScreen1->ToggleFullScreen();
  }
  return form;
}

// Ticks paced like the frame timer: at most 120 a second, sleeping until the next is due.
class Pacer {
 public:
  void Wait() {
    const auto now = Clock::now();
    if (now < due_) {
      std::this_thread::sleep_until(due_);
      due_ += kPeriod;
    } else {
      due_ = now + kPeriod;
    }
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::nanoseconds kPeriod{1'000'000'000 / 120};
  Clock::time_point due_ = Clock::now();
};

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

struct MenuScreen {
  const char* name;
  std::uint8_t state;
};
// The screens of the menu loop that stay up while the player reads them.
constexpr MenuScreen kMenus[] = {{"main", stMainMenu},       {"help", stHelp},
                                 {"options", stOptions},     {"hiscores", stHiScores},
                                 {"clear", stClearHiScores}, {"exit", stExitConfirm}};

void Enter(TForm1& form, std::uint8_t state) {
  LeaveScreen(Space.ScreenState);
  // The question panels are entered from the screens that lead to them.
  if (state == stClearHiScores) EnterScreen(stHiScores), LeaveScreen(stHiScores);
  EnterScreen(state);
  (void)form;
}

int Pixels(const TReplay& busy) {
  std::unique_ptr<TForm1> form = NewForm();
  double costliest = 0;
  for (const MenuScreen& menu : kMenus) {
    Enter(*form, menu.state);
    // Past every slide-in, then one frame measured.
    for (int i = 0; i < 300; ++i) form->VornelTimer1Timer();
    platform::ForgetRecordedDrawing();
    form->VornelTimer1Timer();
    const double pixels = DrawnPixels(std::getenv("ZV_LIST_DRAWS") != nullptr);
    std::fprintf(stderr, "menu_frame_pixels_%s: %.0f\n", menu.name, pixels);
    costliest = std::max(costliest, pixels);
  }
  Enter(*form, stMainMenu);

  std::vector<double> play;
  TReplayRunOptions options;
  options.BeforeTick = [&](std::int32_t) { platform::ForgetRecordedDrawing(); };
  options.AfterTick = [&](std::int32_t) {
    if (Space.ScreenState == stPlaying) play.push_back(DrawnPixels());
  };
  PlayReplay(*form, busy, options);
  if (play.empty()) {
    std::fprintf(stderr, "bench_menu_frames: the replay has no play frames\n");
    return 1;
  }
  std::sort(play.begin(), play.end());
  const double median = play[play.size() / 2];
  std::fprintf(stderr, "busy_play_frame_pixels: median %.0f, 90th %.0f, most %.0f\n", median,
               play[play.size() * 9 / 10], play.back());
  std::printf("menu_frame_pixels: %.0f\n", costliest);
  std::printf("busy_play_frame_pixels: %.0f\n", median);
  std::printf("menu_frame_pixels_vs_busy_play: %.3f\n", costliest / median);
  return 0;
}

int Shots(const std::string& dir) {
  std::unique_ptr<TForm1> form = NewForm();
  std::vector<MenuScreen> screens(std::begin(kMenus), std::end(kMenus));
  screens.push_back({"controls", stControls});
  for (const MenuScreen& menu : screens) {
    Enter(*form, menu.state);
    for (int i = 0; i < 300; ++i) form->VornelTimer1Timer();
    form->VornelScreen1->RequestScreenshot(dir + "/" + menu.name + ".png");
    form->VornelTimer1Timer();
  }
  return 0;
}

int Cpu(const TReplay& busy, double seconds) {
  std::unique_ptr<TForm1> form = NewForm();
  platform::Application& app = platform::Application::Instance();
  const auto measure = [&](auto tick) {
    Pacer pacer;
    // Let the screen settle (slides, first textures) before measuring.
    for (int i = 0; i < 240; ++i) {
      pacer.Wait();
      app.ProcessMessages();
      tick();
    }
    const double cpu0 = CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    const int frames = static_cast<int>(seconds * 120);
    for (int i = 0; i < frames; ++i) {
      pacer.Wait();
      app.ProcessMessages();
      tick();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    return std::pair{100.0 * (CpuSeconds() - cpu0) / frames * 120, frames / wall};
  };
  double menu = 0, mainMenu = 0, leastRate = 1e9;
  for (const MenuScreen& screen : kMenus) {
    Enter(*form, screen.state);
    const auto [percent, rate] = measure([&] { form->VornelTimer1Timer(); });
    leastRate = std::min(leastRate, rate);
    std::fprintf(stderr, "menu_cpu_percent_%s: %.1f (%.1f frames a second)\n", screen.name, percent,
                 rate);
    if (screen.state == stMainMenu) mainMenu = percent;
    menu = std::max(menu, percent);
  }
  Enter(*form, stMainMenu);

  // The busy level at the same pace; its first seconds (the jump gate) are not play.
  Pacer pacer;
  double cpu0 = 0;
  int frames = 0;
  bool measuring = false;
  double percent = 0;
  auto wall0 = std::chrono::steady_clock::now();
  const int wanted = static_cast<int>(seconds * 120);
  TReplayRunOptions options;
  options.BeforeTick = [&](std::int32_t) {
    pacer.Wait();
    app.ProcessMessages();
  };
  options.AfterTick = [&](std::int32_t) {
    if (!measuring && Space.ScreenState == stPlaying) {
      measuring = true;
      cpu0 = CpuSeconds();
      wall0 = std::chrono::steady_clock::now();
    } else if (measuring && percent == 0 && ++frames == wanted) {
      percent = 100.0 * (CpuSeconds() - cpu0) / frames * 120;
      const double wall =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
      std::fprintf(stderr, "busy_play_frames_per_second: %.1f\n", frames / wall);
      leastRate = std::min(leastRate, frames / wall);
    }
  };
  options.MaxTicks = static_cast<std::int64_t>((seconds + 8) * 120);
  PlayReplay(*form, busy, options);
  if (measuring && percent == 0 && frames > 0) {
    percent = 100.0 * (CpuSeconds() - cpu0) / frames * 120;
  }
  std::printf("menu_cpu_percent_main: %.1f\n", mainMenu);
  std::printf("menu_cpu_percent: %.1f\n", menu);
  std::printf("busy_play_cpu_percent: %.1f\n", percent);
  std::printf("menu_cpu_vs_busy_play: %.3f\n", percent > 0 ? menu / percent : 0.0);
  std::printf("frames_per_second_least: %.1f\n", leastRate);
  return 0;
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

int Memory(const TReplay& busy, int switches) {
  std::unique_ptr<TForm1> form = NewForm();
  platform::Application& app = platform::Application::Instance();
  const auto menuTicks = [&] {
    for (int i = 0; i < 240; ++i) {
      app.ProcessMessages();
      form->VornelTimer1Timer();
    }
  };
  menuTicks();
  const double menu = ResidentMegabytes();
  double play = 0, firstRound = 0, lastRound = 0;
  for (int round = 0; round <= switches; ++round) {
    TReplayRunOptions options;
    // Past the jump gate into play, then out as the last life ends.
    options.MaxTicks = 1200;
    options.BeforeTick = [&](std::int32_t) { app.ProcessMessages(); };
    PlayReplay(*form, busy, options);
    if (round == 0) play = ResidentMegabytes();
    EnterScreen(stGameOver);
    GameOverNoSend();
    Enter(*form, stMainMenu);
    menuTicks();
    if (round == 1) firstRound = ResidentMegabytes();
    lastRound = ResidentMegabytes();
    // The main arena's blocks in use: growth there is ours, growth of the rest is the driver's.
    const struct mallinfo2 heap = mallinfo2();
    std::fprintf(stderr, "round %d: rss %.1f MB, main heap in use %.1f MB\n", round, lastRound,
                 (heap.uordblks + heap.hblkhd) / 1048576.0);
  }
  std::fprintf(stderr, "rss_menu_mb after the first round: %.1f, after round %d: %.1f\n",
               firstRound, switches, lastRound);
  std::printf("rss_menu_mb: %.1f\n", menu);
  std::printf("rss_play_mb: %.1f\n", play);
  std::printf("rss_growth_percent: %.2f\n",
              firstRound > 0 ? 100.0 * (lastRound - firstRound) / firstRound : 0.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (argc < 3 ||
      (mode != "pixels" && mode != "cpu" && mode != "memory" && !(mode == "shots" && argc > 3))) {
    std::fprintf(stderr,
                 "usage: bench_menu_frames pixels|cpu|memory BUSY.replay [SECONDS|SWITCHES]\n"
                 "       bench_menu_frames shots BUSY.replay DIR [ru|en]\n");
    return 2;
  }
  const bool pixels = mode == "pixels";
  const std::optional<TReplay> busy = bench::LoadReplay("bench_menu_frames", argv[2]);
  if (!busy) return 2;
  if (mode == "shots" && argc > 4) {
    text::TLanguage language{};
    if (!text::LanguageFromCode(argv[4], language)) {
      std::fprintf(stderr, "bench_menu_frames: the language is ru or en\n");
      return 2;
    }
    text::SetLanguage(language);
  }
  const char* window = std::getenv("ZV_BENCH_WINDOW");
  const platform::RunMode run = pixels ? platform::RunMode::Headless
                                : window && std::strcmp(window, "1") == 0
                                    ? platform::RunMode::Window
                                    : platform::RunMode::Offscreen;
  if (!bench::OpenGameWindow(run, "menu bench")) return 1;
  if (mode == "shots") return Shots(argv[3]);
  if (mode == "memory") return Memory(*busy, argc > 3 ? std::atoi(argv[3]) : 50);
  return pixels ? Pixels(*busy) : Cpu(*busy, argc > 3 ? std::atof(argv[3]) : 5.0);
}
