#pragma once
// The texture list: six document tables, the three file names, the game version and flags.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/RowTable.h"

namespace pixwright {

inline constexpr std::int32_t kVersion1 = 0x00000020;
inline constexpr std::int32_t kVersion2 = 0x0000002D;
inline constexpr std::int32_t kVersion3 = static_cast<std::int32_t>(0xFF180038u);

class TextureListDocument {
 public:
  TextureListDocument();
  TextureListDocument(const TextureListDocument&) = delete;
  TextureListDocument& operator=(const TextureListDocument&) = delete;

  RowTable& Textures() { return *textures_; }
  RowTable& Anims() { return *anims_; }
  RowTable& AnimDetails() { return *animDetails_; }
  RowTable& Sprites() { return *sprites_; }
  RowTable& Sequences() { return *sequences_; }
  RowTable& SequenceDetails() { return *sequenceDetails_; }
  const RowTable& Textures() const { return *textures_; }
  const RowTable& Anims() const { return *anims_; }
  const RowTable& AnimDetails() const { return *animDetails_; }
  const RowTable& Sprites() const { return *sprites_; }
  const RowTable& Sequences() const { return *sequences_; }
  const RowTable& SequenceDetails() const { return *sequenceDetails_; }

  // The six in file order; for loops over the whole document.
  std::vector<RowTable*> Tables();
  RowTable* Table(std::string_view name);

  std::string listFileName;
  std::string bitmapFileName;
  std::string levelFileName;
  std::int32_t version = 0;
  bool listOpen = false;
  bool fromLevel = false;

  bool Changed() const { return changed_; }
  void SetChanged(bool changed);
  // Told whenever the changed flag flips.
  void OnChangedFlag(std::function<void(bool)> callback) { changedCallback_ = std::move(callback); }

  // Empties the six tables; names, version and flags are the caller's to reset.
  void ClearTables();

  // Every user command that changes the document runs inside one of these.
  class EditScope {
   public:
    explicit EditScope(TextureListDocument& document) : document_(document) {
      ++document_.editDepth_;
    }
    ~EditScope() {
      if (--document_.editDepth_ == 0) document_.SetChanged(true);
    }
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

   private:
    TextureListDocument& document_;
  };

 private:
  std::unique_ptr<RowTable> textures_, anims_, animDetails_, sprites_, sequences_,
      sequenceDetails_;
  bool changed_ = false;
  int editDepth_ = 0;
  std::function<void(bool)> changedCallback_;
};

}  // namespace pixwright
