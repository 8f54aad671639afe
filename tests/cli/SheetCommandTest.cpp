// tavistry-sheet end to end: the built command run on small fixtures, its exit
// codes and messages, and its output against the core's own sheet and bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "imaging/jpeg/JpegWriter.h"
#include "imaging/png/PngWriter.h"
#include "sheet/SheetComposer.h"
#include "support/BmpFixtures.h"
#include "support/ColourProfileFixtures.h"
#include "support/HeifFixtures.h"
#include "support/IconFixtures.h"
#include "support/OrientationFixtures.h"
#include "support/PngFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/TestBitmaps.h"
#include "support/WebpFixtures.h"

namespace tavistry {
namespace {

using test::BmpFileOf;
using test::PatternBitmap;
using test::ReadBytes;
using test::TemporaryFolder;
using test::WriteBytes;

// exitCode stays -1 when the shell did not exit normally, so a run ended by a signal matches no
// expected code.
struct CommandResult {
  int exitCode = -1;
  std::string standardError;
};

// Single-quotes a word for sh. Each embedded quote closes the quoting, adds an escaped quote and
// reopens it, so it's becomes 'it'\''s'. Spaces, newlines and escape bytes in names pass through
// as one word.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Every file of a folder with its bytes (a link's target's bytes).
std::map<std::string, std::vector<std::uint8_t>> Contents(const TemporaryFolder& folder) {
  std::map<std::string, std::vector<std::uint8_t>> contents;
  // Keyed by name, so comparing two snapshots with one EXPECT_EQ catches a file added, removed or
  // changed.
  for (const std::string& name : folder.names())
    contents[name] = ReadBytes(folder.file(name));
  return contents;
}

// Text empty when expected is empty, else starting with expected.
void ExpectStartsWith(const std::string& text, const std::string& expected) {
  // An empty expectation means the stream must be wholly empty, so a case with "" asserts silence,
  // not "anything".
  if (expected.empty()) {
    EXPECT_EQ(text, "");
  } else {
    // substr with a count past the end returns the whole text, so output shorter than expected
    // fails the comparison instead of throwing.
    EXPECT_EQ(text.substr(0, expected.size()), expected);
  }
}

// Each test gets two new folders. folder_ holds pictures and outputs; streams_ holds the captured
// standard output and error. Every Command in a test writes the same two stream files again, so
// only the latest run can be read back.
class SheetCommandTest : public ::testing::Test {
 protected:
  // Runs the command with the arguments, standard input read from the file
  // input, behind the words of launcher when there are any, in the C.UTF-8
  // locale; standard output goes to the file "stdout" of the test's folder
  // (kept out of the folder listing).
  CommandResult Command(const std::vector<std::string>& arguments,
                        const std::string& input = "/dev/null", const std::string& launcher = "") {
    // The summary line's multiplication sign is the locale's to choose.
    std::string command = "LC_ALL=C.UTF-8 " + launcher + Quoted(TAVISTRY_SHEET_COMMAND);
    // Each argument is quoted separately, so the shell hands it to the command as exactly one
    // word.
    for (const std::string& argument : arguments)
      command += " " + Quoted(argument);
    // The ">" redirections truncate the stream files, so text from an earlier run in the same test
    // never remains.
    command += " <" + Quoted(input) + " >" + Quoted(streams_.file("stdout")) + " 2>" +
               Quoted(streams_.file("stderr"));
    // std::system runs the line through /bin/sh and returns a wait status, decoded below.
    const int status = std::system(command.c_str());
    CommandResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Standard error is read only after the command has ended. Its bytes are kept raw, so the
    // UTF-8 multiplication sign is compared byte for byte.
    const std::vector<std::uint8_t> text = ReadBytes(streams_.file("stderr"));
    result.standardError.assign(text.begin(), text.end());
    return result;
  }

  // Reads what the most recent Command wrote to standard output.
  std::vector<std::uint8_t> StandardOutput() const { return ReadBytes(streams_.file("stdout")); }

  // Returns the picture's full path, ready to pass as an argument.
  std::string Picture(const std::string& name, std::int32_t width, std::int32_t height,
                      std::uint32_t seed) {
    const std::string path = folder_.file(name);
    WriteBytes(path, BmpFileOf(PatternBitmap(width, height, seed)));
    return path;
  }

