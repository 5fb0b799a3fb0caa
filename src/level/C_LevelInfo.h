#pragma once
// Walks a level file (game version 2 or 3) from its start to its four texture tables and the
// cameras and items blocks, reading only count fields and stepping over every record block.

#include <cstdint>
#include <string>

namespace pixwright {

class BinaryFile;
class LevelCursor;

class C_LevelInfo {
 public:
  void Init(const std::string& strFileName);
  bool WalkTheLevel(const std::string& sFileName);

  std::int32_t Version() const { return version_; }
  const std::string& VersionString() const { return versionString_; }
  std::int16_t TypeLevel() const { return 0; }
  std::int32_t OffsetObjectTexture() const { return offsetObjectTexture_; }
  std::int32_t NumberObjectTexture() const { return numberObjectTexture_; }
  std::int32_t SizeObjectTexture() const { return sizeObjectTexture_; }
  std::int32_t OffsetSpriteTexture() const { return offsetSpriteTexture_; }
  std::int32_t NumberSpriteTexture() const { return numberSpriteTexture_; }
  std::int32_t SizeSpriteTexture() const { return sizeSpriteTexture_; }
  std::int32_t OffsetSpriteSequence() const { return offsetSpriteSequence_; }
  std::int32_t NumberSpriteSequence() const { return numberSpriteSequence_; }
  std::int32_t SizeSpriteSequence() const { return sizeSpriteSequence_; }
  std::int32_t OffsetAnimatedTexture() const { return offsetAnimatedTexture_; }
  std::int32_t NumberAnimatedTexture() const { return numberAnimatedTexture_; }
  std::int32_t SizeAnimatedTexture() const { return sizeAnimatedTexture_; }
  std::int32_t OffsetCameras() const { return offsetCameras_; }
  std::int32_t OffsetItems() const { return offsetItems_; }

  const std::string& FileName() const { return fileName_; }
  // True when a version-2 or version-3 walk reached the end of the sample indices.
  bool WalkComplete() const { return walkComplete_; }
  // Why the walk stopped early or was not done (empty when it completed).
  const std::string& StopReason() const { return stopReason_; }

 private:
  bool Walk(const BinaryFile& file, int v, std::string& reason);
  bool WalkBlocks(LevelCursor& c, int v);

  std::string fileName_;
  std::string stopReason_;
  bool walkComplete_ = false;
  std::int32_t version_ = 0;
  std::string versionString_;
  std::int32_t offsetObjectTexture_ = 0, numberObjectTexture_ = 0, sizeObjectTexture_ = 0;
  std::int32_t offsetSpriteTexture_ = 0, numberSpriteTexture_ = 0, sizeSpriteTexture_ = 0;
  std::int32_t offsetSpriteSequence_ = 0, numberSpriteSequence_ = 0, sizeSpriteSequence_ = 0;
  std::int32_t offsetAnimatedTexture_ = 0, numberAnimatedTexture_ = 0, sizeAnimatedTexture_ = 0;
  std::int32_t offsetCameras_ = 0, offsetItems_ = 0;
};

}  // namespace pixwright
