// Colours for import through libimagequant: at most N colours of four bits
// per component, dithered at the chosen level, written as the Pi palette
// with the darkest colour first (the colour around a fitted picture).
#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <memory>
#include <numeric>

#include "machine/shown_colour.h"
#include "pitool_import.h"

namespace {

constexpr int QuantiseSpeed = 3;  // as good as the slowest (1) on photographs, several times faster on smooth gradients

struct LiqFree {
  void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
  void operator()(liq_image* image) const { liq_image_destroy(image); }
  void operator()(liq_result* result) const { liq_result_destroy(result); }
  void operator()(liq_histogram* histogram) const { liq_histogram_destroy(histogram); }
};
template <typename T>
using LiqPointer = std::unique_ptr<T, LiqFree>;

// The palette byte of the level the machine shows nearest to a component:
// the level in the upper four bits. libimagequant, posterised to four bits,
// chooses components of level x 17, as the machine shows them.
std::uint8_t LevelByte(unsigned char component) { return static_cast<std::uint8_t>((component + 8) / 17 << 4); }

// The pixels rounded to the colours the machine shows. The colours are
// chosen from these: where many pixels lie between two levels (a dark sky),
// colours chosen from the exact pixels crowd there and several round to one
// level, wasting palette entries. Dithering works on the exact pixels.
std::vector<std::uint8_t> OnLevels(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> levels(rgba.size());
  for (std::size_t i = 0; i < rgba.size(); ++i) levels[i] = ShownComponent(LevelByte(rgba[i]));
  return levels;
}

int Brightness(const liq_color& colour) { return 299 * colour.r + 587 * colour.g + 114 * colour.b; }

// Fills the palette darkest first; order[new index] is libimagequant's index.
std::vector<int> SortedPalette(const liq_palette& found, std::uint8_t palette[48]) {
  std::vector<int> order(found.count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return Brightness(found.entries[a]) < Brightness(found.entries[b]); });
  std::fill_n(palette, 48, 0);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const liq_color& colour = found.entries[order[i]];
    palette[3 * i] = LevelByte(colour.r);
    palette[3 * i + 1] = LevelByte(colour.g);
    palette[3 * i + 2] = LevelByte(colour.b);
  }
  return order;
}

// The remapped pixels placed on the canvas, renumbered to the sorted palette.
void Place(const ScaledPicture& scaled, const std::vector<std::uint8_t>& remapped, const std::vector<int>& order,
           IndexedPicture& picture) {
  std::uint8_t renumber[256] = {};
  for (std::size_t i = 0; i < order.size(); ++i) renumber[order[i]] = static_cast<std::uint8_t>(i);
  picture.Width = scaled.CanvasWidth;
  picture.Height = scaled.CanvasHeight;
  picture.Indices.assign(static_cast<std::size_t>(picture.Width) * picture.Height, 0);
  for (int y = 0; y < scaled.Height; ++y) {
    const std::uint8_t* from = remapped.data() + static_cast<std::size_t>(y) * scaled.Width;
    std::uint8_t* to = picture.Indices.data() + static_cast<std::size_t>(y + scaled.Top) * picture.Width + scaled.Left;
    for (int x = 0; x < scaled.Width; ++x) to[x] = renumber[from[x]];
  }
}

}  // namespace

bool QuantisePicture(const ScaledPicture& scaled, const ImportSettings& settings, IndexedPicture& picture,
                     std::string& reason) {
  // libimagequant's OpenMP loops cost more in starting and spinning threads
  // than they win on pictures of this size (a 640x400 import took three
  // times the processor time for no gain in wall time); pictures are
  // converted in parallel instead, one thread each.
  omp_set_num_threads(1);
  LiqPointer<liq_attr> attr(liq_attr_create());
  if (!attr || liq_set_max_colors(attr.get(), settings.Colours) != LIQ_OK ||
      liq_set_min_posterization(attr.get(), 4) != LIQ_OK || liq_set_speed(attr.get(), QuantiseSpeed) != LIQ_OK) {
    return reason = "libimagequant refused its settings", false;
  }
  std::vector<std::uint8_t> levels = OnLevels(scaled.Rgba);
  LiqPointer<liq_image> image(liq_image_create_rgba(attr.get(), scaled.Rgba.data(), scaled.Width, scaled.Height, 0));
  LiqPointer<liq_image> levelImage(liq_image_create_rgba(attr.get(), levels.data(), scaled.Width, scaled.Height, 0));
  LiqPointer<liq_histogram> histogram(liq_histogram_create(attr.get()));
  liq_result* made = nullptr;
  if (!image || !levelImage || !histogram ||
      liq_histogram_add_image(histogram.get(), attr.get(), levelImage.get()) != LIQ_OK ||
      liq_histogram_quantize(histogram.get(), attr.get(), &made) != LIQ_OK) {
    return reason = "libimagequant could not choose its colours", false;
  }
  LiqPointer<liq_result> result(made);
  liq_set_dithering_level(result.get(), static_cast<float>(settings.Dither));
  std::vector<std::uint8_t> remapped(static_cast<std::size_t>(scaled.Width) * scaled.Height);
  if (liq_write_remapped_image(result.get(), image.get(), remapped.data(), remapped.size()) != LIQ_OK)
    return reason = "libimagequant could not map the pixels to its colours", false;
  std::vector<int> order = SortedPalette(*liq_get_palette(result.get()), picture.Palette);
  Place(scaled, remapped, order, picture);
  return true;
}
