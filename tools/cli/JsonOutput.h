#pragma once
#include <cstdio>
#include <nlohmann/json.hpp>

// The JSON that the commands print: fields in the order they are set, one object a line.
using Json = nlohmann::ordered_json;

// A figure as the commands have always written it: whole values without a fraction
// ("380", not "380.0"), others in the shortest form that reads back to the same double.
Json figure(double v);

// Writes the object and a line end on standard output; 0, or 1 when it could not be written.
// Texts that are not UTF-8 are written with replacement characters rather than refused;
// numbers that JSON cannot hold (infinite, not a number) come out as null.
int printJson(const Json& j);
// The same on another stream (standard error, when standard output carries a file).
int printJson(const Json& j, std::FILE* to);
