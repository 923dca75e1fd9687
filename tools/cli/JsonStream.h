#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// One JSON object written as it is made, byte for byte as printJson writes the same
// object built as a Json value, without building it: for outputs of many thousand
// values, where the tree and its serialisation would cost more than the work itself.
// Fields come out in the order they are written; the caller nests objects and arrays
// properly.
class JsonStream {
public:
    explicit JsonStream(std::FILE* out);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the next field of the open object.
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(int64_t v);
    void value(uint64_t v);
    void value(int32_t v) { value(static_cast<int64_t>(v)); }
    void value(bool v);
    void null();
    // A figure as figure() makes it: whole values without a fraction, others in the
    // shortest form that reads back to the same double, null when not finite.
    void figure(double v);

    // The line end, and everything written out; 0, or 1 when it could not be written.
    int finish();

private:
    void separate();
    void put(std::string_view s) { buffer_.append(s); }
    void putChar(char c) { buffer_.push_back(c); }
    void spill();
    void emit();

    std::FILE* out_;
    std::string buffer_;
    // Per open object or array: whether nothing has been written in it yet.
    std::vector<bool> first_;
    bool afterKey_ = false;
    bool failed_ = false;
};
