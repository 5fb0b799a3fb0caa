/*
 * Builds a new level by splicing stretches of the old level and of a list file together in the
 * order the level's version lays them out. The offsets of both files are gathered into plain
 * structs and checked, then turned into a sequence of half-open ranges that is copied to a
 * temporary file. Before that file is committed, it is walked as a level and compared byte for
 * byte with its sources. The order of the blocks depends on the version, so InsertionRanges,
 * CutPoints and CheckInsertionRanges must change together.
 */
#include "level/LevelInsertion.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "core/BinaryFile.h"
#include "core/DigitStrings.h"
#include "core/TextureListDocument.h"
#include "level/C_LevelInfo.h"
#include "listfile/C_ListInfo.h"

namespace pixwright {

namespace {

using Source = CopyRange::Source;

std::string Num(std::int64_t v) { return std::to_string(v); }

// Compares device and inode, so two spellings of a path, or a link to the file, still match. If
// either name cannot be looked up the answer is false, as for a target that does not exist yet.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// A read-only mapping of the new file, when the system gives one.
class NewFileView {
 public:
  // An empty file or a refused mapping leaves data_ null, and the caller then falls back on
  // ReadExact.
  explicit NewFileView(const BinaryFile& file) : length_(file.Length()) {
    if (length_ <= 0) return;
    void* p =
        ::mmap(nullptr, static_cast<std::size_t>(length_), PROT_READ, MAP_SHARED, file.Fd(), 0);
    if (p != MAP_FAILED) data_ = static_cast<const std::uint8_t*>(p);
  }
  ~NewFileView() {
    if (data_) ::munmap(const_cast<std::uint8_t*>(data_), static_cast<std::size_t>(length_));
  }
  NewFileView(const NewFileView&) = delete;
  NewFileView& operator=(const NewFileView&) = delete;

  bool Mapped() const { return data_ != nullptr; }
  // The n bytes at pos, or nullptr when not mapped or outside the file.
  const std::uint8_t* At(std::int64_t pos, std::size_t n) const {
    // The test covers the whole span: with length_ 100, pos 96 and n 4 give a pointer, while pos
    // 97 gives nullptr.
    if (!data_ || pos < 0 || pos + static_cast<std::int64_t>(n) > length_) return nullptr;
    return data_ + pos;
  }

 private:
  const std::uint8_t* data_ = nullptr;
  std::int64_t length_;
};

// Positions in the new file where each range must end, taken from a walk of the new file.
std::vector<std::int64_t> CutPoints(const LevelTables& n) {
  // Entry i is the end of range i from InsertionRanges. In version 2 the first range ends where
  // the object textures start, in version 3 where the sprite textures start.
  if (n.version == kVersion2) {
    return {n.objectTexture,   n.spriteTexture, n.spriteSequence, n.cameras,
            n.animatedTexture, n.items,         n.length};
  }
  return {n.spriteTexture, n.spriteSequence, n.cameras, n.animatedTexture,
          n.objectTexture, n.items,          n.length};
}

// The new file must walk to its tables exactly where the list's blocks were put, and hold
// the bytes of the ranges in order.
std::optional<std::string> VerifyNewLevel(const std::string& path, std::int32_t version,
                                          const std::vector<CopyRange>& ranges,
                                          const BinaryFile& level, const BinaryFile& list) {
  std::string error;
  const auto written = BinaryFile::OpenRead(path, &error);
  if (!written) return "cannot read the new file back: " + error;
  C_LevelInfo walk;
  walk.Init(path);
  if (!walk.WalkComplete()) return "the new file does not walk as a level: " + walk.StopReason();
  if (walk.Version() != version) return "the new file has another version";

  const auto cuts = CutPoints(TablesOf(walk, written->Length()));
  if (cuts.size() != ranges.size()) return "the new file's layout differs from the ranges";
  std::int64_t at = 0;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    // Summing the range lengths gives where each must end: a level range [0, 1000) followed by a
    // list range [50, 450) puts boundaries at 1000 and 1400.
    at += ranges[i].end - ranges[i].begin;
    if (cuts[i] != at) {
      return "a table of the new file is at the wrong place (expected a boundary at " + Num(at) +
             ", found " + Num(cuts[i]) + ")";
    }
  }

