// "Check for Update..." against a real HTTP server on 127.0.0.1, which the settings name as the
// update site.
#include "app/zelvorin.h"
#include "framework/http.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"
#include "maintenance/maintenance_session.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace {

const QString EOL = fw::EndOfLine();
const QString NoAnswer =
    QStringLiteral("There was a problem communicating with the website - please try again later.");

// Answers every request with one status and body, or accepts and then says nothing.
class VersionSite : public QObject {
public:
    VersionSite() {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this,
                                 [this, socket] { onRequest(socket); });
            }
        });
    }
    QString base() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    void answer(const QByteArray& status, const QByteArray& body) {
        m_status = status;
        m_body = body;
        m_silent = false;
    }
    void keepSilent() { m_silent = true; }
    void close() { m_server.close(); }
    QStringList paths;

private:
    void onRequest(QTcpSocket* socket) {
        QByteArray& request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        paths << QString::fromLatin1(request.split(' ').value(1));
        if (m_silent)
            return;
        socket->write("HTTP/1.1 " + m_status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                      QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_requests;
    QByteArray m_status = "200 OK";
    QByteArray m_body;
    bool m_silent = false;
};

class UpdateCheckTest : public zt::MaintenanceSession {
protected:
    void SetUp() override {
        MaintenanceSession::SetUp();
        // The settings name the test's server as the update site.
        QFile ini(resourcesPath() + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(ini.readAll());
        ini.close();
        text.replace(
            QRegularExpression(QStringLiteral("^SiteURL=.*$"), QRegularExpression::MultilineOption),
            QStringLiteral("SiteURL=") + site.base());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text.toUtf8());
        ini.close();
        // Five seconds of silence become a tenth of a second.
        fw::SetHTTPTimeoutScaleForTesting(0.02);
    }
    void TearDown() override {
        fw::SetHTTPTimeoutScaleForTesting(1);
        MaintenanceSession::TearDown();
    }
    QString upToDate(const char* running, const char* latest) const {
        return QStringLiteral("Your version is ") + QString::fromLatin1(running) + EOL +
               QStringLiteral("Current version is ") + QString::fromLatin1(latest) + EOL + EOL +
               QStringLiteral("You're currently up to date with Zelvorin!");
    }
    QString newer(const char* latest) const {
        return QStringLiteral("Version ") + QString::fromLatin1(latest) +
               QStringLiteral(" is available.") + EOL +
               QStringLiteral("You are currently running version 3.9") + EOL + EOL +
               QStringLiteral("Download the new version of Zelvorin?");
    }

    VersionSite site;
};

TEST_F(UpdateCheckTest, TheSitesVersionIsComparedWithTheBuildsAndANewerOneOffered) {
    startAndLogin();
    const struct {
        const char* body;
        QString shown;
        int answer; // 0: an alert, no question
        bool opened;
    } cases[] = {
        {"3.9", upToDate("3.9", "3.9"), 0, false},
        {"3.10", upToDate("3.9", "3.1"), 0, false}, // 3.10 reads as 3.1
        {"2.5\r\nand some more words", upToDate("3.9", "2.5"), 0, false},
        {"4.0\n", newer("4"), fw::MsgBoxYes, true},
        {"3.95", newer("3.95"), fw::MsgBoxNo, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        site.answer("200 OK", c.body);
        if (c.answer)
            TestSeams::ScriptAnswer(c.answer);
        choose("CommandsCheckForNewVersion");
        EXPECT_EQ(TestSeams::Messages(), QStringList{c.shown});
        EXPECT_EQ(TestSeams::MessageLog().first().buttons, c.answer ? 36 : 0);
        EXPECT_EQ(TestSeams::OpenedUrls(),
                  c.opened ? QStringList{site.base() + QStringLiteral("/")} : QStringList{});
        TestSeams::Reset();
    }
    EXPECT_EQ(site.paths.size(), 5);
    EXPECT_EQ(site.paths.filter(QStringLiteral("/ZLRcurrentversion.txt")).size(), 5);
    EXPECT_EQ(App().MajorVersion(), 3);
    EXPECT_EQ(App().MinorVersion(), 9);
}

TEST_F(UpdateCheckTest, NoUsableAnswerGivesTheProblemMessage) {
    startAndLogin();
    const struct {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"an empty body", [&] { site.answer("200 OK", ""); }},
        {"a body of 0", [&] { site.answer("200 OK", "0"); }},
        {"letters", [&] { site.answer("200 OK", "version four"); }},
        {"a missing page that begins with a number", [&] { site.answer("404 Not Found", "4.0"); }},
        {"a server error", [&] { site.answer("500 Internal Server Error", "9.9"); }},
        {"a site that stays silent", [&] { site.keepSilent(); }},
        {"no site at all", [&] { site.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        EXPECT_FALSE(main()._CommandsCheckForNewVersion_Action());
        EXPECT_EQ(TestSeams::Messages(), QStringList{NoAnswer});
        EXPECT_TRUE(TestSeams::OpenedUrls().isEmpty());
        TestSeams::Reset();
    }
}

} // namespace
