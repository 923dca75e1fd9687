/*
 * Admits a connection only when its other end belongs to this process's effective user; any other,
 * or unknown, owner is closed and counted.
 */
#include "shipment_editor/mainwindow/PeerCheckedListener.h"

#include <unistd.h>

#include "core/settings/LoopbackPeer.h"

void PeerCheckedListener::incomingConnection(qintptr descriptor)
{
    const int fd = static_cast<int>(descriptor);
    const auto owner = spoolmar::peer::connectionPeerOwner(fd);
    if (!owner || *owner != static_cast<unsigned>(::geteuid())) {
        ::close(fd);
        ++refused_;
        return;
    }
    emit admitted(descriptor);
}
