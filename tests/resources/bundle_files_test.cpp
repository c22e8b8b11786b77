// The files the program loads from its bundle's Resources folder by name: they must all be
// there, under exactly these names, and be what their loaders expect.
#include "support/fixture.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QByteArray readResource(const QString& fileName) {
    QFile file(zt::sourceResourcesPath() + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

const QStringList& helpFiles() {
    static const QStringList files = {
        QStringLiteral("General_Information.txt"),
        QStringLiteral("Adding_New_Entries.txt"),
        QStringLiteral("Editing_Entries.txt"),
        QStringLiteral("Deleting_Entries.txt"),
        QStringLiteral("Backup_Database.txt"),
        QStringLiteral("Changing_The_Master_Password.txt"),
        QStringLiteral("Website_Button.txt"),
        QStringLiteral("Import_Database_From_Spreadsheet.txt"),
        QStringLiteral("Quit_And_Lock_Screen.txt"),
        QStringLiteral("Delete_Whole_Sheet.txt"),
        QStringLiteral("Restore_Database.txt"),
        QStringLiteral("Password_Generator.txt"),
        QStringLiteral("Text_Size.txt"),
        QStringLiteral("Sheet_Customisation.txt"),
        QStringLiteral("Export_A_CSV_File.txt"),
        QStringLiteral("Getting_Started.txt"),
    };
    return files;
}

TEST(BundleHelpTexts, EveryTopicIsNonEmptyUtf8) {
    ASSERT_EQ(helpFiles().size(), 16);
    for (const QString& name : helpFiles()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = readResource(name);
        ASSERT_FALSE(bytes.trimmed().isEmpty());
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(bytes);
        EXPECT_FALSE(utf8.hasError()) << "not valid UTF-8";
        EXPECT_FALSE(text.contains(QLatin1Char('\r'))) << "plain LF line ends";
    }
}

// A new user must find every toolbar button and every Commands menu item in the manual, under
// the caption or menu text the program shows.
TEST(BundleHelpTexts, EveryToolbarButtonAndCommandIsExplained) {
    QString manual;
    for (const QString& name : helpFiles())
        manual += QString::fromUtf8(readResource(name));

    const QStringList shownNames = {
        // toolbar captions
        "Quit", "Lock Screen", "Website", "New", "Edit", "Delete", "Backup", "Restore",
        "Export CSV", "Import CSV", "Password Generator", "Customise", "Help",
        // Commands menu
        "Customise Sheet 5 (Other)", "Backup Database", "Restore Database",
        "Change Master Password", "Delete Data - Whole Sheet", "Show Tips", "About Zelvorin",
        "Check for Update..."};
    for (const QString& shown : shownNames)
        EXPECT_TRUE(manual.contains(QLatin1Char('"') + shown + QLatin1Char('"')))
            << "no topic explains \"" << shown.toStdString() << "\"";
}

// The default master password is a setting of the bundle; the manual points at the login
// screen's hint instead of repeating a value that may differ.
TEST(BundleHelpTexts, NoTopicHardCodesTheDefaultMasterPassword) {
    for (const QString& name : helpFiles())
        EXPECT_FALSE(readResource(name).contains("9306")) << name.toStdString();
}

} // namespace
