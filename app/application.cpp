#include "app/application.h"

#include "app/preferences.h"
#include "app/store.h"
#include "app/store_hold.h"
#include "framework/msgbox.h"

Zelvorin::Zelvorin() = default;

void Zelvorin::Constructor() {}

void Zelvorin::Event_Open() {
    WritePrefs();
    if (!fw::ShowIfFailed(Store::CreateOnFirstRun())) {
        // The program ends here. Nothing of the store was left, so the next start tries again;
        // the login window would only add advice to restore a store that never existed.
        fw::Quit(1);
        return;
    }
    Store::DiscardUnfinishedRestore();
    // Before the login's first open: a change left unfinished beside the store is settled, once,
    // or the start ends saying why and what frees it.
    QString told;
    if (!fw::ShowIfFailed(Store::SettleBeforeLogin(&told))) {
        fw::Quit(1);
        return;
    }
    if (!told.isEmpty())
        fw::MsgBox(told);
}

std::int32_t Zelvorin::MajorVersion() const {
    return ZELVORIN_VERSION_MAJOR;
}

std::int32_t Zelvorin::MinorVersion() const {
    return ZELVORIN_VERSION_MINOR;
}

void Zelvorin::WritePrefs() {
    LoadPrefs();
}

Zelvorin& App() {
    auto* app = dynamic_cast<Zelvorin*>(fw::Application::Current());
    if (!app)
        throw fw::NilObjectError(QStringLiteral("App: there is no application object"));
    return *app;
}
