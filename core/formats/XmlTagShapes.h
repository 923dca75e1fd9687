#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace spoolmar::xml {

// The attribute names of the last start tag of each name, in order, as far as each is
// short enough to be compared in one word with '=' after it (and the value's opening
// quote, where it fits). A file gives the elements of one name the same attributes in
// the same order, so the names of a tag are mostly recognised whole: neither scanned
// as names nor compared with one another again. Only the well-formedness check uses
// it; the names are views into the text being checked.
class TagShapes {
public:
    struct Name {
        const char* data = nullptr;
        size_t size = 0;
        uint64_t word = 0;        // the name and '=', and the opening quote where it fits
        uint64_t mask = 0;        // the bytes of word that count
        unsigned char quote = 0;  // the quote in word, 0 for none

        std::string_view view() const { return {data, size}; }
        // Whether the name, '=' and (if kept) the quote stand at p, of which eight
        // bytes can be read.
        [[gnu::always_inline]] bool sameAt(const unsigned char* p) const
        {
            uint64_t w;
            std::memcpy(&w, p, sizeof w);
            return ((w ^ word) & mask) == 0;
        }
    };

    static constexpr int kNames = 24;
    struct Shape {
        std::string_view tag;
        int count = 0;
        std::array<Name, kNames> names;
    };

    // The shape kept for tags named tag, and in known how many of its names stand
    // for such a tag: none when it was learnt from a tag of another name.
    [[gnu::always_inline]] Shape& of(std::string_view tag, int& known)
    {
        const auto* b = reinterpret_cast<const unsigned char*>(tag.data());
        Shape& shape = shapes_[(tag.size() * 7 + b[0] + b[tag.size() - 1] * 3) % kSlots];
        known = sameTag(shape.tag, tag) ? shape.count : 0;
        return shape;
    }

    // Learns the names of the tag just read from the first count of names, each a
    // view into the text that goes on past it (anything with data and size).
    template <class NameList>
    static void learn(Shape& shape, std::string_view tag, const NameList& names, int count)
    {
        shape.tag = tag;
        shape.count = 0;
        const int kept = std::min({count, static_cast<int>(std::size(names)), kNames});
        for (int i = 0; i < kept; ++i) {
            const auto& n = names[static_cast<size_t>(i)];
            if (n.size + 1 > sizeof(uint64_t))
                break;
            unsigned char word[sizeof(uint64_t)] = {};
            unsigned char mask[sizeof(uint64_t)] = {};
            std::memcpy(word, n.data, n.size);
            word[n.size] = '=';
            // The quote this tag opened the value with, where it followed '=' at once.
            const unsigned char quote = n.size + 2 <= sizeof(uint64_t) && n.data[n.size] == '='
                    && (n.data[n.size + 1] == '"' || n.data[n.size + 1] == '\'')
                ? static_cast<unsigned char>(n.data[n.size + 1])
                : 0;
            if (quote)
                word[n.size + 1] = quote;
            std::memset(mask, 0xFF, n.size + (quote ? 2 : 1));
            Name& s = shape.names[static_cast<size_t>(i)];
            s.data = n.data;
            s.size = n.size;
            s.quote = quote;
            std::memcpy(&s.word, word, sizeof word);
            std::memcpy(&s.mask, mask, sizeof mask);
            ++shape.count;
        }
    }

private:
    // Tag names are short: compared here rather than through a library call.
    [[gnu::always_inline]] static bool sameTag(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    static constexpr size_t kSlots = 16;
    std::array<Shape, kSlots> shapes_;
};

} // namespace spoolmar::xml
