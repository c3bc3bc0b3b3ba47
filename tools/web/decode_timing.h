// A timed run of the Pi decoder on one file, the same code natively and in
// the page's WebAssembly module, so that the two can be compared.
#pragma once

#include <string>

struct DecodeTiming {
  double Megapixels = 0;     // of one decode
  double DecodeSeconds = 0;  // one PiDecode into a line buffer
  double LoadSeconds = 0;    // one PiLoad onto the drawing page
  bool Ok = false;
};

// Decodes the Pi file at hostPath `runs` times each way on the tool host's
// machine (it resets the machine), in batches: a time is the mean of the
// fastest batch, so that other work on a busy machine counts for little.
DecodeTiming TimeDecoding(const std::string& hostPath, int runs);
