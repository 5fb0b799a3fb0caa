/*
 * Declares the command line with CLI11, parses it and hands the values to one command function,
 * whose result is the exit code. The parser keeps references to the local variables, so they are
 * filled during the parse and read after it. Which command runs is then found by asking each
 * subcommand object whether it was given. Help ends with 0 and a command line that doesn't parse
 * with 2, before a command is reached.
 */
#include "app/cli/Cli.h"

#include <CLI/CLI.hpp>
#include <ostream>

#include "app/cli/CliCommands.h"

namespace pixwright::cli {

namespace {
// Only s is folded, so the suffix must be given in lower case: ".skt" matches "A.SKT", but ".SKT"
// would match nothing.
bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be.
    const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])));
    if (a != suffix[i]) return false;
  }
  return true;
}

// CLI11 prints multi-line help and errors; keep errors to one line on err.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
}  // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"pixwright-cli: texture lists and Sunkeep levels without a window",
               "pixwright-cli"};
  // Exactly one subcommand must be given; none or two is a parse error.
  app.require_subcommand(1);

  std::string infoPath;
  bool asList = false;
  bool asLevel = false;
  auto* info = app.add_subcommand("info", "Header, table offsets, counts and sizes as JSON");
  info->add_option("FILE", infoPath, "A list (.skt) or a level")->required();
  auto* listFlag = info->add_flag("--list", asList, "Read FILE as a texture list");
  info->add_flag("--level", asLevel, "Read FILE as a level")->excludes(listFlag);

  std::string dumpPath;
  // Stays empty without --table, which Dump takes as all tables for JSON and as lsvTextures for
  // CSV.
  std::optional<std::string> dumpTable;
  std::string dumpFormat = "json";
  auto* dump = app.add_subcommand("dump", "The list's tables as JSON or CSV");
  dump->add_option("LIST", dumpPath, "A texture list (.skt)")->required();
  dump->add_option("--table", dumpTable, "One table, such as lsvTextures");
  dump->add_option("--format", dumpFormat, "json or csv")
      ->check(CLI::IsMember({"json", "csv"}));

  std::string extractLevel;
  std::string extractBitmap;
  std::string extractList;
  auto* extract = app.add_subcommand("extract", "Make a new list file from a level's tables");
  extract->add_option("LEVEL", extractLevel, "The level to read")->required();
  extract->add_option("--bitmap", extractBitmap, "The tile bitmap the list names")->required();
  extract->add_option("-o,--output", extractList, "The list file to write")->required();

  std::string insertList;
  std::optional<std::string> insertLevel;
  std::optional<std::string> insertOutput;
  auto* insert = app.add_subcommand("insert", "Write a copy of a level holding the list's tables");
  insert->add_option("LIST", insertList, "The texture list")->required();
  insert->add_option("LEVEL", insertLevel, "The level (default: the one the list names)");
  insert->add_option("-o,--output", insertOutput,
                     "The new level (default: templevel.sk2 beside the level)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CLI11 derives its help exceptions from ParseError, so they have to be caught first or a
    // request for help would end with 2.
    out << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "pixwright-cli: " << OneLine(e.what()) << "\n";
    return 2;
  }

  if (*info) {
    // A flag wins over the file name. Without one, "demo.SKT" is read as a list and "demo.sk2" as
    // a level.
    const bool list = asList || (!asLevel && EndsWithNoCase(infoPath, ".skt"));
    return list ? InfoList(infoPath, out, err) : InfoLevel(infoPath, out, err);
  }
  if (*dump) return Dump(dumpPath, dumpTable, dumpFormat, out, err);
  if (*extract) return Extract(extractLevel, extractBitmap, extractList, out, err);
  if (*insert) return Insert(insertList, insertLevel, insertOutput, out, err);
  return 2;
}

}  // namespace pixwright::cli
