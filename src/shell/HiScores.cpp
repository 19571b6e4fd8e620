// High-score table.
#include "shell/HiScores.h"

#include <charconv>
#include <limits>

#include "engine/VornelFont.h"
#include "shell/Unit_space.h"

namespace {
// "Зуфа" in Windows-1251.
constexpr const char* kDefaultName = "\xc7\xf3\xf4\xe0";

// Points as stored; a text that is not a whole decimal number (a damaged Config.cfg) ranks
// above every score, so that a real result never silently replaces it by accident of parsing
// and the game-over sequence always goes on.
std::int64_t PointsValue(const std::string& text) {
  std::int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || text.empty()) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return value;
}
}  // namespace

std::array<THiScoreEntry, 11> DefaultHiScores() {
  std::array<THiScoreEntry, 11> table{};
  for (int i = 1; i <= 10; ++i) {
    table[i].Place = std::to_string(i);
    table[i].Name = kDefaultName;
    table[i].Points = std::to_string(1100 - 100 * i);
  }
  return table;
}

void ResetHiScores() {
  Space.HiScores = DefaultHiScores();
}

bool OfferScore(std::int32_t score, const std::string& name) {
  for (int i = 1; i <= 10; ++i) {
    if (PointsValue(Space.HiScores[i].Points) <= score) {
      // The rows below move down by one (the tenth falls off); each keeps its place number.
      for (int k = 10; k > i; --k) {
        Space.HiScores[k].Name = Space.HiScores[k - 1].Name;
        Space.HiScores[k].Points = Space.HiScores[k - 1].Points;
      }
      Space.HiScores[i].Name = name;
      Space.HiScores[i].Points = std::to_string(score);
      return true;
    }
  }
  return false;
}

void DrawHiScores(int highlighted) {
  engine::TVornelFont& font = *Form1->VornelFont1;
  font.SetFont("DS Crystal", 16, 0);
  font.SetColor(0xFFFFFFFF);
  const auto centred = [&font](const std::string& text, int centreX, int top) {
    font.TextOut(centreX - font.TextWidth(text) / 2, top, text);
  };
  for (int i = 1; i <= 10; ++i) {
    if (2 * i >= Space.ScreenFrame) continue;
    const int top = 180 + 23 * i;
    font.SetColor(i == highlighted ? 0xFFFFD040 : 0xFFFFFFFF);
    centred(Space.HiScores[i].Place, 177, top);
    centred(Space.HiScores[i].Name, 390, top);
    centred(Space.HiScores[i].Points, 608, top);
  }
  font.SetColor(0xFFFFFFFF);
}
