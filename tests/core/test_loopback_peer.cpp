/*
 * These tests find which user owns the other end of a loopback TCP connection. findOwner is tested
 * alone against text shaped like the kernel's TCP socket table, looked up by a local and remote
 * port pair. The other tests open real connections on the loopback address and ask the lookups
 * from both ends. The socket-diagnostics checks run only where netlink answers. A root-only test
 * forks a child that switches to another uid, so a stranger's client must be told apart from this
 * process.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/settings/LoopbackPeer.h"

using spoolmar::peer::findOwner;

namespace {
// Some sandboxes offer no socket-diagnostics netlink; the tables answer there instead.
bool kernelAnswersForOneSocket()
{
    // Only opening the socket-diagnostics netlink socket is tried. Where that fails, the
    // diagSocketOwner checks are skipped instead of failing the test.
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
} // namespace

TEST(LoopbackPeer, OwnerFromTheKernelTable)
{
    // Each row follows the kernel layout: local and remote as hex address:port, then state, queues
    // and timers, then the uid column. The first row is a listening socket with remote port 0000.
    // Row 1 has local 9C40, remote 0FEB and uid 1000, which answers the first case. The last row
    // stops after its local address.
    const char* table =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 00000000:0FEB 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 11 1\n"
        "   1: 0100007F:9C40 0100007F:0FEB 01 00000000:00000000 00:00000000 00000000  1000        0 12 1\n"
        "   2: 0A00020F:9C41 0100007F:0FEB 01 00000000:00000000 00:00000000 00000000  1002        0 13 1\n"
        "   3: 0100007F:9C42 0100007F:0FEB 01 00000000:00000000 00:00000000 00000000  bad        0 14 1\n"
        "   4: 00000000000000000000000001000000:9C43 00000000000000000000000001000000:0FEB 01 0:0 0:0 0  1003 0\n"
        "   5: 0000000000000000FFFF00000100007F:9C44 0000000000000000FFFF00000100007F:0FEB 01 0:0 0:0 0  1004 0\n"
        "   6: 0000000000000000FFFF00000A00020F:9C45 0000000000000000FFFF00000100007F:0FEB 01 0:0 0:0 0  1005 0\n"
        "   7: 0100007F:9C46";
    const struct {
        uint16_t local, remote;
        std::optional<unsigned> owner;
    } cases[] = {
        {0x9C40, 0x0FEB, 1000u},
        {0x9C40, 0x0FEC, std::nullopt},  // another remote port
        {0x9C41, 0x0FEB, std::nullopt},  // not a loopback address
        {0x9C42, 0x0FEB, std::nullopt},  // owner unreadable
        {0x9C43, 0x0FEB, 1003u},         // IPv6 ::1
        {0x9C44, 0x0FEB, 1004u},         // IPv4 mapped into IPv6
        {0x9C45, 0x0FEB, std::nullopt},
        {0x9C46, 0x0FEB, std::nullopt},  // a line cut short
        {0x0FEB, 0x0000, std::nullopt},  // the listening socket is no connection
    };
    // findOwner takes the whole table text and a host-order port pair. It yields the uid only for
    // a row whose local and remote ports both match and whose address and owner read correctly.
    for (const auto& c : cases)
        EXPECT_EQ(findOwner(table, c.local, c.remote), c.owner) << std::hex << c.local;
}

TEST(LoopbackPeer, ARealConnectionBelongsToUs)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);  // a free port
    ASSERT_EQ(::listen(server, 1), 0);
    socklen_t len = sizeof addr;
    // The address was bound with port zero, so getsockname reads back the port the kernel chose.
    // connect then uses that port.
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    sockaddr_in local{};
    len = sizeof local;
    ASSERT_EQ(::getsockname(client, reinterpret_cast<sockaddr*>(&local), &len), 0);
    // The ports are converted to host order, the form every lookup below is given.
    const uint16_t serverPort = ntohs(addr.sin_port), clientPort = ntohs(local.sin_port);

    // Each end asks about the other's socket.
    EXPECT_TRUE(spoolmar::peer::peerIsSameUser(serverPort, clientPort));
    // The first peerIsSameUser call is made before accept, because connect has already completed
    // the connection. accept is needed only for connectionPeerOwner on the server side.
    const int accepted = ::accept(server, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    EXPECT_TRUE(spoolmar::peer::peerIsSameUser(clientPort, serverPort));
    // Both sockets belong to this process, so every owner found must equal the effective uid.
    EXPECT_EQ(spoolmar::peer::loopbackSocketOwner(clientPort, serverPort), static_cast<unsigned>(::geteuid()));
    EXPECT_EQ(spoolmar::peer::connectionPeerOwner(accepted), static_cast<unsigned>(::geteuid()));
    EXPECT_EQ(spoolmar::peer::connectionPeerOwner(client), static_cast<unsigned>(::geteuid()));
    if (kernelAnswersForOneSocket()) {
        EXPECT_EQ(spoolmar::peer::diagSocketOwner(clientPort, serverPort), static_cast<unsigned>(::geteuid()));
        // Shifting the remote port by one names no connection. The lookup must then come back
        // empty instead of matching on the local port alone.
        EXPECT_EQ(spoolmar::peer::diagSocketOwner(clientPort, static_cast<uint16_t>(serverPort + 1)), std::nullopt);
    }
    // A listening socket has no peer, so connectionPeerOwner finds no owner.
    EXPECT_EQ(spoolmar::peer::connectionPeerOwner(server), std::nullopt);  // no other end
    ::close(accepted);
    ::close(client);
    ::close(server);
}

// A client of another user is told apart (needs root to become that user).
TEST(LoopbackPeer, AnotherUsersClientIsNotUs)
{
    // Only root can switch a process to another uid, so other users skip the test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(server, 1), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child takes uid 65534 before creating its socket, so the client socket is owned by
        // that uid. Any failure ends the child with status 1.
        if (::setuid(65534) != 0)
            ::_exit(1);
        const int c = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ::_exit(1);
        char b;
        (void)::read(c, &b, 1);  // until the parent closes
        ::_exit(0);
    }
    // accept waits for the child's connect. The child then blocks in read until the parent closes
    // accepted, which keeps the connection alive while it is checked.
    const int accepted = ::accept(server, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    sockaddr_in peer{};
    len = sizeof peer;
    // getpeername gives the child's port, and the server port comes from addr; both are turned to
    // host order for the lookups.
    ASSERT_EQ(::getpeername(accepted, reinterpret_cast<sockaddr*>(&peer), &len), 0);
    EXPECT_FALSE(spoolmar::peer::peerIsSameUser(ntohs(addr.sin_port), ntohs(peer.sin_port)));
    EXPECT_EQ(spoolmar::peer::loopbackSocketOwner(ntohs(peer.sin_port), ntohs(addr.sin_port)), 65534u);
    EXPECT_EQ(spoolmar::peer::connectionPeerOwner(accepted), 65534u);
    ::close(accepted);
    // The child's read returns after accepted is closed, so waitpid can reap it and leave no stray
    // process.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(server);
}
