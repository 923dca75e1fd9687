#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Who is at the other end of a loopback TCP connection. The programs hand the logged-in
// user's name and rights to each other over 127.0.0.1; both ends make sure the other
// belongs to the same operating-system user. On Linux the kernel answers for one socket
// through its socket-diagnostics netlink interface (what `ss` uses), and lists every
// socket with its owner in /proc/net/tcp and /proc/net/tcp6.
namespace spoolmar::peer {

// The user id owning the IPv4 loopback TCP socket whose local port is localPort and remote
// port remotePort, asked of the kernel for that one socket: cheap enough for every
// connection. None when the kernel does not answer (then look in the tables).
std::optional<unsigned> diagSocketOwner(uint16_t localPort, uint16_t remotePort);
// The user id owning the other end of the connected socket `socket`, when both ends are
// on a loopback address.
std::optional<unsigned> connectionPeerOwner(int socket);

// The user id owning the socket whose local port is localPort and remote port is
// remotePort, both ends on a loopback address; none when there is no such socket.
// Asks for the one socket first, and reads the tables only when that fails.
std::optional<unsigned> loopbackSocketOwner(uint16_t localPort, uint16_t remotePort);
// The same, looked up in the text of one such table.
std::optional<unsigned> findOwner(std::string_view table, uint16_t localPort, uint16_t remotePort);
// Whether the socket of the other end of our connection (our local port, the peer's
// port) belongs to the user running this program.
bool peerIsSameUser(uint16_t ourPort, uint16_t peerPort);

} // namespace spoolmar::peer
