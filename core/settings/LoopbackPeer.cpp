#include "core/settings/LoopbackPeer.h"

#include <charconv>
#include <string>
#include <unistd.h>

#include "core/files/RegularFile.h"

namespace spoolmar::peer {

namespace {

bool hexValue(std::string_view text, uint64_t& out)
{
    if (text.empty() || text.size() > 16)
        return false;
    auto res = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

// "0100007F:1FEB" (IPv4, the address in the kernel's byte order) or 32 hex digits and a
// port (IPv6). True when the address is a loopback one; port then holds the port.
bool loopbackEndpoint(std::string_view text, uint16_t& port)
{
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view addr = text.substr(0, colon);
    uint64_t p = 0;
    if (!hexValue(text.substr(colon + 1), p) || p > 0xFFFF)
        return false;
    port = static_cast<uint16_t>(p);
    uint64_t word = 0;
    if (addr.size() == 8)
        return hexValue(addr, word) && (word & 0xFF) == 127;  // 127.0.0.0/8
    if (addr.size() != 32)
        return false;
    // Four 32-bit words, each in the kernel's byte order: ::1, or ::ffff:127.x.x.x.
    uint64_t w[4] = {};
    for (int i = 0; i < 4; ++i)
        if (!hexValue(addr.substr(static_cast<size_t>(i) * 8, 8), w[i]))
            return false;
    if (w[0] != 0 || w[1] != 0)
        return false;
    if (w[2] == 0 && w[3] == 0x01000000)
        return true;
    return w[2] == 0xFFFF0000 && (w[3] & 0xFF) == 127;
}

std::string_view nextWord(std::string_view& line)
{
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    size_t n = 0;
    while (n < line.size() && line[n] != ' ')
        ++n;
    const std::string_view w = line.substr(0, n);
    line.remove_prefix(n);
    return w;
}

} // namespace

std::optional<unsigned> findOwner(std::string_view table, uint16_t localPort, uint16_t remotePort)
{
    while (!table.empty()) {
        const size_t nl = table.find('\n');
        std::string_view line = table.substr(0, nl);
        table.remove_prefix(nl == std::string_view::npos ? table.size() : nl + 1);
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
        nextWord(line);
        uint16_t lp = 0, rp = 0;
        if (!loopbackEndpoint(nextWord(line), lp) || !loopbackEndpoint(nextWord(line), rp))
            continue;
        if (lp != localPort || rp != remotePort)
            continue;
        for (int skip = 0; skip < 4; ++skip)
            nextWord(line);
        const std::string_view uidText = nextWord(line);
        unsigned uid = 0;
        auto res = std::from_chars(uidText.data(), uidText.data() + uidText.size(), uid, 10);
        if (res.ec == std::errc() && res.ptr == uidText.data() + uidText.size() && !uidText.empty())
            return uid;
    }
    return std::nullopt;
}

std::optional<unsigned> loopbackSocketOwner(uint16_t localPort, uint16_t remotePort)
{
    for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::string text;
        if (!readRegularFile(path, text, 256u << 20))
            continue;
        if (auto uid = findOwner(text, localPort, remotePort))
            return uid;
    }
    return std::nullopt;
}

std::string loopbackTables()
{
    std::string all;
    for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::string text;
        if (readRegularFile(path, text, 256u << 20))
            all += text + "\n";
    }
    return all;
}

bool peerIsSameUser(uint16_t ourPort, uint16_t peerPort)
{
    // The peer's socket has the peer's port as its local end and ours as its remote one.
    const auto owner = loopbackSocketOwner(peerPort, ourPort);
    return owner && *owner == static_cast<unsigned>(::geteuid());
}

} // namespace spoolmar::peer
