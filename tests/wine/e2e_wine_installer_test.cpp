// The Windows installer end to end, under wine in a prefix of its own: the
// silent install over an older version, what it writes, the installed
// program playing through the VLC the registry names (the stand-in
// libvlc.dll), the program it chooses for the viewer's VLC, and the silent
// uninstall, which leaves the prefix as it was.
//
// The viewers' installer is a 32-bit program. Where wine cannot run 32-bit
// programs, the same script built on NSIS's 64-bit stub stands in for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "wine_dialog.h"
#include "windows_libvlc.h"
#include "wine_support.h"
#include "x11_session.h"
#include "xvfb.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const std::string UninstallKey = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tessovar";

bool WineRuns32Bit() { return WhyNo32BitWine().empty(); }

// The installers under test: the viewers' own where wine runs them.
const char* SetupUnderTest() { return WineRuns32Bit() ? TESSOVAR_SETUP : TESSOVAR_SETUP_AMD64_STUB; }
const char* OlderSetupUnderTest() { return WineRuns32Bit() ? OLDER_SETUP : OLDER_SETUP_AMD64_STUB; }

// 64 or 32, from a program's PE header; 0 for anything else.
int Bits(const fs::path& program) {
  std::ifstream in(program, std::ios::binary);
  unsigned char header[4096] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const size_t pe = header[0x3C] | header[0x3D] << 8;
  if (pe + 6 > sizeof header) return 0;
  const unsigned machine = header[pe + 4] | header[pe + 5] << 8;
  return machine == 0x8664 ? 64 : machine == 0x14C ? 32 : 0;
}

class Installer : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<Xvfb>();
    x_ = std::make_unique<X11Session>();
    char folder[] = "/tmp/tessovar-installer-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    prefix_ = folder_ / "prefix";
    // What wine says when a prefix cannot be made.
    const fs::path said = folder_ / "boot.log";
    const int booted = Shell("sh -c \"'" WINE_RUN "' cmd /c exit 2>'" + said.string() + "'\"");
    Shell("wineserver -w");
    std::ifstream log(said);
    ASSERT_EQ(booted, 0) << "no prefix:\n" << std::string(std::istreambuf_iterator<char>(log), {});
    if (!WineRuns32Bit())
      std::cout << "32-bit programs do not run here: testing " << fs::path(SetupUnderTest()).filename() << "\n";
  }
  void TearDown() override {
    EndWine(prefix_);
    x_.reset();
    server_.reset();
    fs::remove_all(folder_);
  }

  int Shell(const std::string& command, std::string* output = nullptr) { return InPrefix(prefix_, command, output); }
  int Wine(const std::string& command, std::string* output = nullptr) { return WineIn(prefix_, command, output); }
  // A setup program or an uninstaller, which goes on in a copy of itself:
  // done once wine has nothing left to run.
  int WineToTheEnd(const std::string& command) {
    const int status = Wine(command);
    Shell("wineserver -w");
    return status;
  }

  // The values of a registry key (not its subkeys), name to "TYPE data".
  std::map<std::string, std::string> Values(const std::string& key) {
    std::string text;
    std::map<std::string, std::string> values;
    if (Wine("reg query '" + key + "'", &text) != 0) return values;
    std::istringstream lines(text);
    const std::regex value(R"(^    (.+?)    (REG_[A-Z_]+)    ?(.*?)\r?$)");
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (std::regex_match(line, m, value)) values[m[1]] = m[2].str() + " " + m[3].str();
    }
    return values;
  }
  bool KeyExists(const std::string& key) { return Wine("reg query '" + key + "'") == 0; }

  // The current user's part of the registry, as reg exports it, without
  // what wine itself keeps changing.
  std::string UsersRegistry() {
    const fs::path file = folder_ / "hkcu.reg";
    Wine("reg export HKCU '" + WindowsPath(file) + "' /y");
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {}), text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += bytes[i] ? bytes[i] : '?';  // UTF-16LE, ASCII
    std::istringstream lines(text);
    std::string kept, section;
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line[0] == '[') section = line;
      if (section.find("\\Software\\Wine") != std::string::npos) continue;
      kept += line + "\n";
    }
    return kept;
  }

  // The lines of a that b lacks, in order.
  static std::string LinesOnlyIn(const std::string& a, const std::string& b) {
    std::istringstream as(a), bs(b);
    std::multiset<std::string> others;
    for (std::string line; std::getline(bs, line);) others.insert(line);
    std::string only;
    for (std::string line; std::getline(as, line);) {
      const auto found = others.find(line);
      if (found == others.end()) only += line + "\n";
      else others.erase(found);
    }
    return only;
  }

  fs::path UnixPath(const std::string& windows) {
    std::string unix;
    Shell("winepath -u '" + windows + "'", &unix);
    while (!unix.empty() && (unix.back() == '\n' || unix.back() == '\r')) unix.pop_back();
    return unix;
  }

  // The installed program plays programme.mp4 of the test's folder through
  // the stand-in the registry names; wine is left with nothing running.
  void ExpectItPlays(const fs::path& program) {
    const fs::path log = folder_ / "calls.log";
    {
      Program playing({program.string(), WindowsPath(folder_ / "programme.mp4")},
                      {"WINEPREFIX=" + prefix_.string(), "WINEDEBUG=-all",
                       "TESSOVAR_STANDIN_LOG=" + WindowsPath(log)},
                      WINE_RUN);
      EXPECT_TRUE(WaitFor(
          [&] {
            std::ifstream calls(log);
            for (std::string line; std::getline(calls, line);)
              if (line == "set_time 0") return true;
            return false;
          },
          30s))
          << playing.Log();
    }
    EndWine(prefix_);
  }

  std::unique_ptr<Xvfb> server_;
  std::unique_ptr<X11Session> x_;
  fs::path folder_, prefix_;
};

