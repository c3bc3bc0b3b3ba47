// The page's archives as containers (web_archive.h). The page's library
// reads names as libarchive does, without the hdrcharset option: it lists
// each archive twice, once with every name as the archive stores it, and
// once with names converted where the format states them in Unicode (7z,
// Joliet, ZIP's UTF-8 flag), which then differ. A stored name of a format
// that keeps the local code page (LZH, ZIP, CAB, RAR) is code page 932
// where it reads as such, as the native build asks libarchive to read it;
// every other name is UTF-8 where well-formed, else Shift-JIS.
#include "host/web/web_archive.h"

#include <emscripten.h>

#include <cstdlib>
#include <vector>

#include "host/container/archive_container.h"
#include "host/container/archive_signature.h"
#include "host/container/dos_names.h"

namespace {

constexpr std::size_t CopyBlock = 1u << 20;
bool libraryWanted = false;

EM_JS(int, JsArchivesLoaded, (), { return PxavuPage.archives.loaded() ? 1 : 0; });

// A new archive of size bytes in the library, filled by JsArchiveAppend and
// listed by JsArchiveList; returns its number, 0 when it cannot hold it.
EM_JS(int, JsArchiveStart, (double size), { return PxavuPage.archives.start(size); });
EM_JS(void, JsArchiveAppend, (int id, const std::uint8_t* bytes, int count), {
  PxavuPage.archives.append(id, HEAPU8.subarray(bytes, bytes + count));
});
// Lists at most limit entries; returns how many.
EM_JS(int, JsArchiveList, (int id, int limit), { return PxavuPage.archives.list(id, limit); });
// Entry index: fields get its type (the st_mode bits), whether its name was
// converted and its name's length; size its stated size.
EM_JS(void, JsArchiveEntry, (int id, int index, int* fields, double* size), {
  var entry = PxavuPage.archives.entry(id, index);
  HEAP32[fields >> 2] = entry.type;
  HEAP32[(fields >> 2) + 1] = entry.converted ? 1 : 0;
  HEAP32[(fields >> 2) + 2] = entry.name.length;
  HEAPF64[size >> 3] = entry.size;
});
EM_JS(void, JsArchiveName, (int id, int index, std::uint8_t* into), {
  HEAPU8.set(PxavuPage.archives.entry(id, index).name, into);
});
// Unpacks entry index into memory it allocates (freed by the caller);
// length gets its length, or -1 when it cannot be unpacked.
EM_JS(std::uint8_t*, JsArchiveRead, (int id, int index, double* length), {
  var bytes = PxavuPage.archives.read(id, index);
  if (!bytes) {
    HEAPF64[length >> 3] = -1;
    return 0;
  }
  var into = _malloc(Math.max(bytes.length, 1));
  HEAPU8.set(bytes, into);
  HEAPF64[length >> 3] = bytes.length;
  return into;
});
EM_JS(char*, JsArchiveError, (int id), {
  var text = PxavuPage.archives.error(id) || "the archive is damaged";
  var length = lengthBytesUTF8(text) + 1;
  var bytes = _malloc(length);
  stringToUTF8(text, bytes, length);
  return bytes;
});
EM_JS(void, JsArchiveClose, (int id), { PxavuPage.archives.close(id); });

constexpr int FileType = 0100000, FolderType = 0040000, LinkType = 0120000, TypeMask = 0170000;

EntryKind KindOfType(int type) {
  switch (type & TypeMask) {
    case FileType: return EntryKind::File;
    case FolderType: return EntryKind::Folder;
    case LinkType: return EntryKind::Link;
    default: return EntryKind::Other;
  }
}

std::string ErrorOf(int id) {
  char* text = JsArchiveError(id);
  std::string error = text != nullptr ? text : "";
  std::free(text);
  return error;
}

class PageArchive : public Container {
 public:
  PageArchive(int id, ArchiveSignature signature) : id_(id), signature_(std::move(signature)) {}
  ~PageArchive() override { JsArchiveClose(id_); }
  PageArchive(const PageArchive&) = delete;
  PageArchive& operator=(const PageArchive&) = delete;

