#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// Fills the places %1 to %9 of a (translated) message with its arguments, in one pass, so
// that an argument holding "%2" (a file name, a typed text) is never filled in again.
// A place without an argument stays as it is; "%%" is not special.
std::string fillArgs(std::string_view pattern, std::initializer_list<std::string_view> args);