  // The new file is our own temporary file: it is mapped rather than read, which halves the
  // copying of the check. The sources, which others may change, are read.
  const NewFileView view(*written);
  constexpr std::size_t kBlock = 1 << 20;
  // actual stays empty when the mapping worked. That is enough because the last boundary checked
  // above was the file's length, so the blocks compared below lie inside the view.
  std::vector<std::uint8_t> expected(kBlock), actual(view.Mapped() ? 0 : kBlock);
  std::int64_t pos = 0;
  for (const CopyRange& r : ranges) {
    const BinaryFile& from = r.source == Source::Level ? level : list;
    for (std::int64_t p = r.begin; p < r.end;) {
      const auto n = static_cast<std::size_t>(std::min<std::int64_t>(r.end - p, kBlock));
      if (!from.ReadExact(p, std::span(expected.data(), n))) {
        return "cannot read back the bytes at " + Num(pos);
      }
      const std::uint8_t* got = view.At(pos, n);
      if (!got) {
        if (!written->ReadExact(pos, std::span(actual.data(), n))) {
          return "cannot read back the bytes at " + Num(pos);
        }
        got = actual.data();
      }
      if (std::memcmp(expected.data(), got, n) != 0) {
        return "the bytes after position " + Num(pos) + " differ from their source";
      }
      p += static_cast<std::int64_t>(n);
      pos += static_cast<std::int64_t>(n);
    }
  }
  if (pos != written->Length()) return "the new file has another length";
  return std::nullopt;
}

// A null list or level leaves its version at 0 in the result, as when the failure came before that
// file was examined.
InsertResult Outcome(InsertStatus status, std::string message, const C_ListInfo* list = nullptr,
                     const C_LevelInfo* level = nullptr) {
  InsertResult r;
  r.status = status;
  r.message = std::move(message);
  if (list) r.listVersion = list->Version();
  if (level) r.levelVersion = level->Version();
  return r;
}

}  // namespace

// The struct is filled by position, so the values must keep the field order of ListTables; two
// swapped offsets would still compile.
ListTables TablesOf(const C_ListInfo& list) {
  return {list.OffsetObjectTexture(), list.OffsetAnimatedTexture(), list.OffsetSpriteTexture(),
          list.OffsetSpriteSequence(), list.Offset_EOF()};
}

LevelTables TablesOf(const C_LevelInfo& level, std::int64_t levelLength) {
  return {level.Version(),
          level.OffsetObjectTexture(),
          level.OffsetSpriteTexture(),
          level.OffsetSpriteSequence(),
          level.OffsetCameras(),
          level.OffsetAnimatedTexture(),
          level.OffsetItems(),
          levelLength};
}

// A list block ends where the next one starts, so the list's own order (object, animated, sprite,
// sequences) fixes these four ranges for either version. The level gives three stretches; what
// lies between them is its own tables and is dropped. With version 2 offsets of 1000 for objects,
// 1600 for cameras, 2000 for animated textures and 2300 for items in 3000 bytes, the level
// supplies 1000 + 400 + 700 = 2100 bytes and the list the rest.
std::vector<CopyRange> InsertionRanges(const ListTables& t, const LevelTables& l) {
  const CopyRange objects{Source::List, t.objectTexture, t.animatedTexture};
  const CopyRange anims{Source::List, t.animatedTexture, t.spriteTexture};
  const CopyRange sprites{Source::List, t.spriteTexture, t.spriteSequence};
  const CopyRange sequences{Source::List, t.spriteSequence, t.end};
  const CopyRange camerasToZones{Source::Level, l.cameras, l.animatedTexture};
  const CopyRange itemsToEnd{Source::Level, l.items, l.length};
  if (l.version == kVersion2) {
    return {{Source::Level, 0, l.objectTexture},
            objects,
            sprites,
            sequences,
            camerasToZones,
            anims,
            itemsToEnd};
  }
  // Version 3 has its object textures after the animated ones, just before the items, so that
  // block moves.
  if (l.version == kVersion3) {
    return {{Source::Level, 0, l.spriteTexture},
            sprites,
            sequences,
            camerasToZones,
            anims,
            objects,
            itemsToEnd};
  }
  return {};
}

