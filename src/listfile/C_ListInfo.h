#pragma once
// One list file (.skt): its header fields, the offsets, counts and sizes of its four sections,
// and the six document tables it fills and writes.

#include <cstdint>
#include <string>

#include "core/RowTable.h"

namespace pixwright {

class TextureListDocument;

class C_ListInfo {
 public:
  static constexpr std::int16_t kOk = 0;
  static constexpr std::int16_t kCannotOpen = -99;

  // Without a level name the list is an existing file and its header is read; a list file that
  // does not exist yet is a new stand-alone list, whose version comes from lngVersion. With a
  // level name the list is new, made from that level, and takes the level's version.
  std::int16_t Init(const std::string& sFileName, const std::string& sLevelName,
                    const std::string& sBitMap, RowTable* lsvTexture, RowTable* lsvAnims,
                    RowTable* lsvAnimDetails, RowTable* lsvSprites, RowTable* lsvSequences,
                    RowTable* lsvSequenceDetails, const std::int32_t* lngVersion = nullptr);
  // The same, binding the document's six tables.
  std::int16_t Init(const std::string& sFileName, const std::string& sLevelName,
                    const std::string& sBitMap, TextureListDocument& document,
                    const std::int32_t* lngVersion = nullptr);
  // Prepares writing the bound tables to sFileName as a new list, whether or not that file
  // exists: the header comes from the arguments (the version from the level's first four bytes
  // when a level is named and readable, otherwise version), never from the file it replaces.
  std::int16_t InitForNewFile(const std::string& sFileName, const std::string& sLevelName,
                              const std::string& sBitMap, TextureListDocument& document,
                              std::int32_t version);
  std::int16_t InitForInsert(const std::string& strFileName);
  std::int16_t GetAllListContents();
  // 0 after writing; -99 when nothing could be written (the old file stays as it was) and
  // LastError() says why.
  std::int16_t PutAllListContents();

  // Why the last operation failed, naming the file (and the table, row and column of a cell
  // that does not fit its field). Empty after success.
  const std::string& LastError() const { return lastError_; }

  const std::string& FileName() const { return fileName_; }
  bool Bound() const { return bound_; }
  // True when the last header read found all four sections, with counts that are not
  // negative, lying wholly inside the file. A section that starts beyond the end of the file
  // (or beyond 2 GB) is reported with offset, number and size 0, as is Offset_EOF when the list
  // does not end inside the file.
  bool SectionsComplete() const { return sectionsComplete_; }

  std::int32_t Version() const { return version_; }
  std::string VersionString() const;
  std::int16_t TypeLevel() const { return typeLevel_; }
  std::int32_t Offset_EOF() const { return offsetEof_; }
  const std::string& LevelFileName() const { return levelFileName_; }
  const std::string& BitMapName() const { return bitMapName_; }
  std::int32_t OffsetObjectTexture() const { return offsetObjectTexture_; }
  std::int32_t NumberObjectTexture() const { return numberObjectTexture_; }
  std::int32_t SizeObjectTexture() const { return sizeObjectTexture_; }
  std::int32_t OffsetAnimatedTexture() const { return offsetAnimatedTexture_; }
  // The stored word count W cut to 16 bits; AnimatedTextureWords() keeps all 32.
  std::int16_t NumberAnimatedTexture() const {
    return static_cast<std::int16_t>(numberAnimatedTexture_);
  }
  std::int32_t AnimatedTextureWords() const { return numberAnimatedTexture_; }
  std::int32_t SizeAnimatedTexture() const { return sizeAnimatedTexture_; }
  std::int32_t OffsetSpriteTexture() const { return offsetSpriteTexture_; }
  std::int32_t NumberSpriteTexture() const { return numberSpriteTexture_; }
  std::int32_t SizeSpriteTexture() const { return sizeSpriteTexture_; }
  std::int32_t OffsetSpriteSequence() const { return offsetSpriteSequence_; }
  std::int32_t NumberSpriteSequence() const { return numberSpriteSequence_; }
  std::int32_t SizeSpriteSequence() const { return sizeSpriteSequence_; }

 private:
  std::int16_t ReadHeader(const std::string& fileName);
  std::string ReadVersion(const std::string& fileName, std::int64_t position);
  void ForgetSections();

  std::string fileName_;
  std::string lastError_;
  bool bound_ = false;
  RowTable* textures_ = nullptr;
  RowTable* anims_ = nullptr;
  RowTable* animDetails_ = nullptr;
  RowTable* sprites_ = nullptr;
  RowTable* sequences_ = nullptr;
  RowTable* sequenceDetails_ = nullptr;
  std::int32_t version_ = 0;
  std::int16_t typeLevel_ = 0;
  std::string bitMapName_;
  std::string levelFileName_;
  std::int32_t offsetObjectTexture_ = 0, numberObjectTexture_ = 0, sizeObjectTexture_ = 0;
  std::int32_t offsetAnimatedTexture_ = 0, numberAnimatedTexture_ = 0, sizeAnimatedTexture_ = 0;
  std::int32_t offsetSpriteTexture_ = 0, numberSpriteTexture_ = 0, sizeSpriteTexture_ = 0;
  std::int32_t offsetSpriteSequence_ = 0, numberSpriteSequence_ = 0, sizeSpriteSequence_ = 0;
  std::int32_t offsetEof_ = 0;
  bool sectionsComplete_ = false;
};

}  // namespace pixwright
