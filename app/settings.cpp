#include "app/settings.h"

#include "framework/textfunctions.h"

#include <QFileInfo>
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

} // namespace

QString FileName() {
    return QStringLiteral("settings.ini");
}

bool Load(const QString& path, QString* problem) {
    values() = {};
    const QString opening =
        QStringLiteral("Zelvorin cannot start: its settings file") + fw::EndOfLine() + path;
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        *problem = opening + fw::EndOfLine() + QStringLiteral("is missing or cannot be read.");
        return false;
    }
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        *problem = opening + fw::EndOfLine() + QStringLiteral("cannot be read as a settings file.");
        return false;
    }
    Values read;
    const struct {
        const QString& entry;
        QString& value;
    } wanted[] = {{KeyEntry, read.databaseKey},
                  {PasswordEntry, read.defaultMasterPassword},
                  {SiteEntry, read.updateSiteUrl}};
    for (const auto& item : wanted) {
        const QVariant value = ini.value(item.entry);
        if (value.typeId() == QMetaType::QStringList) {
            // An unquoted comma splits an INI value into a list.
            *problem = opening + fw::EndOfLine() + QStringLiteral("holds \"") + item.entry +
                       QStringLiteral("\" with a comma: put the value in double quotes.");
            return false;
        }
        item.value = value.toString();
        if (item.value.isEmpty()) {
            *problem = opening + fw::EndOfLine() + QStringLiteral("has no entry \"") + item.entry +
                       QStringLiteral("\" or it is empty.");
            return false;
        }
    }
    values() = read;
    return true;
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
