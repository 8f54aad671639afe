// tavistry-sheet: builds the sheet from pictures given on the command line with
// the same core as the window, and writes it as JPEG (or PNG, for checking).
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/ExitStatus.h"
#include "cli/ProgramStart.h"
#include "cli/SheetCommand.h"
#include "cli/options/BashCompletion.h"
#include "cli/options/CommandLine.h"
#include "cli/options/UsageText.h"
#include "cli/output/InterruptCleanup.h"
#include "cli/output/SummaryLine.h"
#include "cli/pictures/PictureList.h"
#include "files/WriteAll.h"

namespace {

constexpr const char* kTryHelp = "Try 'tavistry-sheet --help' for more information.\n";

// Writes text to standard output; a write that fails (a full disk, a closed
// pipe) is reported and fails the run, so that a script learns of it.
int PrintOnStandardOutput(const std::string& text) {
  const int error = tavistry::WriteAll(
      STDOUT_FILENO, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  if (error == 0)
    return tavistry::kExitSuccess;
  std::cerr << "tavistry-sheet: standard output: " << std::strerror(error) << "\n";
  return tavistry::kExitFailure;
}

int MakeSheet(tavistry::SheetOptions& options) {
  try {
    tavistry::AddListedPictures(options);
  } catch (const tavistry::UsageError& error) {
    std::cerr << "tavistry-sheet: " << error.what() << "\n" << kTryHelp;
    return tavistry::kExitUsage;
  } catch (const tavistry::PictureListError& error) {
    std::cerr << "tavistry-sheet: " << error.what() << "\n";
    return tavistry::kExitFailure;
  }
  tavistry::CommandSetting setting;
  setting.style = tavistry::StyleOfLocale();
  setting.messagesToTerminal = ::isatty(STDERR_FILENO) == 1;
  setting.temporaryFiles = &tavistry::InterruptCleanup::Install();
  return tavistry::RunSheetCommand(options, setting, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  tavistry::PrepareStandardStreams();
  const std::vector<std::string> arguments = tavistry::ProgramArguments(argc, argv);

  tavistry::ParsedCommandLine parsed;
  try {
    parsed = tavistry::ParseCommandLine(arguments);
  } catch (const tavistry::UsageError& error) {
    std::cerr << "tavistry-sheet: " << error.what() << "\n" << kTryHelp;
    return tavistry::kExitUsage;
  }

  switch (parsed.action) {
    case tavistry::CommandAction::ShowHelp:
      return PrintOnStandardOutput(tavistry::UsageText());
    case tavistry::CommandAction::ShowVersion:
      return PrintOnStandardOutput(std::string("tavistry-sheet ") + TAVISTRY_VERSION + "\n");
    case tavistry::CommandAction::ShowCompletion:
      return PrintOnStandardOutput(tavistry::BashCompletionScript());
    case tavistry::CommandAction::ShowUsage:
      // A bare run did not do what a script asked for: the help goes where
      // errors go, with the usage status, and standard output stays empty.
      std::cerr << tavistry::UsageText();
      return tavistry::kExitUsage;
    case tavistry::CommandAction::MakeSheet:
      break;
  }
  return MakeSheet(parsed.options);
}
