#include "core/settings/UserMessage.h"

#include <algorithm>


namespace {

std::string blanksTo(std::string s, char from, char to)
{
    std::replace(s.begin(), s.end(), from, to);
    return s;
}

// Takes the text before the first blank and the blank itself; the whole rest when there
// is no blank, so a short message never repeats a field.
std::string takeWord(std::string& rest)
{
    const size_t sp = rest.find(' ');
    std::string word = rest.substr(0, sp);
    rest.erase(0, sp == std::string::npos ? rest.size() : sp + 1);
    return word;
}

} // namespace

std::string buildUserMessage(const Usuario& u)
{
    std::string m = u.getLogin();
    m += ' ';
    m += blanksTo(u.getNomeCompleto(), ' ', '%');
    m += ' ';
    m += u.getIdioma();
    for (int i = 0; i < 3; ++i)
        m += u.permissoes[i] ? " 1" : " 0";
    m += ' ';
    m += blanksTo(u.getUltimaPasta(), ' ', '%');
    return m;
}

bool parseUserMessage(const std::string& text, Usuario& u)
{
    u = Usuario{};
    std::string rest = text;
    u.setLogin(takeWord(rest));
    u.setNomeCompleto(blanksTo(takeWord(rest), '%', ' '));
    u.setIdioma(takeWord(rest));

    uint8_t flags[3] = {};
    bool ok = true;
    for (uint8_t& f : flags) {
        // Each flag is the first character of what is left, read as a number.
        if (rest.empty() || rest[0] < '0' || rest[0] > '9') {
            ok = false;
            break;
        }
        f = rest[0] != '0' ? 1 : 0;
        takeWord(rest);
    }
    if (!ok)
        flags[0] = flags[1] = flags[2] = 0;
    std::copy(std::begin(flags), std::end(flags), u.permissoes);
    u.setUltimaPasta(blanksTo(rest, '%', ' '));
    return ok;
}

bool userMessageSendable(const Usuario& u)
{
    const std::string login = u.getLogin();
    return !login.empty() && login.find(' ') == std::string::npos;
}

bool userMessageWellFormed(const std::string& text)
{
    // Blanks in the name and the folder travel as "%": six blanks part the seven fields.
    return !text.empty() && text[0] != ' ' && std::count(text.begin(), text.end(), ' ') == 6;
}
