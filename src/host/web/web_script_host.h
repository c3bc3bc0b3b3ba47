// A scripted run in the page: the headless host's script and virtual clock,
// its snapshots taken from the page's canvas, so that the page can be
// compared with a headless run of the same script frame by frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"

class WebScriptHost : public HeadlessHost {
 public:
  WebScriptHost();
  void FrameReady(std::uint64_t frame) override;

 protected:
  // Draws the screen (without the pointer, as a snapshot has it) into the
  // canvas and lets the page read it there.
  void TakeSnapshot(const std::string& name) override;

 private:
  std::vector<std::uint8_t> frame_;
  std::vector<std::uint8_t> rgba_;
  std::uint64_t lastYield_ = 0;  // page microseconds
};
