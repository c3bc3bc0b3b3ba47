// soak_script SEED FRAMES: writes the soak's headless script to standard
// output (see soak_script.h).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "soak_script.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soak_script SEED FRAMES\n");
    return 2;
  }
  char* end = nullptr;
  unsigned long seed = std::strtoul(argv[1], &end, 10);
  // Saved before the next call reuses end. Parsing that stops short of the terminating zero, as in
  // 12x, means the argument is refused.
  bool seedOk = *end == '\0';
  long frames = std::strtol(argv[2], &end, 10);
  if (!seedOk || *end != '\0' || frames < 0) {
    std::fprintf(stderr, "soak_script: SEED and FRAMES are whole numbers\n");
    return 2;
  }
  // The generator takes a 32-bit seed, so a wider value keeps only its low 32 bits.
  std::string script = MakeSoakScript(static_cast<std::uint32_t>(seed), frames);
  std::fwrite(script.data(), 1, script.size(), stdout);
  return 0;
}
