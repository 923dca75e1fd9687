#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <pugixml.hpp>

#include "core/support/NumberFormat.h"
#include "core/formats/XmlDocument.h"
#include "core/formats/XmlItemCursor.h"
#include "core/support/Utf8.h"

// Where an element's attributes come from: the document tree...
struct TreeAttributes {
    using Cursor = pugi::xml_attribute;
    explicit TreeAttributes(const pugi::xml_node& n) : node(n) {}
    Cursor first() const { return node.first_attribute(); }
    // Past the last attribute a cursor's name is "", which no name matches.
    static Cursor none() { return {}; }
    static bool valid(const Cursor& c) { return static_cast<bool>(c); }
    static const char* nameAt(const Cursor& c) { return c.name(); }
    static const char* valueAt(const Cursor& c) { return c.value(); }
    static Cursor after(const Cursor& c) { return c.next_attribute(); }
    const char* elementName() const { return node.name(); }
    const char* findByName(const char* name) const
    {
        const pugi::xml_attribute a = node.attribute(name);
        return a ? a.value() : nullptr;
    }
    pugi::xml_node node;
};

// ...or an item of a list read apart from it, whose attributes end at a name of "".
struct ItemAttributes {
    using Cursor = const spoolmar::xml::ItemAttribute*;
    ItemAttributes(const char* element, Cursor attributes) : name(element), attrs(attributes) {}
    Cursor first() const { return attrs; }
    static Cursor none()
    {
        static constexpr spoolmar::xml::ItemAttribute kEnd{"", ""};
        return &kEnd;
    }
    static bool valid(Cursor c) { return *c->name != '\0'; }
    static const char* nameAt(Cursor c) { return c->name; }
    static const char* valueAt(Cursor c) { return c->value; }
    static Cursor after(Cursor c) { return c + 1; }
    const char* elementName() const { return name; }
    const char* findByName(const char* wanted) const
    {
        for (Cursor c = attrs; valid(c); ++c)
            if (std::strcmp(c->name, wanted) == 0)
                return c->value;
        return nullptr;
    }
    const char* name;
    Cursor attrs;
};

// Strict reading of an element's attributes, each name asked for once.
//
// Files are written with the attributes in a fixed order, and reading asks for
// them in much the same order, so the reader walks the element's attributes
// alongside: while every name asked for is the next attribute, it is taken
// without a search. The first name that is not leaves that walk for good, and
// the rest is found by name in a small table of the element's attributes, built
// once. Either way the value is that of the element's first attribute of the
// name, so files by other writers, in any order, read the same.
//
// Names are string literals: their length is known when compiling, so the
// comparison of a name is a few byte compares with no loop.
template <class Source>
class BasicAttrReader {
public:
    explicit BasicAttrReader(const pugi::xml_node& node)
        requires std::is_same_v<Source, TreeAttributes>
        : source_(node), next_(source_.first())
    {
    }
    BasicAttrReader(const char* element, const spoolmar::xml::ItemAttribute* attributes)
        requires std::is_same_v<Source, ItemAttributes>
        : source_(element, attributes), next_(source_.first())
    {
    }

    // The value, or nullptr when the element has no attribute of that name.
    template <size_t N>
    [[gnu::always_inline]] const char* find(const char (&name)[N])
    {
        static_assert(N > 1, "attribute names are not empty");
        const char* v;
        if (takeNext(name, v)) [[likely]]
            return v;
        return lookUp(name);
    }

    // Whether text equals the literal; stops at the first difference, so it
    // never reads past the end of text.
    template <size_t N>
    [[gnu::always_inline]] static bool sameName(const char* text, const char (&name)[N])
    {
        return sameChars(text, name, std::make_index_sequence<N>());
    }

    template <size_t N>
    [[gnu::always_inline]] const char* text(const char (&name)[N])
    {
        // Only a look-up can miss.
        const char* v;
        if (takeNext(name, v)) [[likely]]
            return v;
        v = lookUp(name);
        if (!v)
            missing(name);
        return v;
    }

    template <size_t N>
    [[gnu::always_inline]] double real(const char (&name)[N])
    {
        return toReal(name, text(name));
    }

    // A real that may use a comma as decimal separator: the first comma counts as a point.
    template <size_t N>
    double realWithComma(const char (&name)[N])
    {
        const char* v = text(name);
        const char* comma = std::strchr(v, ',');
        if (!comma)
            return toReal(name, v);
        std::string pointed(v);
        pointed[static_cast<size_t>(comma - v)] = '.';
        return toReal(name, pointed.c_str());
    }

    template <size_t N>
    [[gnu::always_inline]] int32_t integer(const char (&name)[N])
    {
        return toInt(name, text(name));
    }

    // An optional integer: nullopt when absent, an error when present and bad.
    template <size_t N>
    [[gnu::always_inline]] std::optional<int32_t> optionalInteger(const char (&name)[N])
    {
        const char* v = find(name);
        if (!v)
            return std::nullopt;
        return toInt(name, v);
    }

    int32_t toInt(const char* name, const char* v) const
    {
        int32_t quick = 0;
        if (quickInt(v, quick))
            return quick;
        auto i = parseInt(v);
        if (!i)
            bad(name, v);
        return *i;
    }

    double toReal(const char* name, const char* v) const
    {
        double quick = 0;
        if (quickReal(v, quick))
            return quick;
        auto d = parseReal(v);
        if (!d)
            bad(name, v);
        return *d;
    }

