// "Check for Update...": asks the maker's web site for the current version and compares it with
// the running one. The site's address comes from the settings file; the program fetches one
// short text file from it and, when the user agrees, opens its front page in the browser. It
// downloads and installs nothing itself.
#include "maintenance/update_check.h"
#include "app/application.h"
#include "app/settings.h"
#include "framework/desktop.h"
#include "framework/http.h"
#include "framework/msgbox.h"
#include "framework/textfunctions.h"

#include <QUrl>

namespace {

// The site's address for `path` ("/" for its front page).
QString siteAddress(const QString& path) {
    QString base = Settings::UpdateSiteUrl();
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + path;
}

// The site's version text. The answer decides whether the user is sent to a download page, so
// it is taken only over https, from a site whose certificate checks out; a site address with
// any other scheme gives no answer ("").
QString latestVersionText() {
    if (QUrl(Settings::UpdateSiteUrl()).scheme().compare(u"https", Qt::CaseInsensitive) != 0)
        return {};
    return fw::HTTPSocket().Get(siteAddress(QStringLiteral("/ZLRcurrentversion.txt")), 5);
}

} // namespace

void maintenance::CheckForNewVersion() {
    // Any failure of the request, and a reply that does not begin with a number, read as 0.
    const QString body = latestVersionText();
    const float latest = fw::ToSingle(fw::Val(body));
    if (latest == 0) {
        fw::MsgBox(QStringLiteral(
            "There was a problem communicating with the website - please try again later."));
        return;
    }

    // Major and minor run together as one decimal number: 3 and 9 read as 3.9.
    const float running = fw::ToSingle(fw::Val(fw::Str(App().MajorVersion()) + QStringLiteral(".") +
                                               fw::Str(App().MinorVersion())));
    const QString eol = fw::EndOfLine();
    if (running < latest) {
        if (fw::AskYesNo(QStringLiteral("Version ") + fw::Str(latest) +
                         QStringLiteral(" is available.") + eol +
                         QStringLiteral("You are currently running version ") + fw::Str(running) +
                         eol + eol + QStringLiteral("Download the new version of Zelvorin?")))
            fw::ShowURL(siteAddress(QStringLiteral("/")));
    } else {
        fw::MsgBox(QStringLiteral("Your version is ") + fw::Str(running) + eol +
                   QStringLiteral("Current version is ") + fw::Str(latest) + eol + eol +
                   QStringLiteral("You're currently up to date with Zelvorin!"));
    }
}
