#include "tools/cli/JsonStream.h"

#include <charconv>
#include <cmath>
#include <cstring>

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

// The shortest digits that read back to v (finite, not zero), laid out as the JSON
// library lays out a double, so that a figure reads the same here as in the outputs
// it writes: plain from 1e-4 up to 1e15, else d.ddde±XX with at least two exponent
// digits. Returns the length written to out (at least 32 bytes).
size_t figureText(double v, char* out)
{
    char sci[32];
    const auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
    const std::string_view s(sci, static_cast<size_t>(r.ptr - sci));
    const size_t sign = s[0] == '-' ? 1 : 0;
    const size_t ePos = s.find('e');
    int exponent = 0;
    std::from_chars(s.data() + ePos + (s[ePos + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    // The digits before the point, written plainly; outside the plain range the
    // scientific form is already the library's.
    const int whole = exponent + 1;
    if (whole <= -4 || whole > 15) {
        std::memcpy(out, s.data(), s.size());
        return s.size();
    }
    char digits[24];
    int count = 0;
    for (size_t i = sign; i < ePos; ++i)
        if (s[i] != '.')
            digits[count++] = s[i];
    char* o = out;
    if (sign)
        *o++ = '-';
    if (whole <= 0) {
        *o++ = '0';
        *o++ = '.';
        std::memset(o, '0', static_cast<size_t>(-whole));
        o += -whole;
        std::memcpy(o, digits, static_cast<size_t>(count));
        o += count;
    } else if (count <= whole) {
        std::memcpy(o, digits, static_cast<size_t>(count));
        o += count;
        std::memset(o, '0', static_cast<size_t>(whole - count));
        o += whole - count;
        *o++ = '.';
        *o++ = '0';
    } else {
        std::memcpy(o, digits, static_cast<size_t>(whole));
        o += whole;
        *o++ = '.';
        std::memcpy(o, digits + whole, static_cast<size_t>(count - whole));
        o += count - whole;
    }
    return static_cast<size_t>(o - out);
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
    char digits[64];
    put(std::string_view(digits, figureText(v, digits)));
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
