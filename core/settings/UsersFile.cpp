/*
 * Reads, checks and writes the users file as a plain sequence of fixed-size Usuario records.
 * readUsersFile sorts what it found into a UsersFileState and keeps each record scrambled, as a
 * string in Records; Records decodes and encodes through Usuario's file-byte conversion on every
 * access. writeUsersFile joins the strings and hands the whole to saveFile, builtInLoginAllowed
 * decides on readUsersFile's result, and textProblem checks a value against its field before it
 * goes into a record.
 */
#include "core/settings/UsersFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/io/StagedFile.h"
#include "core/io/RegularFile.h"
#include "core/settings/PasswordHash.h"

namespace spoolmar::users {

namespace {

// At 564 bytes a record, 64 MiB is about 119 thousand records.
constexpr size_t kMaxUsersFile = 64u << 20;  // over a hundred thousand users

size_t fieldSize(Field f)
{
    switch (f) {
    case Field::Login:
        return sizeof(Usuario::login);
    case Field::Password:
        return sizeof(Usuario::senha);
    case Field::FullName:
        return sizeof(Usuario::nomeCompleto);
    case Field::Folder:
        return sizeof(Usuario::ultimaPasta);
    }
    return 0;
}

const char* fieldName(Field f)
{
    switch (f) {
    case Field::Login:
        return "the login";
    case Field::Password:
        return "the password";
    case Field::FullName:
        return "the full name";
    case Field::Folder:
        return "the folder";
    }
    return "";
}

} // namespace

std::string textProblem(Field field, const std::string& value)
{
    const std::string what = fieldName(field);
    // Only the login and the password must be non-empty: an empty full name or folder passes on to
    // the other checks.
    if ((field == Field::Login || field == Field::Password) && value.empty())
        return what + " may not be empty";
    // The field keeps a terminating NUL: the 50-byte login takes at most 49 characters, so a
    // 50-character login gets "50 characters, at most 49".
    const size_t max = fieldSize(field) - 1;
    if (value.size() > max)
        return what + " is too long: " + std::to_string(value.size()) + " characters, at most " + std::to_string(max);
    // Checks run in a fixed order (empty, length, characters, blanks) and only the first problem
    // found is reported.
    for (unsigned char c : value)
        if (c < 0x20 || c > 0x7E)
            return what + " may only hold printable ASCII characters (the users file loses the rest)";
    if (field == Field::Login && value.find(' ') != std::string::npos)
        return what + " may not contain blanks";
    return {};
}

Usuario Records::user(size_t i) const
{
    // Each call decodes the stored bytes afresh; changes to the returned Usuario reach the records
    // only through put.
    return Usuario::fromFileBytes(reinterpret_cast<const uint8_t*>(stored[i].data()));
}

void Records::put(size_t i, const Usuario& u)
{
    const auto b = u.toFileBytes();
    // i must already be a valid index; append first adds an empty slot for this.
    stored[i].assign(reinterpret_cast<const char*>(b.data()), b.size());
}

void Records::append(const Usuario& u)
{
    stored.emplace_back();
    put(stored.size() - 1, u);
}

long Records::find(const std::string& login) const
{
    // A zeroed record decodes to an empty login, so an empty login would find damage rather than a
    // user.
    if (login.empty())
        return -1;
    for (size_t i = 0; i < stored.size(); ++i)
        if (user(i).getLogin() == login)
            return static_cast<long>(i);
    return -1;
}

bool Records::holdsUser() const
{
    for (size_t i = 0; i < stored.size(); ++i)
        if (!user(i).getLogin().empty())
            return true;
    return false;
}

UsersFileState readUsersFile(const std::string& path, Records& out)
{
    out.stored.clear();
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || path.empty() ? UsersFileState::Missing : UsersFileState::Unreadable;
    if (!S_ISREG(st.st_mode))
        return UsersFileState::NotRegular;
    std::string data;
    if (!readRegularFile(path, data, kMaxUsersFile))
        return UsersFileState::Unreadable;
    bool noLogin = false;
    // Only whole records are taken: a 1200-byte file gives two records (1128 bytes) and its last
    // 72 bytes make the result BadLength, with the two kept.
    for (size_t at = 0; at + Usuario::kSize <= data.size(); at += Usuario::kSize) {
        out.stored.push_back(data.substr(at, Usuario::kSize));
        // The login's first byte is never 0 in a record written by a keeper of the file.
        noLogin = noLogin || data[at] == '\0';
    }
    // BadLength is tested before NoLogin, so a file with both faults reports BadLength.
    if (data.size() % Usuario::kSize != 0)
        return UsersFileState::BadLength;
    return noLogin ? UsersFileState::NoLogin : UsersFileState::Ok;
}

SaveResult writeUsersFile(const std::string& path, const Records& records)
{
    std::string all;
    all.reserve(records.stored.size() * Usuario::kSize);
    for (const auto& r : records.stored) {
        // A record of any other length stops the write before the path is touched.
        if (r.size() != Usuario::kSize)
            return SaveResult::failed(SaveFault::WriteFailed, path, "a record of the wrong length");
        all += r;
    }
    // A new users file is the account's alone from its first byte; the save keeps the
    // mode of the file it replaces.
    struct stat st {};
    bool created = false;
    // lstat, so a symbolic link counts as something there; O_EXCL creates the empty 0600 file only
    // if nothing appeared meanwhile, so a file made by someone else is never taken for this one.
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            created = true;
        }
    }
    SaveResult saved = saveFile(path, all);
    // An empty users file would let the built-in login in: never leave one behind.
    if (!saved && created)
        ::unlink(path.c_str());
    return saved;
}

bool builtInLoginAllowed(const std::string& path)
{
    Records records;
    const UsersFileState r = readUsersFile(path, records);
    if (r == UsersFileState::Missing)
        return true;
    // A file that is there but cannot be read, or is damaged (zeros where a crash left
    // them), may hold users all the same.
    return r == UsersFileState::Ok && records.stored.empty();
}

bool setPassword(Usuario& u, const std::string& password)
{
    const std::string h = spoolmar::password::hash(password);
    if (h.empty())
        return false;
    // The hashed form is 48 characters, so it fits the 50-byte field without being cut.
    u.setSenha(h);
    return true;
}

std::string describe(UsersFileState r)
{
    switch (r) {
    case UsersFileState::Ok:
        return "read";
    case UsersFileState::Missing:
        return "no such file";
    case UsersFileState::NotRegular:
        return "not a regular file";
    case UsersFileState::Unreadable:
        return "cannot be read";
    case UsersFileState::NoLogin:
        return "a record has no login (zeros where a user should be), so the file is damaged; left as it is";
    case UsersFileState::BadLength:
        return "its length is not a multiple of " + std::to_string(Usuario::kSize)
             + " bytes, so it is not a users file or it is damaged; left as it is";
    }
    return {};
}

} // namespace spoolmar::users
