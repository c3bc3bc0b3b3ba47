// pitool: Pi pictures from and to PNG, other pictures imported, what a Pi
// file's header says, and list files for folders.
// Each sub-command is one entry of the command table.
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/posix/safe_file.h"
#include "pitool_session.h"

// Both the lookup in main and the help text walk this table, so a new entry is found and listed
// without further changes here. Line breaks inside a synopsis or summary carry their own
// indentation, as the help code indents just the first line.
const PitoolCommand PitoolCommands[] = {
    {"decode", "decode IN.pi OUT.png | decode IN.pi... --outdir DIR", "a Pi picture as an indexed PNG with the picture's palette",
     RunDecode},
    {"encode", "encode IN.png OUT.pi [--comment TEXT] [--default-palette] [--aspect] [--position X,Y]"
     " | encode IN.png... --outdir DIR [options]",
     "a PNG of at most 16 colours as a Pi picture", RunEncode},
    {"info", "info IN.pi", "the fields of a Pi picture's header", RunInfo},
    {"thumbnail", "thumbnail IN.pi OUT.png SIZE", "the picture scaled to fit SIZE x SIZE, as an RGB PNG",
     RunThumbnail},
    {"import", "import IMAGE OUT.pi [options] | import IMAGE... --outdir DIR [options]\n"
     "        [--fill | --size WxH | --keep] [--aspect] [--colours N] [--dither 0..1] [--background RRGGBB]"
     " [--title TEXT]\n        [--max-memory SIZE]",
     "any picture (PNG, JPEG, GIF, WebP, TIFF, HEIF, SVG...) as a full-screen Pi picture of at most 16 colours;"
     "\n      PostScript, PDF and formats only ImageMagick reads are refused unopened",
     RunImport},
    {"catalogue", "catalogue DIR [--import [--max-memory SIZE]] [--output FILE] [--force]",
     "list files for every Pi picture in DIR, 80 to a list (and menu.pi, doc.pi where missing);"
     "\n      --import first imports its other pictures",
     RunCatalogue},
    {"check", "check LIST | CONTAINER [--list NAME]",
     "each entry's files, how each was found, what is missing or does not decode, what the list cuts",
     RunCheck},
    {"extract", "extract CONTAINER DIR", "an archive's or disk image's files into DIR, with the names pxavu matches",
     RunExtract},
};
// Taken from the array itself, so it stays right when entries are added or removed.
const std::size_t PitoolCommandCount = std::size(PitoolCommands);

namespace {

constexpr const char* ExitCodes =
    "Exit codes: 0 done, 1 bad input (nothing is left behind), 2 wrong usage,\n"
    "130 or 143 stopped by Ctrl+C or a kill (the file being written is not made).\n";

// Commands appear in table order, each with its synopsis and, on the next line, its summary.
void PrintHelp() {
  std::cout << "usage: pitool COMMAND ARGUMENTS...\n\n";
  for (const PitoolCommand& command : PitoolCommands) {
    std::cout << "  pitool " << command.Synopsis << "\n      " << command.Summary << "\n";
  }
  std::cout << "  pitool COMMAND --help | pitool --help | --version\n\n" << ExitCodes;
}

void PrintCommandHelp(const PitoolCommand& command) {
  std::cout << "usage: pitool " << command.Synopsis << "\n  " << command.Summary << "\n\n"
            << "See pitool(1) for the options.\n" << ExitCodes;
}

bool AsksForHelp(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--help") != args.end();
}

}  // namespace

// Picks the command by the first argument and hands it the rest; whatever the command returns
// becomes the exit code.
int main(int argc, char** argv) {
  // Ctrl+C or a kill while a file is written removes its temporary file.
  RemoveTemporariesOnSignal();
  std::vector<std::string> args(argv + 1, argv + argc);
  // This must come before args[0] is read below.
  if (args.empty()) return UsageError("no command given");
  // A view into args[0], which stays valid because args is not changed afterwards.
  std::string_view first = args[0];
  if (first == "--help" || first == "-h") {
    PrintHelp();
    return ExitOk;
  }
  if (first == "--version") {
    std::cout << "pitool " PXAVU_VERSION "\n";
    return ExitOk;
  }
  for (const PitoolCommand& command : PitoolCommands) {
    // The whole name has to match, so an abbreviation such as "dec" ends as an unknown command.
    if (first != command.Name) continue;
    // The command's own name is dropped: for "info a.pi" RunInfo gets one argument, which is the
    // count it checks for.
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // Checked before the command runs, so asking for help works even with missing or wrong
    // arguments and touches no files.
    if (AsksForHelp(rest)) {
      PrintCommandHelp(command);
      return ExitOk;
    }
    return command.Run(rest);
  }
  // Reached when no entry matched, which includes an unrecognised option given in place of a
  // command.
  return UsageError("unknown command '" + args[0] + "'");
}
