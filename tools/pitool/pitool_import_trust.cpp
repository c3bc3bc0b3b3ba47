// The files import leaves unopened, named for the user: PostScript and PDF
// by their first bytes, then whatever libvips would read only with a loader
// it does not trust, named by that loader (and, for ImageMagick's, by the
// first bytes of the common formats only it reads).
#include <vips/vips8>

#include <span>
#include <string_view>

#include "pitool_files.h"
#include "pitool_import.h"

namespace {

using namespace std::string_view_literals;

struct Signature {
  std::string_view Start;
  std::string_view Format;
};

// Documents that need an interpreter, whichever loader would take them.
constexpr Signature Documents[] = {
    {"%!"sv, "a PostScript document"},
    {"\xC5\xD0\xD3\xC6"sv, "a PostScript document"},  // an EPS file with a preview
    {"%PDF-"sv, "a PDF document"},
};

// Formats of pictures that libvips reads only through ImageMagick.
constexpr Signature MagickPictures[] = {
    {"BM"sv, "a BMP picture"},        {"gimp xcf "sv, "a GIMP (XCF) picture"}, {"8BPS"sv, "a Photoshop (PSD) picture"},
    {"\0\0\1\0"sv, "an ICO picture"}, {"DDS "sv, "a DDS picture"},
};

// libvips's untrusted loaders by nickname, and what they read.
constexpr Signature UntrustedLoaders[] = {
    {"pdfload"sv, "a PDF document"},         {"ppmload"sv, "a PPM, PGM or PFM picture"},
    {"jp2kload"sv, "a JPEG 2000 picture"},   {"jxlload"sv, "a JPEG XL picture"},
    {"fitsload"sv, "a FITS picture"},        {"openexrload"sv, "an OpenEXR picture"},
    {"matload"sv, "a MATLAB file"},          {"analyzeload"sv, "an Analyze picture"},
    {"csvload"sv, "a CSV table"},            {"vipsload"sv, "a VIPS picture"},
    {"radload"sv, "a Radiance picture"},     {"openslideload"sv, "a slide scan (OpenSlide)"},
};

constexpr std::size_t SniffBytes = 16;

std::string_view Match(std::string_view start, std::span<const Signature> table) {
  for (const Signature& signature : table)
    if (start.starts_with(signature.Start)) return signature.Format;
  return {};
}

// The loader libvips would choose, when it is blocked: its nickname.
std::string BlockedLoader(const std::string& path) {
  const char* name = vips_foreign_find_load(path.c_str());
  vips_error_clear();
  GType type = name != nullptr ? g_type_from_name(name) : 0;
  if (type == 0) return {};
  auto* operation = static_cast<VipsOperationClass*>(g_type_class_ref(type));
  std::string nickname = VIPS_OBJECT_CLASS(operation)->nickname;
  bool blocked = operation->flags & VIPS_OPERATION_BLOCKED;
  g_type_class_unref(operation);
  return blocked ? nickname : std::string();
}

// A PCX picture: its marker 0Ah, a version (0, 2 to 5) and run-length coding.
bool IsPcx(std::string_view start) {
  return start.size() >= 3 && start[0] == 0x0A &&
         "\0\2\3\4\5"sv.find(start[1]) != std::string_view::npos && start[2] == 1;
}

std::string LoaderFormat(const std::string& loader, std::string_view start) {
  if (loader.starts_with("magickload")) {
    std::string_view format = IsPcx(start) ? "a PCX picture"sv : Match(start, MagickPictures);
    return format.empty() ? "a picture in a format only ImageMagick reads"
                          : std::string(format) + ", which only ImageMagick reads";
  }
  for (const Signature& untrusted : UntrustedLoaders)
    if (loader.starts_with(untrusted.Start)) return std::string(untrusted.Format);
  return "a file for libvips's " + loader;
}

}  // namespace

std::string UntrustedFormat(const std::string& path) {
  std::string start;
  if (ReadStart(path, SniffBytes, start) != 0) return {};
  if (std::string_view format = Match(start, Documents); !format.empty()) return std::string(format);
  std::string loader = BlockedLoader(path);
  return loader.empty() ? std::string() : LoaderFormat(loader, start);
}
