// The password generator and the customisation of the fifth sheet, as the user meets them.
#include "app/globals.h"
#include "framework/desktop.h"
#include "support/screenshots.h"
#include "tools/password_generator.h"
#include "tools/sheet_customisation.h"

ZELVORIN_SCREENSHOT(password_generator) {
    // Just after "Generate" and "Save to Clipboard".
    w_DazadizuDederator& w = w_DazadizuDederator::instance();
    w.PushButton3().Push();
    w.PushButton1().Push();
    zt::savePng(w.widget(), outDir, QStringLiteral("password_generator"));
    fw::Clipboard().SetText(QString());
}

ZELVORIN_SCREENSHOT(sheet_customisation) {
    // As a first run leaves the preferences, with one heading renamed before the dialog opens.
    Module1::PrefsSheet5Name = QStringLiteral("Other");
    Module1::PrefsSheet5Field1 = QStringLiteral("Website");
    wCustomise& w = wCustomise::instance();
    zt::savePng(w.widget(), outDir, QStringLiteral("sheet_customisation"));
}
