#pragma once

// HTTP GET for small texts.
//
//   QString body = fw::HTTPSocket().Get(url, 5);
//
// Get waits for the reply before it returns, on the calling (user-interface) thread: while it
// waits, timers and other queued work still run but no key press or mouse click is processed.
// The time-out counts inactivity: it restarts whenever the connection makes progress, so a slow
// but steady reply is not cut off; a peer that stops sending for that long is given up.
//
// The result is the reply's body as UTF-8 text, or "" on any failure: an address that is not
// http:// or https://, no connection, a certificate that does not check out (https), a status
// outside 200–299, or the time-out. At most 1 KiB of body is read; a longer body gives its first
// 1024 bytes and the rest is not fetched.
//
// Test seam: SetHTTPTimeoutScaleForTesting(f) multiplies every time-out by f (e.g. 0.05 turns
// 5 seconds into 250 ms); 1 restores real seconds.

#include <QString>

namespace fw {

class HTTPSocket {
public:
    QString Get(const QString& url, double timeoutSeconds);
};

void SetHTTPTimeoutScaleForTesting(double factor);

} // namespace fw
