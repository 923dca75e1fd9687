#pragma once
#include <cstddef>
#include <memory>

#include <pugixml.hpp>

namespace spoolmar::xml {

// Memory of the XML parser's own allocator, so that a document can take it over.
struct ParserMemory {
    void operator()(char* p) const { pugi::get_memory_deallocation_function()(p); }
};
using ParserBuffer = std::unique_ptr<char, ParserMemory>;

inline ParserBuffer parserBuffer(size_t size)
{
    return ParserBuffer(static_cast<char*>(pugi::get_memory_allocation_function()(size)));
}

} // namespace spoolmar::xml
