// What a host program writes, as the console takes a DOS program's output:
// code page 932 bytes. A line that is well-formed UTF-8 (what the host's
// programs write) is converted; any other line is taken as Shift-JIS
// already. A line feed without a carriage return before it gets one, as a
// terminal adds it for the host's programs.
#pragma once

#include <string>
#include <string_view>

class ProgramText {
 public:
  // The console bytes of the next piece of output; a UTF-8 character cut at
  // the piece's end is held back until the rest comes.
  std::string Take(std::string_view bytes);
  // What is still held back, as it is, once the output has ended.
  std::string Finish();

 private:
  std::string Line(std::string_view line);
  std::string WithCarriageReturns(std::string_view bytes);
  std::string held_;
  bool afterCr_ = false;
};