    // Numbers as the writer makes them ("-12", "1234.5") are converted here at
    // once; anything else (blanks, exponents, long mantissas) goes through the
    // full check of parseReal and parseInt.
    static bool quickInt(const char* p, int32_t& out)
    {
        // Most integers of a file are one digit (flags, counts, indexes).
        const unsigned first = static_cast<unsigned char>(p[0]) - '0';
        if (first <= 9 && p[1] == '\0') {
            out = static_cast<int32_t>(first);
            return true;
        }
        // Up to nine digits cannot overflow; longer numbers take the full parse.
        const bool neg = *p == '-';
        if (neg)
            ++p;
        unsigned d = static_cast<unsigned char>(*p) - '0';
        if (d > 9)
            return false;
        int32_t x = static_cast<int32_t>(d);
        for (int digits = 1;; ++digits) {
            d = static_cast<unsigned char>(*++p) - '0';
            if (d > 9)
                break;
            if (digits == 9)
                return false;
            x = x * 10 + static_cast<int32_t>(d);
        }
        if (*p)
            return false;
        out = neg ? -x : x;
        return true;
    }

    static bool quickReal(const char* p, double& out)
    {
        // Exact powers of ten; a mantissa of at most 15 digits is exact in a double,
        // so one division gives the correctly rounded value.
        static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const bool neg = *p == '-';
        if (neg)
            ++p;
        uint64_t m = 0;
        int digits = 0, frac = 0;
        for (; *p >= '0' && *p <= '9'; ++p, ++digits)
            m = m * 10 + static_cast<uint64_t>(*p - '0');
        if (*p == '.')
            for (++p; *p >= '0' && *p <= '9'; ++p, ++digits, ++frac)
                m = m * 10 + static_cast<uint64_t>(*p - '0');
        if (*p || digits == 0 || digits > 15)
            return false;
        const double d = frac ? static_cast<double>(m) / kPow10[frac] : static_cast<double>(m);
        out = neg ? -d : d;
        return true;
    }

private:
    // Takes the next attribute's value when it has this name. Past the last
    // attribute, and once the walk is left, next_ names nothing: its name is "",
    // which no name matches.
    template <size_t N>
    [[gnu::always_inline]] bool takeNext(const char (&name)[N], const char*& value)
    {
        if (!sameName(Source::nameAt(next_), name))
            return false;
        value = Source::valueAt(next_);
        next_ = Source::after(next_);
        return true;
    }

    template <size_t N, size_t... I>
    [[gnu::always_inline]] static bool sameChars(const char* text, const char (&name)[N], std::index_sequence<I...>)
    {
        return ((text[I] == name[I]) && ...);
    }

    // Failures leave the fast path: built out of line, only when thrown.
    [[noreturn, gnu::cold, gnu::noinline]] void missing(const char* name) const
    {
        throw FileFormatError(std::string("missing attribute '") + name + "' of <" + source_.elementName() + ">");
    }
    [[noreturn, gnu::cold, gnu::noinline]] void bad(const char* name, const char* value) const
    {
        throw FileFormatError(std::string("bad number '") + value + "' in attribute '" + name + "' of <"
                              + source_.elementName() + ">");
    }

    // Leaves the walk: a table of the element's attributes, in order.
    [[gnu::noinline]] void buildTable()
    {
        next_ = Source::none();
        count_ = 0;
        for (typename Source::Cursor a = source_.first(); Source::valid(a); a = Source::after(a)) {
            if (count_ == kTableSize) {
                count_ = kTooMany;
                return;
            }
            table_[count_++] = {Source::nameAt(a), Source::valueAt(a)};
        }
    }

    template <size_t N>
    [[gnu::noinline]] const char* lookUp(const char (&name)[N])
    {
        if (count_ == kWalking)
            buildTable();
        if (count_ == kTooMany)
            return source_.findByName(name);
        for (int i = 0; i < count_; ++i)
            if (sameName(table_[i].name, name))
                return table_[i].value;
        return nullptr;
    }

    struct Entry {
        const char* name;
        const char* value;
    };
    static constexpr int kTableSize = 32;
    static constexpr int kWalking = -1;  // no table yet
    static constexpr int kTooMany = -2;  // more attributes than the table holds: ask the source

    Source source_;
    typename Source::Cursor next_;
    int count_ = kWalking;
    Entry table_[kTableSize];
};

// Attributes of an element of the document tree.
using AttrReader = BasicAttrReader<TreeAttributes>;
// Attributes of an item of a list read apart from the tree.
using ItemReader = BasicAttrReader<ItemAttributes>;

inline pugi::xml_node requireChild(const pugi::xml_node& parent, const char* name)
{
    pugi::xml_node n = parent.child(name);
    if (!n)
        throw FileFormatError(std::string("missing element <") + name + "> in <" + parent.name() + ">");
    return n;
}

// The element children of a list element, each of which must be called item: another
// element there is an error, not something to skip in silence.
inline pugi::xml_object_range<pugi::xml_named_node_iterator> itemsOf(const pugi::xml_node& list, const char* item)
{
    for (pugi::xml_node n = list.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && std::strcmp(n.name(), item) != 0)
            throw FileFormatError(std::string("unexpected element <") + n.name() + "> in <" + list.name() + ">");
    return list.children(item);
}

// Writing helpers: attributes appended in call order. Texts are written only as XML
// allows them, so that every file written reads back.
inline void putText(pugi::xml_node& n, const char* name, const std::string& v)
{
    n.append_attribute(name).set_value(spoolmar::text::xmlSafeText(v).c_str());
}
inline void putReal(pugi::xml_node& n, const char* name, double v)
{
    n.append_attribute(name).set_value(formatReal(v).c_str());
}
inline void putInt(pugi::xml_node& n, const char* name, int32_t v)
{
    n.append_attribute(name).set_value(static_cast<int>(v));
}
inline void putBool(pugi::xml_node& n, const char* name, bool v)
{
    n.append_attribute(name).set_value(v ? "true" : "false");
}
