/*
 * Turns fuzz inputs held in memory into files on disk, and cuts a combined input in two. PutFile
 * relies on Folder, which makes the directory on first use. Failing to create or write a file
 * aborts, so a target never runs on a partial input.
 */
#include "FuzzFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace pixwright::fuzz {

const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "pw-fuzz-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) std::abort();
    std::string made(buf.data());
    // std::atexit takes a plain function, so the lambda cannot capture and needs a static.
    // Constructed before the registration, it is destroyed only after the handler has run.
    static const std::string removeAtExit = made;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    return made;
  }();
  return folder;
}

std::string PutFile(const std::string& name, std::span<const std::uint8_t> bytes) {
  const std::string path = Folder() + "/" + name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may accept fewer bytes than asked, hence the loop.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return path;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

void Remove(const std::string& path) { ::unlink(path.c_str()); }

ListAndLevel Split(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return {{}, {}};
  const std::size_t want = data[0] | (static_cast<std::size_t>(data[1]) << 8);
  // Clamped to what is left: with 12 bytes, a length of 4 leaves 6 for the level, and a length of
  // 500 gives the list all 10.
  const std::size_t listSize = std::min(want, size - 2);
  return {{data + 2, listSize}, {data + 2 + listSize, size - 2 - listSize}};
}

}  // namespace pixwright::fuzz