  TemporaryFolder folder_;
  TemporaryFolder streams_;
};

// One command line in a folder holding a.jpg (60 x 40), b.jpg (50 x 70), a
// hard link and a symbolic link to a.jpg, and old.jpg (not a picture). "{dir}/"
// in the arguments and the messages stands for that folder.
struct CommandCase {
  std::vector<std::string> arguments;
  // The status the command must exit with.
  int exitCode;
  std::string standardError;   // its start; empty: nothing at all
  std::string standardOutput;  // its start; empty: nothing at all
  std::string written;         // the file that gets a new JPEG sheet, if any
};

// Every case gets this same folder, written new, so one case's output cannot change another's.
void FillCaseFolder(const TemporaryFolder& folder) {
  WriteBytes(folder.file("a.jpg"), EncodeJpeg(PatternBitmap(60, 40, 7), 90));
  WriteBytes(folder.file("b.jpg"), EncodeJpeg(PatternBitmap(50, 70, 8), 90));
  WriteBytes(folder.file("old.jpg"), {1, 2, 3});
  // The same file under a second name. Detecting it as one of the pictures needs the file's
  // identity, not its spelling.
  std::filesystem::create_hard_link(folder.file("a.jpg"), folder.file("hard.jpg"));
  // The link target is relative, so it resolves to a.jpg in the same folder wherever that folder
  // is.
  std::filesystem::create_symlink("a.jpg", folder.file("soft.jpg"));
}

// The text with every "{dir}/" standing for the folder.
std::string InFolder(const TemporaryFolder& folder, std::string text) {
  // The replacement of the six characters "{dir}/" relies on folder.file("") being the folder's
  // path with its separator, so "{dir}/./a.jpg" becomes that path followed by "./a.jpg".
  const std::string dir = folder.file("");
  for (auto at = text.find("{dir}/"); at != std::string::npos; at = text.find("{dir}/", at)) {
    text.replace(at, 6, dir);
  }
  return text;
}

// When a case names no written file, the whole folder must be byte-identical afterwards, so every
// refusal and --no-clobber skip touches nothing. Otherwise only the named file is checked. The
// --force case writes a.jpg while reading it: 60 × 130 is the wider picture's 60 columns and 40 +
// 70 rows with 20 between them.
TEST_F(SheetCommandTest, CommandLinesAndTheirOutcomes) {
  const std::string tryHelp = "Try 'tavistry-sheet --help' for more information.\n";
  // The output and the picture appear as spelled on the command line, so the ./a.jpg and link
  // cases each expect their own spelling.
  const auto isPicture = [](const std::string& output, const std::string& picture) {
    return "tavistry-sheet: the output " + output + " is the picture " + picture +
           "; give --force to replace it\n";
  };
  // The "--help", "-q", "500" row shows that help is given, exit 0, even when a later option would
  // be refused. The --max-size row refuses .png output before any picture is read. Every failing
  // row expects the folder to stay exactly as it was.
  const CommandCase cases[] = {
      // The help: asked for, on standard output; or as the error of a bare run.
      {{}, 2, "Usage: tavistry-sheet [OPTION]... -o OUTPUT PICTURE...\n", "", ""},
      {{"-h"}, 0, "", "Usage: tavistry-sheet [OPTION]... -o OUTPUT PICTURE...\n", ""},
      {{"--help", "-q", "500"}, 0, "", "Usage: tavistry-sheet", ""},
      {{"--version"}, 0, "", "tavistry-sheet ", ""},
      // Command lines that cannot be run.
      {{"--quality", "101", "-o", "{dir}/new.jpg", "{dir}/a.jpg"},
       2,
       "tavistry-sheet: quality must be from 0 to 100, not 101\n" + tryHelp,
       "",
       ""},
      {{"--colour", "-o", "{dir}/new.jpg", "{dir}/a.jpg"},
       2,
       "tavistry-sheet: unknown option --colour\n" + tryHelp,
       "",
       ""},
      {{"--max-size", "5k", "-o", "{dir}/new.png", "{dir}/a.jpg"},
       2,
       "tavistry-sheet: --max-size is for JPEG output",
       "",
       ""},
      // An output that is one of the pictures, however either is spelled.
      {{"-o", "{dir}/a.jpg", "{dir}/b.jpg", "{dir}/a.jpg"},
       2,
       isPicture("{dir}/a.jpg", "{dir}/a.jpg"),
       "",
       ""},
      {{"-o", "{dir}/./a.jpg", "{dir}/a.jpg"},
       2,
       isPicture("{dir}/./a.jpg", "{dir}/a.jpg"),
       "",
       ""},
      {{"-o", "{dir}/hard.jpg", "{dir}/a.jpg"},
       2,
       isPicture("{dir}/hard.jpg", "{dir}/a.jpg"),
       "",
       ""},
      {{"-o", "{dir}/soft.jpg", "{dir}/a.jpg"},
       2,
       isPicture("{dir}/soft.jpg", "{dir}/a.jpg"),
       "",
       ""},
      {{"-o", "{dir}/a.jpg", "{dir}/soft.jpg"},
       2,
       isPicture("{dir}/a.jpg", "{dir}/soft.jpg"),
       "",
       ""},
      {{"--force", "-o", "{dir}/a.jpg", "{dir}/a.jpg", "{dir}/b.jpg"},
       0,
       "tavistry-sheet: 60 × 130, ",
       "",
       "a.jpg"},
      // Existing outputs and --no-clobber.
      {{"-n", "-o", "{dir}/old.jpg", "{dir}/a.jpg"},
       0,
       "tavistry-sheet: {dir}/old.jpg already exists; left as it is (--no-clobber)\n",
       "",
       ""},
      {{"--no-clobber", "-o", "{dir}/soft.jpg", "{dir}/b.jpg"},
       0,
       "tavistry-sheet: {dir}/soft.jpg already exists; left as it is (--no-clobber)\n",
       "",
       ""},
      {{"-n", "--quiet", "-o", "{dir}/old.jpg", "{dir}/a.jpg"}, 0, "", "", ""},
      {{"--no-clobber", "-o", "{dir}/new.jpg", "{dir}/b.jpg"},
       0,
       "tavistry-sheet: 50 × 70, ",
       "",
       "new.jpg"},
      {{"-o", "{dir}/old.jpg", "{dir}/b.jpg"}, 0, "tavistry-sheet: 50 × 70, ", "", "old.jpg"},
      {{"--quiet", "--output={dir}/new.jpg", "{dir}/a.jpg"}, 0, "", "", "new.jpg"},
      // --max-size below the smallest JPEG data of the sheet.
      {{"--max-size", "100", "-o", "{dir}/old.jpg", "{dir}/a.jpg"},
       1,
       "tavistry-sheet: even at quality 0 the JPEG data is ",
       "",
       ""},
      // Standard output.
      {{"-o-", "{dir}/a.jpg"}, 0, "tavistry-sheet: 60 × 40, ", "\xFF\xD8\xFF", ""},
      {{"--format", "png", "--quiet", "-o", "-", "{dir}/a.jpg"}, 0, "", "\x89PNG\r\n", ""},
  };
  // A new folder for each case keeps a sheet written by one case from becoming another case's
  // input or its old output.
  for (const CommandCase& c : cases) {
    const TemporaryFolder folder;
    FillCaseFolder(folder);
    // Taken before the run; compared after it when nothing is to be written.
    const std::map<std::string, std::vector<std::uint8_t>> before = Contents(folder);

    std::vector<std::string> arguments;
    std::string shown;
    // The command gets expanded paths, while shown keeps "{dir}/", so the trace reads the same on
    // every run.
    for (const std::string& argument : c.arguments) {
      arguments.push_back(InFolder(folder, argument));
      shown += " " + argument;
    }
    SCOPED_TRACE("tavistry-sheet" + shown);
    const CommandResult run = Command(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError;
    // The expected messages hold "{dir}/" too and are expanded with the same folder.
    ExpectStartsWith(run.standardError, InFolder(folder, c.standardError));
    const std::vector<std::uint8_t> output = StandardOutput();
    ExpectStartsWith(std::string(output.begin(), output.end()), c.standardOutput);
    if (c.written.empty()) {
      EXPECT_EQ(Contents(folder), before);
    } else {
      const std::vector<std::uint8_t> sheet = ReadBytes(folder.file(c.written));
      // The size guard comes before indexing; FF D8 is the marker every JPEG file starts with.
      EXPECT_TRUE(sheet.size() > 3 && sheet[0] == 0xFF && sheet[1] == 0xD8);
      // The new sheet must differ from the file's old bytes, or from no bytes when the file did
      // not exist before.
      EXPECT_NE(sheet,
                before.count(c.written) ? before.at(c.written) : std::vector<std::uint8_t>{});
    }
  }
}

// The folder of CommandLinesAndTheirOutcomes, and what scripts use beside it:
// name lists (one a line, NUL-ended, empty), a JPEG with stray bytes just
// before its end marker, an empty JPEG and a picture whose name holds a
// newline.
void FillScriptFolder(const TemporaryFolder& folder) {
  // Adds the script fixtures beside the files of the first table, so its cases can name either.
  FillCaseFolder(folder);
  const std::string a = folder.file("a.jpg");
  const std::string b = folder.file("b.jpg");
  // The newline makes the name usable only in a NUL-separated list, which list0 is.
  const std::string newline = folder.file("new\nline.jpg");
  WriteBytes(newline, ReadBytes(a));
  const auto text = [](const std::string& t) {
    return std::vector<std::uint8_t>(t.begin(), t.end());
  };
  // The empty line between the two names must be skipped; a.jpg then b.jpg gives the 60 × 130
  // sheet.
  WriteBytes(folder.file("list.txt"), text(a + "\n\n" + b + "\n"));
  // A list whose own name is not ASCII, read as a path like any other.
  WriteBytes(folder.file("出品写真.txt"), text(a + "\n" + b + "\n"));
  // std::string plus '\0' appends a real NUL byte, so each name ends with one, the last included.
  WriteBytes(folder.file("list0"), text(newline + '\0' + b + '\0'));
  WriteBytes(folder.file("empty.txt"), {});
  // A zero-byte file with a picture's extension.
  WriteBytes(folder.file("empty.jpg"), {});
  std::vector<std::uint8_t> junk = EncodeJpeg(PatternBitmap(60, 40, 7), 90);
  // end() - 2 points at the final two bytes, the JPEG end-of-image marker, so the inserted bytes
  // land before it and the marker stays last.
  junk.insert(junk.end() - 2, 16, 0x5A);
  WriteBytes(folder.file("junk.jpg"), junk);
}

// Like CommandCase, plus the file fed to standard input and words put before the command.
struct ScriptCase {
  std::vector<std::string> arguments;
  std::string input;  // standard input; /dev/null when empty
  // Inserted after "LC_ALL=C.UTF-8 ". The shell applies assignments in order, so "LC_ALL=C " here
  // replaces the locale for the command.
  std::string launcher;
  int exitCode;
  std::string standardError;   // its start; empty: nothing at all
  std::string standardOutput;  // its start; empty: nothing at all
  std::string written;         // the file that gets a new JPEG sheet, if any
};

// Each case runs in the script folder. Rows show that --porcelain refuses -o - and /dev/stdout
// alike; -b takes 4000 but not 4001; and names from --files-from - come after b.jpg on the command
// line. That gives 40 + 70 + 70 rows with 20 after each of the first two, 220 in all. The row of
// unusable pictures expects every failure, in command-line order, before the run ends.
TEST_F(SheetCommandTest, CommandLinesOfScriptsAndTheirOutcomes) {
  const std::string tryHelp = "Try 'tavistry-sheet --help' for more information.\n";
  const ScriptCase cases[] = {
      // One stable line on standard output for scripts; nothing when skipped.
      {{"--porcelain", "--quiet", "-o", "{dir}/new.jpg", "{dir}/a.jpg"},
       "",
       "",
       0,
       "",
       "60 40 ",
       "new.jpg"},
      {{"--porcelain", "-q", "70", "-o", "{dir}/new.jpg", "{dir}/a.jpg"},
       "",
       "",
       0,
       "tavistry-sheet: 60 × 40, ",
       "60 40 ",
       "new.jpg"},
      {{"--porcelain", "-n", "-o", "{dir}/old.jpg", "{dir}/a.jpg"},
       "",
       "",
       0,
       "tavistry-sheet: {dir}/old.jpg already exists; left as it is",
       "",
       ""},
      {{"--porcelain", "-o", "-", "{dir}/a.jpg"},
       "",
       "",
       2,
       "tavistry-sheet: --porcelain prints on standard output",
       "",
       ""},
      {{"--porcelain", "-o", "/dev/stdout", "{dir}/a.jpg"},
       "",
       "",
       2,
       "tavistry-sheet: --porcelain prints on standard output",
       "",
       ""},
      // The summary in plain ASCII under the C locale.
      {{"-o", "{dir}/new.jpg", "{dir}/a.jpg", "{dir}/b.jpg"},
       "",
       "LC_ALL=C ",
       0,
       "tavistry-sheet: 60 x 130, ",
       "",
       "new.jpg"},
      // Descriptors already open and devices, written directly.
      {{"-o", "/dev/stdout", "{dir}/a.jpg"},
       "",
       "",
       0,
       "tavistry-sheet: 60 × 40, ",
       "\xFF\xD8\xFF",
       ""},
      {{"--format", "png", "-o", "/dev/fd/1", "{dir}/a.jpg"},
       "",
       "",
       0,
       "tavistry-sheet: 60 × 40, ",
       "\x89PNG\r\n",
       ""},
      {{"-o", "/dev/fd/9", "{dir}/a.jpg"},
       "",
       "",
       1,
       "tavistry-sheet: /dev/fd/9: Bad file descriptor\n",
       "",
       ""},
      {{"--format", "jpeg", "-o", "/dev/null", "{dir}/a.jpg"},
       "",
       "",
       0,
       "tavistry-sheet: 60 × 40, ",
       "",
       ""},
      {{"--format", "jpeg", "-o", "/dev/full", "{dir}/a.jpg"},
       "",
       "",
       1,
       "tavistry-sheet: /dev/full: No space left on device\n",
       "",
       ""},
      // Boxes beyond the window's slider.
      {{"-b", "4000", "-o", "{dir}/new.jpg", "{dir}/a.jpg"},
       "",
       "",
       0,
       "tavistry-sheet: 60 × 40, ",
       "",
       "new.jpg"},
      {{"-b", "4001", "-o", "{dir}/new.jpg", "{dir}/a.jpg"},
       "",
       "",
       2,
       "tavistry-sheet: box size must be from 120 to 4000, not 4001\n" + tryHelp,
       "",
       ""},
      // Lists of pictures, after those of the command line.
      {{"--files-from", "{dir}/list.txt", "-o", "{dir}/new.jpg"},
       "",
       "",
       0,
       "tavistry-sheet: 60 × 130, ",
       "",
       "new.jpg"},
      {{"--files-from", "{dir}/出品写真.txt", "-o", "{dir}/new.jpg"},
       "",
       "",
       0,
       "tavistry-sheet: 60 × 130, ",
       "",
       "new.jpg"},
      {{"--files-from", "-", "-o", "{dir}/new.jpg", "{dir}/b.jpg"},
       "{dir}/list.txt",
       "",
       0,
       "tavistry-sheet: 60 × 220, ",
       "",
       "new.jpg"},
      {{"-0", "--files-from", "{dir}/list0", "-o", "{dir}/new.jpg"},
       "",
       "",
       0,
       "tavistry-sheet: 60 × 130, ",
       "",
       "new.jpg"},
      {{"--files-from", "{dir}/missing.txt", "-o", "{dir}/new.jpg"},
       "",
       "",
       1,
       "tavistry-sheet: {dir}/missing.txt: cannot read the list of pictures: No such file or "
       "directory\n",
       "",
       ""},
      {{"--files-from", "{dir}/empty.txt", "-o", "{dir}/new.jpg"},
       "",
       "",
       2,
       "tavistry-sheet: no picture given (the lists are empty)\n" + tryHelp,
       "",
       ""},
      {{"-0", "-o", "{dir}/new.jpg", "{dir}/a.jpg"},
       "",
       "",
       2,
       "tavistry-sheet: -0 (--null) is for the lists of --files-from",
       "",
       ""},
      {{"--files-from", "-", "-o", "{dir}/new.jpg", "-"},
       "",
       "",
       2,
       "tavistry-sheet: standard input (-) can be read only once",
       "",
       ""},
      // Every unusable picture in one run, in order, names shown as ls shows them.
      {{"-o", "{dir}/new.jpg", "{dir}/empty.jpg", "{dir}/a.jpg", "{dir}/missing\x1b[31m.png",
        "{dir}/old.jpg"},
       "",
       "",
       1,
       "tavistry-sheet: {dir}/empty.jpg: empty file\n"
       "tavistry-sheet: '{dir}/missing'$'\\033''[31m.png': cannot read: No such file or directory\n"
       "tavistry-sheet: {dir}/old.jpg: not a JPEG file",
       "",
       ""},
      {{"-0", "--files-from", "{dir}/list0", "--strict", "-o", "{dir}/new.jpg", "{dir}/junk.jpg"},
       "",
       "",
       1,
       "tavistry-sheet: {dir}/junk.jpg: warning: damaged JPEG data, decoded as far as it goes "
       "(Corrupt JPEG data: ",
       "",
       ""},
      // Standard input that is no picture fails from its first bytes, endless or not.
      {{"-o", "{dir}/new.jpg", "-"},
       "/dev/zero",
       "",
       1,
       "tavistry-sheet: -: not a JPEG, PNG, BMP, WebP, HEIF or AVIF picture (its first bytes match "
       "no picture type known "
       "here)\n",
       "",
       ""},
      // Progress, when asked for, as lines where standard error is no terminal.
      {{"--progress", "-o", "{dir}/new.jpg", "{dir}/a.jpg", "{dir}/b.jpg"},
       "",
       "",
       0,
       "tavistry-sheet: checked 1 of 2 pictures\ntavistry-sheet: checked 2 of 2 pictures\n"
       "tavistry-sheet: drawn 1 of 2 pictures\ntavistry-sheet: drawn 2 of 2 pictures\n"
       "tavistry-sheet: 60 × 130, ",
       "",
       "new.jpg"},
  };
  // Each case starts from a new script folder, so the lists and pictures are always as
  // FillScriptFolder wrote them.
  for (const ScriptCase& c : cases) {
    const TemporaryFolder folder;
    FillScriptFolder(folder);
    const std::map<std::string, std::vector<std::uint8_t>> before = Contents(folder);

    std::vector<std::string> arguments;
    std::string shown;
    for (const std::string& argument : c.arguments) {
      arguments.push_back(InFolder(folder, argument));
      shown += " " + argument;
    }
    SCOPED_TRACE(c.launcher + "tavistry-sheet" + shown);
    // An empty input stands for /dev/null; any other is a folder path, expanded like the
    // arguments.
    const CommandResult run =
        Command(arguments, c.input.empty() ? "/dev/null" : InFolder(folder, c.input), c.launcher);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError;
    ExpectStartsWith(run.standardError, InFolder(folder, c.standardError));
    const std::vector<std::uint8_t> output = StandardOutput();
    // The expected standard output is expanded too, since a porcelain line may name the folder.
    ExpectStartsWith(std::string(output.begin(), output.end()), InFolder(folder, c.standardOutput));
    // A copy, so the written file can be taken out before the comparison.
    std::map<std::string, std::vector<std::uint8_t>> after = Contents(folder);
    if (!c.written.empty()) {
      // operator[] gives an empty vector when the file was never written, so the size check below
      // fails for that case.
      const std::vector<std::uint8_t> sheet = after[c.written];
      EXPECT_TRUE(sheet.size() > 3 && sheet[0] == 0xFF && sheet[1] == 0xD8);
      // With the new sheet removed, every other file must be exactly as before. This is stricter
      // than the first table, which checks only the written file.
      after.erase(c.written);
    }
    EXPECT_EQ(after, before);
  }
}

// A write that fails on standard output or standard error fails the run, so
// that a script learns of it; a terminal gets no binary data unless forced.
TEST_F(SheetCommandTest, WriteErrorsAndTerminalsFailTheRun) {
  // Each line goes through sh, so /dev/full can be named as a redirection; writing there fails
  // with "No space left on device". With --quiet, a standard error on /dev/full gets nothing, so
  // the run still exits 0. The two script lines give the command a pseudo-terminal as standard
  // output; sheet data goes to it only with --force, and the outer >/dev/null discards what the
  // terminal shows.
  const std::string picture = Picture("a.bmp", 40, 30, 5);
  const std::string output = folder_.file("out.jpg");
  const std::string command = Quoted(TAVISTRY_SHEET_COMMAND);
  const struct {
    std::string line;
    int exitCode;
  } cases[] = {
      {command + " --help >/dev/full", 1},
      {command + " --version >/dev/full", 1},
      {command + " -o " + Quoted(output) + " " + Quoted(picture) + " 2>/dev/full", 1},
      {command + " --quiet -o " + Quoted(output) + " " + Quoted(picture) + " 2>/dev/full", 0},
      {command + " --porcelain -o " + Quoted(output) + " " + Quoted(picture) +
           " >/dev/full 2>/dev/null",
       1},
      // A terminal of its own, through script(1); its status is the command's.
      {"script -qec " + Quoted(command + " -o - " + Quoted(picture)) + " /dev/null >/dev/null", 2},
      {"script -qec " + Quoted(command + " --force -o - " + Quoted(picture)) +
           " /dev/null >/dev/null",
       0},
  };
  for (const auto& c : cases) {
    const int status = std::system(c.line.c_str());
    // WIFEXITED is checked first, so a run ended by a signal fails the row instead of being read
    // as an exit code.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode) << c.line;
  }
}

TEST_F(SheetCommandTest, UsageErrorsExitWithTwoAndWriteNothing) {
  const std::string picture = Picture("a.bmp", 40, 30, 1);
  const std::string output = folder_.file("out.jpg");
  const std::vector<std::vector<std::string>> cases = {
      {"-q", "101", "-o", output, picture},
      {"-m", "x", "-o", output, picture},
      {"-b", "100", "-o", output, picture},
      {"-o", folder_.file("out.gif"), picture},
      {"-o", output},
      {picture},
  };
  for (const auto& arguments : cases) {
    const CommandResult run = Command(arguments);
    EXPECT_EQ(run.exitCode, 2) << run.standardError;
    // rfind starting at 0 can only match at position 0, so a result of 0 means the text starts
    // with the prefix.
    EXPECT_EQ(run.standardError.rfind("tavistry-sheet: ", 0), 0u) << run.standardError;
  }
  EXPECT_EQ(folder_.names(), std::vector<std::string>{"a.bmp"});
}

// The expected bytes come from the core itself. With box 200, the 300 x 120 picture becomes 200 x
// 80 and the 90 x 250 picture becomes 72 x 200. The sheet is 200 wide and 80 + 10 + 200 = 290
// high. The output's upper-case .JPEG extension still chooses JPEG.
TEST_F(SheetCommandTest, WritesExactlyTheCoresSheetAndJpegData) {
  // Each slot is braced as path, width, height; source.name() later gives the path back for the
  // command line.
  const std::vector<SlotRecord> slots = {{Picture("wide.bmp", 300, 120, 2), 300, 120},
                                         {Picture("tall.bmp", 90, 250, 3), 90, 250}};
  const Bitmap sheet = ComposeSheet(slots, 200, 10)->sheet;
  ASSERT_EQ(sheet.width(), 200);
  ASSERT_EQ(sheet.height(), 80 + 10 + 200);
  const std::vector<std::uint8_t> jpeg = EncodeJpeg(sheet, 70);

  const std::string jpegPath = folder_.file("sheet.JPEG");
  const CommandResult run = Command({"-q", "70", "-m", "10", "-b", "200", "-o", jpegPath,
                                     slots[0].source.name(), slots[1].source.name()});
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  EXPECT_EQ(ReadBytes(jpegPath), jpeg);
  // The KB figure is size / 1024 + 1, rounded up even at an exact multiple: 5000 bytes gives 5,
  // and 2048 gives 3.
  EXPECT_EQ(run.standardError, "tavistry-sheet: 200 × 290, " + std::to_string(jpeg.size()) +
                                   " bytes, " + std::to_string(jpeg.size() / 1024 + 1) +
                                   " KB, quality 70\n");

  // Attached short options (-q70, -b200, -o-) must give the very same bytes as the spaced form.
  ASSERT_EQ(
      Command({"-q70", "-m10", "-b200", "-o", "-", slots[0].source.name(), slots[1].source.name()})
          .exitCode,
      0);
  EXPECT_EQ(StandardOutput(), jpeg);
  // Long options, with "=" and as separate words, give the same bytes again.
  ASSERT_EQ(Command({"--quality=70", "--margin", "10", "--box=200", "--output", "-",
                     slots[0].source.name(), slots[1].source.name()})
                .exitCode,
            0);
  EXPECT_EQ(StandardOutput(), jpeg);
  // With output "-" no extension is present, so --format chooses PNG; no quality is given, and the
  // bytes must equal EncodePng of the same sheet.
  ASSERT_EQ(Command({"--format", "png", "-m10", "-b200", "-o-", slots[0].source.name(),
                     slots[1].source.name()})
                .exitCode,
            0);
  EXPECT_EQ(StandardOutput(), EncodePng(sheet));

  // Here the .png extension alone chooses PNG, and the file is decoded to compare pixels rather
  // than bytes.
  const std::string pngPath = folder_.file("sheet.png");
  ASSERT_EQ(Command({"-m", "10", "-b", "200", "-o", pngPath, slots[0].source.name(),
                     slots[1].source.name()})
                .exitCode,
            0);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, pngPath.c_str()));
  // BGR with no alpha: 3 bytes per pixel, so a row of the 200-pixel-wide sheet is 600 bytes.
  image.format = PNG_FORMAT_BGR;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for tightly packed rows, so row y starts at y * 600. The loop below
  // compares each row with the sheet's own 600 bytes.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  ASSERT_EQ(image.width, 200u);
  ASSERT_EQ(image.height, 290u);
  for (std::int32_t y = 0; y < sheet.height(); ++y) {
    ASSERT_TRUE(std::equal(sheet.row(y), sheet.row(y) + 600, &pixels[y * 600u])) << "row " << y;
  }
}

// A phone's portrait photograph: stored 300 x 120, to be turned a quarter
// clockwise. Upright it fits the box as 80 x 200; kept as stored, 200 x 80.
TEST_F(SheetCommandTest, TaggedPicturesAreUprightUnlessNoRotate) {
  // The EXIF block adds only the orientation tag; the pixels are a 300 x 120 pattern.
  const std::string path = folder_.file("portrait.jpg");
  WriteBytes(path, test::WithJpegExif(EncodeJpeg(PatternBitmap(300, 120, 4), 90),
                                      test::CameraExif(6, test::ByteOrder::Intel)));
  const std::string output = folder_.file("sheet.jpg");
  for (const bool noRotate : {false, true}) {
    SCOPED_TRACE(noRotate ? "--no-rotate" : "upright");
    // The core is asked for the same orientation choice the command will make, so its sheet is the
    // expected one.
    const std::vector<SlotRecord> slots{
        RecordSlot(path, noRotate ? OrientationUse::AsStored : OrientationUse::Upright)};
    const Bitmap sheet = ComposeSheet(slots, 200, 10)->sheet;
    // In box 200, the upright 120 x 300 picture scales to 80 x 200; the stored 300 x 120 picture
    // scales to 200 x 80.
    EXPECT_EQ(sheet.width(), noRotate ? 200 : 80);
    EXPECT_EQ(sheet.height(), noRotate ? 80 : 200);

    std::vector<std::string> arguments{"-b", "200", "-o", output, path};
    if (noRotate)
      arguments.insert(arguments.begin(), "--no-rotate");
    const CommandResult run = Command(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    // No -q is given, so the command must be using quality 85 for these bytes to match.
    EXPECT_EQ(ReadBytes(output), EncodeJpeg(sheet, 85));
  }
}

// A phone's photograph in Display P3: drawn converted to sRGB, or with
// --no-color-convert in its stored colours, as the core draws each.
TEST_F(SheetCommandTest, TaggedColoursAreConvertedUnlessNoColorConvert) {
  // PNG output is compared byte for byte with the core's sheet, with no lossy step that could hide
  // a colour difference.
  const std::string path = folder_.file("phone.jpg");
  WriteBytes(path, test::WithJpegIccProfile(EncodeJpeg(PatternBitmap(300, 120, 4), 90),
                                            test::DisplayP3Profile()));
  const std::string output = folder_.file("sheet.png");
  std::vector<std::vector<std::uint8_t>> sheets;
  for (const bool noConvert : {false, true}) {
    SCOPED_TRACE(noConvert ? "--no-color-convert" : "converted");
    std::vector<SlotRecord> slots{RecordSlot(path)};
    // Chosen on the slot to match the option the command gets below.
    slots[0].colours = noConvert ? ColourUse::AsStored : ColourUse::ToSrgb;
    const Bitmap sheet = ComposeSheet(slots, 200, 10)->sheet;

    std::vector<std::string> arguments{"-b", "200", "-o", output, path};
    if (noConvert)
      arguments.insert(arguments.begin(), "--no-color-convert");
    const CommandResult run = Command(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    // Display P3 is a usable profile, so neither run may warn.
    EXPECT_EQ(run.standardError.find("warning"), std::string::npos) << run.standardError;
    sheets.push_back(ReadBytes(output));
    EXPECT_EQ(sheets.back(), EncodePng(sheet));
  }
  // The two runs must differ; otherwise the conversion would have changed no pixel and the test
  // would prove nothing.
  EXPECT_NE(sheets[0], sheets[1]);
}

// The quality reported on the summary line, or -1.
int ReportedQuality(const std::string& summary) {
  const std::string marker = ", quality ";
  // rfind takes the last ", quality " on the line; atoi reads the digits after it. A line without
  // it, such as a refusal, gives -1.
  const auto at = summary.rfind(marker);
  return at == std::string::npos ? -1 : std::atoi(summary.c_str() + at + marker.size());
}

// Sizes are worked out for every quality up to the ceiling 80, so each answer can be checked
// against its neighbours. The limits tried are the ceiling's own size, one byte less, a value
// between qualities 40 and 41, and the smallest size. The smallest limit must still be met, at
// quality 0.
TEST_F(SheetCommandTest, MaxSizeChoosesAQualityThatFitsWhenTheNextOneUpDoesNot) {
  const std::vector<SlotRecord> slots = {{Picture("wide.bmp", 300, 120, 9), 300, 120},
                                         {Picture("tall.bmp", 90, 250, 10), 90, 250}};
  const Bitmap sheet = ComposeSheet(slots, 200, 10)->sheet;
  std::vector<std::size_t> sizes;  // at every quality up to the ceiling, 80
  for (int quality = 0; quality <= 80; ++quality)
    sizes.push_back(EncodeJpeg(sheet, quality).size());

  const std::string output = folder_.file("sheet.jpg");
  // Every run writes the same output file, replacing the one before.
  const auto run = [&](std::uint64_t maxBytes) {
    SCOPED_TRACE("--max-size " + std::to_string(maxBytes));
    return Command({"-q80", "-m10", "-b200", "--max-size", std::to_string(maxBytes), "-o", output,
                    slots[0].source.name(), slots[1].source.name()});
  };
  // The ceiling's own size, one byte less, between the middle qualities, the
  // smallest size.
  for (const std::uint64_t maxBytes :
       {sizes[80], sizes[80] - 1, (sizes[40] + sizes[41]) / 2, sizes[0]}) {
    const CommandResult result = run(maxBytes);
    // Every limit in the list is at least sizes[0], so every run must succeed.
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    const int quality = ReportedQuality(result.standardError);
    ASSERT_GE(quality, 0) << result.standardError;
    ASSERT_LE(quality, 80);
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(sheet, quality);
    // The file must be exactly the core's encoding at the reported quality, not merely of a
    // fitting size.
    EXPECT_EQ(ReadBytes(output), jpeg);
    EXPECT_LE(jpeg.size(), maxBytes);
    // The next quality up must not fit, or the search stopped too low. At quality 80 there is no
    // next one to check.
    if (quality < 80) {
      EXPECT_GT(sizes[static_cast<std::size_t>(quality) + 1], maxBytes) << "quality " << quality;
    }
    EXPECT_EQ(result.standardError, "tavistry-sheet: 200 × 290, " + std::to_string(jpeg.size()) +
                                        " bytes, " + std::to_string(jpeg.size() / 1024 + 1) +
                                        " KB, quality " + std::to_string(quality) + "\n");
  }
  // With the limit exactly at the ceiling's size, the answer must be the ceiling itself, not one
  // below.
  EXPECT_EQ(ReportedQuality(run(sizes[80]).standardError), 80);

  // Removed so the check at the end shows the refused run creates nothing.
  std::filesystem::remove(output);
  const CommandResult tooSmall = run(sizes[0] - 1);
  EXPECT_EQ(tooSmall.exitCode, 1);
  // The message gives both numbers: the smallest possible size and the limit one byte below it.
  EXPECT_EQ(tooSmall.standardError, "tavistry-sheet: even at quality 0 the JPEG data is " +
                                        std::to_string(sizes[0]) + " bytes, more than the " +
                                        std::to_string(sizes[0] - 1) + " that --max-size allows\n");
  EXPECT_FALSE(std::filesystem::exists(output));
}

// Four unusable pictures, each beside a good one. A missing file, two bytes of nonsense, an empty
// file and a folder (folder_.file("") is the test's own folder) must each exit 1. Each must name
// itself first on standard error, and must leave the old out.jpg as it was.
TEST_F(SheetCommandTest, BadPictureExitsWithOneAndLeavesTheOldFile) {
  const std::string good = Picture("good.bmp", 40, 30, 4);
  const std::string missing = folder_.file("missing.png");
  const std::string broken = folder_.file("broken.bmp");
  WriteBytes(broken, {'X', 'Y'});
  const std::string empty = folder_.file("empty.jpg");  // loads, but has nothing to decode
  WriteBytes(empty, {});
  const std::string output = folder_.file("out.jpg");
  WriteBytes(output, {1, 2, 3});

  for (const std::string& bad : {missing, broken, empty, folder_.file("")}) {
    const CommandResult run = Command({"-o", output, good, bad});
    EXPECT_EQ(run.exitCode, 1) << bad;
    EXPECT_EQ(run.standardError.rfind("tavistry-sheet: " + bad + ": ", 0), 0u) << run.standardError;
    EXPECT_EQ(ReadBytes(output), (std::vector<std::uint8_t>{1, 2, 3}));
  }
  // Four names remain (good.bmp, broken.bmp, empty.jpg, out.jpg); missing.png was never created,
  // so a fifth name would be a file left behind.
  EXPECT_EQ(folder_.names().size(), 4u);  // no temporary file left behind
}

// Each picture is decoded once, when it is drawn: recording reads headers only,
// so a picture whose pixel data is damaged is reported by the drawing pass
// (and not at all when the sheet is refused before drawing).
TEST_F(SheetCommandTest, PixelDataIsDecodedOnlyWhenDrawn) {
  const std::string damaged = folder_.file("damaged.png");
  WriteBytes(damaged, test::WithDamagedImageData(test::PngFileOf(PatternBitmap(600, 600, 7))));
  const std::string good = Picture("good.bmp", 40, 30, 4);
  const std::string output = folder_.file("out.jpg");

  // The recording pass accepts the damaged PNG from its header. Only drawing meets the damaged
  // data, and the run then ends with exit 1 and no output.
  const CommandResult drawn = Command({"-o", output, good, damaged});
  EXPECT_EQ(drawn.exitCode, 1);
  EXPECT_EQ(drawn.standardError, "tavistry-sheet: " + damaged +
                                     ": damaged PNG data (IDAT: invalid window size (libpng))\n");
  EXPECT_FALSE(std::filesystem::exists(output));

  // With box 600 and margin 40, 103 copies are 103 × 600 + 102 × 40 = 65880 rows, more than JPEG
  // allows. The run ends with 2 before any picture is drawn.
  std::vector<std::string> tooTall = {"-b", "600", "-m", "40", "-o", output};
  tooTall.insert(tooTall.end(), 103, damaged);
  EXPECT_EQ(Command(tooTall).exitCode, 2);
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(SheetCommandTest, WriteFailureIsReportedWithItsReason) {
  const std::string picture = Picture("a.bmp", 40, 30, 5);
  // The intermediate folders do not exist; the system's reason must appear in the message.
  const CommandResult missingFolder = Command({"-o", folder_.file("no/such/out.jpg"), picture});
  EXPECT_EQ(missingFolder.exitCode, 1);
  EXPECT_NE(missingFolder.standardError.find("No such file or directory"), std::string::npos)
      << missingFolder.standardError;

  // A folder already stands where the output should go.
  std::filesystem::create_directory(folder_.file("taken.png"));
  EXPECT_EQ(Command({"-o", folder_.file("taken.png"), picture}).exitCode, 1);
  // Only a.bmp and taken.png remain, so the failed write left no temporary file in the folder.
  EXPECT_EQ(folder_.names().size(), 2u);
}

// The 65500 rows are JPEG's limit alone: the same sheet of 65880 rows (103
// pictures of 2 x 600 with margins of 40) is refused as JPEG and written as PNG.
TEST_F(SheetCommandTest, SheetTallerThanJpegAllowsExitsWithTwoUnlessPng) {
  // 2 x 600 already fits the 600 box, so each copy is drawn at its own size.
  const std::string thin = Picture("thin.bmp", 2, 600, 6);
  const struct {
    std::string output;
    int exitCode;
    std::string standardError;  // its start
  } cases[] = {
      {"out.jpg", 2,
       "tavistry-sheet: the sheet would be 65880 pixels high; a JPEG file holds at most 65500"},
      {"out.png", 0, "tavistry-sheet: 2 × 65880, "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    std::vector<std::string> arguments = {"-b", "600", "-m", "40", "-o", folder_.file(c.output)};
    arguments.insert(arguments.end(), 103, thin);
    const CommandResult run = Command(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError;
    ExpectStartsWith(run.standardError, c.standardError);
  }
  // The JPEG case, refused, created nothing.
  EXPECT_FALSE(std::filesystem::exists(folder_.file("out.jpg")));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Only the header is read, enough to give width and height.
  ASSERT_TRUE(png_image_begin_read_from_file(&image, folder_.file("out.png").c_str()));
  EXPECT_EQ(image.width, 2u);
  EXPECT_EQ(image.height, 65880u);
  // No finish_read follows, so the image is freed here.
  png_image_free(&image);
}

// Under --no-clobber an output that appears after the early check, while the
// sheet is being made, is kept. The picture comes through a pipe smaller than
// it: once writing it returns, the command has begun reading, which it does
// only after its check; the output is created then, before the picture ends.
TEST_F(SheetCommandTest, NoClobberKeepsAnOutputThatAppearsWhileTheSheetIsMade) {
  // Only the picture's size relative to the pipe matters here.
  const std::vector<std::uint8_t> picture = BmpFileOf(PatternBitmap(200, 120, 11));
  const std::string output = folder_.file("out.jpg");
  const std::string command = Quoted(TAVISTRY_SHEET_COMMAND) + " -n -o " + Quoted(output) + " - >" +
                              Quoted(streams_.file("stdout")) + " 2>" +
                              Quoted(streams_.file("stderr"));
  // A command that ends before reading everything must fail the test, not end it.
  const auto previousHandler = std::signal(SIGPIPE, SIG_IGN);
  // A "w" stream of popen is the command's standard input.
  FILE* input = ::popen(command.c_str(), "w");
  ASSERT_NE(input, nullptr);
  // F_SETPIPE_SZ returns the capacity actually set, which may be rounded up. The checks below need
  // only that it is positive and smaller than the picture.
  const int capacity = ::fcntl(::fileno(input), F_SETPIPE_SZ, 4096);
  EXPECT_GT(capacity, 0);
  EXPECT_LT(static_cast<std::size_t>(capacity), picture.size());
  // The write cannot finish until the command has taken all but at most one pipe's worth of bytes.
  // Its return therefore marks the point after the early check and before the picture ends.
  EXPECT_EQ(::write(::fileno(input), picture.data(), picture.size()),
            static_cast<ssize_t>(picture.size()));
  const std::vector<std::uint8_t> intruder = {1, 2, 3};
  // The intruder appears in that window; the command has not yet got all its input.
  WriteBytes(output, intruder);
  // pclose closes the command's input, waits for it and returns its wait status.
  const int status = ::pclose(input);
  // Restored, so later tests in the process see the handler as it was.
  std::signal(SIGPIPE, previousHandler);

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::vector<std::uint8_t> text = ReadBytes(streams_.file("stderr"));
  EXPECT_EQ(std::string(text.begin(), text.end()),
            "tavistry-sheet: " + output + " already exists; left as it is (--no-clobber)\n");
  EXPECT_EQ(ReadBytes(output), intruder);
  // out.jpg is the only name left, so no temporary file remains beside it.
  EXPECT_EQ(folder_.names(), std::vector<std::string>{"out.jpg"});
}

// The first half of bytes.
std::vector<std::uint8_t> FirstHalf(std::vector<std::uint8_t> bytes) {
  // Integer division: for an odd size the middle byte goes with the dropped half.
  bytes.resize(bytes.size() / 2);
  return bytes;
}

// The words that start a command without the right to read what its mode
// forbids: for root, setpriv takes that capability away.
std::string WithoutOverridingPermissions() {
  // Root reads files whatever their mode, which would let locked.jpg open. setpriv takes both
  // capabilities out of the inheritable and bounding sets for the command. For other users nothing
  // is added, and the mode alone is enough.
  return ::geteuid() == 0 ? "setpriv --inh-caps=-dac_override,-dac_read_search "
                            "--bounding-set=-dac_override,-dac_read_search "
                          : "";
}

// Every picture that cannot be used is one line naming the file and, in
// plain words, what is wrong with it; nothing is written.
TEST_F(SheetCommandTest, PictureFailuresAreOneLineEach) {
  const std::vector<std::uint8_t> png = test::PngFileOf(PatternBitmap(20, 10, 1));
  const std::vector<std::uint8_t> jpeg = EncodeJpeg(PatternBitmap(20, 10, 2), 90);
  WriteBytes(folder_.file("empty.jpg"), {});
  WriteBytes(folder_.file("png.jpg"), png);
  // 100 bytes end inside the JPEG's header segments, as the expected reason says.
  WriteBytes(folder_.file("cut.jpg"), {jpeg.begin(), jpeg.begin() + 100});
  // PNG bytes under .gif: the reason names the extension, so the extension is judged before the
  // contents.
  WriteBytes(folder_.file("photo.gif"), png);
  WriteBytes(folder_.file("icon.ico"), test::IconFile(16, 16));
  WriteBytes(folder_.file("locked.jpg"), jpeg);
  // No permission bits at all; reading fails unless the capabilities are kept.
  std::filesystem::permissions(folder_.file("locked.jpg"), std::filesystem::perms::none);
  std::filesystem::create_directory(folder_.file("folder.png"));
  // Claims 40000 x 40000 pixels; the RLE data ends the picture at once.
  WriteBytes(folder_.file("huge.bmp"), test::Rle8BmpFile(40000, 40000, {0, 1}));
  const std::vector<std::uint8_t> webp =
      test::EncodeWebp(test::PatternRgba(20, 10, 3, true), test::WebpCoding::Lossless, true);
  // 22 bytes of the WebP file are enough to end inside its header.
  WriteBytes(folder_.file("cut.webp"), {webp.begin(), webp.begin() + 22});
  WriteBytes(folder_.file("spoilt.webp"), test::WithSpoiltWebpData(webp));
  // A header alone that claims 16384 x 16384 pixels, so decoding asks for that much memory.
  WriteBytes(folder_.file("huge.webp"), test::WebpLosslessHeader(16384, 16384));
  const std::vector<std::uint8_t> heic = test::WriteHeif(test::MakeHeifRecipe(20, 10));
  // Dropping the last 20 bytes cuts into the HEIF data, so the file ends before the picture does.
  WriteBytes(folder_.file("cut.heic"), {heic.begin(), heic.end() - 20});
  WriteBytes(folder_.file("huge.heic"), test::WithClaimedSize(heic, 30000, 20000));
  std::vector<std::uint8_t> vvc = heic;
  // The first "hvc1" in the file is overwritten with the four letters "vvc1" (copy_n takes no
  // terminating NUL). The file then names a codec libheif has no decoder for, giving the generic
  // "for its codec" reason.
  std::copy_n("vvc1", 4, std::search(vvc.begin(), vvc.end(), "hvc1", "hvc1" + 4));
  WriteBytes(folder_.file("vvc.heic"), vvc);
  // PNG bytes under .avif must be refused by the AVIF decoder, which names what the file starts
  // like.
  WriteBytes(folder_.file("png.avif"), png);
  const std::string output = folder_.file("out.jpg");

  const struct {
    std::string picture;
    std::string reason;
  } cases[] = {
      {"empty.jpg", "empty file"},
      {"png.jpg",
       "not a JPEG file (it starts like a PNG file; the decoder is chosen by the extension)"},
      {"cut.jpg", "JPEG data ends inside its header"},
      {"photo.gif",
       "unsupported picture type .gif (supported: .jpg .jpeg .png .bmp .webp .heic .heif .hif "
       ".avif)"},
      {"icon.ico",
       "an icon file has no pixels to draw (supported: .jpg .jpeg .png .bmp .webp .heic .heif .hif "
       ".avif)"},
      {"locked.jpg", "cannot read: Permission denied"},
      {"missing.png", "cannot read: No such file or directory"},
      {"folder.png", "cannot read: Is a directory"},
      {"huge.bmp", "out of memory for a 40000 x 40000 picture"},
      {"cut.webp", "WebP data ends inside its header"},
      {"spoilt.webp", "damaged WebP data (bitstream error)"},
      {"huge.webp", "out of memory for a 16384 x 16384 picture"},
      {"cut.heic", "HEIF data ends before the picture does"},
      {"huge.heic", "out of memory for a 30000 x 20000 picture"},
      {"vvc.heic", "cannot decode this HEIF file: libheif has no decoder installed for its codec"},
      {"png.avif",
       "not an AVIF file (it starts like a PNG file; the decoder is chosen by the extension)"},
  };
  // Each failing picture is given alone. The whole standard error must be that single line, and no
  // output may appear, so there is never an output to remove between cases.
  for (const auto& c : cases) {
    const std::string picture = folder_.file(c.picture);
    const CommandResult run =
        Command({"-o", output, picture}, "/dev/null", WithoutOverridingPermissions());
    EXPECT_EQ(run.exitCode, 1) << c.picture;
    EXPECT_EQ(run.standardError, "tavistry-sheet: " + picture + ": " + c.reason + "\n");
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

// A picture that decodes with damage still makes the sheet, with a warning;
// --strict turns any warning into a failure that writes nothing.
TEST_F(SheetCommandTest, DamagedPicturesWarnAndStrictRefusesThem) {
  const std::string good = Picture("good.bmp", 40, 30, 4);
  const std::vector<std::uint8_t> png = test::PngFileOf(PatternBitmap(30, 20, 5));
  std::vector<std::uint8_t> damagedJpeg = EncodeJpeg(PatternBitmap(120, 80, 6), 90);
  // A restart marker where the scan has none: the entropy data stops there.
  damagedJpeg.insert(damagedJpeg.begin() + static_cast<std::ptrdiff_t>(damagedJpeg.size() / 2),
                     {0xFF, 0xD0});
  WriteBytes(folder_.file("cut.jpg"), FirstHalf(EncodeJpeg(PatternBitmap(120, 80, 6), 90)));
  WriteBytes(folder_.file("damaged.jpg"), damagedJpeg);
  WriteBytes(folder_.file("no-end.png"), {png.begin(), png.end() - 12});  // IEND is 12 bytes
  WriteBytes(folder_.file("cut.bmp"), FirstHalf(BmpFileOf(PatternBitmap(30, 20, 7))));
  WriteBytes(folder_.file("empty.bmp"), {});
  const std::vector<std::uint8_t> jpeg = EncodeJpeg(PatternBitmap(40, 30, 8), 90);
  test::ProfileBytes truncated = test::DisplayP3Profile();
  // The full profile's size is kept before cutting it to 300 bytes. The warning must quote both:
  // "300 of" that size.
  const std::size_t declared = truncated.size();
  truncated.resize(300);
  WriteBytes(folder_.file("short-profile.jpg"), test::WithJpegIccProfile(jpeg, truncated));
  WriteBytes(folder_.file("cmyk-profile.jpg"), test::WithJpegIccProfile(jpeg, test::CmykProfile()));
  WriteBytes(folder_.file("cut.webp"),
             FirstHalf(test::EncodeWebp(test::PatternRgba(60, 40, 8, false),
                                        test::WebpCoding::Lossy, false)));
  const std::string output = folder_.file("out.jpg");

  const struct {
    std::string picture;
    std::string warning;
  } cases[] = {
      {"cut.jpg", "JPEG data ends early; the picture is incomplete\n"},
      {"damaged.jpg", "damaged JPEG data, decoded as far as it goes (Corrupt JPEG data: "},
      {"no-end.png", "PNG file ends early, after its last row (no IEND chunk)\n"},
      {"cut.bmp", "BMP data ends early; the picture is incomplete\n"},
      {"empty.bmp", "empty file, nothing to draw\n"},
      {"short-profile.jpg", "damaged colour profile ignored (truncated: 300 of " +
                                std::to_string(declared) + " bytes); colours drawn as stored\n"},
      {"cmyk-profile.jpg",
       "colour profile made for other colours than the picture's ignored (colour space CMYK); "
       "colours drawn as stored\n"},
      {"cut.webp", "WebP data ends early; the picture is incomplete\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const std::string picture = folder_.file(c.picture);
    const std::string warningLine = "tavistry-sheet: " + picture + ": warning: " + c.warning;

    // Without --strict the sheet is made: exit 0, the warning first, the summary line after it.
    const CommandResult lenient = Command({"-o", output, good, picture});
    EXPECT_EQ(lenient.exitCode, 0) << lenient.standardError;
    ExpectStartsWith(lenient.standardError, warningLine);
    EXPECT_NE(lenient.standardError.find(", quality 85\n"), std::string::npos)
        << lenient.standardError;
    // remove returning true shows the lenient run wrote the output. Removing it also lets the
    // strict run's "no output" check mean something.
    EXPECT_TRUE(std::filesystem::remove(output));

    // Under --strict the same warning line comes first, then the refusal line, and nothing is
    // written.
    const CommandResult strict = Command({"--strict", "-o", output, good, picture});
    EXPECT_EQ(strict.exitCode, 1);
    ExpectStartsWith(strict.standardError, warningLine);
    EXPECT_NE(strict.standardError.find(
                  "\ntavistry-sheet: --strict: a picture has warnings; nothing written\n"),
              std::string::npos)
        << strict.standardError;
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

// "-" reads one picture from standard input, its type told by its first bytes,
// and draws it as the same file named on the command line would be drawn.
TEST_F(SheetCommandTest, StandardInputIsOnePictureOfAnyType) {
  // Each picture type is drawn three ways that must give identical bytes: named on the command
  // line, where its extension chooses the decoder; piped to "-" into a file; and piped after "--"
  // to standard output with --quiet. After "--", "-" still stands for standard input.
  const std::string first = Picture("first.bmp", 50, 20, 8);
  const Bitmap bitmap = PatternBitmap(70, 40, 9);
  const std::string jpeg = folder_.file("input.jpg");
  const std::string png = folder_.file("input.png");
  const std::string bmp = folder_.file("input.bmp");
  const std::string webp = folder_.file("input.webp");
  const std::string heic = folder_.file("input.heic");
  const std::string avif = folder_.file("input.avif");
  WriteBytes(jpeg, EncodeJpeg(bitmap, 90));
  WriteBytes(png, test::PngFileOf(bitmap));
  WriteBytes(bmp, BmpFileOf(bitmap));
  WriteBytes(webp,
             test::EncodeWebp(test::PatternRgba(70, 40, 9, true), test::WebpCoding::Lossy, true));
  WriteBytes(heic, test::WriteHeif(test::MakeHeifRecipe(70, 40)));
  WriteBytes(avif, test::WriteHeif(test::MakeHeifRecipe(70, 40, test::HeifCodec::Av1)));
  const std::string output = folder_.file("out.jpg");

  for (const std::string& input : {jpeg, png, bmp, webp, heic, avif}) {
    SCOPED_TRACE(input);
    // The named run is the reference, taken from standard output before the piped runs replace it.
    ASSERT_EQ(Command({"-o", "-", first, input}).exitCode, 0);
    const std::vector<std::uint8_t> named = StandardOutput();
    const CommandResult piped = Command({"-o", output, first, "-"}, input);
    ASSERT_EQ(piped.exitCode, 0) << piped.standardError;
    EXPECT_EQ(ReadBytes(output), named);
    ASSERT_EQ(Command({"--quiet", "-o", "-", "--", first, "-"}, input).exitCode, 0);
    EXPECT_EQ(StandardOutput(), named);
  }

  const std::string gif = folder_.file("input.gif");
  // A GIF signature with two zero bytes: recognised by its first bytes, but not a type the command
  // draws.
  WriteBytes(gif, {'G', 'I', 'F', '8', '9', 'a', 0, 0});
  const std::string text = folder_.file("input.txt");
  WriteBytes(text, {'h', 'e', 'l', 'l', 'o', '\n'});
  const struct {
    std::string input;
    std::string reason;
  } failures[] = {
      {gif, "not a JPEG, PNG, BMP, WebP, HEIF or AVIF picture (it starts like a GIF file)"},
      {text,
       "not a JPEG, PNG, BMP, WebP, HEIF or AVIF picture (its first bytes match no picture type "
       "known here)"},
      {"/dev/null", "empty file"},
  };
  // Removed, so each failure below must be the one that leaves no output.
  std::filesystem::remove(output);
  for (const auto& c : failures) {
    const CommandResult run = Command({"-o", output, first, "-"}, c.input);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError, "tavistry-sheet: -: " + c.reason + "\n");
    EXPECT_FALSE(std::filesystem::exists(output));
  }

  // "-" appears twice: the command line itself is refused with exit 2, before any reading.
  const CommandResult twice = Command({"-o", output, "-", first, "-"}, jpeg);
  EXPECT_EQ(twice.exitCode, 2);
  ExpectStartsWith(twice.standardError, "tavistry-sheet: standard input (-) can be read only once");
  EXPECT_FALSE(std::filesystem::exists(output));
}

// Pictures decoded side by side write the bytes and say the words of one
// after another (--threads 1), standard input among them; the first picture
// that cannot be decoded ends the run, with the warnings before it.
TEST_F(SheetCommandTest, ThreadsChangeNeitherTheSheetNorTheMessages) {
  // Pictures of several sizes, plus a warning and a failure, give the threads uneven work; the
  // output must stay the same. Standard input is photo.jpg for every run, so "-" in the first case
  // is a real picture.
  const std::string good = Picture("good.bmp", 400, 300, 4);
  const std::string photo = folder_.file("photo.jpg");
  WriteBytes(photo, EncodeJpeg(PatternBitmap(900, 700, 5), 90));
  const std::string cut = folder_.file("cut.jpg");
  WriteBytes(cut, FirstHalf(EncodeJpeg(PatternBitmap(600, 400, 6), 90)));
  const std::string damaged = folder_.file("damaged.png");
  WriteBytes(damaged, test::WithDamagedImageData(test::PngFileOf(PatternBitmap(300, 200, 7))));
  const std::string output = folder_.file("out.png");

  const struct {
    std::vector<std::string> pictures;
    int exitCode;
    std::string messages;  // with {good}, {cut}, {damaged} standing for the paths
  } cases[] = {
      {{good, cut, "-", photo, cut}, 0, ""},
      {{cut, damaged, photo, damaged, cut},
       1,
       "tavistry-sheet: {cut}: warning: JPEG data ends early; the picture is incomplete\n"
       "tavistry-sheet: {damaged}: damaged PNG data (IDAT: invalid window size (libpng))\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pictures.size());
    std::map<std::string, CommandResult> runs;
    std::map<std::string, std::vector<std::uint8_t>> sheets;
    // Each thread count runs the same command line, with results kept under its count for
    // comparison.
    for (const std::string threads : {"1", "2", "5"}) {
      std::vector<std::string> arguments = {"--threads", threads, "-o", output};
      arguments.insert(arguments.end(), c.pictures.begin(), c.pictures.end());
      runs[threads] = Command(arguments, photo);
      sheets[threads] = ReadBytes(output);
      // Removed, so the next thread count cannot leave the earlier output in place.
      std::filesystem::remove(output);
    }
    EXPECT_EQ(runs["1"].exitCode, c.exitCode);
    if (c.exitCode != 0) {
      std::string expected = c.messages;
      for (const auto& [name, path] : {std::pair{"{cut}", cut}, std::pair{"{damaged}", damaged}}) {
        // Each search starts again from the beginning; no path holds a placeholder, so the loop
        // ends.
        for (auto at = expected.find(name); at != std::string::npos; at = expected.find(name))
          expected.replace(at, std::string(name).size(), path);
      }
      EXPECT_EQ(runs["1"].standardError, expected);
    }
    // Exit code, every message byte and the sheet must match the single-thread run exactly, for
    // two threads and for five.
    for (const std::string threads : {"2", "5"}) {
      EXPECT_EQ(runs[threads].exitCode, runs["1"].exitCode) << threads;
      EXPECT_EQ(runs[threads].standardError, runs["1"].standardError) << threads;
      EXPECT_EQ(sheets[threads], sheets["1"]) << threads;
    }
  }
}

}  // namespace
}  // namespace tavistry
