#include "core/settings/Usuario.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/settings/ChangeLock.h"
#include "core/settings/PasswordHash.h"
#include "core/settings/UsersFile.h"

namespace {

template <size_t N>
std::string fieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

template <size_t N>
void setField(char (&field)[N], const std::string& s)
{
    std::memset(field, 0, N);
    std::memcpy(field, s.data(), std::min(s.size(), N - 1));
}

// The file's scrambling works on signed 8-bit values with a remainder that keeps the
// sign of the dividend (C's %), and is taken modulo 256 when stored.
uint8_t scrambleByte(uint8_t c, uint8_t k)
{
    const int sc = static_cast<int8_t>(c);
    const int sk = static_cast<int8_t>(k);
    return static_cast<uint8_t>(((sc + sk) % 128) - 128);
}

uint8_t unscrambleByte(uint8_t e, uint8_t k)
{
    const int se = static_cast<int8_t>(e);
    const int sk = static_cast<int8_t>(k);
    return static_cast<uint8_t>(((se - sk - 128) % 128) - 128);
}

// Both work up to the field's NUL (never 0 in either form) or its end.
template <size_t N>
void scrambleField(char (&field)[N], uint8_t k)
{
    const size_t len = strnlen(field, N);
    for (size_t i = 0; i < len; ++i)
        field[i] = static_cast<char>(scrambleByte(static_cast<uint8_t>(field[i]), k));
}

template <size_t N>
void unscrambleField(char (&field)[N], uint8_t k)
{
    const size_t len = strnlen(field, N);
    for (size_t i = 0; i < len; ++i)
        field[i] = static_cast<char>(unscrambleByte(static_cast<uint8_t>(field[i]), k));
}

bool readWhole(int fd, uint8_t* buf, size_t n, off_t at)
{
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(fd, buf + got, n - got, at + static_cast<off_t>(got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

bool writeWhole(int fd, const uint8_t* buf, size_t n, off_t at)
{
    size_t put = 0;
    while (put < n) {
        ssize_t r = ::pwrite(fd, buf + put, n - put, at + static_cast<off_t>(put));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        put += static_cast<size_t>(r);
    }
    return true;
}

// Opens an existing regular file; -1 otherwise (a pipe or device must not block us).
int openUsersFile(const std::string& path, int flags)
{
    if (path.empty())
        return -1;
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

enum class Found { Yes, No, NoFile };

// The first record whose login is exactly login; index is its place in the file.
Found findRecord(int fd, const std::string& login, Usuario* out, off_t* index)
{
    uint8_t buf[Usuario::kSize];
    for (off_t i = 0;; ++i) {
        if (!readWhole(fd, buf, Usuario::kSize, i * static_cast<off_t>(Usuario::kSize)))
            return Found::No;  // end of file or a short final record
        Usuario u = Usuario::fromFileBytes(buf);
        if (u.getLogin() == login) {
            if (out)
                *out = u;
            if (index)
                *index = i;
            return Found::Yes;
        }
    }
}

Found lookUp(const std::string& usersFile, const std::string& login, Usuario* out)
{
    int fd = openUsersFile(usersFile, O_RDONLY);
    if (fd < 0)
        return Found::NoFile;
    // An empty login would match an empty (zeroed) record.
    Found f = login.empty() ? Found::No : findRecord(fd, login, out, nullptr);
    ::close(fd);
    return f;
}

} // namespace

std::string Usuario::getLogin() const { return fieldText(login); }
std::string Usuario::getLoginChave() const { return fieldText(loginChave); }
std::string Usuario::getSenha() const { return fieldText(senha); }
std::string Usuario::getNomeCompleto() const { return fieldText(nomeCompleto); }
std::string Usuario::getIdioma() const { return fieldText(idioma); }
std::string Usuario::getUltimaPasta() const { return fieldText(ultimaPasta); }

void Usuario::setLogin(const std::string& s) { setField(login, s); }
void Usuario::setSenha(const std::string& s) { setField(senha, s); }
void Usuario::setNomeCompleto(const std::string& s) { setField(nomeCompleto, s); }
void Usuario::setIdioma(const std::string& s) { setField(idioma, s); }
void Usuario::setUltimaPasta(const std::string& s) { setField(ultimaPasta, s); }

std::array<uint8_t, Usuario::kSize> Usuario::toFileBytes() const
{
    Usuario r = *this;
    std::memcpy(r.loginChave, r.login, sizeof r.login);
    const uint8_t k = static_cast<uint8_t>(r.login[0]);
    scrambleField(r.login, k);
    scrambleField(r.senha, k);
    scrambleField(r.nomeCompleto, k);
    scrambleField(r.idioma, k);
    scrambleField(r.loginChave, k);
    scrambleField(r.ultimaPasta, k);
    r.chave = static_cast<uint8_t>(k + 128);
    std::array<uint8_t, kSize> bytes{};
    std::memcpy(bytes.data(), &r, kSize);
    return bytes;
}

Usuario Usuario::fromFileBytes(const uint8_t* bytes)
{
    Usuario u;
    std::memcpy(&u, bytes, kSize);
    const uint8_t k = static_cast<uint8_t>(u.chave - 128);
    unscrambleField(u.loginChave, k);
    unscrambleField(u.login, k);
    unscrambleField(u.senha, k);
    unscrambleField(u.nomeCompleto, k);
    unscrambleField(u.idioma, k);
    unscrambleField(u.ultimaPasta, k);
    std::memcpy(u.loginChave, u.login, sizeof u.login);
    return u;
}

std::optional<Usuario> lookUpUser(const std::string& usersFile, const std::string& login)
{
    Usuario u;
    if (lookUp(usersFile, login, &u) == Found::Yes)
        return u;
    return std::nullopt;
}

bool usersFileOpens(const std::string& usersFile)
{
    int fd = openUsersFile(usersFile, O_RDONLY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

LoginResult checkLogin(const std::string& usersFile, const std::string& login,
                       const std::string& password, Usuario& user)
{
    if (login == "overseerx" && password == "kvb71" && spoolmar::users::builtInLoginAllowed(usersFile)) {
        // The built-in login: no record of the file, so it is written back nowhere.
        user = Usuario{};
        user.setLogin("Corvane");
        user.setNomeCompleto("Corvane");
        user.permissoes[0] = user.permissoes[1] = user.permissoes[2] = 1;
        return LoginResult::Ok;
    }
    Usuario found;
    switch (lookUp(usersFile, login, &found)) {
    case Found::NoFile:
        return LoginResult::NoFile;
    case Found::No:
        return LoginResult::Wrong;
    case Found::Yes:
        break;
    }
    if (!spoolmar::password::matches(found.getSenha(), password))
        return LoginResult::Wrong;
    user = found;
    return LoginResult::Ok;
}

WriteBackResult writeBackUser(const Usuario& user, const std::string& usersFile)
{
    if (!usersFileOpens(usersFile))
        return WriteBackResult::NoFile;
    // Held across the read and the write, and taken before the file is opened: a keeper
    // of the file replaces it whole, and must not do so in between.
    const spoolmar::ChangeLock lock(usersFile);
    // Opened for reading and writing, never created: the file is kept by another tool.
    int fd = openUsersFile(usersFile, O_RDWR);
    if (fd < 0)
        return WriteBackResult::NoFile;
    bool written = false;
    const std::string key = user.getLoginChave();
    off_t index = 0;
    Usuario onDisk;
    // A record read from nowhere (built-in login) has no key and must not take over an
    // empty record of the file.
    if (lock.held() && !key.empty() && findRecord(fd, key, &onDisk, &index) == Found::Yes) {
        // Only the preferences of this run go back, into the record as it is now: the
        // name, password and rights there may have been changed since the login.
        onDisk.setIdioma(user.getIdioma());
        onDisk.setUltimaPasta(user.getUltimaPasta());
        const auto bytes = onDisk.toFileBytes();
        // Only this record's bytes change, in place: the file keeps its length whatever happens.
        written = writeWhole(fd, bytes.data(), bytes.size(), index * static_cast<off_t>(Usuario::kSize))
                  && ::fsync(fd) == 0;
    }
    ::close(fd);
    return written ? WriteBackResult::Written : WriteBackResult::NotWritten;
}
