#include "core/settings/LoopbackPeer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "core/io/RegularFile.h"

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

namespace {

// Addresses in network byte order.
std::optional<unsigned> askKernel(uint32_t localAddr, uint16_t localPort, uint32_t remoteAddr, uint16_t remotePort)
{
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return std::nullopt;
    // Never wait long for the kernel: the tables remain if it does not answer.
    const timeval limit{0, 200000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST;  // one socket, found by its four ends
    ask.header.nlmsg_seq = 1;
    ask.request.sdiag_family = AF_INET;
    ask.request.sdiag_protocol = IPPROTO_TCP;
    ask.request.idiag_states = ~0u;
    ask.request.id.idiag_sport = htons(localPort);
    ask.request.id.idiag_dport = htons(remotePort);
    ask.request.id.idiag_src[0] = localAddr;
    ask.request.id.idiag_dst[0] = remoteAddr;
    ask.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    ask.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    std::optional<unsigned> owner;
    if (::sendto(fd, &ask, sizeof ask, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) == sizeof ask) {
        alignas(nlmsghdr) char answer[8192];
        const ssize_t n = ::recv(fd, answer, sizeof answer, 0);
        if (n > 0) {
            // NLMSG_OK compares the header's unsigned length with a signed count; the same
            // walk with one type of count, never past the bytes received.
            const auto* h = reinterpret_cast<const nlmsghdr*>(answer);
            size_t left = static_cast<size_t>(n);
            for (; left >= sizeof(nlmsghdr) && h->nlmsg_len >= sizeof(nlmsghdr) && h->nlmsg_len <= left;
                 left -= std::min<size_t>(left, NLMSG_ALIGN(h->nlmsg_len)),
                 h = reinterpret_cast<const nlmsghdr*>(reinterpret_cast<const char*>(h) + NLMSG_ALIGN(h->nlmsg_len))) {
                if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                    break;
                const auto* msg = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
                if (ntohs(msg->id.idiag_sport) == localPort && ntohs(msg->id.idiag_dport) == remotePort
                    && msg->id.idiag_src[0] == localAddr && msg->id.idiag_dst[0] == remoteAddr) {
                    owner = msg->idiag_uid;
                    break;
                }
            }
        }
    }
    ::close(fd);
    return owner;
}

bool isLoopback(uint32_t addr) { return (ntohl(addr) >> 24) == 127; }

// Where the kernel does not answer for one socket: its tables of every socket.
std::optional<unsigned> tableOwner(uint16_t localPort, uint16_t remotePort)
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

} // namespace

std::optional<unsigned> diagSocketOwner(uint16_t localPort, uint16_t remotePort)
{
    const uint32_t loopback = htonl(INADDR_LOOPBACK);
    return askKernel(loopback, localPort, loopback, remotePort);
}

std::optional<unsigned> connectionPeerOwner(int socket)
{
    sockaddr_storage ours{}, theirs{};
    socklen_t oursLen = sizeof ours, theirsLen = sizeof theirs;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&ours), &oursLen) != 0
        || ::getpeername(socket, reinterpret_cast<sockaddr*>(&theirs), &theirsLen) != 0
        || ours.ss_family != theirs.ss_family)
        return std::nullopt;
    if (ours.ss_family == AF_INET) {
        const auto& o = reinterpret_cast<const sockaddr_in&>(ours);
        const auto& t = reinterpret_cast<const sockaddr_in&>(theirs);
        if (!isLoopback(o.sin_addr.s_addr) || !isLoopback(t.sin_addr.s_addr))
            return std::nullopt;
        // The other end's socket has their address as its local end and ours as its remote one.
        if (auto uid = askKernel(t.sin_addr.s_addr, ntohs(t.sin_port), o.sin_addr.s_addr, ntohs(o.sin_port)))
            return uid;
        return tableOwner(ntohs(t.sin_port), ntohs(o.sin_port));
    }
    if (ours.ss_family == AF_INET6) {
        const auto& o = reinterpret_cast<const sockaddr_in6&>(ours);
        const auto& t = reinterpret_cast<const sockaddr_in6&>(theirs);
        return tableOwner(ntohs(t.sin6_port), ntohs(o.sin6_port));
    }
    return std::nullopt;
}

std::optional<unsigned> loopbackSocketOwner(uint16_t localPort, uint16_t remotePort)
{
    if (auto uid = diagSocketOwner(localPort, remotePort))
        return uid;
    return tableOwner(localPort, remotePort);
}

bool peerIsSameUser(uint16_t ourPort, uint16_t peerPort)
{
    // The peer's socket has the peer's port as its local end and ours as its remote one.
    const auto owner = loopbackSocketOwner(peerPort, ourPort);
    return owner && *owner == static_cast<unsigned>(::geteuid());
}

} // namespace spoolmar::peer
