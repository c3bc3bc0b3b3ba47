// The bytes a container is read from: a host file, or the user data of a
// raw CD image's sectors, read at any offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  virtual std::uint64_t Size() const = 0;
  // Reads up to count bytes at offset; returns how many (0 at the end), or
  // -1 when the read failed.
  virtual long ReadAt(std::uint64_t offset, void* buffer, std::size_t count) = 0;
};

// An open host file, which the stream closes when it goes.
class FileStream : public ByteStream {
 public:
  FileStream(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  std::uint64_t Size() const override { return size_; }
  long ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override;
  int Fd() const { return fd_; }

 private:
  int fd_;
  std::uint64_t size_;
};

// Bytes held in memory.
class MemoryStream : public ByteStream {
 public:
  explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  long ReadAt(std::uint64_t offset, void* buffer, std::size_t count) override;

 private:
  std::string bytes_;
};

// Reads exactly count bytes at offset; false when the stream has fewer.
bool ReadExactly(ByteStream& stream, std::uint64_t offset, void* buffer, std::size_t count);
