// The files the program loads from its bundle's Resources folder by name: they must all be
// there, under exactly these names, and be what their loaders expect.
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

struct PictureFile {
    const char* name;
    int width;
    int height;
};

// Every picture at the size of the control that shows it.
std::vector<PictureFile> pictureFiles() {
    std::vector<PictureFile> files = {
        {"thequitbutton.png", 32, 32},
        {"lock_go.png", 32, 32},
        {"world.png", 32, 32},
        {"page_add.png", 32, 32},
        {"page_edit.png", 32, 32},
        {"page_delete.png", 32, 32},
        {"database_save.png", 32, 32},
        {"database_refresh.png", 32, 32},
        {"export_excel.png", 32, 32},
        {"table_import.png", 32, 32},
        {"change_password.png", 32, 32},
        {"setting_tools.png", 32, 32},
        {"help.png", 32, 32},
        {"vaultscreen41.png", 827, 476},
        {"clipboard.png", 38, 48},
        {"didyouknow.jpg", 560, 121},
        {"logo-small.png", 31, 30},
        {"zelvorin_small.png", 103, 95},
    };
    static const std::vector<std::string> tipNames = [] {
        std::vector<std::string> names;
        for (int i = 1; i <= 25; ++i)
            names.push_back("tip" + std::to_string(i) + ".gif");
        return names;
    }();
    for (const std::string& name : tipNames)
        files.push_back({name.c_str(), 560, 195});
    return files;
}

TEST(BundlePictures, AllFortyThreeLoadAtTheirSizeInTheFormatTheirNameSays) {
    const std::vector<PictureFile> files = pictureFiles();
    ASSERT_EQ(files.size(), 43u);
    for (const PictureFile& file : files) {
        SCOPED_TRACE(file.name);
        const QString name = QString::fromLatin1(file.name);
        QImageReader reader(zt::sourceResourcesPath() + QLatin1Char('/') + name);
        const QByteArray expectedFormat = name.endsWith(QLatin1String(".gif"))   ? "gif"
                                          : name.endsWith(QLatin1String(".jpg")) ? "jpeg"
                                                                                 : "png";
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), expectedFormat); // what the bytes are, not the name
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(file.width, file.height));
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
        const int version = (h >> 19) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        const int layer = (h >> 17) & 3;   // 1 Layer III
        const int bitrateIndex = (h >> 12) & 15;
        const int rateIndex = (h >> 10) & 3;
        if ((h >> 21) != 0x7ff || version == 1 || layer != 1 || bitrateIndex == 0 ||
            bitrateIndex == 15 || rateIndex == 3)
            return -1;
        const bool v1 = version == 3;
        const int bitrate = (v1 ? bitratesV1 : bitratesV2)[bitrateIndex] * 1000;
        const int rate = rates[rateIndex] / (v1 ? 1 : version == 2 ? 2 : 4);
        const int padding = (h >> 9) & 1;
        at += (v1 ? 144 : 72) * bitrate / rate + padding;
        seconds += double(v1 ? 1152 : 576) / rate;
        ++frames;
    }
    return (at == end && frames > 0) ? seconds : -1;
}

TEST(BundleSound, LockIsAShortMp3) {
    const QByteArray bytes = readResource(QStringLiteral("lock.mp3"));
    ASSERT_FALSE(bytes.isEmpty());
    const double seconds = mp3Duration(bytes);
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 1.0) << "a click, well under a second";
}

} // namespace
