/*
 * Runs the three commands that read a level: printing its properties, making a list from it and
 * putting a list's tables into a copy of it. The reading and writing is left to the level and list
 * classes; the code here checks the input first, picks the output stream and turns each outcome
 * into an exit code. A new list goes through an in-memory document: the import fills it, then the
 * list object writes it out.
 */
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/cli/CliCommands.h"
#include "core/BinaryFile.h"
#include "core/TableCatalogue.h"
#include "core/TextureListDocument.h"
#include "level/C_LevelInfo.h"
#include "level/ImportFromLevel.h"
#include "level/LevelInsertion.h"
#include "listfile/C_ListInfo.h"

namespace pixwright::cli {

namespace {
using Json = nlohmann::ordered_json;

// Exit codes of insert beyond 0 (written), so that a script can tell the outcomes apart.
constexpr int kExitIoError = 1;
// 2 is left out because RunCli returns it for a faulty command line.
constexpr int kExitVersionsDiffer = 3;
constexpr int kExitLevelUnusable = 4;
constexpr int kExitListUnreadable = 5;

// The replace handler puts a substitute character where a string isn't valid UTF-8; the default
// handler would throw.
std::string Dumped(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

// Compares the files themselves, so two spellings of one path, or a link and its target, count as
// the same. A path that doesn't exist gives false, which lets a list that is yet to be made pass.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// Empty when the current folder can't be determined.
std::string CurrentFolder() {
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  return ec ? std::string() : cwd.string();
}
}  // namespace

// A level that can't be followed to its end is still printed and gives 0; WalkComplete and
// StopReason tell the reader about it.
int InfoLevel(const std::string& path, std::ostream& out, std::ostream& err) {
  std::string error;
  // Opening the file first gives a missing or locked file its own message, since the outcome of
  // Init isn't looked at below. The opened file is a temporary and is gone before Init runs.
  if (!BinaryFile::OpenRead(path, &error)) {
    err << "pixwright-cli: " << error << "\n";
    return 1;
  }
  C_LevelInfo level;
  level.Init(path);
  Json j;
  j["Kind"] = "level";
  j["Version"] = level.Version();
  j["VersionString"] = level.VersionString();
  j["TypeLevel"] = level.TypeLevel();
  j["OffsetObjectTexture"] = level.OffsetObjectTexture();
  j["NumberObjectTexture"] = level.NumberObjectTexture();
  j["SizeObjectTexture"] = level.SizeObjectTexture();
  j["OffsetSpriteTexture"] = level.OffsetSpriteTexture();
  j["NumberSpriteTexture"] = level.NumberSpriteTexture();
  j["SizeSpriteTexture"] = level.SizeSpriteTexture();
  j["OffsetSpriteSequence"] = level.OffsetSpriteSequence();
  j["NumberSpriteSequence"] = level.NumberSpriteSequence();
  j["SizeSpriteSequence"] = level.SizeSpriteSequence();
  j["OffsetAnimatedTexture"] = level.OffsetAnimatedTexture();
  j["NumberAnimatedTexture"] = level.NumberAnimatedTexture();
  j["SizeAnimatedTexture"] = level.SizeAnimatedTexture();
  j["OffsetCameras"] = level.OffsetCameras();
  j["OffsetItems"] = level.OffsetItems();
  j["WalkComplete"] = level.WalkComplete();
  j["StopReason"] = level.StopReason();
  out << Dumped(j) << "\n";
  return 0;
}

int Extract(const std::string& level, const std::string& bitmap, const std::string& list,
            std::ostream& out, std::ostream& err) {
  // This has to come before any writing, or the new list would replace the level it is made from.
  if (SameFile(list, level)) {
    err << "pixwright-cli: not written: " << list << " is the level itself\n";
    return 1;
  }
  TextureListDocument document;
  const auto objects = MakeCatalogueTable("lsvObjects");
  const auto avail = MakeCatalogueTable("lsvAvailTextures");
  const auto spriteIndex = MakeCatalogueTable("lsvSpriteIndex");
  // The import fills the document and the three helper tables. The helpers are needed for the call
  // but not read afterwards.
  const ImportResult imported = ImportFromLevel(level, document, *objects, *avail, *spriteIndex);
  if (!imported.success) {
    err << "pixwright-cli: no list made: " << imported.error << "\n";
    return 1;
  }
  C_ListInfo info;
  // Init ties the list to the filled document and has to succeed before PutAllListContents writes
  // it. The || stops at the first failure, so LastError belongs to that step.
  if (info.Init(list, level, bitmap, document) != C_ListInfo::kOk ||
      info.PutAllListContents() != C_ListInfo::kOk) {
    err << "pixwright-cli: " << info.LastError() << "\n";
    return 1;
  }
  out << "written " << list << ": " << document.Textures().Count() << " object textures, "
      << document.Anims().Count() << " animations, " << document.Sprites().Count()
      << " sprite textures, " << document.Sequences().Count() << " sprite sequences\n";
  return 0;
}

int Insert(const std::string& list, const std::optional<std::string>& level,
           const std::optional<std::string>& output, std::ostream& out, std::ostream& err) {
  std::string levelName;
  // With a level on the command line the list isn't opened here, so a bad list shows up later, as
  // the ListUnreadable status. Without one, the list is read first for the level name it holds.
  if (level) {
    levelName = *level;
  } else {
    C_ListInfo info;
    if (info.InitForInsert(list) != C_ListInfo::kOk) {
      err << "pixwright-cli: not written: cannot read the list: " << info.LastError() << "\n";
      return kExitListUnreadable;
    }
    levelName = info.LevelFileName();
    // A list that names no level counts as a level problem (4), not as an unreadable list (5),
    // because the list itself was read.
    if (levelName.empty()) {
      err << "pixwright-cli: not written: " << list << " names no level; give one\n";
      return kExitLevelUnusable;
    }
  }
  // A bare level name is a file in the current folder, and so is the new level.
  const InsertResult r = InsertListIntoLevel(list, levelName, output, CurrentFolder());
  switch (r.status) {
    case InsertStatus::Written:
      out << r.message << "\n";
      return 0;
    case InsertStatus::VersionsDiffer:
      err << "pixwright-cli: not written: " << r.message << "\n";
      return kExitVersionsDiffer;
    case InsertStatus::LevelUnusable:
      err << "pixwright-cli: not written: " << r.message << "\n";
      return kExitLevelUnusable;
    case InsertStatus::ListUnreadable:
      err << "pixwright-cli: not written: " << r.message << "\n";
      return kExitListUnreadable;
    // Leaves the switch for the shared ending below, which also gives any status without a case of
    // its own the exit code 1.
    case InsertStatus::IoError:
      break;
  }
  err << "pixwright-cli: not written: " << r.message << "\n";
  return kExitIoError;
}

}  // namespace pixwright::cli
