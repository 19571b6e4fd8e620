// Prints each line of a Config.cfg decoded, as "<line number>: <text in UTF-8>", padding removed.
#include <fstream>
#include <iostream>
#include <string>

#include "platform/Encoding.h"
#include "shell/Config.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: config_dump Config.cfg\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string text = StripPadding(DecodeLine(line));
    // "true" decodes with a leading zero byte.
    if (!text.empty() && text.front() == '\0') text.erase(0, 1);
    std::cout << ++number << ": " << platform::Cp1251ToUtf8(text) << '\n';
  }
  return 0;
}