  std::string Kind() const override { return signature_.Kind; }
  // Lists the archive; false with the reason when it holds nothing the
  // library reads, or too many entries.
  bool List(const ContainerLimits& limits, std::string& error);
  bool ReadFile(const ContainerEntry& entry, std::uint64_t limit, std::string& bytes, std::string& error) override;

 private:
  void AddEntry(int index);

  int id_;
  ArchiveSignature signature_;
};

void PageArchive::AddEntry(int index) {
  int fields[3] = {};
  double size = 0;
  JsArchiveEntry(id_, index, fields, &size);
  std::string stored(static_cast<std::size_t>(fields[2]), '\0');
  JsArchiveName(id_, index, reinterpret_cast<std::uint8_t*>(stored.data()));
  ContainerEntry entry;
  bool localCodePage = signature_.LocalCodePageNames && fields[1] == 0;
  if (localCodePage) NameEntry(entry, stored, NameCoding::Sjis);
  if (!localCodePage || entry.DosPath.empty()) NameEntry(entry, stored, NameCoding::Either);
  entry.Kind = KindOfType(fields[0]);
  entry.Size = size > 0 ? static_cast<std::uint64_t>(size) : 0;
  entry.Ordinal = entries_.size();
  entries_.push_back(std::move(entry));
}

bool PageArchive::List(const ContainerLimits& limits, std::string& error) {
  int count = JsArchiveList(id_, static_cast<int>(limits.MaxEntries + 1));
  if (count <= 0) {
    error = "the page's archive library reads nothing in it: it is damaged, or of a kind the library lacks";
    return false;
  }
  if (static_cast<std::size_t>(count) > limits.MaxEntries) {
    error = "holds more than " + std::to_string(limits.MaxEntries) + " entries";
    return false;
  }
  for (int index = 0; index < count; ++index) AddEntry(index);
  return true;
}

bool PageArchive::ReadFile(const ContainerEntry& entry, std::uint64_t limit, std::string& bytes,
                           std::string& error) {
  bytes.clear();
  // The library unpacks exactly the stated size, never more.
  if (entry.Size > limit) {
    error = "larger than " + MebibytesText(limit) + " unpacked";
    return false;
  }
  double length = 0;
  std::uint8_t* data = JsArchiveRead(id_, static_cast<int>(entry.Ordinal), &length);
  if (length < 0) {
    error = ErrorOf(id_);
    return false;
  }
  bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  std::free(data);
  return true;
}

// Copies the stream into a new archive of the library; 0 when it cannot.
int CopyToLibrary(ByteStream& stream, std::string& error) {
  int id = JsArchiveStart(static_cast<double>(stream.Size()));
  if (id == 0) {
    error = "the page's archive library cannot hold it";
    return 0;
  }
  std::vector<std::uint8_t> block(CopyBlock);
  for (std::uint64_t offset = 0; offset < stream.Size();) {
    long got = stream.ReadAt(offset, block.data(), block.size());
    if (got <= 0) {
      error = "the file cannot be read";
      JsArchiveClose(id);
      return 0;
    }
    JsArchiveAppend(id, block.data(), static_cast<int>(got));
    offset += static_cast<std::uint64_t>(got);
  }
  return id;
}

}  // namespace

bool ArchiveLibraryWanted() {
  bool wanted = libraryWanted;
  libraryWanted = false;
  return wanted;
}

std::unique_ptr<Container> OpenArchive(std::shared_ptr<ByteStream> stream, const ContainerLimits& limits,
                                       std::string& error) {
  error.clear();
  ArchiveSignature signature = ArchiveSignatureOf(*stream);
  if (signature.Kind.empty()) return nullptr;
  if (JsArchivesLoaded() == 0) {
    libraryWanted = true;
    error = "the page's archive library is not loaded";
    return nullptr;
  }
  if (stream->Size() > PageArchiveMaxBytes) {
    error = "larger than " + MebibytesText(PageArchiveMaxBytes) + ", the most the page reads";
    return nullptr;
  }
  int id = CopyToLibrary(*stream, error);
  if (id == 0) return nullptr;
  auto archive = std::make_unique<PageArchive>(id, std::move(signature));
  if (!archive->List(limits, error)) return nullptr;
  return archive;
}
