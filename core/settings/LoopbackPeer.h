#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Who is at the other end of a loopback TCP connection. The programs hand the logged-in
// user's name and rights to each other over 127.0.0.1; both ends make sure the other
// belongs to the same operating-system user. On Linux the kernel lists every socket
// with its owner in /proc/net/tcp and /proc/net/tcp6.
namespace spoolmar::peer {

// The user id owning the socket whose local port is localPort and remote port is
// remotePort, both ends on a loopback address; none when there is no such socket.
std::optional<unsigned> loopbackSocketOwner(uint16_t localPort, uint16_t remotePort);
// The same, looked up in the text of one such table.
std::optional<unsigned> findOwner(std::string_view table, uint16_t localPort, uint16_t remotePort);
// The kernel's tables of TCP sockets (IPv4 and IPv6) as one text, for findOwner: read once
// for a batch of connections.
std::string loopbackTables();
// Whether the socket of the other end of our connection (our local port, the peer's
// port) belongs to the user running this program.
bool peerIsSameUser(uint16_t ourPort, uint16_t peerPort);

} // namespace spoolmar::peer
