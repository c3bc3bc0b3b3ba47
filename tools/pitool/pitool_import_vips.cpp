// Reading a picture for import through libvips: oriented upright, shrunk on
// load where the format allows, resampled to its size on the machine's
// screen (Lanczos3 when reducing, bicubic when enlarging), flattened onto
// the background and turned into sRGB.
#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "pitool_import.h"

namespace {

constexpr double PixelAspect = 1.2;           // a pixel of the 640x400 screen shown at 4:3 is 1.2 times taller than wide
constexpr double MaxSourcePixels = 1 << 30;   // larger pictures are refused before decoding
constexpr int MaxKeptWidth = 1280, MinKeptWidth = 8, MaxKeptHeight = 65535;

constexpr double MaxScaledSide = 1 << 20;  // bounds the resampled size of an extremely narrow picture

int Rounded(double value) { return static_cast<int>(std::lround(std::clamp(value, 1.0, MaxScaledSide))); }

// The size the source takes on the canvas: fitted in, or covering it (Fill),
// with each pixel's shown height `aspect` times its width.
Placement Place(int sourceWidth, int sourceHeight, const ImportSettings& settings, ScaledPicture& picture) {
  double aspect = settings.Aspect ? PixelAspect : 1.0;
  picture.CanvasWidth = settings.Width;
  picture.CanvasHeight = settings.Height;
  // Wider than the canvas, as shown: the width decides when fitting.
  bool wide = sourceWidth * aspect * settings.Height >= static_cast<double>(sourceHeight) * settings.Width;
  bool byWidth = settings.Sizing == ImportSizing::Fill ? !wide : wide;
  Placement place{};
  if (byWidth) {
    place.Width = settings.Width;
    place.Height = Rounded(settings.Width * static_cast<double>(sourceHeight) / (sourceWidth * aspect));
  } else {
    place.Height = settings.Height;
    place.Width = Rounded(settings.Height * static_cast<double>(sourceWidth) * aspect / sourceHeight);
  }
  if (settings.Sizing == ImportSizing::Fill) {
    place.CropLeft = std::max(0, (place.Width - settings.Width) / 2);
    place.CropTop = std::max(0, (place.Height - settings.Height) / 2);
    picture.Width = std::min(place.Width, settings.Width);
    picture.Height = std::min(place.Height, settings.Height);
  } else {
    picture.Width = place.Width;
    picture.Height = place.Height;
  }
  picture.Left = (picture.CanvasWidth - picture.Width) / 2;
  picture.Top = (picture.CanvasHeight - picture.Height) / 2;
  return place;
}

// --keep: the source's own size, an odd width made even by one column of
// the fill colour on the right; false when the encoder cannot take it.
bool Keep(int sourceWidth, int sourceHeight, ScaledPicture& picture, std::string& reason) {
  int canvasWidth = sourceWidth + sourceWidth % 2;
  if (canvasWidth < MinKeptWidth || canvasWidth > MaxKeptWidth || sourceHeight > MaxKeptHeight) {
    reason = "--keep: its size " + std::to_string(sourceWidth) + "x" + std::to_string(sourceHeight) +
             " is outside what a Pi picture holds (width 8..1280, height up to 65535)";
    return false;
  }
  picture = ScaledPicture{sourceWidth, sourceHeight, canvasWidth, sourceHeight, 0, 0, {}};
  return true;
}

// sRGB, three bands, the alpha flattened onto the background.
vips::VImage Flattened(vips::VImage image, const ImportSettings& settings) {
  if (image.interpretation() != VIPS_INTERPRETATION_sRGB) image = image.colourspace(VIPS_INTERPRETATION_sRGB);
  if (image.has_alpha()) {
    std::vector<double> background(settings.Background, settings.Background + 3);
    image = image.flatten(vips::VImage::option()->set("background", background));
  }
  if (image.bands() > 3) image = image.extract_band(0, vips::VImage::option()->set("n", 3));
  return image;
}

// Bytes for quantising, and an opaque alpha band as libimagequant takes it.
vips::VImage ForQuantising(vips::VImage image, const ImportSettings& settings) {
  image = Flattened(image, settings);
  if (image.format() != VIPS_FORMAT_UCHAR) image = image.linear(1, 0.5).cast(VIPS_FORMAT_UCHAR);  // cast truncates
  return image.bandjoin_const({255});
}

// Enlarges by `scale` along each axis with centred bicubic interpolation:
// output pixel centres fall on the source's (x + 0.5) / scale - 0.5, edges
// repeat. libvips resamples with a kernel only when reducing; its own
// enlargement sits the picture off by a fraction of a pixel, which shows
// on the sharp edges of drawings.
vips::VImage Enlarged(const vips::VImage& image, double hscale, double vscale, int width, int height) {
  return image.affine({hscale, 0, 0, vscale},
                      vips::VImage::option()
                          ->set("interpolate", vips::VInterpolate::new_from_name("bicubic"))
                          ->set("idx", 0.5 - 0.5 / hscale)
                          ->set("idy", 0.5 - 0.5 / vscale)
                          ->set("oarea", std::vector<int>{0, 0, width, height})
                          ->set("extend", VIPS_EXTEND_COPY));
}

// An SVG picture is read as a stream with no file name: librsvg then
// resolves no reference to another file (given the name, it reads those of
// the picture's own folder and below into the picture).
bool ReadAsStream(const std::string& path) {
  const char* loader = vips_foreign_find_load(path.c_str());
  vips_error_clear();
  return loader != nullptr && std::string_view(loader).starts_with("VipsForeignLoadSvg");
}

vips::VImage Opened(const std::string& path, vips::VOption* options) {
  if (!ReadAsStream(path)) return vips::VImage::new_from_file(path.c_str(), options);
  return vips::VImage::new_from_source(vips::VSource::new_from_file(path.c_str()), "", options);
}

vips::VImage Thumbnail(const std::string& path, int width, vips::VOption* options) {
  if (!ReadAsStream(path)) return vips::VImage::thumbnail(path.c_str(), width, options);
  return vips::VImage::thumbnail_source(vips::VSource::new_from_file(path.c_str()), width, options);
}

// The picture read, upright, at width x height: reduced by Lanczos3 (on
// load where the format allows), enlarged by Enlarged.
// sourceWidth x sourceHeight is the source's size once upright.
vips::VImage Resampled(const std::string& path, int sourceWidth, int sourceHeight, int width, int height,
                       const ImportSettings& settings) {
  if (width <= sourceWidth && height <= sourceHeight) {
    return Thumbnail(path, width,
                     vips::VImage::option()
                         ->set("height", height)
                         ->set("size", VIPS_SIZE_FORCE)
                         ->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
  }
  vips::VImage image = Opened(path, vips::VImage::option()->set("fail_on", VIPS_FAIL_ON_TRUNCATED)).autorot();
  image = Flattened(image, settings);  // before interpolating, so that transparent colours do not bleed
  double hscale = static_cast<double>(width) / image.width(), vscale = static_cast<double>(height) / image.height();
  if (hscale < 1 || vscale < 1) {
    image = image.resize(std::min(hscale, 1.0), vips::VImage::option()
                                                    ->set("vscale", std::min(vscale, 1.0))
                                                    ->set("kernel", VIPS_KERNEL_LANCZOS3));
    hscale = static_cast<double>(width) / image.width();
    vscale = static_cast<double>(height) / image.height();
  }
  return Enlarged(image, hscale, vscale, width, height);
}

// The header's facts that tell what decoding the picture takes.
void ReadDecodingFacts(vips::VImage& image, SourceHeader& header) {
  VipsImage* raw = image.get_image();
  header.Bands = image.bands();
  header.BytesPerBand = static_cast<int>(vips_format_sizeof(image.format()));
  const char* loader = nullptr;
  if (vips_image_get_typeof(raw, VIPS_META_LOADER) && vips_image_get_string(raw, VIPS_META_LOADER, &loader) == 0)
    header.Loader = loader;
  int interlaced = 0;
  if (vips_image_get_typeof(raw, "interlaced")) vips_image_get_int(raw, "interlaced", &interlaced);
  header.Interlaced = interlaced != 0;
  const char* subsample = nullptr;
  if (vips_image_get_typeof(raw, "jpeg-chroma-subsample") &&
      vips_image_get_string(raw, "jpeg-chroma-subsample", &subsample) == 0)
    header.Subsampled = std::string_view(subsample) != "4:4:4";
}

}  // namespace

bool ReadSourceHeader(const std::string& path, SourceHeader& header, std::string& reason) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    reason = std::filesystem::exists(path, error) ? "not a regular file" : "file not found";
    return false;
  }
  if (std::string format = UntrustedFormat(path); !format.empty()) {
    reason = format + ": not opened; import reads pictures only with the loaders libvips trusts";
    return false;
  }
  try {
    vips::VImage image = Opened(path, vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    header = SourceHeader{};
    header.Width = image.width();
    header.Height = image.height();
    if (static_cast<double>(header.Width) * header.Height > MaxSourcePixels) {
      reason = "it is larger than a gigapixel (" + std::to_string(header.Width) + "x" +
               std::to_string(header.Height) + ")";
      return false;
    }
    if (vips_image_get_orientation_swap(image.get_image())) std::swap(header.Width, header.Height);
    ReadDecodingFacts(image, header);
  } catch (const vips::VError& failure) {
    reason = OneLineMessage(failure.what());
    vips_error_clear();
    return false;
  }
  return true;
}

