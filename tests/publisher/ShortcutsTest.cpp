// Web shortcuts: the Internet Shortcut reader, the paths data files may name, and what is
// handed to the desktop (a fake xdg-open records it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "publisher/ShareTestFiles.h"
#include "publisher/Shortcuts.h"
#include "support/TempDir.h"

namespace {

// Feeds literal file texts to InternetShortcutUrl, checks path and size rules on real files, then
// runs OpenShortcut through to a started child process. The file tests use relative names, so the
// TempDir object comes first in each of them. In the last test the fake opener's log is the only
// evidence: what was refused shows as a line that is absent.
TEST(InternetShortcut, TakesOnlyTheUrlKeyOfItsSectionAndOnlyWebAddresses) {
  // The last case puts 64 * 1024 semicolons after a well-formed URL line. The text is then longer
  // than 64 KiB, and the good address in front is refused with it.
  const struct {
    const char* name;
    std::string text;
    // Expected result; an empty string means that the text yields no address.
    std::string url;
  } cases[] = {
      {"plain", "[InternetShortcut]\nURL=http://example.org/play\n", "http://example.org/play"},
      {"crlf and https", "[InternetShortcut]\r\nURL=https://example.org/\r\n",
       "https://example.org/"},
      {"any case, spaces around", "  [internetshortcut] \n  url = HTTPS://Example.org/a?b=1 \n",
       "HTTPS://Example.org/a?b=1"},
      {"other keys and sections first",
       "[DEFAULT]\nBASEURL=http://wrong.example/\n[InternetShortcut]\nIconIndex=0\n"
       "URL=http://right.example/\nURL=http://second.example/\n",
       "http://right.example/"},
      {"bom", "\xEF\xBB\xBF[InternetShortcut]\nURL=http://example.org/\n", "http://example.org/"},
      {"key outside the section", "URL=http://example.org/\n[InternetShortcut]\n", ""},
      {"section left", "[InternetShortcut]\n[Other]\nURL=http://example.org/\n", ""},
      {"file scheme", "[InternetShortcut]\nURL=file:///usr/bin/xterm\n", ""},
      {"program", "[InternetShortcut]\nURL=/usr/bin/xterm\n", ""},
      {"option-like", "[InternetShortcut]\nURL=--help\n", ""},
      {"javascript", "[InternetShortcut]\nURL=javascript:alert(1)\n", ""},
      {"no host", "[InternetShortcut]\nURL=http:///etc/passwd\n", ""},
      {"space inside", "[InternetShortcut]\nURL=http://a.example/ b\n", ""},
      {"control character", "[InternetShortcut]\nURL=http://a.example/\x01\n", ""},
      {"empty", "", ""},
      {"too long", "[InternetShortcut]\nURL=http://example.org/\n" + std::string(64 * 1024, ';'),
       ""},
  };
  for (const auto& c : cases) EXPECT_EQ(InternetShortcutUrl(c.text), c.url) << c.name;
}

TEST(GameFolderPath, StaysInsideTheWorkingDirectory) {
  testsupport::TempDir dir;
  // One byte long, so the size limits 1 and 0 below lie on either side of the boundary.
  sharetest::WriteText("wdata/a.url", "x");
  // A link that leads out of the folder: wdata\etc\hostname contains no parent step, so a check of
  // the text alone would let it through.
  std::filesystem::create_directory_symlink("/etc", "wdata/etc");
  // A parent step is refused wherever it leads: wdata\..\wdata\a.url would end at an existing file
  // inside the folder.
  const struct {
    const char* path;
    bool inside;
  } cases[] = {
      {"wdata\\a.url", true},
      {"wdata/a.url", true},
      {"./wdata/a.url", true},
      {"", false},
      {"/etc/hostname", false},
      {"\\etc\\hostname", false},
      {"C:\\game\\a.url", false},
      {"..\\a.url", false},
      {"wdata\\..\\wdata\\a.url", false},
      {"wdata/../../a", false},
      {"wdata\\etc\\hostname", false},
      {"a\nb", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsGameFolderPath(c.path), c.inside) << c.path;
  EXPECT_TRUE(IsGameFile("wdata\\a.url", 1));
  EXPECT_FALSE(IsGameFile("wdata\\a.url", 0)) << "larger than allowed";
  EXPECT_FALSE(IsGameFile("wdata", 100)) << "a folder";
  EXPECT_FALSE(IsGameFile("wdata\\none.url", 100));
}

// Only a .url file's web address reaches xdg-open, as one argument, and the child holds no
// descriptor of the game.
TEST(OpenShortcut, OpensOnlyWebAddressesOfUrlFilesWithoutTheGamesDescriptors) {
  testsupport::TempDir dir;
  sharetest::FakeXdgOpen xdgOpen(dir.Path());
  const int file = ::open("/dev/null", O_RDONLY);  // no close-on-exec, as a library might do
  // dup2 leaves close-on-exec off on the copy, so descriptor 200 outlives an exec unless the
  // launching code closes it. The fake script looks for exactly this number.
  ASSERT_EQ(::dup2(file, 200), 200);
  ::close(file);
  sharetest::WriteText("moregames.url", "[InternetShortcut]\nURL=https://example.org/a b\n");
  sharetest::WriteText("play.txt", "[InternetShortcut]\nURL=https://example.org/txt\n");
  sharetest::WriteText("run.url", "[InternetShortcut]\nURL=file:///bin/sh\n");
  // A shell would expand $(id) and end the command at the semicolon, so the literal text in the
  // log shows that none was involved.
  sharetest::WriteText("website.url", "[InternetShortcut]\nURL=https://example.org/$(id);x\n");
  OpenShortcut("missing.url");
  OpenShortcut("moregames.url");
  OpenShortcut("play.txt");
  OpenShortcut("run.url");
  OpenShortcut("website.url");
  // WaitForLog lingers after the first line, so an opening of one of the refused files would add a
  // line and break the equality, as would the "inherited " mark.
  EXPECT_EQ(xdgOpen.WaitForLog(), "https://example.org/$(id);x\n");
  ::close(200);
}

}  // namespace
