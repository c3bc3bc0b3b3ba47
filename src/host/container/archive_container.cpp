// Archives through libarchive, read through callbacks over a byte stream so
// that a raw CD image's sectors serve as well as a file. Names come back in
// UTF-8 where the format says how they are coded; the formats that store
// the local code page are read as code page 932, which is what the
// collections' DOS tools wrote.
#include "host/container/archive_container.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "host/container/dos_names.h"

namespace {

constexpr std::size_t ReadBlock = 64 * 1024;
constexpr const char* Cp932Options =
    "zip:hdrcharset=CP932,lha:hdrcharset=CP932,cab:hdrcharset=CP932,rar:hdrcharset=CP932";

// libarchive converts names to the thread's locale: UTF-8 while it works
// for us, whatever the process's locale is.
class Utf8Locale {
 public:
  Utf8Locale() {
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 != static_cast<locale_t>(0)) previous_ = uselocale(utf8);
  }
  ~Utf8Locale() {
    if (previous_ != static_cast<locale_t>(0)) uselocale(previous_);
  }
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;

 private:
  locale_t previous_ = static_cast<locale_t>(0);
};

struct Source {
  ByteStream* Stream = nullptr;
  std::uint64_t Position = 0;
  std::vector<unsigned char> Block = std::vector<unsigned char>(ReadBlock);
};

la_ssize_t ReadCallback(archive* a, void* data, const void** block) {
  auto* source = static_cast<Source*>(data);
  long got = source->Stream->ReadAt(source->Position, source->Block.data(), source->Block.size());
  if (got < 0) {
    archive_set_error(a, EIO, "the file cannot be read");
    return -1;
  }
  source->Position += static_cast<std::uint64_t>(got);
  *block = source->Block.data();
  return got;
}

la_int64_t SkipCallback(archive*, void* data, la_int64_t request) {
  auto* source = static_cast<Source*>(data);
  std::uint64_t left = source->Stream->Size() - std::min(source->Position, source->Stream->Size());
  auto skipped = static_cast<std::uint64_t>(request < 0 ? 0 : request);
  if (skipped > left) skipped = left;
  source->Position += skipped;
  return static_cast<la_int64_t>(skipped);
}

la_int64_t SeekCallback(archive*, void* data, la_int64_t offset, int whence) {
  auto* source = static_cast<Source*>(data);
  auto size = static_cast<la_int64_t>(source->Stream->Size());
  la_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<la_int64_t>(source->Position) : size;
  la_int64_t target = base + offset;
  if (target < 0) return ARCHIVE_FATAL;
  source->Position = static_cast<std::uint64_t>(target > size ? size : target);
  return static_cast<la_int64_t>(source->Position);
}

// A filter libarchive would run as an outside program (where it lacks the
// library) is left out: nothing from a collection starts a program.
void SupportFilter(archive* a, int (*support)(archive*)) {
  archive* probe = archive_read_new();
  bool builtIn = support(probe) == ARCHIVE_OK;
  archive_read_free(probe);
  if (builtIn) support(a);
}

void SupportFormats(archive* a) {
  archive_read_support_format_lha(a);
  archive_read_support_format_zip(a);
  archive_read_support_format_7zip(a);
  archive_read_support_format_cab(a);
  archive_read_support_format_rar(a);
  archive_read_support_format_rar5(a);
  archive_read_support_format_tar(a);
  archive_read_support_format_iso9660(a);
  for (auto support : {archive_read_support_filter_gzip, archive_read_support_filter_bzip2,
                       archive_read_support_filter_xz, archive_read_support_filter_lzma,
                       archive_read_support_filter_zstd, archive_read_support_filter_lzip,
                       archive_read_support_filter_compress}) {
    SupportFilter(a, support);
  }
  archive_read_set_options(a, Cp932Options);
}

std::string KindOf(int format) {
  switch (format & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_LHA: return "LZH archive";
    case ARCHIVE_FORMAT_ZIP: return "ZIP archive";
    case ARCHIVE_FORMAT_7ZIP: return "7z archive";
    case ARCHIVE_FORMAT_CAB: return "CAB archive";
    case ARCHIVE_FORMAT_RAR:
    case ARCHIVE_FORMAT_RAR_V5: return "RAR archive";
    case ARCHIVE_FORMAT_TAR: return "tar archive";
    case ARCHIVE_FORMAT_ISO9660: return "ISO 9660 image";
    default: return "archive";
  }
}

EntryKind KindOfEntry(archive_entry* entry) {
  if (archive_entry_hardlink(entry) != nullptr) return EntryKind::Link;
  switch (archive_entry_filetype(entry)) {
    case AE_IFREG: return EntryKind::File;
    case AE_IFDIR: return EntryKind::Folder;
    case AE_IFLNK: return EntryKind::Link;
    default: return EntryKind::Other;
  }
}

std::string ErrorOf(archive* a) {
  const char* text = archive_error_string(a);
  return text != nullptr ? text : "the archive is damaged";
}

class ArchiveContainer : public Container {
 public:
  explicit ArchiveContainer(std::shared_ptr<ByteStream> stream) : stream_(std::move(stream)) {}
  ~ArchiveContainer() override { Close(); }
  ArchiveContainer(const ArchiveContainer&) = delete;
  ArchiveContainer& operator=(const ArchiveContainer&) = delete;

  std::string Kind() const override { return kind_; }
  // Opens the archive; false when it is none (error empty) or broken.
  bool List(const ContainerLimits& limits, std::string& error);
  bool ReadFile(const ContainerEntry& entry, std::uint64_t limit, std::string& bytes, std::string& error) override;

