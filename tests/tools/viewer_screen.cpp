/*
 * Opens a picture in a viewer on a virtual X screen and judges from a screenshot whether its
 * colours arrived. ShowInViewer counts the picture's colours, hands the commonest to a shell
 * script that takes the shot, then counts the colours of the shot and compares. Both counts use
 * the same "#RRGGBB" keys, which is what makes them comparable. HaveProgram lets a caller find out
 * beforehand whether a program is installed.
 */
#include "tools/viewer_screen.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tools/pitool_fixture.h"

namespace {

constexpr int SecondsToShow = 60;

std::string HexColour(const std::uint8_t* rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
  return text;
}

// A file that cannot be opened gives an empty string.
std::string LogText(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A screenshot of few colours comes as a palette PNG.
std::map<std::string, long> ScreenColours(const PngImage& screen) {
  if (screen.ColourType != 3) {
    int channels = screen.ColourType == 6 ? 4 : 3;  // RGB or RGB with alpha
    return ColourCounts(screen.Samples.data(), screen.Samples.size() / channels, channels);
  }
  std::vector<std::uint8_t> rgb;
  for (std::uint8_t index : screen.Samples) rgb.insert(rgb.end(), &screen.Palette.at(3 * index), &screen.Palette.at(3 * index) + 3);
  return ColourCounts(rgb.data(), rgb.size() / 3, 3);
}

}  // namespace

// The name goes between single quotes and so must not contain one.
bool HaveProgram(const std::string& name) {
  return std::system(("command -v '" + name + "' >/dev/null 2>&1").c_str()) == 0;
}

// With 4 channels the step skips the alpha byte.
std::map<std::string, long> ColourCounts(const std::uint8_t* pixels, std::size_t count, int channels) {
  std::map<std::string, long> counts;
  for (std::size_t i = 0; i < count; ++i) ++counts[HexColour(pixels + i * channels)];
  return counts;
}

ViewerShot ShowInViewer(const std::string& viewer, const std::string& picture, const std::vector<std::uint8_t>& rgb,
                        const std::string& shot) {
  ViewerShot result;
  // rgb needs at least one pixel, or there is no commonest colour to read below.
  std::map<std::string, long> colours = ColourCounts(rgb.data(), rgb.size() / 3, 3);
  // The picture's most common colour is the one to wait for.
  auto commonest = std::max_element(colours.begin(), colours.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; });
  // The colour is quoted because # would start a shell comment; viewer is not, so it may carry
  // arguments.
  std::string command = "timeout " + std::to_string(2 * SecondsToShow) +
                        " xvfb-run -a -s '-screen 0 1024x768x24' " +
                        ShellQuoted(std::string(PXAVU_SOURCE_DIR) + "/tests/tools/viewer_screenshot.sh") + " " +
                        ShellQuoted(shot) + " '" + commonest->first + "' " + std::to_string(SecondsToShow) + " " +
                        viewer + " " + ShellQuoted(picture);
  int status = std::system(command.c_str());
  result.Shown = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  PngImage screen;
  // An unreadable screenshot also ends here, with Shown still true and Report filled.
  if (!result.Shown || !ReadPngImage(shot, screen)) {
    result.Report = command + "\n" + LogText(shot + ".log");
    return result;
  }
  std::map<std::string, long> seen = ScreenColours(screen);
  long pixels = static_cast<long>(rgb.size() / 3);
  for (const auto& [colour, count] : colours) {
    // Colours under one percent are skipped: in 640 x 400 pixels, those with fewer than 2560.
    if (count * 100 < pixels) continue;
    ++result.Checked;
    // A tenth may be lost: 2560 pixels need 2304 on screen. An absent colour counts as 0.
    if (seen[colour] < count * 9 / 10) result.Missing.push_back(colour);
  }
  return result;
}