std::vector<CopyRange> InsertionRanges(const C_ListInfo& list, const C_LevelInfo& level,
                                       std::int64_t levelLength) {
  return InsertionRanges(TablesOf(list), TablesOf(level, levelLength));
}

std::optional<RangeFault> CheckInsertionRanges(const ListTables& t, std::int64_t listLength,
                                               const std::string& listName, const LevelTables& l,
                                               const std::string& levelName) {
  // Each list block holds at least its 4-byte count, and they follow one another.
  const std::array<std::int64_t, 5> listCuts{t.objectTexture, t.animatedTexture, t.spriteTexture,
                                             t.spriteSequence, t.end};
  // A first cut at 0 or below is refused. Neighbours at 100 and 104 pass, while 100 and 103 fail,
  // since the count alone takes 4 bytes.
  bool listOk = t.objectTexture > 0;
  for (std::size_t i = 0; i + 1 < listCuts.size(); ++i) {
    listOk = listOk && listCuts[i] + 4 <= listCuts[i + 1];
  }
  if (!listOk) {
    return RangeFault{InsertStatus::ListUnreadable,
                      listName + ": the list's tables are out of order (object textures at " +
                          Num(t.objectTexture) + ", animated textures at " +
                          Num(t.animatedTexture) + ", sprite textures at " + Num(t.spriteTexture) +
                          ", sprite sequences at " + Num(t.spriteSequence) + ", end at " +
                          Num(t.end) + ")"};
  }
  // The cuts were just shown to ascend, so testing the last one covers them all.
  if (t.end > listLength) {
    return RangeFault{InsertStatus::ListUnreadable,
                      listName + ": the list's tables run to position " + Num(t.end) +
                          ", beyond the end of the file (" + Num(listLength) + " bytes)"};
  }

  std::vector<std::int64_t> levelCuts;
  if (l.version == kVersion2) {
    levelCuts = {l.objectTexture, l.spriteTexture,   l.spriteSequence,
                 l.cameras,       l.animatedTexture, l.items};
  } else if (l.version == kVersion3) {
    levelCuts = {l.spriteTexture,   l.spriteSequence, l.cameras,
                 l.animatedTexture, l.objectTexture,  l.items};
  } else {
    return RangeFault{
        InsertStatus::LevelUnusable,
        levelName + ": a level of version " + VersionText(l.version) + " cannot take a list"};
  }
  // Level cuts may be equal, unlike the list's, which makes the range between them empty. Items is
  // the last cut, so its test against the length covers the others.
  bool levelOk = levelCuts.front() > 0;
  for (std::size_t i = 0; i + 1 < levelCuts.size(); ++i) {
    levelOk = levelOk && levelCuts[i] <= levelCuts[i + 1];
  }
  if (!levelOk || l.items > l.length) {
    return RangeFault{InsertStatus::LevelUnusable,
                      levelName +
                          ": the level's tables are out of order or beyond the end of "
                          "the file (items at " +
                          Num(l.items) + ", " + Num(l.length) + " bytes)"};
  }
  return std::nullopt;
}

// A folder part is joined to the name as it comes, while programFolder gets a slash if it ends in
// neither separator: "/opt/tools" gives "/opt/tools/templevel.sk2". With neither folder, the bare
// file name is returned.
std::string NewLevelFileName(const std::string& levelFileName, const std::string& programFolder) {
  std::string folder = FolderPart(levelFileName);
  if (folder.empty() && !programFolder.empty()) {
    folder = programFolder;
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  }
  return folder + "templevel.sk2";
}

