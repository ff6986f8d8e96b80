/*
 * Records what reaches a TCP and a UDP port on loopback in one list, heard, in the order the event
 * loop delivers it. start connects both listeners to that list, and takeConnections answers each
 * piece of data a connection sends with a short reply and then closes. Nothing is recorded unless
 * events are processed.
 */
#include "LoopbackListeners.h"

#include "WaitUntil.h"

#include <QNetworkDatagram>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace TamselTest {

bool LoopbackListeners::start() {
    if (!m_tcp.listen(QHostAddress::LocalHost, 0) || !m_udp.bind(QHostAddress::LocalHost, 0))
        return false;
    QObject::connect(&m_tcp, &QTcpServer::newConnection, [this] { takeConnections(); });
    QObject::connect(&m_udp, &QUdpSocket::readyRead, [this] {
        while (m_udp.hasPendingDatagrams())
            heard.append("datagram " + m_udp.receiveDatagram().data());
    });
    return true;
}

void LoopbackListeners::takeConnections() {
    // One signal can stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket* socket = m_tcp.nextPendingConnection()) {
        heard.append("connection");
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
            heard.append(socket->readAll());
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nAccess-Control-Allow-Origin: *\r\n"
                          "Connection: close\r\n\r\nok");
            // Closes only after the reply still waiting in the socket has been written.
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

QByteArray LoopbackListeners::address(const char* path) const {
    return "http://127.0.0.1:" + QByteArray::number(m_tcp.serverPort()) + path;
}

QList<QByteArray> LoopbackListeners::heardUntilNow() {
    QUdpSocket sender;
    sender.writeDatagram("last", QHostAddress::LocalHost, m_udp.localPort());
    EXPECT_TRUE(waitUntil([&] { return heard.contains("datagram last"); }));
    QList<QByteArray> before = heard;
    before.removeAll("datagram last");
    return before;
}

} // namespace TamselTest
