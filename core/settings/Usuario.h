#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

// One 564-byte record of the users file, the same in memory and on disk.
struct Usuario {
    static constexpr size_t kSize = 564;

    char login[50] = {};
    char loginChave[50] = {};
    char senha[50] = {};
    char nomeCompleto[100] = {};
    uint8_t chave = 0;
    char idioma[10] = {};
    char ultimaPasta[300] = {};
    uint8_t permissoes[3] = {};

    // Text accessors that never read past a field, NUL or not.
    std::string getLogin() const;
    std::string getLoginChave() const;
    std::string getSenha() const;
    std::string getNomeCompleto() const;
    std::string getIdioma() const;
    std::string getUltimaPasta() const;
    // Setters cut the text to the field's size less one.
    void setLogin(const std::string& s);
    void setSenha(const std::string& s);
    void setNomeCompleto(const std::string& s);
    void setIdioma(const std::string& s);
    void setUltimaPasta(const std::string& s);
    bool canEditShips() const { return permissoes[1] != 0; }
    bool hasAllPermissions() const { return permissoes[0] && permissoes[1] && permissoes[2]; }

    // The record as stored (scrambled) and back.
    std::array<uint8_t, kSize> toFileBytes() const;
    static Usuario fromFileBytes(const uint8_t* bytes);
};
static_assert(sizeof(Usuario) == Usuario::kSize, "the users file record is 564 bytes");

// First record of the file whose login equals the given one exactly; none when absent
// or when the file cannot be read.
std::optional<Usuario> lookUpUser(const std::string& usersFile, const std::string& login);
// Whether the users file opens for reading; when it does not, only the built-in login can
// succeed. Shows nothing: the caller tells the user.
bool usersFileOpens(const std::string& usersFile);
// Result of a typed login and password, checked against the built-in login and the file.
// The record's password may be in the old or the hashed form.
// Wrong and NoFile (the file could not be opened) both mean "Login or password is incorrect!";
// checkLogin itself reports nothing. An empty login never matches a record.
enum class LoginResult { Ok, Wrong, NoFile };
// On Ok, user holds the record (for the built-in login: "Corvane", every permission). The
// built-in login is taken only where no users file can be read or it names no user.
LoginResult checkLogin(const std::string& usersFile, const std::string& login,
                       const std::string& password, Usuario& user);
// Writes the preferences of a run (language and last folder) into the first record whose
// login is user's loginChave, in place and as that record is on disk at that moment, under
// the users file's change lock; the record's other fields stay as they are there. Never
// creates the file. NoFile when it cannot be opened for writing (the caller tells the user);
// NotWritten when there is no matching record (a record without a key, such as the built-in
// login's), the lock could not be had or the write failed.
enum class WriteBackResult { Written, NotWritten, NoFile };
WriteBackResult writeBackUser(const Usuario& user, const std::string& usersFile);
