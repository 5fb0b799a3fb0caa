/*
 * Reads regular files at given positions and replaces files through a temporary one, so that the
 * target keeps its old content until the new one is complete. A BinaryFile owns a descriptor and
 * the length found at opening. A SafeFileWriter is made by Create, filled by Write and CopyFrom in
 * order, and takes effect only with Commit; destroying it earlier removes the temporary file. A
 * failed write or commit closes the writer for good and keeps the first message. Two process-wide
 * settings simulate write and rename failures for all writers.
 */
#include "core/BinaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace pixwright {

namespace {
// Bytes that may still be written before a simulated failure; a negative value switches the
// simulation off.
std::int64_t gFailAfter = -1;
bool gFailRename = false;

// Builds the value from its lowest byte up, so the result does not depend on the machine's byte
// order: 34 12 in hex gives 0x1234, and FF FF read as a signed 16-bit value gives -1. A read cut
// short by the end of the file gives nullopt instead of a partial number.
template <class T>
std::optional<T> ReadLe(const BinaryFile& f, std::int64_t pos) {
  std::uint8_t b[sizeof(T)];
  if (!f.ReadExact(pos, b)) return std::nullopt;
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
  return static_cast<T>(v);
}
}  // namespace

namespace FileFaults {
void FailWritesAfter(std::int64_t bytes) { gFailAfter = bytes; }
void FailRename(bool fail) { gFailRename = fail; }
}  // namespace FileFaults

std::string LastErrorText(int err) { return std::strerror(err); }

// Keeps the separator, so the result can be put straight in front of a file name: "a/b.bmp" gives
// "a/", and a bare name gives an empty string, meaning the current folder.
std::string FolderPart(const std::string& path) {
  const auto cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// ---------------------------------------------------------------- BinaryFile

BinaryFile::BinaryFile(std::string path, int fd, std::int64_t length)
    : path_(std::move(path)), fd_(fd), length_(length) {}

std::optional<BinaryFile> BinaryFile::OpenRead(const std::string& path, std::string* error) {
  if (path.empty()) {
    if (error) *error = "no file name given";
    return std::nullopt;
  }
  // Non-blocking, so that a named pipe is refused below instead of waiting for a writer; it
  // changes nothing for a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (error) *error = path + ": " + LastErrorText(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // The code is picked before close, which may overwrite errno.
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    if (error) *error = path + ": " + LastErrorText(err ? err : EINVAL);
    return std::nullopt;
  }
  return BinaryFile(path, fd, static_cast<std::int64_t>(st.st_size));
}

// The source is left with -1, so only one object closes the descriptor.
BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), length_(other.length_) {}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    length_ = other.length_;
  }
  return *this;
}

