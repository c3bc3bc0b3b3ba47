/*
 * Fills one folder with a complete demo gallery: the menu background, document placeholder,
 * opening pictures, item pictures, list file, help and texts. WriteDemoCollection drives it all,
 * and MenuItems is the shared source: the same table yields the list file's item lines and the
 * names of the picture files, so the two agree. Pictures go through Save and texts through
 * WriteText, both of which turn UTF-8 into Shift-JIS. Each step reports its own failure on stderr
 * and returns false, which the driver gathers into one result.
 */
#include "mkdemo/collection.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <string_view>
#include <vector>

#include "art/menu_art.h"
#include "host/posix/safe_file.h"
#include "machine/sjis.h"
#include "mkdemo/demo_art.h"
#include "mkdemo/demo_texts.h"

namespace {

struct DemoPicture {
  const char* Name;    // item name: at most 12 bytes
  const char* Title;   // UTF-8; at most 50 bytes once in Shift-JIS
  // Null for an item without a picture; Width and Height are then unused.
  Canvas (*Draw)(int, int);
  int Width, Height;
};

// The menu items, in menu order. Items without a drawing have only a
// document or a handled file.
const DemoPicture MenuItems[] = {
    {"mandel", "マンデルブロ集合 Mandelbrot set", DrawMandelbrot, 640, 400},
    {"julia", "ジュリア集合 Julia set", DrawJulia, 640, 400},
    {"sierpin", "シェルピンスキー Sierpinski", DrawSierpinski, 640, 400},
    {"fern", "シダの葉 Barnsley fern", DrawFern, 640, 400},
    {"tree", "フラクタルの木 Fractal tree", DrawFractalTree, 640, 400},
    {"sunset", "夕焼けの山 Sunset hills", DrawSunsetLandscape, 640, 400},
    {"seaside", "海辺 Seaside  (+document)", DrawSeascape, 640, 400},
    {"stars", "星空 Starry sky", DrawStarfield, 640, 400},
    {"aurora", "オーロラ Aurora  (640x480)", DrawAurora, 640, 480},
    {"lake", "山の湖 Mountain lake", DrawMountainLake, 640, 400},
    {"plasma", "プラズマ Plasma", DrawPlasma, 640, 400},
    {"moire", "モアレ Moire rings", DrawMoire, 640, 400},
    {"tartan", "タータン Tartan", DrawTartan, 640, 400},
    {"rainbow", "虹の波 Rainbow waves", DrawRainbowWaves, 640, 400},
    {"tiles", "タイル Tiles", DrawTiles, 640, 400},
    {"spiral", "渦巻き Spiral", DrawSpiral, 640, 400},
    {"bigmandel", "大きな絵 Panorama 1120x750", DrawMandelbrot, 1120, 750},
    {"cat", "ねこ Pixel cat", DrawPixelCat, 640, 400},
    {"house", "おうち Pixel house", DrawPixelHouse, 640, 400},
    {"robot", "ロボット Pixel robot", DrawPixelRobot, 640, 400},
    {"fruit", "くだもの Pixel fruit", DrawPixelFruit, 640, 400},
    {"bigjulia", "大きなジュリア Wide Julia 1120x750", DrawWideJulia, 1120, 750},
    {"readme", "説明書 Read me (document only)", nullptr, 0, 0},
    {"notes", "メモ Notes (.txt handler)", nullptr, 0, 0},
    {"garden", "花畑 Flower garden", DrawFlowerGarden, 640, 400},
};

bool Save(const Canvas& canvas, const std::string& path, std::string_view comment) {
  std::int16_t result = SaveCanvas(canvas, path, Utf8ToSjis(comment));
  if (result != 0) std::fprintf(stderr, "mkdemo: cannot write %s (error %d)\n", path.c_str(), result);
  return result == 0;
}

// Text files of the collection are Shift-JIS with CR LF line ends.
bool WriteText(const std::string& path, std::string_view utf8) {
  std::string text;
  // Each pass takes one line and steps over its line feed, so "a\n\nb" becomes "a\r\n\r\nb\r\n". A
  // final line feed adds no empty line, and empty text gives an empty file.
  for (std::size_t start = 0; start < utf8.size();) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    text += Utf8ToSjis(utf8.substr(start, end - start)) + "\r\n";
    start = end + 1;
  }
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) std::fprintf(stderr, "mkdemo: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

// The demo's help is PXAVU's own, which the build makes beside mkdemo.
bool CopyHelp(const std::string& path) {
  std::error_code error;
  // The link names the running executable, so the help is found whatever the current directory is.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  std::string help = (self.parent_path() / "share/pxavu/pxa.hlp").string();
  std::string bytes;
  // The link's error is tested first: after a failure self is empty and help would be a path
  // relative to the current directory.
  if (error || ReadRegularFile(help, 1u << 20, bytes) != 0 || SafeFileWriteWhole(path, bytes) != 0) {
    std::fprintf(stderr, "mkdemo: cannot copy %s to %s\n", help.c_str(), path.c_str());
    return false;
  }
  return true;
}

// Lines end in a bare line feed here because WriteText adds the carriage returns. Lines before "#"
// set up the handler and opening pictures; the items follow it.
std::string ListFileText() {
  std::string text = ";PXAVU demo collection, drawn by mkdemo\n";
  text += ".txt\t\tcat\n";
  // Names without extension, matching the galaxy.pi, title.pi and welcome.pi that
  // WriteDemoCollection saves.
  text += "galaxy\ttitle\n";
  text += "welcome\n";
  text += "#\n";
  for (const DemoPicture& item : MenuItems) text += std::string(item.Name) + "\t" + item.Title + "\n";
  return text;
}

}  // namespace

// The folder must exist already, as std::ofstream creates no directories. Each call stands left of
// "&& ok", so one failure doesn't keep the remaining files from being written.
bool WriteDemoCollection(const std::string& folder) {
  bool ok = Save(DrawMenuBackground("PXAVU Gallery", "デモ集 Demo collection"), folder + "/menu.pi", "PXAVU menu");
  ok = Save(DrawDocumentPlaceholder(), folder + "/doc.pi", "PXAVU document") && ok;
  ok = Save(DrawOpeningGalaxy(640, 400), folder + "/galaxy.pi", "PXAVU opening") && ok;
  ok = Save(DrawOpeningTitle(640, 112), folder + "/title.pi", "PXAVU title") && ok;
  ok = Save(DrawOpeningWelcome(640, 400), folder + "/welcome.pi", "PXAVU welcome") && ok;
  for (const DemoPicture& item : MenuItems) {
    // readme and notes have no drawing function to call; their files are written below.
    if (item.Draw == nullptr) continue;
    ok = Save(item.Draw(item.Width, item.Height), folder + "/" + item.Name + ".pi", item.Title) && ok;
  }
  ok = WriteText(folder + "/pxavu.lst", ListFileText()) && ok;
  ok = CopyHelp(folder + "/pxa.hlp") && ok;
  // The base names must equal the MenuItems names: seaside has a picture as well, readme only this
  // document.
  ok = WriteText(folder + "/seaside.doc", SeasideDocument) && ok;
  ok = WriteText(folder + "/readme.doc", ReadmeDocument) && ok;
  ok = WriteText(folder + "/notes.txt", NotesText) && ok;
  return ok;
}
