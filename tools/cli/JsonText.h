#pragma once
#include <string>

// Pieces of the JSON that the commands print.

// A string with JSON escapes, in quotes.
std::string jsonString(const std::string& s);
// Shortest text that reads back to the same double; null for what JSON cannot hold.
std::string jsonNumber(double v);
std::string jsonBool(bool b);
