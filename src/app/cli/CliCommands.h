#pragma once
// The commands of pixwright-cli. Each is a thin shell over model functions: it prints to out,
// reports a one-line problem to err and returns the process exit code.

#include <iosfwd>
#include <optional>
#include <string>

namespace pixwright::cli {

// info LIST: C_ListInfo's properties as one JSON object.
int InfoList(const std::string& path, std::ostream& out, std::ostream& err);
// info LEVEL: C_LevelInfo's properties as one JSON object.
int InfoLevel(const std::string& path, std::ostream& out, std::ostream& err);
// dump LIST [--table NAME] [--format json|csv]
int Dump(const std::string& path, const std::optional<std::string>& table,
         const std::string& format, std::ostream& out, std::ostream& err);
// extract LEVEL --bitmap BMP -o LIST
int Extract(const std::string& level, const std::string& bitmap, const std::string& list,
            std::ostream& out, std::ostream& err);
// insert LIST [LEVEL] [-o OUT]
int Insert(const std::string& list, const std::optional<std::string>& level,
           const std::optional<std::string>& output, std::ostream& out, std::ostream& err);

}  // namespace pixwright::cli
