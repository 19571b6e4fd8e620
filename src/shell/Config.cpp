// Config.cfg and its text codec.
#include "shell/Config.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "shell/Unit_space.h"

namespace {
// 32 symbols that travel unescaped in a URL query and cannot be confused with each other.
constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr const char* kConfigFile = "Config.cfg";

int SymbolValue(char c) {
  for (int v = 0; v < 32; ++v) {
    if (kAlphabet[v] == c) return v;
  }
  return -1;
}

// Writes `data` to `path` through a temporary file in the same directory renamed over it.
bool WriteFileAtomically(const std::string& path, const std::string& data, std::string& error) {
  const std::string temp = path + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}
}  // namespace

std::string EncodeText(const std::string& text) {
  std::string bits;
  bits.reserve(text.size() * 8 + 4);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    for (int b = 7; b >= 0; --b) bits += ((byte >> b) & 1) ? '1' : '0';
  }
  while (bits.size() % 5 != 0) bits.insert(bits.begin(), '0');
  std::string line;
  for (std::size_t i = 0; i < bits.size(); i += 5) {
    int v = 0;
    for (std::size_t k = 0; k < 5; ++k) v = (v << 1) | (bits[i + k] != '0' ? 1 : 0);
    line += kAlphabet[v];
  }
  return line;
}

std::string DecodeLine(const std::string& line) {
  std::string bits;
  for (const char c : line) {
    const int v = SymbolValue(c);
    if (v < 0) continue;
    for (int b = 4; b >= 0; --b) bits += ((v >> b) & 1) ? '1' : '0';
  }
  while (bits.size() % 8 != 0) bits.insert(bits.begin(), '0');
  std::string text;
  for (std::size_t i = 0; i < bits.size(); i += 8) {
    int byte = 0;
    for (std::size_t k = 0; k < 8; ++k) byte = (byte << 1) | (bits[i + k] == '1' ? 1 : 0);
    text += static_cast<char>(byte);
  }
  return text;
}

std::string PadText(const std::string& text) {
  std::string padded = text;
  while (padded.size() % 5 != 0) padded += '%';
  return padded;
}

std::string StripPadding(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '%') --end;
  return text.substr(0, end);
}

std::vector<std::string> ConfigLines() {
  std::vector<std::string> lines;
  lines.push_back(EncodeText(Space.FullScreen ? "true" : "false"));
  lines.push_back(EncodeText(Space.MusicOn ? "true" : "false"));
  lines.push_back(EncodeText(Space.SoundOn ? "true" : "false"));
  // The two typed texts keep their padding in the state until a screen strips them.
  Space.AddInfo = PadText(Space.AddInfo);
  Space.PlayerName = PadText(Space.PlayerName);
  lines.push_back(Space.AddInfo.empty() ? std::string() : EncodeText(Space.AddInfo));
  lines.push_back(Space.PlayerName.empty() ? std::string() : EncodeText(Space.PlayerName));
  for (int i = 1; i <= 10; ++i) {
    lines.push_back(EncodeText(PadText(Space.HiScores[i].Name)));
    lines.push_back(EncodeText(PadText(Space.HiScores[i].Points)));
  }
  return lines;
}

bool SaveConfig() {
  std::string data;
  for (const std::string& line : ConfigLines()) data += line + "\r\n";
  std::string error;
  if (WriteFileAtomically(platform::HostPath(kConfigFile), data, error)) return true;
  // "Не удалось сохранить настройки" in Windows-1251.
  platform::ShowMessageBox(
      "\xcd\xe5 \xf3\xe4\xe0\xeb\xee\xf1\xfc \xf1\xee\xf5\xf0\xe0\xed\xe8\xf2\xfc "
      "\xed\xe0\xf1\xf2\xf0\xee\xe9\xea\xe8 (Config.cfg): " +
          error,
      "Error", platform::MessageButtons::Ok, platform::MessageIcon::Error);
  return false;
}

void LoadConfig(const std::function<void()>& applyFullScreen) {
  // Something other than a readable file (a directory, say) keeps the defaults.
  if (!platform::FileExists(kConfigFile)) return;
  std::ifstream file(platform::HostPath(kConfigFile), std::ios::binary);
  if (!file) return;
  std::stringstream content{
      std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}};
  if (file.bad()) return;
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < 25 && std::getline(content, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // A line missing at the end reads as empty.
  lines.resize(25);
  if (DecodeLine(lines[0]) != "false") {
    Space.FullScreen = true;
    Space.AppliedFullScreen = true;
    if (applyFullScreen) applyFullScreen();
  }
  if (DecodeLine(lines[1]) == "false") Space.MusicOn = false;
  if (DecodeLine(lines[2]) == "false") Space.SoundOn = false;
  Space.AddInfo = StripPadding(DecodeLine(lines[3]));
  Space.PlayerName = StripPadding(DecodeLine(lines[4]));
  for (int i = 1; i <= 10; ++i) {
    const std::string name = StripPadding(DecodeLine(lines[5 + 2 * (i - 1)]));
    const std::string points = StripPadding(DecodeLine(lines[6 + 2 * (i - 1)]));
    if (!name.empty()) Space.HiScores[i].Name = name;
    if (!points.empty()) Space.HiScores[i].Points = points;
  }
}
