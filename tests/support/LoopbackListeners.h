#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QUdpSocket>

namespace TamselTest {

// A TCP listener on loopback where a page's requests, sockets and relays would go, and a UDP one
// where its datagrams would: each keeps what it heard ("connection", the bytes a connection sent,
// "datagram " and a datagram's bytes). A request is answered at once, so that what reaches the
// listener settles without waiting for a time-out.
class LoopbackListeners {
public:
    bool start();

    // The web address of the TCP listener, with the path given.
    QByteArray address(const char* path = "") const;
    quint16 tcpPort() const { return m_tcp.serverPort(); }
    quint16 udpPort() const { return m_udp.localPort(); }

    // What was heard until now: once a datagram of the test's own arrived, every earlier one had.
    QList<QByteArray> heardUntilNow();

    QList<QByteArray> heard;

private:
    void takeConnections();

    QTcpServer m_tcp;
    QUdpSocket m_udp;
};

} // namespace TamselTest
