// The window's own keys: fullscreen and the screenshot.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdl_host_fixture.h"

namespace {

// F11 and Alt+Enter (either Enter key) switch between window and fullscreen;
// a second press switches back.
TEST_F(WindowHost, FullscreenKeysToggleTheWindow) {
  const struct {
    SDL_Keycode Key;
    std::uint16_t Modifiers;
  } cases[] = {{SDLK_F11, KMOD_NONE}, {SDLK_RETURN, KMOD_LALT}, {SDLK_KP_ENTER, KMOD_RALT}};
  for (const auto& c : cases) {
    Open(1);
    auto fullscreen = [this] { return (SDL_GetWindowFlags(host_->Window()) & SDL_WINDOW_FULLSCREEN) != 0; };
    ASSERT_FALSE(fullscreen());
    for (bool expected : {true, false}) {
      PushKey(c.Key, true, c.Modifiers);
      PushKey(c.Key, false, c.Modifiers);
      EXPECT_TRUE(ReadUntil([&] { return fullscreen() == expected; }))
          << SDL_GetKeyName(c.Key) << " modifiers " << c.Modifiers << " to " << expected;
    }
    EXPECT_FALSE(KeyHeld(0x1D)) << "Alt+Enter is not a select key";
    TearDown();
  }
}

// F12 writes the screen as a 640x400 PNG named with the date and time into
// the current directory, a second one beside it, and says so in the title.
TEST_F(WindowHost, ScreenshotKeySavesThePictureAndSaysWhere) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("pxavu-shot-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::path previous = fs::current_path();
  fs::current_path(folder);
  Open(2);
  DrawScene();
  auto shots = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  };
  for (std::size_t count : {1u, 2u}) {
    PushKey(SDLK_F12, true);
    PushKey(SDLK_F12, false);
    EXPECT_TRUE(ReadUntil([&] { return shots().size() == count; })) << count;
  }
  std::string title = SDL_GetWindowTitle(host_->Window());
  fs::current_path(previous);
  for (const std::string& name : shots()) {
    EXPECT_TRUE(name.starts_with("pxavu-") && name.ends_with(".png")) << name;
    // pxavu-YYYYMMDD-HHMMSS.png, the second with "-2" before the extension.
    EXPECT_TRUE(name.size() == 25 || name.substr(21, 2) == "-2") << name;
    std::uint8_t header[24] = {};
    std::FILE* file = std::fopen((folder / name).c_str(), "rb");
    ASSERT_NE(file, nullptr) << name;
    EXPECT_EQ(std::fread(header, 1, sizeof header, file), sizeof header);
    std::fclose(file);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG") << name;
    EXPECT_EQ((header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19]), 640) << name;
    EXPECT_EQ((header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23]), 400) << name;
    EXPECT_NE(title.find("saved pxavu-"), std::string::npos) << title;
  }
  fs::remove_all(folder);
}

}  // namespace
