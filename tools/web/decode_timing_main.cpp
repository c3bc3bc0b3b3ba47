// decode_timing FILE.pi...: the decoder's mean time per file, natively, as
// the page's benchmark mode prints it (tests/web/measure.js compares them).
#include <cstdio>

#include "web/decode_timing.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    DecodeTiming t = TimeDecoding(argv[i], 400);
    if (!t.Ok) {
      std::fprintf(stderr, "decode_timing: cannot decode %s\n", argv[i]);
      return 1;
    }
    std::printf("%s %.4f %.6f %.6f\n", argv[i], t.Megapixels, t.DecodeSeconds, t.LoadSeconds);
  }
  return 0;
}