bool PlacePicture(const SourceHeader& header, const ImportSettings& settings, Placement& place,
                  ScaledPicture& picture, std::string& reason) {
  if (settings.Sizing == ImportSizing::Keep) {
    place = Placement{header.Width, header.Height};
    return Keep(header.Width, header.Height, picture, reason);
  }
  place = Place(header.Width, header.Height, settings, picture);
  return true;
}

bool ReadScaledPicture(const std::string& path, const SourceHeader& header, const Placement& place,
                       const ImportSettings& settings, ScaledPicture& picture, std::string& reason) {
  try {
    vips::VImage image = Resampled(path, header.Width, header.Height, place.Width, place.Height, settings);
    if (place.CropLeft > 0 || place.CropTop > 0)
      image = image.extract_area(place.CropLeft, place.CropTop, picture.Width, picture.Height);
    image = ForQuantising(image, settings);
    std::size_t size = 0;
    void* pixels = image.write_to_memory(&size);
    picture.Rgba.assign(static_cast<std::uint8_t*>(pixels), static_cast<std::uint8_t*>(pixels) + size);
    g_free(pixels);
    if (size != static_cast<std::size_t>(picture.Width) * picture.Height * 4) {
      reason = "libvips gave a picture of an unexpected size";
      return false;
    }
  } catch (const vips::VError& failure) {
    reason = OneLineMessage(failure.what());
    vips_error_clear();
    return false;
  }
  return true;
}
