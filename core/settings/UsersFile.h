#pragma once
#include <string>
#include <vector>

#include "core/io/SaveResult.h"
#include "core/settings/Usuario.h"

// The users file as a whole: what a valid file and a valid record are, shared by the
// login and by the tool that keeps the file.
namespace spoolmar::users {

enum class Field { Login, Password, FullName, Folder };

// Why value cannot be stored in the field, or "" when it can. The file keeps 8-bit
// text whose top bit does not survive its scrambling, so only printable ASCII goes in;
// what would not fit its field (its size less the NUL) is refused rather than cut. A
// login is not empty and has no blank (it travels as the first blank-separated word);
// a password is not empty.
std::string textProblem(Field field, const std::string& value);

// What reading the users file found: the login and the tool each act on every state.
enum class UsersFileState {
    Ok,
    Missing,     // no file at the path
    NotRegular,  // a directory, pipe, device: never read or replaced
    Unreadable,  // exists but cannot be read
    BadLength,   // not a whole number of records: not a users file, or a damaged one
    NoLogin,     // a record without a login (all zeros, as a crash leaves it): damaged
};

// The records of the file, as stored (scrambled), in file order.
struct Records {
    std::vector<std::string> stored;

    Usuario user(size_t i) const;
    void put(size_t i, const Usuario& u);
    void append(const Usuario& u);
    // The first record with exactly this login, as the login finds it; -1 when none.
    long find(const std::string& login) const;
    // Whether some record names a user (a non-empty login).
    bool holdsUser() const;
};

// Fills out with the file's whole records (for BadLength too: those before the broken end).
UsersFileState readUsersFile(const std::string& path, Records& out);
// Whether the built-in login may open the program: only when there is provably no users
// file at the path, or the one there is empty. Anywhere else (a file that cannot be read,
// is damaged or is not a regular file included) it would open an installation with every
// right, past the users its keeper set up.
bool builtInLoginAllowed(const std::string& path);
// Writes the records atomically; when the file could not be written (it is then
// unchanged) the result says why. A target that is not a regular file is refused.
SaveResult writeUsersFile(const std::string& path, const Records& records);
// Stores password in the record in the hashed form; false when it could not be hashed
// (the record is then unchanged).
bool setPassword(Usuario& u, const std::string& password);
// A short English account of a read result, for the tool.
std::string describe(UsersFileState r);

} // namespace spoolmar::users
