#pragma once
#include <ctime>
#include <string>

namespace spoolmar {

// Slows down the guessing of passwords: after a few failed logins under one login name,
// each further try waits longer, for every program of the same operating-system user (the
// count lives in a file of that user's, changed under its lock).
class LoginThrottle {
public:
    static constexpr int kFree = 3;           // failures before any wait
    static constexpr int kMaxWait = 300;      // seconds
    static constexpr int kForgetAfter = 3600; // a quiet hour starts the count afresh

    explicit LoginThrottle(std::string file) : file_(std::move(file)) {}
    // $XDG_STATE_HOME (else ~/.local/state)/Corvane/Spoolmar/login-failures.ini
    static std::string defaultFile();

    // Seconds before login may be tried again; 0 when it may now.
    int secondsToWait(const std::string& login, std::time_t now) const;
    void failed(const std::string& login, std::time_t now);
    void succeeded(const std::string& login);
    // The wait after count failures in a row.
    static int waitAfter(int count);

private:
    std::string file_;
};

}  // namespace spoolmar
