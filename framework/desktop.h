#pragma once

// The desktop around the program: clipboard, screens, the web browser.
//
// Clipboard    Clipboard().SetText(s) puts text on the system clipboard; SetText("") empties the
//              clipboard's text, and the primary selection where the platform has one (X11).
//              Text() reads the clipboard back. SetSecretText(s) puts a secret there: the
//              same text, marked with the password managers' hint (x-kde-passwordManagerHint:
//              secret) so clipboard history tools do not keep it.
// Screen       Screen(0) is the main screen; Width() and Height() are its full size,
//              AvailableWidth() and AvailableHeight() the part of it that windows may take (without
//              the desktop's panels). 0 when there is no screen. Tests set the size with
//              TestSeams::SetScreenSize, which gives both.
// ShowURL      Hands the address to the system to open in the default browser and returns at once;
//              the text goes to the desktop's URL handler as one argument, never through a shell.
//              An empty or unparsable address does nothing. Tests: TestSeams::OpenedUrls.

#include <QString>

namespace fw {

class Clipboard {
public:
    QString Text() const;
    void SetText(const QString& text);
    void SetSecretText(const QString& text);
};

class Screen {
public:
    explicit Screen(int index = 0);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int AvailableWidth() const { return m_availableWidth; }
    int AvailableHeight() const { return m_availableHeight; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_availableWidth = 0;
    int m_availableHeight = 0;
};

void ShowURL(const QString& address);

} // namespace fw
