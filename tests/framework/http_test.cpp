#include "framework/http.h"
#include "support/fixture.h"
#include "support/web_server.h"

#include <QCursor>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

using zt::WebServer;

// The replies the tests ask for, chosen by path.
void answer(QTcpSocket* socket, const QByteArray& path) {
    if (path == "/ZLRcurrentversion.txt") {
        WebServer::reply(socket, "200 OK", "3.10");
    } else if (path == "/empty") {
        WebServer::reply(socket, "200 OK", "");
    } else if (path == "/long") {
        WebServer::reply(socket, "200 OK", QByteArray(qsizetype(64) * 1024, 'x').prepend("4.0\n"));
    } else if (path == "/choices") {
        WebServer::reply(socket, "300 Multiple Choices", "9.9");
    } else if (path == "/cut") {
        // The connection ends one byte short of the body it announced.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\n3.9");
        socket->disconnectFromHost();
    } else if (path == "/stall") {
        // Headers and part of the body, then silence.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n3.");
    } else if (path == "/steady") {
        // A body in small pieces whose gaps are shorter than the time-out, though the whole
        // takes longer than it.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 20\r\nConnection: close\r\n\r\n");
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent = 0]() mutable {
            socket->write("ab");
            if (++sent == 10) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(50);
    } else {
        WebServer::reply(socket, "404 Not Found", "not here");
    }
}

// A server on 127.0.0.1 that answers as above.
class LocalServer : public WebServer {
public:
    explicit LocalServer(Kind kind = Kind::Plain) : WebServer(kind, answer) {}
};

class HttpTest : public zt::ZelvorinTest {};

TEST_F(HttpTest, GetReturnsTheBodyOrEmptyTextOnFailure) {
    LocalServer server;
    // 5 seconds become 300 ms; the steady reply's gaps are 50 ms, its whole 500 ms.
    fw::SetHTTPTimeoutScaleForTesting(0.06);
    fw::HTTPSocket socket;
    EXPECT_EQ(socket.Get(server.url(QStringLiteral("/ZLRcurrentversion.txt")), 5),
              QStringLiteral("3.10"));
    EXPECT_EQ(socket.Get(server.url(QStringLiteral("/empty")), 5), QString());
    EXPECT_EQ(socket.Get(server.url(QStringLiteral("/missing")), 5), QString());
    EXPECT_EQ(socket.Get(server.url(QStringLiteral("/choices")), 5), QString()); // not 2xx
    EXPECT_EQ(socket.Get(server.url(QStringLiteral("/cut")), 5), QString());     // "3.95" cut short
    EXPECT_EQ(socket.Get(server.url(QStringLiteral("/stall")), 5), QString());
    EXPECT_EQ(socket.Get(server.url(QStringLiteral("/steady")), 5),
              QString(QStringLiteral("ab")).repeated(10));

    const QString longBody = socket.Get(server.url(QStringLiteral("/long")), 5);
    EXPECT_EQ(longBody.size(), 1024);
    EXPECT_TRUE(longBody.startsWith(QStringLiteral("4.0\nxxx")));

    // Nothing but http and https, and no answer from a closed port.
    EXPECT_EQ(socket.Get(QStringLiteral("file:///etc/hostname"), 5), QString());
    EXPECT_EQ(socket.Get(QStringLiteral("not a url"), 5), QString());
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_EQ(socket.Get(QStringLiteral("http://127.0.0.1:%1/x").arg(port), 5), QString());
}

TEST_F(HttpTest, ATimeOutTooLongToCountInMillisecondsStillWaits) {
    LocalServer server;
    // The steady reply pauses 50 ms between pieces.
    const QString url = server.url(QStringLiteral("/steady"));
    const QString body = QString(QStringLiteral("ab")).repeated(10);
    EXPECT_EQ(fw::HTTPSocket().Get(url, 1e12), body);
}

TEST_F(HttpTest, HttpsAcceptsOnlyATrustedCertificate) {
    ASSERT_TRUE(QSslSocket::supportsSsl());
    LocalServer server(LocalServer::Kind::Tls);
    fw::SetHTTPTimeoutScaleForTesting(0.2);
    const QString url = server.url(QStringLiteral("/ZLRcurrentversion.txt"));
    EXPECT_EQ(fw::HTTPSocket().Get(url, 5), QString());

    // Once the certificate is trusted, the same server answers.
    zt::TrustTestCertificate();
    EXPECT_EQ(fw::HTTPSocket().Get(url, 5), QStringLiteral("3.10"));
}

// The mouse moves the window system reports over a widget, counted (the test platform reports a
// QCursor::setPos as one, through the same queue as the user's own moves).
class MoveCounter : public QWidget {
public:
    int moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

// While an answer is awaited, timers run (the server here answers from them), but what the user
// does meanwhile waits until the answer is in: nothing can start a second action under the first.
TEST_F(HttpTest, WhatTheUserDoesDuringTheWaitWaitsForTheAnswer) {
    LocalServer server;
    MoveCounter window;
    window.setMouseTracking(true);
    window.setGeometry(100, 100, 200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCursor::setPos(window.mapToGlobal(QPoint(10, 10)));
    QCoreApplication::processEvents();
    window.moves = 0;

    int movesDuringTheWait = -1;
    QTimer::singleShot(100, &window, [&] { QCursor::setPos(window.mapToGlobal(QPoint(50, 50))); });
    QTimer::singleShot(300, &window, [&] { movesDuringTheWait = window.moves; });
    // The steady reply takes 500 ms.
    EXPECT_EQ(fw::HTTPSocket().Get(server.url(QStringLiteral("/steady")), 5),
              QString(QStringLiteral("ab")).repeated(10));
    EXPECT_EQ(movesDuringTheWait, 0);
    QCoreApplication::processEvents();
    EXPECT_GT(window.moves, 0);
}

} // namespace
