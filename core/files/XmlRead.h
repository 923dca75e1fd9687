#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include <pugixml.hpp>

#include "core/files/NumberFormat.h"
#include "core/files/XmlDocument.h"

// Strict reading of an element's attributes. The files are written with the
// attributes in a fixed order, so the lookup first tries the attribute after
// the one read last and only then searches the element.
class AttrReader {
public:
    explicit AttrReader(const pugi::xml_node& node) : node_(node), next_(node.first_attribute()) {}

    pugi::xml_attribute find(const char* name)
    {
        pugi::xml_attribute a = next_;
        if (!a || !sameName(a.name(), name))
            a = node_.attribute(name);
        if (a)
            next_ = a.next_attribute();
        return a;
    }

    // Short names compared inline: this runs for every attribute of every section.
    static bool sameName(const char* a, const char* b)
    {
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        return *a == *b;
    }

    bool has(const char* name) { return static_cast<bool>(find(name)); }

    const char* text(const char* name)
    {
        pugi::xml_attribute a = find(name);
        if (!a)
            throw FileFormatError(std::string("missing attribute '") + name + "' of <" + node_.name() + ">");
        return a.value();
    }

    double real(const char* name)
    {
        const char* v = text(name);
        double quick = 0;
        if (quickReal(v, quick))
            return quick;
        auto d = parseReal(v);
        if (!d)
            throw bad(name, v);
        return *d;
    }

    // A real that may use a comma as decimal separator: the first comma counts as a point.
    double realWithComma(const char* name)
    {
        std::string v = text(name);
        if (auto pos = v.find(','); pos != std::string::npos)
            v[pos] = '.';
        auto d = parseReal(v);
        if (!d)
            throw bad(name, v.c_str());
        return *d;
    }

    int32_t integer(const char* name)
    {
        const char* v = text(name);
        int32_t quick = 0;
        if (quickInt(v, quick))
            return quick;
        auto i = parseInt(v);
        if (!i)
            throw bad(name, v);
        return *i;
    }

    // Numbers as the writer makes them ("-12", "1234.5") are converted here at
    // once; anything else (blanks, exponents, long mantissas) goes through the
    // full check of parseReal and parseInt.
    static bool quickInt(const char* p, int32_t& out)
    {
        const bool neg = *p == '-';
        if (neg)
            ++p;
        int64_t x = 0;
        int digits = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            x = x * 10 + (*p - '0');
            if (++digits > 10)
                return false;
        }
        if (*p || digits == 0)
            return false;
        x = neg ? -x : x;
        if (x < INT32_MIN || x > INT32_MAX)
            return false;
        out = static_cast<int32_t>(x);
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
        const double d = static_cast<double>(m) / kPow10[frac];
        out = neg ? -d : d;
        return true;
    }

private:
    FileFormatError bad(const char* name, const char* value) const
    {
        return FileFormatError(std::string("bad number '") + value + "' in attribute '" + name + "' of <"
                               + node_.name() + ">");
    }

    pugi::xml_node node_;
    pugi::xml_attribute next_;
};

inline pugi::xml_node requireChild(const pugi::xml_node& parent, const char* name)
{
    pugi::xml_node n = parent.child(name);
    if (!n)
        throw FileFormatError(std::string("missing element <") + name + "> in <" + parent.name() + ">");
    return n;
}

// Writing helpers: attributes appended in call order.
inline void putText(pugi::xml_node& n, const char* name, const std::string& v)
{
    n.append_attribute(name).set_value(v.c_str());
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
