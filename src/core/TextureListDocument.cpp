/*
 * Builds the document's tables from the catalogue and reaches them as a group through Tables(),
 * which both the lookup by name and the clearing loop over. The document owns the tables; callers
 * get plain pointers.
 */
#include "core/TextureListDocument.h"

#include "core/TableCatalogue.h"

namespace pixwright {

TextureListDocument::TextureListDocument()
    : textures_(MakeCatalogueTable("lsvTextures")),
      anims_(MakeCatalogueTable("lsvAnims")),
      animDetails_(MakeCatalogueTable("lsvAnimDetails")),
      sprites_(MakeCatalogueTable("lsvSprites")),
      sequences_(MakeCatalogueTable("lsvSequences")),
      sequenceDetails_(MakeCatalogueTable("lsvSequenceDetails")) {}

std::vector<RowTable*> TextureListDocument::Tables() {
  return {textures_.get(), anims_.get(),     animDetails_.get(),
          sprites_.get(),  sequences_.get(), sequenceDetails_.get()};
}

RowTable* TextureListDocument::Table(std::string_view name) {
  for (RowTable* t : Tables()) {
    if (t->Name() == name) return t;
  }
  return nullptr;
}

void TextureListDocument::SetChanged(bool changed) {
  if (changed_ == changed) return;
  changed_ = changed;
  // Runs after the flag is stored, so a callback that reads Changed() sees the new value.
  if (changedCallback_) changedCallback_(changed_);
}

// Leaves the changed flag alone; marking the document is up to the caller.
void TextureListDocument::ClearTables() {
  for (RowTable* t : Tables()) t->Clear();
}

}  // namespace pixwright
