/*
 * Runs the command line on the standard streams and returns its exit code.
 */
#include <iostream>

#include "app/cli/Cli.h"

int main(int argc, char** argv) { return pixwright::cli::RunCli(argc, argv, std::cout, std::cerr); }
