/*
 * Base fixture for the command-line tests. SetUp joins the derived class's prefix to the running
 * test's name to get dir_, so an override has to call it before using that path. Run replaces the
 * text in out_ and err_, so a test must look at one call's output before making the next.
 */
#pragma once
// A fresh folder per test and a way to run pixwright-cli in-process, capturing both streams.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/Cli.h"

namespace pixwright {

class CliTest : public ::testing::Test {
 protected:
  explicit CliTest(std::string folderPrefix) : folderPrefix_(std::move(folderPrefix)) {}

  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           (folderPrefix_ +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that never reached TearDown may have left.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    // RunCli gets a program name in argv[0], as main would. It goes in before the pointers are
    // taken, because they point into the strings of args and a later insert would invalidate them.
    args.insert(args.begin(), "pixwright-cli");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return cli::RunCli(static_cast<int>(argv.size()), argv.data(), out_, err_);
  }

  // The stream holds exactly one line, and it contains fragment.
  static void ExpectOneLine(const std::ostringstream& stream, const std::string& fragment) {
    const std::string s = stream.str();
    // On an empty string size() - 1 wraps round to npos, which is also what find returns, so the
    // next check would pass.
    ASSERT_FALSE(s.empty());
    // The first line break has to be the last character, which rules out both a second line and a
    // missing line end.
    EXPECT_EQ(s.find('\n'), s.size() - 1) << s;
    EXPECT_NE(s.find(fragment), std::string::npos) << s;
  }

  std::filesystem::path dir_;
  std::ostringstream out_, err_;

 private:
  std::string folderPrefix_;
};

}  // namespace pixwright
