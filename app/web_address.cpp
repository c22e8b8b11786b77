#include "app/web_address.h"

#include "framework/desktop.h"
#include "framework/textfunctions.h"

QString WebAddressToOpen(const QString& address) {
    // Letter case does not count: "HTTP://..." already names its scheme.
    if (fw::Mid(address, 1, 4).compare(QStringLiteral("http"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("http://") + address;
    return address;
}

void OpenWebAddress(const QString& address) {
    fw::ShowURL(WebAddressToOpen(address));
}
