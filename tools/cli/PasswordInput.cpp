/*
 * Reads a password from standard input, either as its first line or typed at the terminal with
 * echo off. askHidden saves the terminal mode, switches echo off while keeping the newline echo,
 * and restores the mode through restoreEcho once the line is read, or when SIGINT or SIGTERM
 * arrives first. A new password is asked twice and must match.
 */
#include "tools/cli/PasswordInput.h"

#include <csignal>
#include <cstdio>
#include <iostream>

#include <termios.h>
#include <unistd.h>

namespace {

// Shared with the signal handler: echoOff tells whether savedMode has to be put back.
struct termios savedMode;
bool echoOff = false;

void restoreEcho()
{
    if (echoOff) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedMode);
        echoOff = false;
    }
}

// Ctrl-C while the password is typed must not leave the terminal without echo.
extern "C" void interrupted(int sig)
{
    restoreEcho();
    // The default action, raised again, ends the process as the signal would have, after echo is
    // back.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

bool readLine(std::string& line)
{
    if (!std::getline(std::cin, line))
        return false;
    // A line ending in CRLF loses its carriage return.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::optional<std::string> askHidden(const std::string& prompt)
{
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);
    if (::tcgetattr(STDIN_FILENO, &savedMode) != 0)
        return std::nullopt;
    struct termios quiet = savedMode;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // ECHONL still echoes the Enter, so later output starts on a new line.
    quiet.c_lflag |= ECHONL;
    const auto oldInt = std::signal(SIGINT, interrupted);
    const auto oldTerm = std::signal(SIGTERM, interrupted);
    // If the mode cannot be set, echoOff stays false and the line is read with echo on.
    echoOff = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    std::string line;
    const bool got = readLine(line);
    restoreEcho();
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    if (!got)
        return std::nullopt;
    return line;
}

}  // namespace

bool canAskPassword() { return ::isatty(STDIN_FILENO) != 0; }

std::optional<std::string> readPassword(PasswordSource source, const std::string& prompt, bool confirm,
                                        std::string& error, bool& usage)
{
    usage = false;
    if (source == PasswordSource::Stdin) {
        std::string line;
        if (!readLine(line)) {
            error = "no password on standard input";
            return std::nullopt;
        }
        return line;
    }
    if (!canAskPassword()) {
        usage = true;
        error = "no terminal to ask the password on: give it on standard input with --password-stdin";
        return std::nullopt;
    }
    const auto first = askHidden(prompt);
    if (!first) {
        error = "no password typed";
        return std::nullopt;
    }
    if (confirm) {
        const auto again = askHidden("Again: ");
        if (!again || *again != *first) {
            error = "the two passwords differ";
            return std::nullopt;
        }
    }
    return first;
}
