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
  friend bool operator==(const CopyRange&, const CopyRange&) = default;
};

// The offsets insertion cuts at: a list's four blocks (each offset that of its count) and end.
struct ListTables {
  std::int64_t objectTexture = 0, animatedTexture = 0, spriteTexture = 0, spriteSequence = 0;
  std::int64_t end = 0;
};
// What the walker found in a level, with the level's length at the time of insertion.
struct LevelTables {
  std::int32_t version = 0;
  std::int64_t objectTexture = 0, spriteTexture = 0, spriteSequence = 0, cameras = 0;
  std::int64_t animatedTexture = 0, items = 0;
  std::int64_t length = 0;
};
ListTables TablesOf(const C_ListInfo& list);
LevelTables TablesOf(const C_LevelInfo& level, std::int64_t levelLength);

// The ranges of the new file, in order, for the level's version; empty for another version.
std::vector<CopyRange> InsertionRanges(const ListTables& list, const LevelTables& level);
std::vector<CopyRange> InsertionRanges(const C_ListInfo& list, const C_LevelInfo& level,
                                       std::int64_t levelLength);

struct RangeFault {
  InsertStatus status;  // ListUnreadable or LevelUnusable
  std::string reason;
};
// Why these offsets cannot be cut from the two files (out of order, negative, beyond the end
// of a file), or nullopt when they can. The names only go into the reason.
std::optional<RangeFault> CheckInsertionRanges(const ListTables& list, std::int64_t listLength,
                                               const std::string& listName,
                                               const LevelTables& level,
                                               const std::string& levelName);

// Where the new file goes: "templevel.sk2" in the level's folder, or in programFolder when the
// level's name has no folder part.
std::string NewLevelFileName(const std::string& levelFileName, const std::string& programFolder);

// progress gets 0..1000, scaled by the new file's length, as ranges are copied.
InsertResult InsertListIntoLevel(const std::string& listFileName, const std::string& levelFileName,
                                 const std::optional<std::string>& outputFileName,
                                 const std::string& programFolder,
                                 const std::function<void(int)>& progress = {});

}  // namespace pixwright
