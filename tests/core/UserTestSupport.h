#pragma once
#include <cstdint>
#include <string>

#include "core/settings/Usuario.h"

// A user record as the users file tool would write it. The permission flags are
// stored as given, so a test can also make a record with a flag other than 0 or 1.
inline Usuario makeUser(const std::string& login, const std::string& senha, const std::string& nome,
                        const std::string& idioma, const std::string& pasta, uint8_t p0, uint8_t p1, uint8_t p2)
{
    Usuario u;
    u.setLogin(login);
    u.setSenha(senha);
    u.setNomeCompleto(nome);
    u.setIdioma(idioma);
    u.setUltimaPasta(pasta);
    u.permissoes[0] = p0;
    u.permissoes[1] = p1;
    u.permissoes[2] = p2;
    return u;
}
