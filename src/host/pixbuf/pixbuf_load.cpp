#include "host/pixbuf/pixbuf_load.h"

#include "host/pixbuf/pixbuf_decode.h"
#include "host/pixbuf/pixbuf_errors.h"
#include "host/pixbuf/pixbuf_options.h"

namespace {

constexpr std::size_t LinesPerGroup = 4;

// The header from the bytes so far: PiOk, a refusal, or PiHeaderTooLong
// while more bytes may still complete it.
std::int16_t ReadHeaderSoFar(PixbufLoad& load, bool ended, bool& waiting) {
  std::size_t size = load.Bytes.size() < PixbufFirstReadBytes ? load.Bytes.size() : PixbufFirstReadBytes;
  std::int16_t result = PiReadHeader(load.Bytes.data(), size, load.Header);
  bool signatureSoFar = size == 0 || (size == 1 && load.Bytes[0] == 'P');
  bool incomplete = result == PiHeaderTooLong || (result == PiNotPi && signatureSoFar);
  waiting = incomplete && !ended && size < PixbufFirstReadBytes;
  return result;
}

// The size callback, then a black RGB pixbuf of the picture's size with the
// header's options, then the prepared callback. Every refusal the header
// allows comes before it.
bool StartPicture(PixbufLoad& load, GError** error) {
  int width = load.Header.Width, height = load.Header.Height;
  if (load.SizeFunc != nullptr) {
    load.SizeFunc(&width, &height, load.UserData);
    if (width == 0 || height == 0) {
      SetNoSizeError(error);
      return false;
    }
  }
  load.Pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, load.Header.Width, load.Header.Height);
  if (load.Pixbuf == nullptr) {
    SetNoMemoryError(error, load.Header.Width, load.Header.Height);
    return false;
  }
  gdk_pixbuf_fill(load.Pixbuf, 0x000000FF);
  SetPiOptions(load.Pixbuf, load.Header, load.Bytes.data());
  load.Limit = load.Header.StreamStart + PiLongestStream(load.Header.Width, load.Header.Height);
  if (load.Bytes.size() > load.Limit) load.Bytes.resize(load.Limit);
  if (load.PreparedFunc != nullptr) load.PreparedFunc(load.Pixbuf, nullptr, load.UserData);
  return true;
}

// Decodes everything fed so far and reports the groups that became exact.
// The callbacks run only after the codec has let go of the machine, so a
// callback may well start another load.
void DecodeSoFar(PixbufLoad& load, bool whole) {
  load.TriedAt = load.Bytes.size();
  RgbRows rows{gdk_pixbuf_get_pixels(load.Pixbuf), static_cast<std::size_t>(gdk_pixbuf_get_rowstride(load.Pixbuf))};
  PrefixDecode decoded = DecodePrefix(load.Bytes, whole || PixbufLoadHasAll(load), load.Work.data(), rows,
                                      load.GroupsDone);
  std::uint32_t first = load.GroupsDone;
  load.GroupsDone = decoded.ExactGroups > first ? decoded.ExactGroups : first;
  load.Complete = decoded.Complete;
  if (load.UpdatedFunc == nullptr) return;
  for (std::uint32_t group = first; group < load.GroupsDone; ++group) {
    int y = static_cast<int>(group * LinesPerGroup);
    int lines = load.Header.Height - y < 4 ? load.Header.Height - y : 4;
    load.UpdatedFunc(load.Pixbuf, 0, y, load.Header.Width, lines, load.UserData);
  }
}

bool TakeHeaderIfThere(PixbufLoad& load, bool ended, GError** error) {
  bool waiting = false;
  std::int16_t result = ReadHeaderSoFar(load, ended, waiting);
  if (waiting) return true;
  if (result != PiOk) {
    SetRefusalError(error, result);
    return false;
  }
  load.HeaderRead = true;
  return StartPicture(load, error);
}

// Keeps what fits below the limit of the piece; returns how much.
std::size_t Keep(PixbufLoad& load, const std::uint8_t* bytes, std::size_t size) {
  std::size_t room = load.Limit - load.Bytes.size();
  std::size_t taken = size < room ? size : room;
  load.Bytes.insert(load.Bytes.end(), bytes, bytes + taken);
  return taken;
}

bool Fail(PixbufLoad& load) {
  load.Failed = true;
  return false;
}

}  // namespace

PixbufLoad* PixbufLoadBegin(GdkPixbufModuleSizeFunc sizeFunc, GdkPixbufModulePreparedFunc preparedFunc,
                            GdkPixbufModuleUpdatedFunc updatedFunc, gpointer userData) {
  auto* load = new PixbufLoad;
  load->SizeFunc = sizeFunc;
  load->PreparedFunc = preparedFunc;
  load->UpdatedFunc = updatedFunc;
  load->UserData = userData;
  load->Limit = PixbufFirstReadBytes;
  load->Work.assign(PixbufWorkBytes, 0);
  return load;
}

bool PixbufLoadHasAll(const PixbufLoad& load) {
  return load.Complete || (load.HeaderRead && load.Bytes.size() >= load.Limit);
}

bool PixbufLoadFeed(PixbufLoad& load, const std::uint8_t* bytes, std::size_t size, GError** error) {
  if (load.Failed) {
    g_set_error_literal(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_FAILED, "the Pi picture was refused before");
    return false;
  }
  if (load.Complete) return true;
  std::size_t taken = Keep(load, bytes, size);
  if (!load.HeaderRead) {
    // Looked for again when the bytes have grown by half, as the decoding is.
    std::size_t have = load.Bytes.size();
    if (have < load.HeaderTriedAt + load.HeaderTriedAt / 2 && have < load.Limit) return true;
    load.HeaderTriedAt = have;
    if (!TakeHeaderIfThere(load, false, error)) return Fail(load);
    if (!load.HeaderRead) return true;
    // The header has set the limit: the rest of the piece may fit now.
    Keep(load, bytes + taken, size - taken);
  }
  std::size_t have = load.Bytes.size();
  bool grown = load.TriedAt == 0 || have >= load.TriedAt + load.TriedAt / 2;
  if (have > load.TriedAt && (grown || PixbufLoadHasAll(load))) DecodeSoFar(load, false);
  return true;
}

bool PixbufLoadFinish(PixbufLoad& load, GError** error) {
  if (load.Failed) return false;
  if (!load.HeaderRead && !TakeHeaderIfThere(load, true, error)) return Fail(load);
  if (!load.Complete) DecodeSoFar(load, true);
  if (load.Complete) return true;
  SetCutShortError(error, static_cast<unsigned>(load.GroupsDone * LinesPerGroup), load.Header.Height);
  return Fail(load);
}

void PixbufLoadFree(PixbufLoad* load) {
  if (load == nullptr) return;
  if (load->Pixbuf != nullptr) g_object_unref(load->Pixbuf);
  delete load;
}
