#include "support/web_server.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace zt {
namespace {

// A self-signed certificate for 127.0.0.1, valid 2000–2100, made for the tests only.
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

} // namespace

WebServer::WebServer(Kind kind, Handler handler) : m_kind(kind), m_handler(std::move(handler)) {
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

WebServer::~WebServer() = default;

QString WebServer::url(const QString& path) const {
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_kind == Kind::Tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_server->serverPort())
        .arg(path);
}

void WebServer::close() {
    m_server->close();
}

void WebServer::reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& body) {
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

void WebServer::onRequest(QTcpSocket* socket) {
    QByteArray& request = m_requests[socket];
    request += socket->readAll();
    if (!request.contains("\r\n\r\n"))
        return;
    const QByteArray path = request.split(' ').value(1);
    paths << QString::fromLatin1(path);
    m_handler(socket, path);
}

void TrustTestCertificate() {
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificate(testCertificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
}

} // namespace zt