TEST_F(Installer, InstallsForTheUserOverAnOlderVersionPlaysAndUninstallsCleanly) {
  // Somebody else's player of .mkv, which neither step may touch.
  Wine("reg add 'HKCU\\Software\\Classes\\.mkv' /ve /d Other.Player /f");
  Wine("reg add 'HKCU\\Software\\Classes\\.mkv\\OpenWithProgids' /v Other.Player /t REG_NONE /f");
  const std::string before = UsersRegistry();

  ASSERT_EQ(WineToTheEnd("'" + std::string(OlderSetupUnderTest()) + "' /S"), 0);
  EXPECT_EQ(Values(UninstallKey)["DisplayVersion"], "REG_SZ 0.9");
  ASSERT_EQ(WineToTheEnd("'" + std::string(SetupUnderTest()) + "' /S"), 0);

  // One entry, the newer one, in the per-user program folder.
  std::map<std::string, std::string> entry = Values(UninstallKey);
  const std::string location = entry["InstallLocation"].substr(7);
  EXPECT_TRUE(std::regex_match(location, std::regex(R"(C:\\users\\[^\\]+\\AppData\\Local\\Programs\\Tessovar)")))
      << location;
  const std::map<std::string, std::string> expected = {
      {"DisplayName", "REG_SZ Tessovar"},
      {"DisplayVersion", "REG_SZ " TESSOVAR_VERSION},
      {"Publisher", "REG_SZ The Tessovar developers"},
      {"DisplayIcon", "REG_SZ \"" + location + "\\tessovar.exe\""},
      {"InstallLocation", "REG_SZ " + location},
      {"UninstallString", "REG_SZ \"" + location + "\\uninstall.exe\""},
      {"QuietUninstallString", "REG_SZ \"" + location + "\\uninstall.exe\" /S"},
      {"NoModify", "REG_DWORD 0x1"},
      {"NoRepair", "REG_DWORD 0x1"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(entry[name], value) << name;
  EXPECT_TRUE(std::regex_match(entry["EstimatedSize"], std::regex("REG_DWORD 0x[0-9a-f]+")));
  EXPECT_GT(std::stoul(entry["EstimatedSize"].substr(10), nullptr, 16), 100u) << "KiB";
  EXPECT_EQ(entry.size(), expected.size() + 1) << "values of its own only";
  std::string entries;
  Wine("reg query 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall'", &entries);
  size_t ours = 0;
  for (size_t at = 0; (at = entries.find("Tessovar", at)) != std::string::npos; ++at) ++ours;
  EXPECT_EQ(ours, 1u) << "one uninstall entry:\n" << entries;

  const fs::path folder = UnixPath(location);
  for (const char* file : {"tessovar.exe", "README.txt", "LICENSE.txt", "uninstall.exe"})
    EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
  EXPECT_EQ(fs::file_size(folder / "tessovar.exe"), fs::file_size(TESSOVAR_EXE_64))
      << "no VLC on 64-bit Windows: the 64-bit program";
  const fs::path shortcut =
      UnixPath(location.substr(0, location.find("\\AppData\\")) +
               "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Tessovar.lnk");
  EXPECT_TRUE(fs::is_regular_file(shortcut)) << shortcut;

  // "Open with", never the default player.
  const std::string open = "\"" + location + "\\tessovar.exe\" \"%1\"";
  EXPECT_EQ(Values("HKCU\\Software\\Classes\\Applications\\tessovar.exe\\shell\\open\\command")["(Default)"],
            "REG_SZ " + open);
  EXPECT_EQ(Values("HKCU\\Software\\Classes\\Tessovar.Video\\shell\\open\\command")["(Default)"],
            "REG_SZ " + open);
  const std::map<std::string, std::string> types =
      Values("HKCU\\Software\\Classes\\Applications\\tessovar.exe\\SupportedTypes");
  for (const char* type : {".mp4", ".mkv", ".avi"}) {
    EXPECT_EQ(types.count(type), 1u) << type;
    const std::string progIds = std::string("HKCU\\Software\\Classes\\") + type + "\\OpenWithProgids";
    EXPECT_EQ(Values(progIds).count("Tessovar.Video"), 1u) << type;
  }
  EXPECT_EQ(Values("HKCU\\Software\\Classes\\.mkv")["(Default)"], "REG_SZ Other.Player");
  EXPECT_EQ(Values("HKCU\\Software\\Classes\\.mp4").count("(Default)"), 0u);

  // Installed, it plays through the VLC the registry names.
  const fs::path vlc = folder_ / "VLC";
  fs::create_directories(vlc);
  fs::copy_file(STANDIN_LIBVLC_64, vlc / "libvlc.dll");
  std::ofstream(folder_ / "programme.mp4") << "stands in for a video";
  ASSERT_EQ(RegisterVlc(prefix_, 64, WindowsPath(vlc)), 0);
  ExpectItPlays(folder / "tessovar.exe");
  Wine("reg delete 'HKLM\\SOFTWARE\\VideoLAN' /f /reg:64");

  // The silent uninstall takes away what the install wrote, and only that.
  ASSERT_EQ(WineToTheEnd(entry["QuietUninstallString"].substr(7)), 0);
  EXPECT_FALSE(fs::exists(folder)) << "the program's folder";
  EXPECT_FALSE(fs::exists(shortcut));
  for (const char* key : {"HKCU\\Software\\Classes\\Applications\\tessovar.exe",
                          "HKCU\\Software\\Classes\\Tessovar.Video", "HKCU\\Software\\Classes\\.mp4",
                          "HKCU\\Software\\Classes\\.avi"})
    EXPECT_FALSE(KeyExists(key)) << key;
  EXPECT_FALSE(KeyExists(UninstallKey));
  EXPECT_EQ(LinesOnlyIn(before, UsersRegistry()), "") << "gone from the prefix";
  EXPECT_EQ(LinesOnlyIn(UsersRegistry(), before), "") << "left in the prefix";
}

// Without VLC where the program looks for it, the installer says so, in the
// program's own words, and installs anyway.
TEST_F(Installer, SaysOnceThatVlcIsMissingAndInstallsAnyway) {
  Program setup({SetupUnderTest()}, {"WINEPREFIX=" + prefix_.string(), "WINEDEBUG=-all"}, WINE_RUN);
  // NSIS titles its pages "Tessovar Setup " and its boxes "Tessovar Setup".
  // The folder's page is up once its Install button is, the default one.
  const auto hasInstallButton = [&] {
    const std::optional<DialogText> page = ReadDialog(prefix_.string(), "Tessovar Setup ", 30s);
    return page && page->Of("Button").find("&Install") != std::string::npos;
  };
  ASSERT_TRUE(WaitFor(hasInstallButton, 60s)) << setup.Log();
  Window page = 0;
  ASSERT_TRUE(WaitFor([&] { return (page = x_->FindViewable("Tessovar Setup ")) != 0; }, 30s));
  x_->Focus(page);
  x_->PressKeysym("Return");
  const std::optional<DialogText> said = ReadDialog(prefix_.string(), "Tessovar Setup", 30s);
  ASSERT_TRUE(said) << "no message box";
  EXPECT_EQ(said->Of("Static"),
            "Tessovar needs VLC 3.0 (64-bit). Install it, or put libvlc.dll, libvlccore.dll and the plugins "
            "folder beside tessovar.exe.")
      << "no VLC on 64-bit Windows: the 64-bit program's words";
  Window box = 0;
  ASSERT_TRUE(WaitFor([&] { return (box = x_->FindViewable("Tessovar Setup")) != 0; }, 30s));
  x_->Focus(box);
  x_->PressKeysym("Return");
  EXPECT_TRUE(WaitFor([&] { return !Values(UninstallKey).empty(); }, 20s)) << "not installed";
  EndWine(prefix_);
}

// The installer installs the program the viewer's VLC needs, each VLC
// registered in the registry view of its own architecture; installed over
// the other architecture, it replaces it in place.
TEST_F(Installer, InstallsTheProgramTheViewersVlcNeedsAndReplacesTheOther) {
  const std::string before = UsersRegistry();
  const fs::path vlc64 = folder_ / "VLC64", vlc32 = folder_ / "VLC32";
  fs::create_directories(vlc64);
  fs::create_directories(vlc32);
  fs::copy_file(STANDIN_LIBVLC_64, vlc64 / "libvlc.dll");
  fs::copy_file(STANDIN_LIBVLC_32, vlc32 / "libvlc.dll");
  auto registerVlc = [&](int bits, bool present) {
    return RegisterVlc(prefix_, bits, present ? WindowsPath(bits == 64 ? vlc64 : vlc32) : "");
  };
  auto installed = [&] { return UnixPath(Values(UninstallKey)["InstallLocation"].substr(7)) / "tessovar.exe"; };
  auto uninstall = [&] {
    ASSERT_EQ(WineToTheEnd(Values(UninstallKey)["QuietUninstallString"].substr(7)), 0);
  };

  const struct {
    bool vlc64, vlc32;
    int program;
  } cases[] = {{false, true, 32}, {true, false, 64}, {true, true, 64}, {false, false, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("64-bit VLC: ") + (c.vlc64 ? "yes" : "no") + ", 32-bit VLC: " +
                 (c.vlc32 ? "yes" : "no"));
    registerVlc(64, c.vlc64);
    registerVlc(32, c.vlc32);
    ASSERT_EQ(WineToTheEnd("'" + std::string(SetupUnderTest()) + "' /S"), 0);
    EXPECT_EQ(Bits(installed()), c.program);
    EXPECT_EQ(fs::file_size(installed()), fs::file_size(c.program == 64 ? TESSOVAR_EXE_64 : TESSOVAR_EXE_32));
    uninstall();
  }

  // The 32-bit program for the 32-bit VLC, playing through it.
  registerVlc(64, false);
  registerVlc(32, true);
  ASSERT_EQ(WineToTheEnd("'" + std::string(SetupUnderTest()) + "' /S"), 0);
  ASSERT_EQ(Bits(installed()), 32);
  if (WineRuns32Bit()) {
    std::ofstream(folder_ / "programme.mp4") << "stands in for a video";
    ExpectItPlays(installed());
  } else {
    std::cout << "the 32-bit program is not played: 32-bit programs do not run here\n";
  }

  // A 64-bit VLC arrives: the 64-bit program replaces the 32-bit one in place.
  const std::string location = Values(UninstallKey)["InstallLocation"];
  registerVlc(64, true);
  ASSERT_EQ(WineToTheEnd("'" + std::string(SetupUnderTest()) + "' /S"), 0);
  EXPECT_EQ(Values(UninstallKey)["InstallLocation"], location);
  EXPECT_EQ(Bits(installed()), 64);
  std::string entries;
  Wine("reg query 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall'", &entries);
  EXPECT_NE(entries.find("Tessovar"), std::string::npos);
  EXPECT_EQ(entries.find("Tessovar"), entries.rfind("Tessovar")) << "one uninstall entry:\n" << entries;
  const fs::path programs = installed().parent_path().parent_path().parent_path().parent_path() /
                            "Roaming/Microsoft/Windows/Start Menu/Programs";
  std::vector<std::string> shortcuts;
  for (const auto& file : fs::directory_iterator(programs))
    if (file.path().extension() == ".lnk") shortcuts.push_back(file.path().filename().string());
  EXPECT_EQ(shortcuts, std::vector<std::string>{"Tessovar.lnk"});
  EXPECT_EQ(Values("HKCU\\Software\\Classes\\Applications\\tessovar.exe\\shell\\open\\command")["(Default)"],
            "REG_SZ \"" + location.substr(7) + "\\tessovar.exe\" \"%1\"");

  uninstall();
  registerVlc(64, false);
  registerVlc(32, false);
  EXPECT_EQ(LinesOnlyIn(before, UsersRegistry()), "") << "gone from the prefix";
  EXPECT_EQ(LinesOnlyIn(UsersRegistry(), before), "") << "left in the prefix";
}

// With the viewer's real VLC 3 registered, of either architecture, the
// installer installs the program that VLC needs and the installed program
// plays through it: the test programme's frames show in the panel.
class InstallerWithRealVlc : public Installer, public ::testing::WithParamInterface<int> {};

TEST_P(InstallerWithRealVlc, TheInstalledProgramPlaysThroughTheViewersVlc) {
  const int bits = GetParam();
  if (WindowsLibVlcRoot().empty())
    GTEST_SKIP() << "No libVLC for Windows to test with: set TESSOVAR_WINDOWS_LIBVLC to a folder with win64/ "
                    "and win32/ as VLC lays them out.";
  if (bits == 32 && !WineRuns32Bit()) GTEST_SKIP() << "the 32-bit VLC is not tried: " << WhyNo32BitWine();
  fs::create_symlink(TestMedia("programme.mp4"), folder_ / "programme.mp4");
  ASSERT_EQ(WhatWindowsLibVlcLacks(bits), "") << "the libVLC for Windows given is not whole";
  ASSERT_TRUE(InstallWindowsLibVlc(prefix_, bits));
  std::cout << "libVLC " << WindowsLibVlcVersion(prefix_, bits) << " (" << WindowsLibVlcFolder(bits).string()
            << ")" << std::endl;
  ASSERT_EQ(WineToTheEnd("'" + std::string(SetupUnderTest()) + "' /S"), 0);
  const fs::path installed = UnixPath(Values(UninstallKey)["InstallLocation"].substr(7)) / "tessovar.exe";
  EXPECT_EQ(Bits(installed), bits);
  {
    Program playing({installed.string(), WindowsPath(folder_ / "programme.mp4")},
                    {"WINEPREFIX=" + prefix_.string(), "WINEDEBUG=-all"}, WINE_RUN);
    const Rect panel{240, 180, 320, 240};  // a 320x240 picture on the 800x600 screen
    EXPECT_TRUE(WaitFor([&] { return ReadTimecode(x_->Grab(), panel).has_value(); }, 40s))
        << "no picture\n" << playing.Log();
  }
  EndWine(prefix_);
  ASSERT_EQ(WineToTheEnd(Values(UninstallKey)["QuietUninstallString"].substr(7)), 0);
  RegisterVlc(prefix_, bits, "");
}

INSTANTIATE_TEST_SUITE_P(Vlc, InstallerWithRealVlc, ::testing::Values(64, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

}  // namespace
