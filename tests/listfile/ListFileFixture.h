/*
 * Gives each list-file test an empty temporary folder and the means to compare files byte by byte
 * and tables cell by cell. SetUp names the folder after the running test and clears what an
 * earlier run left there; TearDown removes it and switches off the simulated file faults. A
 * derived fixture that overrides either one must still call it.
 */
#pragma once
// A fresh folder per test, a document to read into, and file helpers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/BinaryFile.h"
#include "core/TextureListDocument.h"
#include "support/model/ListBuilder.h"

namespace pixwright {

class ListFileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // A '/' from a parameterized suite, as in Cells/BadCellTest, would split the name into nested
    // folders.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = std::filesystem::temp_directory_path() / ("pw-list-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // A failed ASSERT leaves the test body before its own resets run, so the faults are cleared
    // here too and cannot reach the next test.
    FileFaults::FailWritesAfter(-1);
    FileFaults::FailRename(false);
    std::filesystem::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  static std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void PutBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::size_t FilesInDir() const {
    // Counts subfolders as well as files, so a leftover temporary file shows as one more.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }

  // The cells of a table, row by row: key, then columns 0..n-1.
  static std::vector<std::vector<std::string>> Cells(const RowTable& table) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : table) {
      std::vector<std::string> cells{row->Key()};
      for (int c = 0; c < table.ColumnCount(); ++c) cells.push_back(row->Cell(c));
      out.push_back(std::move(cells));
    }
    return out;
  }

  std::filesystem::path dir_;
};

// Counts what a table tells its observers.
class CountingObserver : public RowTableObserver {
 public:
  void BeforeRowsInserted(const RowTable&, int, int) override { ++inserts; }
  void CellsChanged(const RowTable&, int, int, int) override { ++cellChanges; }
  void AfterReset(const RowTable&) override { ++resets; }
  // These count calls, not the rows or cells that a call covers.
  int inserts = 0;
  int cellChanges = 0;
  int resets = 0;
};

}  // namespace pixwright
