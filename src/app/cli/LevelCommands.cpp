#include <ostream>

#include "app/cli/CliCommands.h"

namespace pixwright::cli {

int InfoLevel(const std::string&, std::ostream&, std::ostream& err) {
  err << "pixwright-cli: info for levels is not built yet\n";
  return 1;
}

int Extract(const std::string&, const std::string&, const std::string&, std::ostream&,
            std::ostream& err) {
  err << "pixwright-cli: extract is not built yet\n";
  return 1;
}

int Insert(const std::string&, const std::optional<std::string>&,
           const std::optional<std::string>&, std::ostream&, std::ostream& err) {
  err << "pixwright-cli: insert is not built yet\n";
  return 1;
}

}  // namespace pixwright::cli
