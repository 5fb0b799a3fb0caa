// A list inserted into a level: whatever the two files hold, either the new level is written
// and walks to the list's tables, or nothing is left behind.

#include <cstdlib>

#include "FuzzFiles.h"
#include "level/C_LevelInfo.h"
#include "level/LevelInsertion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixwright;
  const auto parts = fuzz::Split(data, size);
  const std::string list = fuzz::PutFile("input.skt", parts.list);
  const std::string level = fuzz::PutFile("input.sk2", parts.level);
  const std::string out = fuzz::Folder() + "/templevel.sk2";
  fuzz::Remove(out);

  const InsertResult r = InsertListIntoLevel(list, level, std::nullopt, fuzz::Folder());
  if (r.status == InsertStatus::Written) {
    if (r.newFile != out) std::abort();
    C_LevelInfo written;
    written.Init(out);
    if (!written.WalkComplete()) std::abort();
  } else if (fuzz::Exists(out) || r.message.empty()) {
    std::abort();
  }
  return 0;
}
