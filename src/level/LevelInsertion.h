#pragma once
// Writes a copy of a level in which a list file's four tables take the place of the level's
// own, every other byte copied unchanged. The level is only ever read.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pixwright {

class C_ListInfo;
class C_LevelInfo;

enum class InsertStatus {
  Written,         // newFile holds the new level, newLength bytes
  VersionsDiffer,  // listVersion and levelVersion differ; nothing written
  LevelUnusable,   // version 1, unknown, or the walk stopped early; nothing written
  ListUnreadable,  // the list file cannot be read; nothing written
  IoError,         // reading, writing or the check of the result failed; nothing left behind
};

struct InsertResult {
  InsertStatus status = InsertStatus::IoError;
  std::string newFile;
  std::int64_t newLength = 0;
  std::int32_t listVersion = 0;
  std::int32_t levelVersion = 0;
  std::string message;  // one line for the user: what happened, or which file and why
};

struct CopyRange {
  enum class Source { Level, List };
  Source source;
  std::int64_t begin;  // [begin, end)
  std::int64_t end;
};

// The ranges of the new file, in order, for the level's version; empty for another version.
std::vector<CopyRange> InsertionRanges(const C_ListInfo& list, const C_LevelInfo& level,
                                       std::int64_t levelLength);

// Where the new file goes: "templevel.sk2" in the level's folder, or in programFolder when the
// level's name has no folder part.
std::string NewLevelFileName(const std::string& levelFileName, const std::string& programFolder);

// progress gets 0..1000, scaled by the new file's length, as ranges are copied.
InsertResult InsertListIntoLevel(const std::string& listFileName,
                                 const std::string& levelFileName,
                                 const std::optional<std::string>& outputFileName,
                                 const std::string& programFolder,
                                 const std::function<void(int)>& progress = {});

}  // namespace pixwright
