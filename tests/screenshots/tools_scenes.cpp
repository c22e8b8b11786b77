// The password generator and the customisation of the fifth sheet, as the user meets them.
#include "framework/desktop.h"
#include "support/screenshots.h"
#include "tools/w_dazadizudederator.h"

ZELVORIN_SCREENSHOT(password_generator) {
    // Just after "Generate" and "Save to Clipboard".
    w_DazadizuDederator& w = w_DazadizuDederator::instance();
    w.PushButton3().Push();
    w.PushButton1().Push();
    zt::savePng(w.widget(), outDir, QStringLiteral("password_generator"));
    fw::Clipboard().SetText(QString());
}
