#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// "-" stands for standard input where a command reads a file and for standard output
// where it writes one, as in the GNU tools.

// Whether the name given for an input means a stream the command already holds: "-",
// /dev/stdin, /dev/fd/N or /proc/self/fd/N.
bool namesOpenStream(const std::string& name);

// What a reader opens for the input the user named: the name itself for a file, or a
// private copy of the stream read whole, so that the readers' checks (a regular file,
// its size, its whole content) apply to it as to any file. Reading a stream fails with
// a message (and no value) when it cannot be read or exceeds maxSize. Asked again for
// the same stream, the same copy.
std::optional<std::string> readableInput(const std::string& name, size_t maxSize = size_t(1) << 31);

// The name to show for a path a command has read: "standard input" for the copy of it,
// else the path.
std::string shownName(const std::string& path);

// Where a command writes the output the user named: that file, or for "-" a private
// file whose bytes go to standard output once the writer has finished it.
class OutputTarget {
public:
    explicit OutputTarget(std::string name);
    ~OutputTarget();
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    bool toStdout() const { return toStdout_; }
    // The file the writer writes: the named one, or the private one (empty when it could
    // not be made; the writer's own check then refuses it).
    const std::string& path() const { return path_; }
    // What to call it in messages.
    std::string shown() const { return toStdout_ ? "standard output" : name_; }
    // Copies the private file to standard output; nothing for a named file. False (with
    // the message said) when it cannot be read back.
    bool deliver();

private:
    std::string name_, path_, folder_;
    bool toStdout_ = false;
};

// Writes bytes to standard output. A failure is not reported here: finishOutput() says
// it once, for every write of the run.
void writeOut(std::string_view bytes);
// Where notes about the outputs go: standard output, or standard error once standard
// output carries a file.
std::FILE* noteStream();

// Flushes and closes standard output; when anything written to it was lost, says
// "write error" with the reason and turns code into 1. Run once, at the very end.
int finishOutput(int code);
