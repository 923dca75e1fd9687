#pragma once
#include <optional>
#include <string>

// Where a users command takes a password from, so that it never has to stand on the
// command line (where ps and the shell history show it).
enum class PasswordSource {
    Terminal,  // typed without echo; a new one twice
    Stdin,     // the first line of standard input (--password-stdin)
};

// Reads the password; on failure says why in error and gives nothing. usage tells
// whether the failure is the command line's (no terminal to ask on) rather than the
// input's.
std::optional<std::string> readPassword(PasswordSource source, const std::string& prompt, bool confirm,
                                        std::string& error, bool& usage);

// Whether standard input is a terminal that a password can be asked on.
bool canAskPassword();
