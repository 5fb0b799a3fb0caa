#include "listfile/C_ListInfo.h"

#include <sys/stat.h>

#include <cerrno>
#include <limits>

#include "core/BinaryFile.h"
#include "core/DigitStrings.h"
#include "core/TextureListDocument.h"
#include "listfile/ListBytes.h"
#include "listfile/ListWriter.h"
#include "listfile/m_SpriteList.h"
#include "listfile/m_TextureList.h"

namespace pixwright {

namespace {
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// Version, TypeLevel, L1, the longest bitmap name, L2 and the longest level name.
constexpr std::int64_t kLongestHeader = 8 + 32767 + 2 + 32767;
constexpr std::int64_t kRecordBytes[4] = {20, 2, 16, 8};

bool FileIsMissing(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

std::int32_t Saturated(std::int64_t v) { return static_cast<std::int32_t>(std::min(v, kInt32Max)); }

// Both name one existing file (also through another path or link).
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return !a.empty() && !b.empty() && ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
}  // namespace

std::string C_ListInfo::VersionString() const { return VersionText(version_); }

void C_ListInfo::ForgetSections() {
  offsetObjectTexture_ = numberObjectTexture_ = sizeObjectTexture_ = 0;
  offsetAnimatedTexture_ = numberAnimatedTexture_ = sizeAnimatedTexture_ = 0;
  offsetSpriteTexture_ = numberSpriteTexture_ = sizeSpriteTexture_ = 0;
  offsetSpriteSequence_ = numberSpriteSequence_ = sizeSpriteSequence_ = 0;
  offsetEof_ = 0;
  sectionsComplete_ = false;
}

std::int16_t C_ListInfo::ReadHeader(const std::string& fileName) {
  std::string error;
  const auto file = BinaryFile::OpenRead(fileName, &error);
  if (!file) {
    lastError_ = error;
    return kCannotOpen;
  }
  const std::int64_t length = file->Length();
  const std::vector<std::uint8_t> head = file->ReadBlock(0, kLongestHeader);
  const auto headSize = static_cast<std::int64_t>(head.size());
  const auto cutShort = [&](const char* what) {
    lastError_ = fileName + ": not a list file: " + what + " runs past the end of the file (" +
                 std::to_string(length) + " bytes)";
    return kCannotOpen;
  };
  if (headSize < 8) return cutShort("the header");

  // A negative name length gives an empty name and takes no bytes, so reading never goes back.
  std::int64_t p = 6;
  std::string names[2];
  for (std::string& name : names) {
    if (p + 2 > headSize) return cutShort("the header");
    const std::int64_t stored = listbytes::Int16At(head.data() + p);
    p += 2;
    const std::int64_t bytes = std::max<std::int64_t>(stored, 0);
    if (p + bytes > headSize) return cutShort("a file name in the header");
    if (stored > 2) {
      name.assign(reinterpret_cast<const char*>(head.data() + p),
                  static_cast<std::size_t>(stored - 2));
    }
    p += bytes;
  }

  version_ = listbytes::Int32At(head.data());
  typeLevel_ = listbytes::Int16At(head.data() + 4);
  bitMapName_ = std::move(names[0]);
  levelFileName_ = std::move(names[1]);

  // Sections are located in 64 bits. One whose count does not lie in the file (or beyond
  // 2 GB, where offsets stop being 32-bit) is absent, and so is every one after it.
  std::int32_t* fields[4][3] = {
      {&offsetObjectTexture_, &numberObjectTexture_, &sizeObjectTexture_},
      {&offsetAnimatedTexture_, &numberAnimatedTexture_, &sizeAnimatedTexture_},
      {&offsetSpriteTexture_, &numberSpriteTexture_, &sizeSpriteTexture_},
      {&offsetSpriteSequence_, &numberSpriteSequence_, &sizeSpriteSequence_}};
  ForgetSections();
  bool present = true;
  bool complete = true;
  for (int s = 0; s < 4; ++s) {
    const auto count = present && p <= kInt32Max ? file->ReadInt32(p) : std::nullopt;
    if (!count) {
      present = false;
      complete = false;
      continue;
    }
    // A negative count holds no records.
    const std::int64_t bytes = std::max<std::int64_t>(*count, 0) * kRecordBytes[s];
    *fields[s][0] = static_cast<std::int32_t>(p);
    *fields[s][1] = *count;
    *fields[s][2] = Saturated(bytes);
    if (*count < 0) complete = false;
    p += 4 + bytes;
  }
  if (present && p <= length && p <= kInt32Max) {
    offsetEof_ = static_cast<std::int32_t>(p);
  } else {
    complete = false;
  }
  sectionsComplete_ = complete;
  return kOk;
}

std::string C_ListInfo::ReadVersion(const std::string& fileName, std::int64_t position) {
  const auto file = BinaryFile::OpenRead(fileName.empty() ? fileName_ : fileName);
  if (!file) return {};
  const auto v = file->ReadInt32(position);
  if (!v) return {};
  version_ = *v;
  return VersionText(version_);
}

std::int16_t C_ListInfo::Init(const std::string& sFileName, const std::string& sLevelName,
                              const std::string& sBitMap, RowTable* lsvTexture, RowTable* lsvAnims,
                              RowTable* lsvAnimDetails, RowTable* lsvSprites,
                              RowTable* lsvSequences, RowTable* lsvSequenceDetails,
                              const std::int32_t* lngVersion) {
  lastError_.clear();
  if (!sLevelName.empty()) {
    // A new list made from a level: nothing is read or written for the list itself.
    bitMapName_ = sBitMap;
    levelFileName_ = sLevelName;
    ReadVersion(sLevelName, 0);
    typeLevel_ = 0;
    ForgetSections();
  } else if (!sFileName.empty() && FileIsMissing(sFileName)) {
    // A new stand-alone list: its version is the caller's.
    if (lngVersion != nullptr) version_ = *lngVersion;
    typeLevel_ = 0;
    bitMapName_ = sBitMap;
    levelFileName_.clear();
    ForgetSections();
  } else {
    // An existing list; on failure the object stays as it was, still naming its old file.
    const std::int16_t r = ReadHeader(sFileName);
    if (r != kOk) return r;
  }
  fileName_ = sFileName;
  textures_ = lsvTexture;
  anims_ = lsvAnims;
  animDetails_ = lsvAnimDetails;
  sprites_ = lsvSprites;
  sequences_ = lsvSequences;
  sequenceDetails_ = lsvSequenceDetails;
  bound_ = textures_ && anims_ && animDetails_ && sprites_ && sequences_ && sequenceDetails_;
  return kOk;
}

std::int16_t C_ListInfo::Init(const std::string& sFileName, const std::string& sLevelName,
                              const std::string& sBitMap, TextureListDocument& document,
                              const std::int32_t* lngVersion) {
  return Init(sFileName, sLevelName, sBitMap, &document.Textures(), &document.Anims(),
              &document.AnimDetails(), &document.Sprites(), &document.Sequences(),
              &document.SequenceDetails(), lngVersion);
}

std::int16_t C_ListInfo::InitForNewFile(const std::string& sFileName,
                                        const std::string& sLevelName,
                                        const std::string& sBitMap, TextureListDocument& document,
                                        std::int32_t version) {
  lastError_.clear();
  if (sFileName.empty()) {
    lastError_ = "no list file name given";
    return kCannotOpen;
  }
  version_ = version;
  if (!sLevelName.empty()) ReadVersion(sLevelName, 0);
  typeLevel_ = 0;
  bitMapName_ = sBitMap;
  levelFileName_ = sLevelName;
  ForgetSections();
  fileName_ = sFileName;
  textures_ = &document.Textures();
  anims_ = &document.Anims();
  animDetails_ = &document.AnimDetails();
  sprites_ = &document.Sprites();
  sequences_ = &document.Sequences();
  sequenceDetails_ = &document.SequenceDetails();
  bound_ = true;
  return kOk;
}

std::int16_t C_ListInfo::InitForInsert(const std::string& strFileName) {
  lastError_.clear();
  const std::int16_t r = ReadHeader(strFileName);
  if (r == kOk) fileName_ = strFileName;
  return r;
}

std::int16_t C_ListInfo::GetAllListContents() {
  lastError_.clear();
  if (!bound_) return kOk;
  // The header may have changed on disk since Init; a file that no longer reads is reported
  // rather than filling the tables from stale offsets.
  if (ReadHeader(fileName_) != kOk) return kCannotOpen;
  m_TextureList::ReadObjectTextures(fileName_, offsetObjectTexture_, numberObjectTexture_,
                                    sizeObjectTexture_, textures_);
  // The 32-bit word count, not its 16-bit property, so that a long section is still read.
  m_TextureList::ReadAnimatedTextures(fileName_, offsetAnimatedTexture_, numberAnimatedTexture_,
                                      sizeAnimatedTexture_, anims_, animDetails_);
  m_SpriteList::ReadSpriteTextures(fileName_, offsetSpriteTexture_, numberSpriteTexture_,
                                   sizeSpriteTexture_, sprites_);
  m_SpriteList::ReadSpriteSequences(fileName_, offsetSpriteSequence_, numberSpriteSequence_,
                                    sizeSpriteSequence_, sequences_, sequenceDetails_);
  return kOk;
}

std::int16_t C_ListInfo::PutAllListContents() {
  lastError_.clear();
  if (!bound_) return kOk;
  // The level and the bitmap the list names are the user's own files, never a list's target.
  for (const std::string* other : {&levelFileName_, &bitMapName_}) {
    if (SameFile(fileName_, *other)) {
      lastError_ = fileName_ + ": not saved: it is the " +
                   (other == &levelFileName_ ? "level" : "bitmap") + " the list names";
      return kCannotOpen;
    }
  }
  const ListHeaderFields header{version_, typeLevel_, bitMapName_, levelFileName_};
  ListWriter writer(header, *textures_, *anims_, *animDetails_, *sprites_, *sequences_);
  const auto image = writer.Build();
  if (!image) {
    lastError_ = fileName_ + ": not saved: " + writer.Error();
    return kCannotOpen;
  }
  std::string error;
  auto out = SafeFileWriter::Create(fileName_, &error);
  if (!out) {
    lastError_ = error;
    return kCannotOpen;
  }
  if (!out->Write(*image) || !out->Commit()) {
    lastError_ = out->Error();
    return kCannotOpen;
  }
  return kOk;
}

}  // namespace pixwright
