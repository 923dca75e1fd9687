#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/support/Reporter.h"
#include "core/support/Translation.h"

namespace CLI {
class App;
class Validator;
}  // namespace CLI

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;  // the file or its data is refused, or an output cannot be written
inline constexpr int kExitUsage = 2;    // the command line itself is wrong

// The library's messages are held and said in the same line as the command's own reason,
// so that every error is one line on standard error with the program's prefix.
class CliReporter : public Reporter {
public:
    void report(const Message& m) override;
    // The held messages, emptied.
    std::string take();

private:
    std::string pending_;
};

// Installs the reporter and the English catalogue from the locale folder beside the program.
void initCli(const char* argv0);
// The command word(s) that prefix error lines ("spoolmar-cli fit: ...").
void setCommandName(const std::string& name);
// Prints "spoolmar-cli COMMAND: [library message] text" on standard error; returns code.
int fail(int code, const std::string& text);
// A message of this program in the user's language: the message id (marked with N_) looked
// up in the catalogues, its places %1, %2 ... filled with the arguments.
std::string say(const char* msgid, std::initializer_list<std::string_view> args = {});
// Says any library message still held (called once the command has ended).
void flushHeldMessages();
// A usage error found once the command runs: the error line, then where to read the
// command's usage, as for the errors the parser finds. Returns 2.
int usageError(const std::string& text);
// The line that follows every usage error ("Try 'spoolmar-cli fit --help' ...").
void sayWhereUsageIs();

// -q, --quiet: only errors are said; -v, --verbose: also what is read and written.
void setVerbosity(int level);  // -1 quiet, 0 normal, 1 verbose
bool quiet();
bool verbose();
// A line on standard error with the program's prefix, with --verbose only.
void note(const std::string& text);
// "PREFIX: warning: text" on standard error, unless --quiet.
void warn(const std::string& text);

// One command: its place on the command line and what runs it once it is parsed.
struct Command {
    CLI::App* app = nullptr;
    std::function<int()> run;
};
// The usage line of a command as its help shows it ("FILE.vdf --structure CODE [OPTIONS]").
void setUsage(CLI::App* app, std::string usage);
// The formatter that writes those usage lines; installed on the top-level command line.
void useCliFormatter(CLI::App& app);

// Option values read as the files read numbers: a point as decimal separator, nothing after.
CLI::Validator wholeNumber(long lo, long hi);
CLI::Validator realAtLeast(double lo, const std::string& unit);
CLI::Validator realBetween(double lo, double hi, const std::string& unit);
// One of the words, as written ("must be A4 or Letter, not 'A3'").
CLI::Validator oneOf(std::vector<std::string> words);
