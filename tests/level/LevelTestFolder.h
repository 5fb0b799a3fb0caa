/*
 * Gives a level test its own folder under the system's temporary directory, named after the
 * running test, emptied on construction and removed on destruction, with helpers to write, read
 * and list files in it.
 */
#pragma once
// A fresh folder per test for the files a level test writes and reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pixwright {

class LevelTestFolder {
 public:
  LevelTestFolder() {
    // Null outside a running test, so create this object inside a test or its fixture, not as a
    // static.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("pw-level-") + info->test_suite_name() + "-" + info->name();
    // Parameterized tests have '/' in their names, which would make nested folders.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~LevelTestFolder() { std::filesystem::remove_all(dir_); }
  // A copy's destructor would remove the folder while the original still uses it.
  LevelTestFolder(const LevelTestFolder&) = delete;
  LevelTestFolder& operator=(const LevelTestFolder&) = delete;

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  const std::filesystem::path& Dir() const { return dir_; }

  std::string Put(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string p = Path(name);
    // The temporary stream closes at the end of this statement, so the file is complete when its
    // path is returned.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  static std::vector<std::uint8_t> Read(const std::string& path) {
    // A missing file gives an empty vector, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Names of the files in the folder, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      out.push_back(e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace pixwright
