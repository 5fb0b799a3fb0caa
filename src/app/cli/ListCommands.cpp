/*
 * Prints what a texture list file holds: its header values as JSON, or its tables as JSON or CSV.
 * The file is first opened as an existing list; a dump then loads it into a document and walks the
 * document's tables, turning each row into a JSON object or a CSV line. Results go to out once
 * reading has succeeded, so a failure leaves out empty and puts one line on err.
 */
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

#include "app/cli/CliCommands.h"
#include "core/TableCatalogue.h"
#include "core/TextureListDocument.h"
#include "listfile/C_ListInfo.h"

namespace pixwright::cli {

namespace {
using Json = nlohmann::ordered_json;

// File names come in the single-byte character set of the list; never let a stray byte
// abort the output.
std::string Dumped(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

// RFC 4180: a field with a comma, quote or line break is quoted, its quotes doubled.
std::string CsvField(std::string_view s) {
  // Most fields need no quotes and pass unchanged. For the others, a"b becomes "a""b".
  if (s.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(s);
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// Rows stay in table order, each with its key beside its cells, so that a row can be found again
// by key.
Json TableJson(const RowTable& table) {
  Json rows = Json::array();
  for (const auto& row : table) {
    Json cells = Json::array();
    for (int c = 0; c < table.ColumnCount(); ++c) cells.push_back(row->Cell(c));
    // nlohmann turns a braced list of pairs that start with a string into an object; the same
    // holds for the return below.
    rows.push_back({{"key", row->Key()}, {"cells", std::move(cells)}});
  }
  return {{"headers", table.Headers()}, {"rows", std::move(rows)}};
}

void WriteCsv(const RowTable& table, std::ostream& out) {
  // Header and rows share this writer, which asks cellAt for the text of each column. Both
  // therefore have the same number of fields, and the row keys are left out.
  const auto line = [&](const auto& cellAt) {
    for (int c = 0; c < table.ColumnCount(); ++c) {
      if (c > 0) out << ',';
      out << CsvField(cellAt(c));
    }
    out << "\r\n";
  };
  line([&](int c) -> const std::string& { return table.Headers()[static_cast<std::size_t>(c)]; });
  for (const auto& row : table) line([&](int c) -> const std::string& { return row->Cell(c); });
}

// The names joined with commas, for the message about an unknown table.
std::string TableNames() {
  std::string names;
  for (std::string_view name : kDocumentTableNames) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}
}  // namespace

int InfoList(const std::string& path, std::ostream& out, std::ostream& err) {
  C_ListInfo info;
  // InitForInsert needs no level, bitmap or document, just the list itself.
  if (info.InitForInsert(path) != C_ListInfo::kOk) {
    err << "pixwright-cli: " << info.LastError() << "\n";
    return 1;
  }
  Json j;
  j["Kind"] = "list";
  j["Version"] = info.Version();
  j["VersionString"] = info.VersionString();
  j["TypeLevel"] = info.TypeLevel();
  j["BitMapName"] = info.BitMapName();
  j["LevelFileName"] = info.LevelFileName();
  j["OffsetObjectTexture"] = info.OffsetObjectTexture();
  j["NumberObjectTexture"] = info.NumberObjectTexture();
  j["SizeObjectTexture"] = info.SizeObjectTexture();
  j["OffsetAnimatedTexture"] = info.OffsetAnimatedTexture();
  j["NumberAnimatedTexture"] = info.NumberAnimatedTexture();
  j["SizeAnimatedTexture"] = info.SizeAnimatedTexture();
  j["OffsetSpriteTexture"] = info.OffsetSpriteTexture();
  j["NumberSpriteTexture"] = info.NumberSpriteTexture();
  j["SizeSpriteTexture"] = info.SizeSpriteTexture();
  j["OffsetSpriteSequence"] = info.OffsetSpriteSequence();
  j["NumberSpriteSequence"] = info.NumberSpriteSequence();
  j["SizeSpriteSequence"] = info.SizeSpriteSequence();
  j["Offset_EOF"] = info.Offset_EOF();
  out << Dumped(j) << "\n";
  return 0;
}

int Dump(const std::string& path, const std::optional<std::string>& table,
         const std::string& format, std::ostream& out, std::ostream& err) {
  // RunCli's parser already refuses other formats; this check covers direct callers, for whom a
  // misspelt format would otherwise come out as JSON.
  if (format != "json" && format != "csv") {
    err << "pixwright-cli: unknown format \"" << format << "\"; use json or csv\n";
    return 2;
  }
  TextureListDocument doc;
  // Checked before the file is touched. The CSV branch below dereferences the lookup of this name
  // without asking again.
  if (table && doc.Table(*table) == nullptr) {
    err << "pixwright-cli: unknown table \"" << *table << "\"; one of " << TableNames() << "\n";
    return 2;
  }
  // Init alone would take a missing file for a new list; it has to exist and read as one.
  C_ListInfo info;
  // The order matters: InitForInsert proves that the list exists, Init ties info to doc, and
  // GetAllListContents fills the tables. The first failure skips the rest, so LastError describes
  // it.
  if (info.InitForInsert(path) != C_ListInfo::kOk ||
      info.Init(path, "", "", doc) != C_ListInfo::kOk ||
      info.GetAllListContents() != C_ListInfo::kOk) {
    err << "pixwright-cli: " << info.LastError() << "\n";
    return 1;
  }

  if (format == "csv") {
    // CSV has no place for a second table, so one is written: the named one or lsvTextures.
    WriteCsv(*doc.Table(table.value_or("lsvTextures")), out);
    return 0;
  }
  Json j = Json::object();
  // The ordered JSON type keeps the document's table order. With --table the result is still an
  // object, with that one table in it.
  for (RowTable* t : doc.Tables()) {
    if (!table || t->Name() == *table) j[t->Name()] = TableJson(*t);
  }
  out << Dumped(j) << "\n";
  return 0;
}

}  // namespace pixwright::cli
