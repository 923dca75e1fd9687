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
        if (!a || std::strcmp(a.name(), name) != 0)
            a = node_.attribute(name);
        if (a)
            next_ = a.next_attribute();
        return a;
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
        auto i = parseInt(v);
        if (!i)
            throw bad(name, v);
        return *i;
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
