#include <ostream>

#include "app/cli/CliCommands.h"

namespace pixwright::cli {

int InfoList(const std::string&, std::ostream&, std::ostream& err) {
  err << "pixwright-cli: info for lists is not built yet\n";
  return 1;
}

int Dump(const std::string&, const std::optional<std::string>&, const std::string&,
         std::ostream&, std::ostream& err) {
  err << "pixwright-cli: dump is not built yet\n";
  return 1;
}

}  // namespace pixwright::cli
