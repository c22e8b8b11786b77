/*
 * The application object: opening it loads the preferences, makes the store when none exists yet,
 * and clears away a restore left unfinished; it also reports its version numbers, and App()
 * reaches it from anywhere.
 */
#include "app/zelvorin.h"

#include "app/preferences.h"
#include "app/store.h"
#include "framework/msgbox.h"

Zelvorin::Zelvorin() = default;

void Zelvorin::Constructor() {}

void Zelvorin::Event_Open() {
    WritePrefs();
    if (!Store::CreateOnFirstRun())
        fw::MsgBox(QStringLiteral("Error - Unable To Create Database"));
    Store::DiscardUnfinishedRestore();
    // Start-up goes on either way: the login window then finds no store and says so.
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
    // Null both when no application exists and when the current one is not a Zelvorin, so either
    // case throws.
    auto* app = dynamic_cast<Zelvorin*>(fw::Application::Current());
    if (!app)
        throw fw::NilObjectError(QStringLiteral("App: there is no application object"));
    return *app;
}
