/*
 * Turns the positions and counts found by one walk of a level into a filled document and matching
 * selection lists. The import clears the old contents, walks the level, then takes the object
 * textures, sprite textures, animated textures and sprite sequences in that order. Each table is
 * first sorted into empty, unreadable or readable, and only a readable one goes to its section
 * reader. The first table that cannot be read ends the import, so the tables after it stay cleared
 * while those before it keep what was read.
 */
#include "level/ImportFromLevel.h"

#include "core/BinaryFile.h"
#include "core/TableOperations.h"
#include "listfile/m_SpriteList.h"
#include "listfile/m_TextureList.h"

namespace pixwright {

namespace {

// One table as the walk reported it: offset is that of its 4-byte count, size the bytes that
// follow the count, and name the words used in error messages.
struct TableAt {
  const char* name;
  std::int32_t offset, number, size;
};

// A table the walk reached whose count is 0: there is nothing to read, and the tables after it
// must still be imported, or a list made from the level would silently lose them.
bool EmptyTable(const TableAt& t, const C_LevelInfo& walker) {
  // The offset is tested too, because it stays 0 for a table the walk did not reach, whose count
  // is then also 0.
  return walker.WalkComplete() && t.offset != 0 && t.number == 0;
}

// Why a table cannot be handed to its reader, or empty. A table that runs past the end of the
// file is refused here: its count would otherwise size the selection lists.
std::string Unreadable(const TableAt& t, const C_LevelInfo& walker, std::int64_t fileLength) {
  if (t.offset == 0 || t.number == 0) {
    std::string why = std::string("the level has no ") + t.name;
    // After an early stop the walk's own reason is added, since it explains why the table is
    // missing.
    if (!walker.WalkComplete() && !walker.StopReason().empty()) {
      why += " (" + walker.StopReason() + ")";
    }
    return why;
  }
  // Summed in 64 bits, since a large offset plus size could overflow 32. Offset 1000 and size 400
  // end at 1000 + 4 + 400 = 1404, so a file of 1403 bytes is refused and one of 1404 passes.
  const std::int64_t end = static_cast<std::int64_t>(t.offset) + 4 + t.size;
  if (t.size < 0 || end > fileLength) {
    return std::string("the ") + t.name + " (" + std::to_string(t.number) + " at position " +
           std::to_string(t.offset) + ") run past the end of the file (" +
           std::to_string(fileLength) + " bytes)";
  }
  return {};
}

}  // namespace

ImportResult ImportFromLevel(const std::string& levelFileName, TextureListDocument& document,
                             RowTable& lsvObjects, RowTable& lsvAvailTextures,
                             RowTable& lsvSpriteIndex) {
  ImportResult result;
  // Returns before the clearing below, so the document's tables and the three lists keep their
  // contents.
  if (levelFileName.empty()) {
    document.fromLevel = false;
    result.error = "no level file named";
    return result;
  }

  // The tables the import fills start empty, as after the New List command's reset.
  document.ClearTables();
  lsvObjects.Clear();
  lsvAvailTextures.Clear();
  lsvSpriteIndex.Clear();

  result.walker = std::make_unique<C_LevelInfo>();
  C_LevelInfo& walker = *result.walker;
  walker.Init(levelFileName);
  document.fromLevel = true;

  // Stays 0 when the file cannot be opened; a non-empty table with a positive offset is then
  // refused as past the end.
  std::int64_t fileLength = 0;
  if (const auto file = BinaryFile::OpenRead(levelFileName)) fileLength = file->Length();

  // Moves result out, walker included, so result must not be used after a call; the callers below
  // return at once.
  const auto fail = [&](const std::string& why) {
    document.fromLevel = false;
    result.success = false;
    result.error = levelFileName + ": " + why;
    return std::move(result);
  };
  const auto check = [&](const TableAt& t) { return Unreadable(t, walker, fileLength); };

  const TableAt objects{"object textures", walker.OffsetObjectTexture(),
                        walker.NumberObjectTexture(), walker.SizeObjectTexture()};
  // Set before the checks, so a refused table still reports its count.
  result.textureCount = objects.number;
  if (!EmptyTable(objects, walker)) {
    if (auto why = check(objects); !why.empty()) return fail(why);
    if (!m_TextureList::ReadObjectTextures(levelFileName, objects.offset, objects.number,
                                           objects.size, &document.Textures())) {
      return fail("the object textures could not be read");
    }
  }
  FillNumberList(lsvObjects, objects.number, "T", true);
  FillNumberList(lsvAvailTextures, objects.number, "A", false);

  const TableAt sprites{"sprite textures", walker.OffsetSpriteTexture(),
                        walker.NumberSpriteTexture(), walker.SizeSpriteTexture()};
  if (!EmptyTable(sprites, walker)) {
    if (auto why = check(sprites); !why.empty()) return fail(why);
    if (!m_SpriteList::ReadSpriteTextures(levelFileName, sprites.offset, sprites.number,
                                          sprites.size, &document.Sprites())) {
      return fail("the sprite textures could not be read");
    }
  }
  FillNumberList(lsvSpriteIndex, sprites.number, "S", true);

  const TableAt anims{"animated textures", walker.OffsetAnimatedTexture(),
                      walker.NumberAnimatedTexture(), walker.SizeAnimatedTexture()};
  if (!EmptyTable(anims, walker)) {
    if (auto why = check(anims); !why.empty()) return fail(why);
    if (!m_TextureList::ReadAnimatedTextures(levelFileName, anims.offset, anims.number, anims.size,
                                             &document.Anims(), &document.AnimDetails())) {
      return fail("the animated textures could not be read");
    }
  }
  result.animRows = document.Anims().Count();
  result.animsRead = true;

  const TableAt sequences{"sprite sequences", walker.OffsetSpriteSequence(),
                          walker.NumberSpriteSequence(), walker.SizeSpriteSequence()};
  if (!EmptyTable(sequences, walker)) {
    if (auto why = check(sequences); !why.empty()) return fail(why);
    if (!m_SpriteList::ReadSpriteSequences(levelFileName, sequences.offset, sequences.number,
                                           sequences.size, &document.Sequences(),
                                           &document.SequenceDetails())) {
      return fail("the sprite sequences could not be read");
    }
  }
  result.sequencesRead = true;

  result.success = true;
  document.fromLevel = true;
  return result;
}

}  // namespace pixwright
