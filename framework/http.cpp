/*
 * Fetches a small HTTP(S) body, blocking in a local event loop until the reply finishes. A
 * single-shot timer restarted by each sign of progress on the reply acts as an inactivity
 * watchdog; when it fires it aborts the reply. Bytes are gathered up to kMaxBody, and reaching
 * that cap aborts the transfer without counting as a failure. The time-out scale is one static
 * value shared by every call.
 */
#include "framework/http.h"

#include "framework/textfunctions.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace fw {
namespace {

constexpr qint64 kMaxBody = 1024;

double& timeoutScale() {
    static double scale = 1.0;
    return scale;
}

} // namespace

QString HTTPSocket::Get(const QString& url, double timeoutSeconds) {
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return {};

    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    // A redirect may not lead from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    reply->setReadBufferSize(kMaxBody);

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    // Saturating: a time-out longer than a timer can count waits as long as one can.
    idle.setInterval(std::max(1, ToInt32(timeoutSeconds * timeoutScale() * 1000)));

    QByteArray body;
    bool timedOut = false;
    bool full = false;
    const auto progress = [&] { idle.start(); };
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, progress);
    QObject::connect(reply, &QNetworkReply::encrypted, &loop, progress);
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, progress);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        idle.start();
        body += reply->read(kMaxBody - body.size());
        if (body.size() >= kMaxBody && !full) {
            full = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    idle.start();
    // A reply already finished here would not emit finished again, so the loop would never quit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    idle.stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Aborting sets an error on the reply; once the body is full, that error is the cap's own
    // abort and is ignored. A time-out fails even when some bytes arrived.
    const bool failed = timedOut || (reply->error() != QNetworkReply::NoError && !full);
    // Picks up bytes still buffered after the last readyRead.
    if (!full && !failed)
        body += reply->read(kMaxBody - body.size());
    delete reply;
    if (failed || status < 200 || status > 299)
        return {};
    return QString::fromUtf8(body);
}

void SetHTTPTimeoutScaleForTesting(double factor) {
    // A zero or negative factor falls back to 1, real seconds.
    timeoutScale() = factor > 0 ? factor : 1.0;
}

} // namespace fw
