// settings.ini. Any bytes are read without a crash, and a file that loads has every value. A
// file laid out as the shipped one, with values taken from the input, either loads with exactly
// the values written after "=" (or exactly the text between the double quotes around one), or
// is refused with a message naming an entry: a value is never silently read as another.
#include "app/settings.h"
#include "fuzz_check.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdint>

namespace {

// The INI reader keeps what it read of a path and reads it again only when the file's size or
// time (in milliseconds) changed: a file rewritten at once with as many bytes would be taken for
// the old one. So a file never has the size its path had before (one more line end, which reads
// the same).
QString writeFile(const QString& name, QByteArray bytes) {
    static QTemporaryDir folder;
    static QHash<QString, qsizetype> lastSize;
    if (lastSize.value(name, -1) == bytes.size())
        bytes += '\n';
    lastSize[name] = bytes.size();
    const QString path = folder.filePath(name);
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
    return path;
}

bool readAsWritten(const QString& read, const QString& written) {
    return read == written ||
           (written.size() >= 2 && written.startsWith(u'"') && written.endsWith(u'"') &&
            read == written.mid(1, written.size() - 2));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString rawPath = writeFile(QStringLiteral("raw.ini"), bytes);
    if (const fw::Result raw = Settings::Load(rawPath); raw.ok()) {
        FUZZ_CHECK(!Settings::DatabaseKey().isEmpty());
        FUZZ_CHECK(!Settings::DefaultMasterPassword().isEmpty());
        FUZZ_CHECK(!Settings::UpdateSiteUrl().isEmpty());
    } else {
        FUZZ_CHECK(!raw.message().isEmpty());
    }

    // The values, separated by U+001F; a line end cannot be part of an INI value.
    QStringList values = QString::fromUtf8(bytes).split(QChar(0x1F));
    while (values.size() < 3)
        values << QStringLiteral("x");
    for (QString& value : values) {
        value.remove(u'\r');
        value.remove(u'\n');
    }
    const QByteArray file = "[Store]\nDatabaseKey=" + values[0].toUtf8() +
                            "\nDefaultMasterPassword=" + values[1].toUtf8() +
                            "\n[Update]\nSiteURL=" + values[2].toUtf8() + "\n";
    const QString laidOutPath = writeFile(QStringLiteral("laid-out.ini"), file);
    const fw::Result laidOut = Settings::Load(laidOutPath);
    const bool loaded = laidOut.ok();
    const QString& problem = laidOut.message();
    // Plain values, as the shipped file holds, are always taken.
    bool plain = true;
    for (qsizetype k = 0; k < 3; ++k) {
        plain = plain && !values[k].isEmpty();
        for (const QChar c : values[k])
            plain = plain && (c.isLetterOrNumber() || QStringLiteral("-_.:/").contains(c));
    }
    FUZZ_CHECK(loaded || !plain);
    if (loaded) {
        FUZZ_CHECK(readAsWritten(Settings::DatabaseKey(), values[0]));
        FUZZ_CHECK(readAsWritten(Settings::DefaultMasterPassword(), values[1]));
        FUZZ_CHECK(readAsWritten(Settings::UpdateSiteUrl(), values[2]));
    } else {
        FUZZ_CHECK(problem.contains(QStringLiteral("\"Store/DatabaseKey\"")) ||
                   problem.contains(QStringLiteral("\"Store/DefaultMasterPassword\"")) ||
                   problem.contains(QStringLiteral("\"Update/SiteURL\"")));
    }
    return 0;
}
