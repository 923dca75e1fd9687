#include "tools/cli/StandardStreams.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/support/NumberFormat.h"
#include "tools/cli/CliSupport.h"

namespace {

// Descriptor -> the private copy of what was read from it.
std::map<int, std::string> copies;
bool stdoutCarriesFile = false;
int firstWriteError = 0;

// The descriptor a name stands for, or -1 for a name of a file.
int descriptorOf(const std::string& name)
{
    if (name == "-" || name == "/dev/stdin")
        return 0;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const size_t n = std::strlen(prefix);
        if (name.compare(0, n, prefix) == 0) {
            const auto fd = parseInt(name.substr(n));
            return fd && *fd >= 0 && *fd < 1 << 20 ? static_cast<int>(*fd) : -1;
        }
    }
    return -1;
}

std::string streamName(int fd)
{
    return fd == 0 ? say(N_("standard input")) : say(N_("descriptor %1"), {std::to_string(fd)});
}

bool writeAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

bool namesOpenStream(const std::string& name) { return descriptorOf(name) >= 0; }

std::optional<std::string> readableInput(const std::string& name, size_t maxSize)
{
    note(name == "-" ? say(N_("reading standard input")) : say(N_("reading %1"), {name}));
    const int fd = descriptorOf(name);
    if (fd < 0)
        return name;
    if (const auto it = copies.find(fd); it != copies.end())
        return it->second;
    struct stat st {};
    // A regular file behind a name such as /dev/stdin is read as the file it is ("-" is
    // read from where the descriptor stands, as a stream).
    if (name != "-" && (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode)))
        return name;

    const int copy = ::memfd_create("spoolmar-input", MFD_CLOEXEC);
    if (copy < 0) {
        fail(kExitRefused, streamName(fd) + ": " + std::strerror(errno));
        return std::nullopt;
    }
    static char buf[1 << 16];
    size_t total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(copy);
            fail(kExitRefused, streamName(fd) + ": " + std::strerror(err));
            return std::nullopt;
        }
        if (n == 0)
            break;
        total += static_cast<size_t>(n);
        if (total > maxSize) {
            ::close(copy);
            fail(kExitRefused, say(N_("%1: more than %2 bytes"), {streamName(fd), std::to_string(maxSize)}));
            return std::nullopt;
        }
        if (!writeAll(copy, buf, static_cast<size_t>(n))) {
            const int err = errno;
            ::close(copy);
            fail(kExitRefused, streamName(fd) + ": " + std::strerror(err));
            return std::nullopt;
        }
    }
    // Readers open it by name, as any file, and find a regular file of the bytes read.
    const std::string path = "/proc/self/fd/" + std::to_string(copy);
    copies[fd] = path;
    return path;
}

std::string shownName(const std::string& path)
{
    for (const auto& [fd, copy] : copies)
        if (copy == path)
            return streamName(fd);
    return path;
}

OutputTarget::OutputTarget(std::string name) : name_(std::move(name)), toStdout_(name_ == "-")
{
    if (!toStdout_) {
        path_ = name_;
        return;
    }
    stdoutCarriesFile = true;
    // The writers stage their output beside the target and rename it into place, as for
    // any save: the private folder takes that place, then the bytes go out.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/spoolmar-cli-XXXXXX";
    if (::mkdtemp(pattern.data())) {
        folder_ = pattern;
        path_ = folder_ + "/output";
    }
}

OutputTarget::~OutputTarget()
{
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

bool OutputTarget::deliver()
{
    note(say(N_("writing %1"), {shown()}));
    if (!toStdout_)
        return true;
    std::FILE* in = path_.empty() ? nullptr : std::fopen(path_.c_str(), "rb");
    if (!in) {
        fail(kExitRefused, say(N_("cannot write to standard output: %1"), {std::strerror(errno)}));
        return false;
    }
    static char buf[1 << 16];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        writeOut(std::string_view(buf, n));
    std::fclose(in);
    return true;
}

void writeOut(std::string_view bytes)
{
    if (bytes.empty())
        return;
    errno = 0;
    // A flush that fails on the way may still take the bytes into the buffer: the
    // stream's error mark tells, and errno why.
    if ((std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::ferror(stdout)) &&
        firstWriteError == 0)
        firstWriteError = errno;
}

std::FILE* noteStream() { return stdoutCarriesFile ? stderr : stdout; }

int finishOutput(int code)
{
    // As gnulib's close_stdout: data still buffered, an error met on the way, or a close
    // that fails are all lost output. Nothing written to a closed standard output is no loss.
    const bool pending = __fpending(stdout) != 0;
    const bool failedBefore = std::ferror(stdout) != 0;
    errno = 0;
    const bool closeFailed = std::fclose(stdout) != 0;
    const int closeErrno = errno;
    if (!failedBefore && !(closeFailed && (pending || closeErrno != EBADF)))
        return code;
    const int err = closeFailed && closeErrno != 0 ? closeErrno : firstWriteError;
    return fail(kExitRefused, err != 0 ? say(N_("write error: %1"), {std::strerror(err)}) : say(N_("write error")));
}
