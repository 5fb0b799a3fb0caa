/*
 * Tests reading binary files by offset and replacing files through a writer whose result appears
 * only on Commit. Each test works in a folder of its own, and counting the entries there reveals
 * temporaries left behind. Write and rename errors are forced through the FileFaults switches,
 * which are shared by the whole process and must be turned off again after use.
 */
#include "core/BinaryFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace pixwright {
namespace {

namespace fs = std::filesystem;

class BinaryFileTest : public ::testing::Test {
 protected:
  // The test name in the path keeps the tests apart, and removing the folder first clears what an
  // interrupted run may have left.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pw-bf-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Runs even when an ASSERT ended the test early, so a forced fault cannot leak into the next
  // test. A limit of -1 means that writes do not fail.
  void TearDown() override {
    FileFaults::FailWritesAfter(-1);
    FileFaults::FailRename(false);
    fs::remove_all(dir_);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  static std::string Slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Put(const std::string& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // Counts folders and links as well as files.
  std::size_t FilesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }
  fs::path dir_;
};

TEST_F(BinaryFileTest, ReadingNeverCreatesAFile) {
  std::string error;
  EXPECT_FALSE(BinaryFile::OpenRead(Path("missing.skt"), &error));
  EXPECT_NE(error.find("missing.skt"), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("missing.skt")));
  EXPECT_FALSE(BinaryFile::OpenRead(dir_.string()));  // a folder is not a file
}

TEST_F(BinaryFileTest, APipeIsRefusedWithoutWaitingForAWriter) {
  const std::string pipe = Path("pipe.skt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Should the open wait for a writer, this thread becomes that writer after a while, so that
  // the test fails instead of hanging.
  std::atomic<bool> returned{false};
  std::atomic<bool> hadToWrite{false};
  std::thread guard([&] {
    // Waits up to 100 x 50 ms = 5 s, but stops early once OpenRead has returned.
    for (int i = 0; i < 100 && !returned; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (returned) return;
    hadToWrite = true;
    // Opening the write end releases a reader that is blocked in open.
    const int fd = ::open(pipe.c_str(), O_WRONLY);
    if (fd >= 0) ::close(fd);
  });
  std::string error;
  EXPECT_FALSE(BinaryFile::OpenRead(pipe, &error));
  // Must be set before the join, or the guard would sit out its full wait and then act as the
  // writer.
  returned = true;
  guard.join();
  EXPECT_FALSE(hadToWrite);
  EXPECT_NE(error.find("pipe.skt"), std::string::npos) << error;
}

TEST_F(BinaryFileTest, FieldsAreLittleEndianAndBoundedByTheFile) {
  // The explicit length of 8 is needed because the text contains zero bytes, at which a plain C
  // string would end.
  Put(Path("f"), std::string("\x2D\x00\x00\x00\xFF\x7F\x00\x80", 8));
  auto f = BinaryFile::OpenRead(Path("f"));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Length(), 8);
  EXPECT_EQ(f->ReadInt32(0), 0x2D);
  EXPECT_EQ(f->ReadInt16(4), 0x7FFF);
  // The bytes 00 80 form 0x8000, which is -32768 when signed and 32768 when unsigned.
  EXPECT_EQ(f->ReadInt16(6), -32768);
  EXPECT_EQ(f->ReadUInt16(6), 0x8000);
  // Would need bytes 5 to 8, but the last one is 7. Fixed-size reads fail as a whole, whereas
  // ReadBlock shortens its result to what is there.
  EXPECT_FALSE(f->ReadInt32(5));  // runs past the end
  EXPECT_FALSE(f->ReadInt16(-1));
  EXPECT_EQ(f->ReadBlock(6, 1000).size(), 2u);
  EXPECT_TRUE(f->ReadBlock(8, 4).empty());
}

TEST_F(BinaryFileTest, CommitReplacesTheTargetExactly) {
  Put(Path("list.skt"), std::string(100, 'x'));
  auto w = SafeFileWriter::Create(Path("list.skt"));
  ASSERT_TRUE(w);
  const std::uint8_t bytes[] = {'a', 'b', 'c'};
  ASSERT_TRUE(w->Write(bytes));
  EXPECT_EQ(Slurp(Path("list.skt")), std::string(100, 'x'));  // untouched until commit
  ASSERT_TRUE(w->Commit());
  // The new content is shorter than the old 100 bytes, so any surviving tail would show here.
  EXPECT_EQ(Slurp(Path("list.skt")), "abc");
  EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(BinaryFileTest, FailureLeavesTheOldFileAndNoTemporary) {
  const std::string old(100, 'x');
  Put(Path("list.skt"), old);
  // Larger than the limit of 10 set below, so a single Write is enough to run into the forced
  // failure.
  const std::uint8_t bytes[64] = {};
  {
    FileFaults::FailWritesAfter(10);
    auto w = SafeFileWriter::Create(Path("list.skt"));
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->Write(bytes));
    EXPECT_TRUE(w->Failed());
    EXPECT_NE(w->Error().find("list.skt"), std::string::npos);
    // A writer that has failed once refuses to commit, so a partial file cannot replace the old
    // one.
    EXPECT_FALSE(w->Commit());
  }
  FileFaults::FailWritesAfter(-1);
  {
    FileFaults::FailRename(true);
    auto w = SafeFileWriter::Create(Path("list.skt"));
    ASSERT_TRUE(w->Write(bytes));
    EXPECT_FALSE(w->Commit());
  }
  {
    // Each block ends the life of its writer, so its cleanup has run before the folder is counted
    // below.
    auto w = SafeFileWriter::Create(Path("list.skt"));
    ASSERT_TRUE(w->Write(bytes));
    // dropped without Commit
  }
  EXPECT_EQ(Slurp(Path("list.skt")), old);
  EXPECT_EQ(FilesInDir(), 1u);
  EXPECT_FALSE(SafeFileWriter::Create((dir_ / "no-such-folder" / "x.skt").string()));
}

// Renaming onto the link's own path would replace the link and leave the real file old. The link
// must survive and its target must change.
TEST_F(BinaryFileTest, SavingThroughALinkReplacesTheFileItPointsTo) {
  fs::create_directory(dir_ / "real");
  Put(Path("real/list.skt"), "old");
  fs::create_symlink(dir_ / "real" / "list.skt", dir_ / "link.skt");
  auto w = SafeFileWriter::Create(Path("link.skt"));
  ASSERT_TRUE(w);
  const std::uint8_t bytes[] = {'n', 'e', 'w'};
  ASSERT_TRUE(w->Write(bytes));
  ASSERT_TRUE(w->Commit()) << w->Error();
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.skt"));
  EXPECT_EQ(Slurp(Path("real/list.skt")), "new");
  EXPECT_EQ(Slurp(Path("link.skt")), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), {}), 1);
}

TEST_F(BinaryFileTest, CopyFromChecksTheSourceRange) {
  Put(Path("src"), "0123456789");
  auto src = BinaryFile::OpenRead(Path("src"));
  auto w = SafeFileWriter::Create(Path("dst"));
  std::int64_t last = 0;
  // Copies 5 bytes from offset 2. The last progress value equals the full length.
  ASSERT_TRUE(w->CopyFrom(*src, 2, 5, [&](std::int64_t n) { last = n; }));
  EXPECT_EQ(last, 5);
  ASSERT_TRUE(w->Commit());
  EXPECT_EQ(Slurp(Path("dst")), "23456");
  auto w2 = SafeFileWriter::Create(Path("dst"));
  // Offset 8 plus 5 bytes ends at 13, past the 10 bytes of the source.
  EXPECT_FALSE(w2->CopyFrom(*src, 8, 5));
  EXPECT_NE(w2->Error().find("beyond the end"), std::string::npos);
}

}  // namespace
}  // namespace pixwright
