#pragma once
// Positioned binary file access. Reading never creates a file; every write of a file the user
// keeps goes through SafeFileWriter, which replaces the target only once it is complete.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pixwright {

class BinaryFile {
 public:
  // nullopt when the file cannot be opened for reading; error gets the reason.
  static std::optional<BinaryFile> OpenRead(const std::string& path, std::string* error = nullptr);

  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  ~BinaryFile();

  const std::string& Path() const { return path_; }
  std::int64_t Length() const { return length_; }
  int Fd() const { return fd_; }

  // Reads up to out.size() bytes at pos and returns how many were read (short at the end).
  std::size_t ReadAt(std::int64_t pos, std::span<std::uint8_t> out) const;
  bool ReadExact(std::int64_t pos, std::span<std::uint8_t> out) const;
  // The bytes of [pos, pos + len) that lie inside the file.
  std::vector<std::uint8_t> ReadBlock(std::int64_t pos, std::int64_t len) const;

  // Little-endian fields; nullopt when they do not lie wholly inside the file.
  std::optional<std::int32_t> ReadInt32(std::int64_t pos) const;
  std::optional<std::uint32_t> ReadUInt32(std::int64_t pos) const;
  std::optional<std::int16_t> ReadInt16(std::int64_t pos) const;
  std::optional<std::uint16_t> ReadUInt16(std::int64_t pos) const;

 private:
  BinaryFile(std::string path, int fd, std::int64_t length);
  std::string path_;
  int fd_ = -1;
  std::int64_t length_ = 0;
};

// Writes a new file beside the target and renames it over the target on Commit. Dropped
// without Commit (or after any failed call), the temporary file is removed and the target
// stays byte for byte as it was.
class SafeFileWriter {
 public:
  static std::optional<SafeFileWriter> Create(const std::string& target,
                                              std::string* error = nullptr);

  SafeFileWriter(SafeFileWriter&& other) noexcept;
  SafeFileWriter& operator=(SafeFileWriter&& other) noexcept;
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;
  ~SafeFileWriter();

  const std::string& Target() const { return target_; }
  const std::string& TempPath() const { return tempPath_; }
  std::int64_t Position() const { return position_; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  // Appends at the current end.
  bool Write(std::span<const std::uint8_t> bytes);
  // Appends [pos, pos + len) of source, in large blocks; progress gets the bytes copied so far.
  bool CopyFrom(const BinaryFile& source, std::int64_t pos, std::int64_t len,
                const std::function<void(std::int64_t)>& progress = {});
  // Flushes, closes and renames over the target. False (target untouched) on any failure.
  bool Commit();
  void Abandon();

 private:
  SafeFileWriter(std::string target, std::string tempPath, int fd);
  bool Fail(const std::string& what, int err);
  bool CheckFault(std::size_t bytes);
  std::string target_;
  std::string tempPath_;
  int fd_ = -1;
  std::int64_t position_ = 0;
  std::string error_;
  bool committed_ = false;
};

// Test seam: makes writes fail once this many more bytes have been written (-1 turns it off).
namespace FileFaults {
void FailWritesAfter(std::int64_t bytes);
void FailRename(bool fail);
}  // namespace FileFaults

// Folder part of a path including its last separator ('/' or '\'), or empty.
std::string FolderPart(const std::string& path);
std::string LastErrorText(int err);

}  // namespace pixwright
