// The module player: rendering, loop flag, end of module, damaged data.
#include <gtest/gtest.h>

#include <vector>

#include "platform/AudioFixtures.h"
#include "platform/ModulePlayer.h"

namespace {

using platform::ModuleError;
using platform::ModulePlayer;

// Renders in half-second reads, as the music thread does, until the player stops or
// `maxSeconds` have been produced; returns the bytes produced.
std::size_t RenderAll(ModulePlayer& player, double maxSeconds, std::vector<std::int16_t>* pcm) {
  constexpr std::size_t kRead = 88200;
  std::vector<std::uint8_t> buffer(kRead);
  std::size_t total = 0;
  while (total < maxSeconds * 88200) {
    const std::size_t got = player.Read(buffer.data(), kRead);
    if (got == 0) break;
    if (pcm) {
      const auto* samples = reinterpret_cast<const std::int16_t*>(buffer.data());
      pcm->insert(pcm->end(), samples, samples + got / 2);
    }
    total += got;
  }
  return total;
}

TEST(ModulePlayer, NonLoopingModuleEndsAfterOnePass) {
  const std::vector<std::uint8_t> xm = audio_fixtures::MakeXm(16);
  ModulePlayer player;
  player.SetWaveFormat(22050, 2, 16);
  player.Load(xm.data(), xm.size());
  EXPECT_NEAR(player.DurationSeconds(), 16 * 0.12, 0.01);

  std::vector<std::int16_t> pcm;
  const std::size_t bytes = RenderAll(player, 60, &pcm);
  // 16 rows of 0.12 s at 88200 bytes a second, plus the player's short release tail.
  EXPECT_GE(static_cast<double>(bytes) / 88200, 1.9);
  EXPECT_LE(static_cast<double>(bytes) / 88200, 2.2);
  EXPECT_GT(audio_fixtures::PeakLevel(pcm), 1000) << "the square wave is heard";
  std::uint8_t more[4096];
  EXPECT_EQ(player.Read(more, sizeof more), 0u) << "an ended module stays ended";
}

TEST(ModulePlayer, LoopFlagRepeatsForever) {
  const std::vector<std::uint8_t> xm = audio_fixtures::MakeXm(16);
  ModulePlayer player;
  player.SetMixerFlags(ModulePlayer::kLoopFlag);
  player.Load(xm.data(), xm.size());
  EXPECT_EQ(player.MixerFlags() & ModulePlayer::kLoopFlag, ModulePlayer::kLoopFlag);
  EXPECT_EQ(RenderAll(player, 10, nullptr), 10u * 88200) << "five passes and still going";

  // Clearing the bit lets the current pass be the last.
  player.SetMixerFlags(0);
  const std::size_t tail = RenderAll(player, 60, nullptr);
  EXPECT_LE(tail, 2u * 88200);
}

TEST(ModulePlayer, MonoOutputAndOddReadSizes) {
  const std::vector<std::uint8_t> xm = audio_fixtures::MakeXm(4);
  ModulePlayer player;
  player.SetWaveFormat(44100, 1, 16);
  player.Load(xm.data(), xm.size());
  std::uint8_t buffer[1001];
  // Only whole frames are produced.
  EXPECT_EQ(player.Read(buffer, sizeof buffer), 1000u);
  EXPECT_THROW(player.SetWaveFormat(22050, 2, 8), ModuleError);
  EXPECT_THROW(player.SetWaveFormat(100, 2, 16), ModuleError);
}

TEST(ModulePlayer, DamagedDataIsRefusedCleanly) {
  const std::vector<std::uint8_t> good = audio_fixtures::MakeXm(16);
  std::vector<std::uint8_t> wrongMagic = good;
  wrongMagic[0] = 'X';
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"garbage", std::vector<std::uint8_t>(5000, 0xA5)},
      {"wrong signature", wrongMagic},
      {"header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 70)},
  };
  for (const Case& c : cases) {
    ModulePlayer player;
    EXPECT_THROW(player.Load(c.bytes.data(), c.bytes.size()), ModuleError) << c.what;
    EXPECT_FALSE(player.Loaded()) << c.what;
    std::uint8_t buffer[64];
    EXPECT_EQ(player.Read(buffer, sizeof buffer), 0u) << c.what;
  }

  // A module whose sample data is cut off still loads and renders without reading past it.
  const std::vector<std::uint8_t> cut(good.begin(), good.end() - 40);
  ModulePlayer player;
  try {
    player.Load(cut.data(), cut.size());
    EXPECT_GT(RenderAll(player, 5, nullptr), 0u);
  } catch (const ModuleError&) {
    SUCCEED() << "refusing it is fine too";
  }
}

}  // namespace
