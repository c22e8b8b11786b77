/*
 * Reaches the desktop through Qt: the clipboard, screen sizes and opening addresses. Screen,
 * ShowURL and the primary-selection clearing in SetText check TestSeams::Installed() first, and
 * under the seams they read or record seam values instead of touching the real desktop.
 */
#include "framework/desktop.h"

#include "framework/seams.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

namespace fw {

QString Clipboard::Text() const {
    return QGuiApplication::clipboard()->text();
}

void Clipboard::SetText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!text.isEmpty()) {
        clipboard->setText(text);
        return;
    }
    clipboard->clear();
    // A password selected in a field sits in the primary selection too, where the platform has
    // one, and a middle click would paste it long after the clipboard was emptied.
    if (TestSeams::Installed())
        TestSeams::SetPrimarySelection(QString());
    else if (clipboard->supportsSelection())
        clipboard->clear(QClipboard::Selection);
}

void Clipboard::SetSecretText(const QString& text) {
    // An empty secret goes through SetText, so it empties the clipboard and the primary selection
    // instead of placing empty marked data.
    if (text.isEmpty()) {
        SetText(text);
        return;
    }
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data); // the clipboard owns it
}

Screen::Screen(int index) {
    if (TestSeams::Installed()) {
        // Under the seams, full and available sizes get the same value, as if there were no
        // panels.
        m_width = m_availableWidth = TestSeams::ScreenWidth();
        m_height = m_availableHeight = TestSeams::ScreenHeight();
        return;
    }
    const auto screens = QGuiApplication::screens();
    // An index outside the list of screens, negative or too large, falls back to the primary
    // screen; with no screen at all, every size stays 0.
    QScreen* screen =
        (index >= 0 && index < screens.size()) ? screens[index] : QGuiApplication::primaryScreen();
    if (screen) {
        m_width = screen->geometry().width();
        m_height = screen->geometry().height();
        m_availableWidth = screen->availableGeometry().width();
        m_availableHeight = screen->availableGeometry().height();
    }
}

void ShowURL(const QString& address) {
    if (TestSeams::Installed()) {
        // Recorded before any check, so a test also sees an empty or unparsable address.
        TestSeams::RecordUrl(address);
        return;
    }
    const QUrl url(address, QUrl::TolerantMode);
    if (address.isEmpty() || !url.isValid())
        return;
    QDesktopServices::openUrl(url);
}

} // namespace fw
