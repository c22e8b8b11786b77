// "Check for Update..." against a real HTTPS server on 127.0.0.1, which the settings name as the
// update site; the test trusts its certificate.
#include "app/application.h"
#include "framework/http.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"
#include "maintenance/maintenance_session.h"

#include "support/web_server.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>
#include <functional>

namespace {

const QString EOL = fw::EndOfLine();
const QString NoAnswer =
    QStringLiteral("There was a problem communicating with the website - please try again later.");

// The update site over https with the test certificate: answers every request with one status
// and body, or accepts and then says nothing.
class VersionSite {
public:
    QString base() const { return m_server.url(QString()); }
    void answer(const QByteArray& status, const QByteArray& body) {
        m_status = status;
        m_body = body;
        m_silent = false;
    }
    void keepSilent() { m_silent = true; }
    void close() { m_server.close(); }
    const QStringList& paths() const { return m_server.paths; }

private:
    QByteArray m_status = "200 OK";
    QByteArray m_body;
    bool m_silent = false;
    zt::WebServer m_server{zt::WebServer::Kind::Tls, [this](QTcpSocket* socket, const QByteArray&) {
                               if (!m_silent)
                                   zt::WebServer::reply(socket, m_status, m_body);
                           }};
};

class UpdateCheckTest : public zt::MaintenanceSession {
protected:
    void SetUp() override {
        MaintenanceSession::SetUp();
        zt::TrustTestCertificate();
        nameSite(site.base());
        // Five seconds of silence become a tenth of a second.
        fw::SetHTTPTimeoutScaleForTesting(0.02);
    }
    // Names `address` as the update site in the settings file, which is read at the start.
    void nameSite(const QString& address) {
        QFile ini(resourcesPath() + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(ini.readAll());
        ini.close();
        text.replace(
            QRegularExpression(QStringLiteral("^SiteURL=.*$"), QRegularExpression::MultilineOption),
            QStringLiteral("SiteURL=") + address);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text.toUtf8());
        ini.close();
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
    EXPECT_EQ(site.paths().size(), 5);
    EXPECT_EQ(site.paths().filter(QStringLiteral("/ZLRcurrentversion.txt")).size(), 5);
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
        choose("CommandsCheckForNewVersion");
        EXPECT_EQ(TestSeams::Messages(), QStringList{NoAnswer});
        EXPECT_TRUE(TestSeams::OpenedUrls().isEmpty());
        TestSeams::Reset();
    }
}

// The answer decides whether the user is sent to a download page, so it must come from the
// real site: a site address that is not https gives no usable answer, even from a server that
// would answer.
TEST_F(UpdateCheckTest, OnlyAnHttpsSiteIsAsked) {
    zt::WebServer plain(zt::WebServer::Kind::Plain, [](QTcpSocket* socket, const QByteArray&) {
        zt::WebServer::reply(socket, "200 OK", "9.9");
    });
    const QString port = QString::number(QUrl(plain.url(QString())).port());
    for (const QString& address : {plain.url(QString()), QStringLiteral("ftp://127.0.0.1:") + port,
                                   QStringLiteral("127.0.0.1:") + port}) {
        SCOPED_TRACE(address.toStdString());
        nameSite(address);
        startAndLogin();
        choose("CommandsCheckForNewVersion");
        EXPECT_EQ(TestSeams::Messages(), QStringList{NoAnswer});
        EXPECT_TRUE(TestSeams::OpenedUrls().isEmpty());
        endProgram();
    }
    EXPECT_TRUE(plain.paths.isEmpty());
}

} // namespace
