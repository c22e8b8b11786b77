#include "app/settings.h"

#include "framework/textfunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace Settings {
namespace {

struct Values {
    QString databaseKey;
    QString defaultMasterPassword;
    QString updateSiteUrl;
};

Values& values() {
    static Values held;
    return held;
}

const QString KeyEntry = QStringLiteral("Store/DatabaseKey");
const QString PasswordEntry = QStringLiteral("Store/DefaultMasterPassword");
const QString SiteEntry = QStringLiteral("Update/SiteURL");

// What the file writes for `entry` ("Section/Key"): the text after "=" on its line, exactly, to the
// end of the line, and on how many lines the entry stands (0 when it is not there).
struct Written {
    int lines = 0;
    QString text; // of the first of them
};

Written writtenValue(const QString& fileText, const QString& entry) {
    const QString wantedSection = entry.section(QLatin1Char('/'), 0, 0);
    const QString wantedKey = entry.section(QLatin1Char('/'), 1);
    QString section;
    Written written;
    const QStringList lines = fileText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || section != wantedSection || line.left(equals).trimmed() != wantedKey)
            continue;
        if (++written.lines == 1)
            written.text = line.mid(equals + 1);
    }
    return written;
}

// Whether `read` is what the file says: exactly the text after "=", or the text between the
// double quotes that wrap it whole (the way to keep a comma or semicolon in a value).
bool readAsWritten(const QString& read, const Written& written) {
    if (written.lines != 1)
        return false;
    const QString& text = written.text;
    if (read == text)
        return true;
    return text.size() >= 2 && text.startsWith(QLatin1Char('"')) &&
           text.endsWith(QLatin1Char('"')) && read == text.mid(1, text.size() - 2);
}

} // namespace

QString FileName() {
    return QStringLiteral("settings.ini");
}

fw::Result Load(const QString& path) {
    values() = {};
    // Every refusal names the file first, then what is wrong with it.
    const auto refused = [&path](const QString& what) {
        return fw::Result::Failed(QStringLiteral("Zelvorin cannot start: its settings file") +
                                  fw::EndOfLine() + path + fw::EndOfLine() + what);
    };
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return refused(QStringLiteral("is missing or cannot be read."));
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return refused(QStringLiteral("cannot be read as a settings file."));
    QFile raw(path);
    if (!raw.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("is missing or cannot be read."));
    QString fileText = QString::fromUtf8(raw.readAll());
    if (fileText.startsWith(QChar(0xFEFF)))
        fileText.remove(0, 1);
    Values read;
    const struct {
        const QString& entry;
        QString& value;
    } wanted[] = {{KeyEntry, read.databaseKey},
                  {PasswordEntry, read.defaultMasterPassword},
                  {SiteEntry, read.updateSiteUrl}};
    for (const auto& item : wanted) {
        // The INI reader keeps one of the lines quietly; which one was meant only the writer knows.
        const Written written = writtenValue(fileText, item.entry);
        if (written.lines > 1)
            return refused(QStringLiteral("gives \"") + item.entry +
                           QStringLiteral("\" more than once. Keep one line for it and delete the "
                                          "others."));
        const QVariant value = ini.value(item.entry);
        item.value = value.toString();
        if (item.value.isEmpty() && value.typeId() != QMetaType::QStringList)
            return refused(QStringLiteral("has no entry \"") + item.entry +
                           QStringLiteral("\" or it is empty."));
        // The INI reader splits a value at a comma, cuts it at a semicolon, drops blanks at its
        // ends and reads backslashes and quotes as escapes. A store key changed that way would
        // open, or create, a store under a key nobody wrote, so such a value is refused.
        if (value.typeId() == QMetaType::QStringList || !readAsWritten(item.value, written))
            return refused(
                QStringLiteral("holds \"") + item.entry +
                QStringLiteral("\" with a value that would not be read as written: a comma, "
                               "a semicolon, a backslash, a double quote or a blank at its "
                               "ends. Put the value in double quotes, or leave those "
                               "characters out."));
    }
    values() = read;
    return fw::Result::Done();
}

const QString& DatabaseKey() {
    return values().databaseKey;
}

const QString& DefaultMasterPassword() {
    return values().defaultMasterPassword;
}

const QString& UpdateSiteUrl() {
    return values().updateSiteUrl;
}

} // namespace Settings