 private:
  bool Open(std::string& error);
  void Close();
  void AddEntry(archive_entry* header);
  bool MoveTo(std::size_t ordinal, std::string& error);

  std::shared_ptr<ByteStream> stream_;
  std::string kind_ = "archive";
  std::vector<std::string> stored_;  // each entry's name as libarchive gave it
  archive* reader_ = nullptr;        // open, its last header the entry at position_
  Source source_;
  std::size_t position_ = 0;
  bool started_ = false;             // a header has been read since the open
};

bool ArchiveContainer::Open(std::string& error) {
  Close();
  source_.Stream = stream_.get();
  source_.Position = 0;
  reader_ = archive_read_new();
  SupportFormats(reader_);
  archive_read_set_read_callback(reader_, ReadCallback);
  archive_read_set_skip_callback(reader_, SkipCallback);
  archive_read_set_seek_callback(reader_, SeekCallback);
  archive_read_set_callback_data(reader_, &source_);
  if (archive_read_open1(reader_) != ARCHIVE_OK) {
    error = ErrorOf(reader_);
    Close();
    return false;
  }
  started_ = false;
  position_ = 0;
  return true;
}

void ArchiveContainer::Close() {
  if (reader_ != nullptr) archive_read_free(reader_);
  reader_ = nullptr;
}

// Names come back in UTF-8 where libarchive converted them (from code page
// 932 or UTF-16); tar and ISO 9660 without Joliet hand their bytes through
// as they are, UTF-8 or code page 932, and so does a name that did not
// convert.
void ArchiveContainer::AddEntry(archive_entry* header) {
  const char* name = archive_entry_pathname(header);
  stored_.emplace_back(name != nullptr ? name : "");
  ContainerEntry entry;
  NameEntry(entry, stored_.back(), NameCoding::Either);
  entry.Kind = KindOfEntry(header);
  entry.Size = archive_entry_size_is_set(header) ? static_cast<std::uint64_t>(archive_entry_size(header)) : 0;
  entry.Ordinal = entries_.size();
  entries_.push_back(std::move(entry));
}

bool ArchiveContainer::List(const ContainerLimits& limits, std::string& error) {
  Utf8Locale utf8;
  std::string openError;
  if (!Open(openError)) return false;  // not an archive libarchive knows
  for (;;) {
    archive_entry* header = nullptr;
    int result = archive_read_next_header(reader_, &header);
    if (result == ARCHIVE_EOF) break;
    if (result < ARCHIVE_WARN) {
      if (entries_.empty()) {
        error = ErrorOf(reader_);
        return false;
      }
      notes_.push_back("damaged after its " + std::to_string(entries_.size()) + " entries: " + ErrorOf(reader_));
      break;
    }
    if (entries_.size() == limits.MaxEntries) {
      error = "holds more than " + std::to_string(limits.MaxEntries) + " entries";
      return false;
    }
    kind_ = KindOf(archive_format(reader_));
    AddEntry(header);
    if (archive_read_data_skip(reader_) < ARCHIVE_WARN) {
      notes_.push_back(entries_.back().Utf8Path + ": cut short (" + ErrorOf(reader_) + "); left out");
      entries_.pop_back();
      stored_.pop_back();
      break;
    }
  }
  Close();
  return true;
}

// Positions the reader on the header of entry ordinal, reading on from
// where it is when that lies ahead, from the start otherwise.
bool ArchiveContainer::MoveTo(std::size_t ordinal, std::string& error) {
  if (reader_ == nullptr || (started_ && position_ >= ordinal)) {
    if (!Open(error)) return false;
  }
  while (!started_ || position_ < ordinal) {
    archive_entry* header = nullptr;
    if (archive_read_next_header(reader_, &header) < ARCHIVE_WARN) {
      error = ErrorOf(reader_);
      Close();
      return false;
    }
    position_ = started_ ? position_ + 1 : 0;
    started_ = true;
    const char* name = archive_entry_pathname(header);
    if (position_ == ordinal && stored_[ordinal] != (name != nullptr ? name : "")) {
      error = "the archive has changed since it was opened";
      Close();
      return false;
    }
  }
  return true;
}

bool ArchiveContainer::ReadFile(const ContainerEntry& entry, std::uint64_t limit, std::string& bytes,
                                std::string& error) {
  Utf8Locale utf8;
  bytes.clear();
  if (!MoveTo(entry.Ordinal, error)) return false;
  bytes.reserve(static_cast<std::size_t>(std::min(entry.Size, limit)));
  std::vector<char> block(ReadBlock);
  for (;;) {
    la_ssize_t got = archive_read_data(reader_, block.data(), block.size());
    if (got == 0) break;
    if (got < 0) {
      error = ErrorOf(reader_);
      Close();
      return false;
    }
    if (bytes.size() + static_cast<std::size_t>(got) > limit) {
      error = "larger than " + MebibytesText(limit) + " unpacked";
      bytes.clear();
      bytes.shrink_to_fit();
      Close();
      return false;
    }
    bytes.append(block.data(), static_cast<std::size_t>(got));
  }
  return true;
}

}  // namespace

std::unique_ptr<Container> OpenArchive(std::shared_ptr<ByteStream> stream, const ContainerLimits& limits,
                                       std::string& error) {
  error.clear();
  auto container = std::make_unique<ArchiveContainer>(std::move(stream));
  if (!container->List(limits, error)) return nullptr;
  // Runs of zero bytes read as an empty tar archive: a container holds something.
  if (container->Entries().empty() && container->Notes().empty()) return nullptr;
  return container;
}
