// prefs.txt. Any bytes in the file are read at start without a crash; and whatever the nine
// preferences hold, what SavePrefs writes LoadPrefs reads back: the numbers as they were, the
// texts with each line end turned into a blank and cut to PrefsTextLimit characters, and an empty
// sheet-5 caption or heading as its default.
#include "app/globals.h"
#include "app/preferences.h"
#include "app/sheet_catalogue.h"
#include "framework/textfunctions.h"
#include "fuzz_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace {

QString oneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    if (text.size() > PrefsTextLimit)
        text.truncate(text[PrefsTextLimit - 1].isHighSurrogate() ? PrefsTextLimit - 1
                                                                 : PrefsTextLimit);
    return text;
}

QString orDefault(const QString& text, const QString& fallback) {
    return text.isEmpty() ? fallback : text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    FUZZ_CHECK(QDir(home.path()).mkdir(QStringLiteral("Zelvorin Backup")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Module1;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString prefsPath = QDir::homePath() + QStringLiteral("/Zelvorin Backup/prefs.txt");
    {
        QFile file(prefsPath);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(bytes) == bytes.size());
    }
    LoadPrefs();

    // Nine preferences from the input, separated by U+001F.
    QStringList values = QString::fromUtf8(bytes).split(QChar(0x1F));
    while (values.size() < 9)
        values << QString();
    PrefsTipsTicked = fw::ToInt32(fw::Val(values[0]));
    PrefsMainWindowWidth = fw::ToInt32(fw::Val(values[1]));
    PrefsMainWindowHeight = fw::ToInt32(fw::Val(values[2]));
    PrefsSheet5Name = values[3];
    for (int k = 1; k <= 4; ++k)
        PrefsSheet5Field(k) = values[3 + k];
    PrefsListboxSize = values[8];
    const std::int32_t tips = PrefsTipsTicked, width = PrefsMainWindowWidth,
                       height = PrefsMainWindowHeight;
    FUZZ_CHECK(SavePrefs());

    PrefsTipsTicked = PrefsMainWindowWidth = PrefsMainWindowHeight = 0;
    PrefsSheet5Name.clear();
    for (int k = 1; k <= 4; ++k)
        PrefsSheet5Field(k).clear();
    PrefsListboxSize.clear();
    LoadPrefs();
    FUZZ_CHECK(PrefsTipsTicked == tips);
    FUZZ_CHECK(PrefsMainWindowWidth == width);
    FUZZ_CHECK(PrefsMainWindowHeight == height);
    FUZZ_CHECK(PrefsSheet5Name ==
               oneLine(orDefault(values[3], SheetCatalogue::DefaultSheet5Name())));
    for (int k = 1; k <= 4; ++k)
        FUZZ_CHECK(PrefsSheet5Field(k) ==
                   oneLine(orDefault(values[3 + k], SheetCatalogue::DefaultSheet5Field(k))));
    FUZZ_CHECK(PrefsListboxSize == oneLine(values[8]));
    return 0;
}
