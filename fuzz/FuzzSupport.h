#pragma once
// Shared by the fuzz targets: the readers take files, so each input is written to a
// file of this process first; messages for the user are swallowed.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/support/Reporter.h"

namespace fuzz {

class QuietReporter : public Reporter {
public:
    void report(const Message&) override {}
};

inline void quiet()
{
    static QuietReporter r;
    setReporter(&r);
}

// A path of this process in the temporary folder; name tells the files apart.
inline std::string scratch(const std::string& name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/spoolmar-fuzz-" + std::to_string(::getpid()) + "-" + name;
}

inline std::string put(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = scratch(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A finding that is not a crash: abort, so the fuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                          \
    do {                                                                                          \
        if (!(cond)) {                                                                            \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);     \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

} // namespace fuzz
