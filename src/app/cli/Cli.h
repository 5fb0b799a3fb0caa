#pragma once

#include <iosfwd>

namespace pixwright::cli {

// Parses the arguments and runs one command; the exit code of the process.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace pixwright::cli
