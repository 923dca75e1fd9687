#include "tools/cli/JsonStream.h"

#include <charconv>
#include <cmath>

#include "tools/cli/JsonOutput.h"
#include "tools/cli/StandardStreams.h"

namespace {

constexpr size_t kSpillAt = size_t{1} << 16;

// Texts that JSON takes as they are: printable ASCII without quote or backslash.
bool plain(std::string_view s)
{
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F || b == '"' || b == '\\')
            return false;
    }
    return true;
}

}  // namespace

JsonStream::JsonStream(std::FILE* out) : out_(out)
{
    buffer_.reserve(kSpillAt + 4096);
}

void JsonStream::separate()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back())
            putChar(',');
        first_.back() = false;
    }
}

void JsonStream::spill()
{
    if (buffer_.size() < kSpillAt)
        return;
    emit();
}

void JsonStream::beginObject()
{
    separate();
    putChar('{');
    first_.push_back(true);
}

void JsonStream::endObject()
{
    first_.pop_back();
    putChar('}');
    spill();
}

void JsonStream::beginArray()
{
    separate();
    putChar('[');
    first_.push_back(true);
}

void JsonStream::endArray()
{
    first_.pop_back();
    putChar(']');
    spill();
}

void JsonStream::key(std::string_view name)
{
    value(name);
    putChar(':');
    afterKey_ = true;
}

void JsonStream::value(std::string_view text)
{
    separate();
    if (plain(text)) {
        putChar('"');
        put(text);
        putChar('"');
        return;
    }
    // Escapes and texts that are not UTF-8 are left to the library, so that they
    // come out exactly as in every other output.
    put(Json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonStream::value(int64_t v)
{
    separate();
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    put(std::string_view(digits, static_cast<size_t>(r.ptr - digits)));
}

void JsonStream::value(uint64_t v)
{
    separate();
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    put(std::string_view(digits, static_cast<size_t>(r.ptr - digits)));
}

void JsonStream::value(bool v)
{
    separate();
    put(v ? "true" : "false");
}

void JsonStream::null()
{
    separate();
    put("null");
}

void JsonStream::figure(double v)
{
    // Below 2^53 every whole double is an exact integer.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9007199254740992.0) {
        value(static_cast<int64_t>(v));
        return;
    }
    if (!std::isfinite(v)) {
        null();
        return;
    }
    separate();
    // The library's own conversion, the one its serialiser uses, so that a
    // figure has the same digits here as in every other output.
    char digits[64];
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, v);
    put(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void JsonStream::emit()
{
    if (out_ == stdout)
        writeOut(buffer_);
    else if (!failed_ && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size())
        failed_ = true;
    buffer_.clear();
}

int JsonStream::finish()
{
    putChar('\n');
    emit();
    // Standard output is checked once, at the end of the run.
    if (out_ == stdout)
        return 0;
    return !failed_ && std::fflush(out_) == 0 && !std::ferror(out_) ? 0 : 1;
}