BinaryFile::~BinaryFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Returns the number of bytes read, which is less than asked for at the end of the file or after
// an error. pread takes its own position and leaves the descriptor's alone, so reads do not depend
// on each other's order.
std::size_t BinaryFile::ReadAt(std::int64_t pos, std::span<std::uint8_t> out) const {
  if (pos < 0 || pos >= length_ || out.empty()) return 0;
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done,
                              static_cast<off_t>(pos + static_cast<std::int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool BinaryFile::ReadExact(std::int64_t pos, std::span<std::uint8_t> out) const {
  // An empty span counts as read whatever the position, since 0 equals 0.
  return ReadAt(pos, out) == out.size();
}

std::vector<std::uint8_t> BinaryFile::ReadBlock(std::int64_t pos, std::int64_t len) const {
  if (pos < 0 || len <= 0 || pos >= length_) return {};
  // Trimming to the rest of the file before allocating keeps an oversized length from reserving
  // memory for bytes that do not exist; the subtraction cannot overflow because pos is already
  // within the file.
  const std::int64_t avail = std::min(len, length_ - pos);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(avail));
  // The read happens first, then the vector shrinks to what really arrived.
  out.resize(ReadAt(pos, out));
  return out;
}

std::optional<std::int32_t> BinaryFile::ReadInt32(std::int64_t pos) const {
  return ReadLe<std::int32_t>(*this, pos);
}
std::optional<std::uint32_t> BinaryFile::ReadUInt32(std::int64_t pos) const {
  return ReadLe<std::uint32_t>(*this, pos);
}
std::optional<std::int16_t> BinaryFile::ReadInt16(std::int64_t pos) const {
  return ReadLe<std::int16_t>(*this, pos);
}
std::optional<std::uint16_t> BinaryFile::ReadUInt16(std::int64_t pos) const {
  return ReadLe<std::uint16_t>(*this, pos);
}

// ------------------------------------------------------------ SafeFileWriter

SafeFileWriter::SafeFileWriter(std::string target, std::string tempPath, int fd)
    : target_(std::move(target)), tempPath_(std::move(tempPath)), fd_(fd) {}

std::optional<SafeFileWriter> SafeFileWriter::Create(const std::string& name, std::string* error) {
  if (name.empty()) {
    if (error) *error = "no file name given";
    return std::nullopt;
  }
  // A link to an existing file stays a link: the file it points to is the one replaced.
  std::string target = name;
  struct stat lst {};
  if (::lstat(name.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    // A dangling link has no real path; the target then stays the link's own name, and Commit
    // replaces the link itself.
    if (char* real = ::realpath(name.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    if (error) *error = target + ": " + LastErrorText(EISDIR);
    return std::nullopt;
  }
  // The temporary file goes into the target's own folder because rename cannot cross file systems.
  // For "maps/a.bin" the pattern is "maps/.a.bin.tmp-XXXXXX".
  const std::string folder = FolderPart(target);
  const std::string base = target.substr(folder.size());
  std::string pattern = folder + "." + base + ".tmp-XXXXXX";
  // mkostemp writes the chosen name back into its argument, so it needs a writable, terminated
  // buffer.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = target + ": cannot create a file in its folder: " + LastErrorText(errno);
    return std::nullopt;
  }
  // Keep the permissions of the file being replaced; a new file gets the usual ones.
  mode_t mode = 0666;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    // umask can only be read by setting it, hence the second call that restores it. A mask of 022
    // turns 0666 into 0644; without the fchmod below the file would keep mkostemp's owner-only
    // mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  ::fchmod(fd, mode);
  return SafeFileWriter(target, std::string(buf.data()), fd);
}

// Besides the descriptor, the moved-from writer gives up the temporary file: marked as committed,
// its destructor deletes nothing.
SafeFileWriter::SafeFileWriter(SafeFileWriter&& other) noexcept
    : target_(std::move(other.target_)),
      tempPath_(std::move(other.tempPath_)),
      fd_(std::exchange(other.fd_, -1)),
      position_(other.position_),
      error_(std::move(other.error_)),
      committed_(std::exchange(other.committed_, true)) {}

SafeFileWriter& SafeFileWriter::operator=(SafeFileWriter&& other) noexcept {
  if (this != &other) {
    // The writer's own unfinished file is removed before the other's takes its place.
    Abandon();
    target_ = std::move(other.target_);
    tempPath_ = std::move(other.tempPath_);
    fd_ = std::exchange(other.fd_, -1);
    position_ = other.position_;
    error_ = std::move(other.error_);
    committed_ = std::exchange(other.committed_, true);
  }
  return *this;
}

SafeFileWriter::~SafeFileWriter() { Abandon(); }

// Can be called repeatedly: the first call closes and deletes, later ones find nothing to do, and
// after a successful Commit the file is left alone.
void SafeFileWriter::Abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!committed_ && !tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    committed_ = true;  // nothing left to clean
  }
}

// Callers pass errno by value, so the close and unlink in Abandon cannot change the reported
// reason. Returns false so that a caller can fail in one statement.
bool SafeFileWriter::Fail(const std::string& what, int err) {
  if (error_.empty()) error_ = target_ + ": " + what + ": " + LastErrorText(err);
  Abandon();
  return false;
}

// With 100 bytes left, a write of 60 passes and leaves 40; another 60 fails and sets the rest to
// 0, so later non-empty writes fail too.
bool SafeFileWriter::CheckFault(std::size_t bytes) {
  if (gFailAfter < 0) return true;
  if (static_cast<std::int64_t>(bytes) > gFailAfter) {
    gFailAfter = 0;
    return false;
  }
  gFailAfter -= static_cast<std::int64_t>(bytes);
  return true;
}

bool SafeFileWriter::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0 || Failed()) return false;
  if (!CheckFault(bytes.size())) return Fail("write failed", EIO);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that accepts nothing without an error is reported as a full disk, which also keeps
    // the loop from spinning.
    if (n <= 0) return Fail("write failed", n < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  position_ += static_cast<std::int64_t>(bytes.size());
  return true;
}

