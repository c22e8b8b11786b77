// Help texts: read whole on first ask, held for the run, tried once even when missing.
#include "resources/help_texts.h"
#include "support/fixture.h"

#include <QFile>

namespace {

// Every test starts from a bundle whose Resources folder exists but holds nothing.
class HelpTextsTest : public zt::ZelvorinTest {
protected:
    void SetUp() override {
        ZelvorinTest::SetUp();
        makeBundle(zt::BundleContents::Empty);
    }
    // Replaces any earlier file of that name. A failed ASSERT here ends only this helper, not the
    // calling test.
    void put(const QString& fileName, const QByteArray& bytes) {
        QFile file(resourcesPath() + QLatin1Char('/') + fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

// Each file's contents name that file, so an item that read another item's file would fail its own
// comparison.
TEST_F(HelpTextsTest, EachItemReadsItsOwnFileWhole) {
    const struct {
        QString (*item)();
        const char* file;
    } items[] = {
        {General_Information, "General_Information.txt"},
        {Adding_New_Entries, "Adding_New_Entries.txt"},
        {Editing_Entries, "Editing_Entries.txt"},
        {Deleting_Entries, "Deleting_Entries.txt"},
        {Backup_Database, "Backup_Database.txt"},
        {Changing_The_Master_Password, "Changing_The_Master_Password.txt"},
        {Website_Button, "Website_Button.txt"},
        {Import_Database_From_Spreadsheet, "Import_Database_From_Spreadsheet.txt"},
        {Quit_And_Lock_Screen, "Quit_And_Lock_Screen.txt"},
        {Delete_Whole_Sheet, "Delete_Whole_Sheet.txt"},
        {Restore_Database, "Restore_Database.txt"},
        {Password_Generator, "Password_Generator.txt"},
        {Text_Size, "Text_Size.txt"},
        {Sheet_Customisation, "Sheet_Customisation.txt"},
        {Export_A_CSV_File, "Export_A_CSV_File.txt"},
        {Getting_Started, "Getting_Started.txt"},
    };
    // Leading spaces, a CRLF and a trailing blank line show that the text is neither trimmed nor
    // given new line ends.
    for (const auto& i : items)
        put(QString::fromLatin1(i.file), QByteArray("  Topic ") + i.file + "\r\nline two\n\n");
    for (const auto& i : items) {
        // Unchanged: leading blanks, CRLF and the trailing empty line stay.
        EXPECT_EQ(i.item(), QStringLiteral("  Topic ") + QString::fromLatin1(i.file) +
                                QStringLiteral("\r\nline two\n\n"));
    }
}

// After the first read the text is held, so rewriting or deleting the file changes nothing.
TEST_F(HelpTextsTest, HeldTextOutlivesChangesToItsFile) {
    put(QStringLiteral("Text_Size.txt"), "Drag the slider — größer.");
    EXPECT_EQ(Text_Size(), QStringLiteral("Drag the slider — größer."));
    put(QStringLiteral("Text_Size.txt"), "changed");
    EXPECT_EQ(Text_Size(), QStringLiteral("Drag the slider — größer."));
    removeResource(QStringLiteral("Text_Size.txt"));
    EXPECT_EQ(Text_Size(), QStringLiteral("Drag the slider — größer."));
}

// A missing or empty file gives an empty string, and that empty result is held like any other
// text.
TEST_F(HelpTextsTest, TriedOncePerRunWhenMissingOrEmpty) {
    EXPECT_EQ(Getting_Started(), QString());
    put(QStringLiteral("Getting_Started.txt"), "now here");
    EXPECT_EQ(Getting_Started(), QString()); // not looked for again this run

    put(QStringLiteral("Text_Size.txt"), "");
    EXPECT_EQ(Text_Size(), QString());

    // No Resources folder at all: empty, and it stays so.
    makeBundle(zt::BundleContents::Missing);
    EXPECT_EQ(Website_Button(), QString());
    // Even with the folder restored and the file written, the item was already tried this run and
    // stays empty.
    makeBundle(zt::BundleContents::Empty);
    put(QStringLiteral("Website_Button.txt"), "back");
    EXPECT_EQ(Website_Button(), QString());
}

// Once released, an item gives an empty string and does not read its file again, though the file
// is still there.
TEST_F(HelpTextsTest, ReleaseEmptiesWhatIsHeld) {
    put(QStringLiteral("General_Information.txt"), "general");
    EXPECT_EQ(General_Information(), QStringLiteral("general"));
    ReleaseHelpTexts();
    EXPECT_EQ(General_Information(), QString());
}

} // namespace
