// A list file as the main window opens it: header, then all four sections into the document,
// then saved again and read back as the same rows.

#include <cstdlib>

#include "FuzzFiles.h"
#include "core/TextureListDocument.h"
#include "listfile/C_ListInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pixwright;
  const std::string path = fuzz::PutFile("input.skt", {data, size});
  TextureListDocument document;
  C_ListInfo list;
  if (list.Init(path, "", "", document) != C_ListInfo::kOk) return 0;
  list.GetAllListContents();
  (void)list.SectionsComplete();

  const std::string copy = fuzz::Folder() + "/saved.skt";
  fuzz::Remove(copy);
  C_ListInfo saved;
  std::int32_t version = list.Version();
  if (saved.Init(copy, "", list.BitMapName(), document, &version) == C_ListInfo::kOk &&
      saved.PutAllListContents() == C_ListInfo::kOk) {
    TextureListDocument again;
    C_ListInfo reread;
    if (reread.Init(copy, "", "", again) != C_ListInfo::kOk) std::abort();
    if (reread.GetAllListContents() != C_ListInfo::kOk || !reread.SectionsComplete()) std::abort();
    // What was saved reads back as the same rows; only row-number texts may be rebuilt.
    const auto a = document.Tables();
    const auto b = again.Tables();
    for (std::size_t t = 0; t < a.size(); ++t) {
      if (a[t]->Count() != b[t]->Count()) std::abort();
      for (int r = 1; r <= a[t]->Count(); ++r) {
        for (int c = 1; c < a[t]->ColumnCount(); ++c) {
          if (a[t]->At(r)->Cell(c) != b[t]->At(r)->Cell(c)) std::abort();
        }
      }
    }
  }
  return 0;
}
