// The files the program loads from its bundle's Resources folder by name: they must all be
// there, under exactly these names, and be what their loaders expect.
#include "resources/picture_items.h"
#include "support/fixture.h"

#include <QFile>
#include <QImageReader>
#include <QSize>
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

using PictureItem = fw::Picture (*)();

struct PictureFile {
    PictureItem item;
    const char* name;
    int width;
    int height;
};

// Every picture, with the item that loads it, at the size of the control that shows it.
const std::vector<PictureFile>& pictureFiles() {
    static const std::vector<PictureFile> files = {
        {thequitbutton, "thequitbutton.png", 32, 32},
        {lock_go, "lock_go.png", 32, 32},
        {world, "world.png", 32, 32},
        {page_add, "page_add.png", 32, 32},
        {page_edit, "page_edit.png", 32, 32},
        {page_delete, "page_delete.png", 32, 32},
        {database_save, "database_save.png", 32, 32},
        {database_refresh, "database_refresh.png", 32, 32},
        {export_excel, "export_excel.png", 32, 32},
        {table_import, "table_import.png", 32, 32},
        {change_password, "change_password.png", 32, 32},
        {setting_tools, "setting_tools.png", 32, 32},
        {help, "help.png", 32, 32},
        {vaultscreen41, "vaultscreen41.png", 827, 476},
        {clipboard1, "clipboard.png", 38, 48},
        {didyouknow, "didyouknow.jpg", 560, 121},
        {tip1, "tip1.gif", 560, 195},
        {tip2, "tip2.gif", 560, 195},
        {tip3, "tip3.gif", 560, 195},
        {tip4, "tip4.gif", 560, 195},
        {tip5, "tip5.gif", 560, 195},
        {tip6, "tip6.gif", 560, 195},
        {tip7, "tip7.gif", 560, 195},
        {tip8, "tip8.gif", 560, 195},
        {tip9, "tip9.gif", 560, 195},
        {tip10, "tip10.gif", 560, 195},
        {tip11, "tip11.gif", 560, 195},
        {tip12, "tip12.gif", 560, 195},
        {tip13, "tip13.gif", 560, 195},
        {tip14, "tip14.gif", 560, 195},
        {tip15, "tip15.gif", 560, 195},
        {tip16, "tip16.gif", 560, 195},
        {tip17, "tip17.gif", 560, 195},
        {tip18, "tip18.gif", 560, 195},
        {tip19, "tip19.gif", 560, 195},
        {tip20, "tip20.gif", 560, 195},
        {tip21, "tip21.gif", 560, 195},
        {tip22, "tip22.gif", 560, 195},
        {tip23, "tip23.gif", 560, 195},
        {tip24, "tip24.gif", 560, 195},
        {tip25, "tip25.gif", 560, 195},
        {logosmall, "logo-small.png", 31, 30},
        {zelvorin_small, "zelvorin_small.png", 103, 95},
    };
    return files;
}

// The fixture bundle holds a copy of the real bundle's Resources, and the program's items load
// from it as they do at run time.
class BundlePictures : public zt::ZelvorinTest {};

TEST_F(BundlePictures, AllFortyThreeLoadThroughTheirItemsAtTheirSize) {
    ASSERT_EQ(pictureFiles().size(), 43u);
    for (const PictureFile& file : pictureFiles()) {
        SCOPED_TRACE(file.name);
        const fw::Picture picture = file.item();
        ASSERT_FALSE(picture.IsNil());
        EXPECT_EQ(picture.Width(), file.width);
        EXPECT_EQ(picture.Height(), file.height);
    }
}

// Each file holds the format its name says, so no platform's decoder is misled by the name.
TEST(BundlePictureFiles, EachHoldsTheFormatItsNameSays) {
    for (const PictureFile& file : pictureFiles()) {
        SCOPED_TRACE(file.name);
        const QString name = QString::fromLatin1(file.name);
        QImageReader reader(zt::sourceResourcesPath() + QLatin1Char('/') + name);
        reader.setDecideFormatFromContent(true);
        const QByteArray expected = name.endsWith(QLatin1String(".gif"))   ? "gif"
                                    : name.endsWith(QLatin1String(".jpg")) ? "jpeg"
                                                                           : "png";
        EXPECT_EQ(reader.format(), expected);
    }
}

// Walks the MPEG audio frames of an MP3 file; the total playing time in seconds, or -1 when
// the bytes are not a clean sequence of Layer III frames.
double mp3Duration(const QByteArray& bytes) {
    qsizetype at = 0;
    if (bytes.startsWith("ID3") && bytes.size() >= 10) {
        const auto b = [&](int i) { return quint32(quint8(bytes[i])); };
        at = 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
    }
    qsizetype end = bytes.size();
    if (end >= 128 && bytes.mid(end - 128, 3) == "TAG")
        end -= 128;
    static const int bitratesV1[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                     112, 128, 160, 192, 224, 256, 320};
    static const int bitratesV2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int rates[] = {44100, 48000, 32000};
    double seconds = 0;
    int frames = 0;
    while (at + 4 <= end) {
        const quint32 h = (quint32(quint8(bytes[at])) << 24) |
                          (quint32(quint8(bytes[at + 1])) << 16) |
                          (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
        const int version = int((h >> 19) & 3); // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        const int layer = int((h >> 17) & 3);   // 1 Layer III
        const int bitrateIndex = int((h >> 12) & 15);
        const int rateIndex = int((h >> 10) & 3);
        if ((h >> 21) != 0x7ff || version == 1 || layer != 1 || bitrateIndex == 0 ||
            bitrateIndex == 15 || rateIndex == 3)
            return -1;
        const bool v1 = version == 3;
        const int bitrate = (v1 ? bitratesV1 : bitratesV2)[bitrateIndex] * 1000;
        const int rate = rates[rateIndex] / (v1 ? 1 : version == 2 ? 2 : 4);
        const int padding = int((h >> 9) & 1);
        at += (v1 ? 144 : 72) * bitrate / rate + padding;
        seconds += double(v1 ? 1152 : 576) / rate;
        ++frames;
    }
    return (at == end && frames > 0) ? seconds : -1;
}

class BundleSound : public zt::ZelvorinTest {};

TEST_F(BundleSound, LockLoadsThroughItsItemAndIsAShortMp3) {
    EXPECT_FALSE(lock().IsNil());
    const QByteArray bytes = readResource(QStringLiteral("lock.mp3"));
    ASSERT_FALSE(bytes.isEmpty());
    const double seconds = mp3Duration(bytes);
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 1.0) << "a click, well under a second";
}

} // namespace
