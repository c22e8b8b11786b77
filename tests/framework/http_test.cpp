#include "framework/http.h"
#include "support/fixture.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// A self-signed certificate for 127.0.0.1, valid 2000–2100, made for this test only.
const char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBXDCCAQKgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w
LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEwMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM
CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABIyiXoPIiIp6TcEx
g9cRcUpiz3LNkD2soacnGNzi6BkE5jEz8FdGhGA0KKEpVneAACqRJ42jlEvriLDS
3HtDduijQzBBMA8GA1UdEwEB/wQFMAMBAf8wDwYDVR0RBAgwBocEfwAAATAdBgNV
HQ4EFgQUpTfukU9th4FsRoHmhzmSZxUSYaQwCgYIKoZIzj0EAwIDSAAwRQIhAIsH
6g2C9gsp9QBes4fRtJ4SpC/h9WEEJXr+KOUvUrj+AiAynwKbDQXgDQdZuFuz/f9x
1YBQuKKJDxAga3UClMYLKQ==
-----END CERTIFICATE-----
)";
const char kPrivateKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgxB5v2Rxle6cp+NVz
s5HsRJGbcwo2ah59dKyEIDMam/+hRANCAASMol6DyIiKek3BMYPXEXFKYs9yzZA9
rKGnJxjc4ugZBOYxM/BXRoRgNCihKVZ3gAAqkSeNo5RL64iw0tx7Q3bo
-----END PRIVATE KEY-----
)";

QSslCertificate testCertificate() {
    return QSslCertificate(QByteArray(kCertificate), QSsl::Pem);
}

// A small HTTP (or HTTPS) server on 127.0.0.1 whose replies are chosen by path.
class LocalServer : public QObject {
public:
    enum class Kind { Plain, Tls };
    explicit LocalServer(Kind kind = Kind::Plain) : m_kind(kind) {
        if (kind == Kind::Tls) {
            auto server = std::make_unique<QSslServer>();
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setLocalCertificate(testCertificate());
            tls.setPrivateKey(QSslKey(QByteArray(kPrivateKey), QSsl::Ec));
            server->setSslConfiguration(tls);
            m_server = std::move(server);
        } else {
            m_server = std::make_unique<QTcpServer>();
        }
        EXPECT_TRUE(m_server->listen(QHostAddress::LocalHost));
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this,
                                 [this, socket] { onRequest(socket); });
            }
        });
    }
    QString url(const QString& path) const {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(m_kind == Kind::Tls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(m_server->serverPort())
            .arg(path);
    }

private:
    static void reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& body) {
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    void onRequest(QTcpSocket* socket) {
        m_requests[socket] += socket->readAll();
        const QByteArray& request = m_requests[socket];
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        if (path == "/ZLRcurrentversion.txt") {
            reply(socket, "200 OK", "3.10");
        } else if (path == "/empty") {
            reply(socket, "200 OK", "");
        } else if (path == "/long") {
            reply(socket, "200 OK", QByteArray(64 * 1024, 'x').prepend("4.0\n"));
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
            reply(socket, "404 Not Found", "not here");
        }
    }

    Kind m_kind;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QTcpSocket*, QByteArray> m_requests;
};

class HttpTest : public zt::ZelvorinTest {
protected:
    void TearDown() override {
        fw::SetHTTPTimeoutScaleForTesting(1);
        zt::ZelvorinTest::TearDown();
    }
};

TEST_F(HttpTest, GetReturnsTheBodyOrEmptyTextOnFailure) {
    LocalServer server;
    // 5 seconds become 300 ms; the steady reply's gaps are 50 ms, its whole 500 ms.
    fw::SetHTTPTimeoutScaleForTesting(0.06);
    fw::HTTPSocket socket;
    EXPECT_EQ(socket.Get(server.url(QStringLiteral("/ZLRcurrentversion.txt")), 5),
              QStringLiteral("3.10"));
    EXPECT_EQ(socket.Get(server.url(QStringLiteral("/empty")), 5), QString());
    EXPECT_EQ(socket.Get(server.url(QStringLiteral("/missing")), 5), QString());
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
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificate(testCertificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
    EXPECT_EQ(fw::HTTPSocket().Get(url, 5), QStringLiteral("3.10"));
}

} // namespace
