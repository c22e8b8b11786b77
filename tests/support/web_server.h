#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace zt {

// A small web server on 127.0.0.1, plain HTTP or HTTPS with a self-signed certificate made for
// the tests only. Each complete request's path is logged in `paths` and handed, with its
// connection, to the handler, which answers (reply) or does whatever the test needs.
class WebServer : public QObject {
public:
    enum class Kind { Plain, Tls };
    using Handler = std::function<void(QTcpSocket* socket, const QByteArray& path)>;

    WebServer(Kind kind, Handler handler);
    ~WebServer() override;
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // "https://127.0.0.1:<port><path>" (http for a plain server).
    QString url(const QString& path) const;
    // Stops listening: later requests find no server.
    void close();

    // Writes a whole reply with the status ("200 OK") and body, then closes the connection.
    static void reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& body);

    QStringList paths;

private:
    void onRequest(QTcpSocket* socket);

    Kind m_kind;
    Handler m_handler;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QTcpSocket*, QByteArray> m_requests;
};

// From now on, in this test's process, https connections trust the test server's certificate
// (and every certificate they trusted before). Nothing else about the checks changes.
void TrustTestCertificate();

} // namespace zt
