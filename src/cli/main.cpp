// tavistry-sheet: builds the sheet from pictures given on the command line with
// the same core as the window, and writes it as JPEG (or PNG, for checking).

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/SheetCommand.h"
#include "cli/UsageText.h"

namespace {

std::string ThousandsSeparatorOfLocale() {
  const char* separator = std::localeconv()->thousands_sep;
  // The C locale has none; a comma is what users of the usual settings see.
  return separator == nullptr || *separator == '\0' ? "," : separator;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const std::vector<std::string> arguments(argv + 1, argv + argc);

  tavistry::ParsedCommandLine parsed;
  try {
    parsed = tavistry::ParseCommandLine(arguments);
  } catch (const tavistry::UsageError& error) {
    std::cerr << "tavistry-sheet: " << error.what() << "\n"
              << "Try 'tavistry-sheet --help' for more information.\n";
    return tavistry::kExitUsage;
  }

  switch (parsed.action) {
    case tavistry::CommandAction::ShowHelp:
      std::cout << tavistry::UsageText();
      return tavistry::kExitSuccess;
    case tavistry::CommandAction::ShowVersion:
      std::cout << "tavistry-sheet " << TAVISTRY_VERSION << "\n";
      return tavistry::kExitSuccess;
    case tavistry::CommandAction::ShowUsage:
      // A bare run did not do what a script asked for: the help goes where
      // errors go, with the usage status, and standard output stays empty.
      std::cerr << tavistry::UsageText();
      return tavistry::kExitUsage;
    case tavistry::CommandAction::MakeSheet:
      break;
  }
  return tavistry::RunSheetCommand(parsed.options, ThousandsSeparatorOfLocale(), std::cerr);
}