bool SafeFileWriter::CopyFrom(const BinaryFile& source, std::int64_t pos, std::int64_t len,
                              const std::function<void(std::int64_t)>& progress) {
  if (fd_ < 0 || Failed()) return false;
  if (len <= 0) return len == 0;
  // Written as a subtraction because pos + len could overflow; pos is known to lie within the file
  // by then.
  if (pos < 0 || pos > source.Length() || len > source.Length() - pos) {
    // Set directly rather than through Fail, because the message names the source file, not the
    // target.
    error_ = source.Path() + ": the range " + std::to_string(pos) + " to " +
             std::to_string(pos + len) + " lies beyond the end of the file (" +
             std::to_string(source.Length()) + " bytes)";
    Abandon();
    return false;
  }
  constexpr std::size_t kBlock = 1 << 20;
  std::int64_t copied = 0;
  // In-kernel copy first; a file system that cannot do it gets the read-and-write loop.
  while (copied < len) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(len - copied, kBlock));
    if (!CheckFault(want)) return Fail("write failed", EIO);
    // The kernel advances this copy and leaves the source's own offset alone. The output side
    // passes no offset, so data lands at the writer's current position and later writes continue
    // from there.
    off_t from = static_cast<off_t>(pos + copied);
    const ssize_t n = ::copy_file_range(source.Fd(), &from, fd_, nullptr, want, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                  errno == EBADF)) {
      // The block was charged in advance, and Write will charge it again in the loop below.
      if (gFailAfter >= 0) gFailAfter += static_cast<std::int64_t>(want);  // not written yet
      break;
    }
    if (n < 0) return Fail("write failed", errno);
    if (n == 0) return Fail("cannot read " + source.Path(), EIO);  // the source shrank
    copied += n;
    position_ += n;
    // Only the bytes really copied stay charged: if 4096 of a 1048576 byte block went through,
    // 1044480 are given back.
    if (gFailAfter >= 0) gFailAfter += static_cast<std::int64_t>(want) - n;
    if (progress) progress(copied);
  }
  // Allocated only when the kernel copy left something over; that loop resumes at copied, so
  // nothing is written twice.
  std::vector<std::uint8_t> buffer(copied < len ? std::min<std::int64_t>(len - copied, kBlock) : 0);
  while (copied < len) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(len - copied, kBlock));
    const std::size_t got = source.ReadAt(pos + copied, std::span(buffer.data(), want));
    if (got != want) return Fail("cannot read " + source.Path(), errno ? errno : EIO);
    if (!Write(std::span<const std::uint8_t>(buffer.data(), want))) return false;
    copied += static_cast<std::int64_t>(want);
    if (progress) progress(copied);
  }
  return true;
}

bool SafeFileWriter::Commit() {
  if (fd_ < 0 || Failed()) {
    if (error_.empty()) error_ = target_ + ": nothing to commit";
    return false;
  }
  // Flushed before the rename, so the target's name never points to data that has not yet reached
  // the disk.
  if (::fsync(fd_) != 0) return Fail("cannot flush the new file", errno);
  // Taken out of fd_ first, so that Abandon does not close the same descriptor again if close
  // reports an error.
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) return Fail("cannot close the new file", errno);
  if (gFailRename) return Fail("cannot replace the file", EIO);
  // The single step that changes the target: rename swaps the name in one go, and a failure leaves
  // the old file in place.
  if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
    return Fail("cannot replace the file", errno);
  }
  // The temporary name no longer exists, so the destructor must not try to remove it. A second
  // Commit finds no descriptor and returns false.
  committed_ = true;
  return true;
}

}  // namespace pixwright