// Works in stages that each return on failure: read and check both files, plan the ranges, copy,
// verify, commit. The writer is created only after the checks on both inputs and the target have
// passed, so a refusal there happens before any output is begun.
InsertResult InsertListIntoLevel(const std::string& listFileName, const std::string& levelFileName,
                                 const std::optional<std::string>& outputFileName,
                                 const std::string& programFolder,
                                 const std::function<void(int)>& progress) {
  C_ListInfo list;
  std::string error;
  if (list.InitForInsert(listFileName) != C_ListInfo::kOk) {
    return Outcome(
        InsertStatus::ListUnreadable,
        "cannot read the list: " + (list.LastError().empty() ? listFileName : list.LastError()));
  }
  if (!list.SectionsComplete()) {
    return Outcome(InsertStatus::ListUnreadable,
                   listFileName + ": the list's four tables do not lie wholly inside the file",
                   &list);
  }
  auto listFile = BinaryFile::OpenRead(listFileName, &error);
  if (!listFile) return Outcome(InsertStatus::ListUnreadable, "cannot read the list: " + error);

  auto levelFile = BinaryFile::OpenRead(levelFileName, &error);
  if (!levelFile) {
    return Outcome(InsertStatus::IoError, "cannot read the level: " + error, &list);
  }
  C_LevelInfo level;
  level.Init(levelFileName);
  // Compared before the walk's completeness, so a level of another version is reported as a
  // mismatch even when its walk stopped early.
  if (level.Version() != list.Version()) {
    return Outcome(InsertStatus::VersionsDiffer,
                   "the list is for version " + VersionText(list.Version()) + " and the level " +
                       levelFileName + " is version " + VersionText(level.Version()),
                   &list, &level);
  }
  if (!level.WalkComplete()) {
    return Outcome(InsertStatus::LevelUnusable,
                   "the level cannot take a list: " + level.StopReason(), &list, &level);
  }

  const ListTables t = TablesOf(list);
  const LevelTables l = TablesOf(level, levelFile->Length());
  // InsertionRanges does no checking itself, so this must pass before its ranges are used as copy
  // lengths.
  if (auto fault = CheckInsertionRanges(t, listFile->Length(), listFileName, l, levelFileName)) {
    return Outcome(fault->status, fault->reason, &list, &level);
  }
  const auto ranges = InsertionRanges(t, l);

  const std::string target =
      outputFileName ? *outputFileName : NewLevelFileName(levelFileName, programFolder);
  // Must come before the writer is created, because both sources are still to be read during the
  // copy and the check.
  if (SameFile(target, levelFileName) || SameFile(target, listFileName)) {
    return Outcome(InsertStatus::IoError, target + " is the level or the list itself", &list,
                   &level);
  }

  std::int64_t total = 0;
  for (const auto& r : ranges) total += r.end - r.begin;

  auto writer = SafeFileWriter::Create(target, &error);
  if (!writer) return Outcome(InsertStatus::IoError, "cannot write " + error, &list, &level);

  std::int64_t done = 0;
  int shown = -1;
  // shown starts at -1, so the first call, for 0 bytes, gets through; after that only a changed
  // value is passed on. Of 4000 bytes, 1000 copied give 1000 * 1000 / 4000 = 250.
  auto report = [&](std::int64_t bytes) {
    if (!progress) return;
    const int value =
        total > 0 ? static_cast<int>(std::min<std::int64_t>(1000, bytes * 1000 / total)) : 1000;
    if (value != shown) progress(shown = value);
  };
  report(0);
  for (const CopyRange& r : ranges) {
    const BinaryFile& from = r.source == Source::Level ? *levelFile : *listFile;
    const std::int64_t before = done;
    // The callback's count starts again with each range, so the bytes of the earlier ranges are
    // added to it.
    if (!writer->CopyFrom(from, r.begin, r.end - r.begin,
                          [&](std::int64_t copied) { report(before + copied); })) {
      return Outcome(InsertStatus::IoError, writer->Error(), &list, &level);
    }
    done += r.end - r.begin;
  }

  // Checked under the temporary name, so a file that fails is abandoned without Commit being
  // called.
  if (auto wrong =
          VerifyNewLevel(writer->TempPath(), level.Version(), ranges, *levelFile, *listFile)) {
    writer->Abandon();
    return Outcome(InsertStatus::IoError, target + ": " + *wrong, &list, &level);
  }
  if (!writer->Commit()) {
    return Outcome(InsertStatus::IoError, writer->Error(), &list, &level);
  }

  InsertResult result = Outcome(InsertStatus::Written,
                                "written " + target + " (" + Num(total) + " bytes)", &list, &level);
  result.newFile = target;
  result.newLength = total;
  return result;
}

}  // namespace pixwright
