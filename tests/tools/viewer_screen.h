// A desktop picture viewer on a virtual screen, for the tests of the image
// loaders: the viewer runs under xvfb-run until a screenshot holds the
// picture's commonest colour, and the screenshot is then checked to show
// the picture at its size.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

bool HaveProgram(const std::string& name);

// The colours of 8-bit pixels of `channels` bytes (red, green, blue
// first), as "#RRGGBB", with their pixel counts.
std::map<std::string, long> ColourCounts(const std::uint8_t* pixels, std::size_t count, int channels);

struct ViewerShot {
  bool Shown = false;    // a screenshot held the commonest colour in time
  std::string Report;    // the command and what the viewer printed, when not
  int Checked = 0;       // the picture's colours that cover a hundredth of it
  std::vector<std::string> Missing;  // those of them the screen shows too little of
};

// Runs the viewer (a shell command line; the quoted picture path is added
// at its end) on a 1024 x 768 virtual screen, taking screenshots into
// `shot`. `rgb` are the picture's pixels, three bytes each. A viewer that
// shows the picture at its size shows every colour covering a hundredth
// of it on most of as many screen pixels.
ViewerShot ShowInViewer(const std::string& viewer, const std::string& picture, const std::vector<std::uint8_t>& rgb,
                        const std::string& shot);
