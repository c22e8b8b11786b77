#include "app/preferences.h"

#include "app/globals.h"
#include "app/sheet_catalogue.h"
#include "framework/controls.h"
#include "framework/folderitem.h"
#include "framework/textfunctions.h"

#include <QStringList>
#include <optional>

namespace {

const QString BackupFolderName = QStringLiteral("Zelvorin Backup");
const QString PrefsFileName = QStringLiteral("prefs.txt");
constexpr int LineCount = 9;

// The most bytes of one line of prefs.txt that are kept: enough for PrefsTextLimit UTF-16
// characters whatever they are (none takes more than four bytes of UTF-8), and so for every line
// SavePrefs writes. The rest of a longer line (a caption of megabytes) is passed over unread into
// memory, and the lines after it are read as they are.
constexpr qsizetype MostLineBytes = 4 * static_cast<qsizetype>(PrefsTextLimit);

QStringList defaultLines() {
    return {QStringLiteral("1"),
            QStringLiteral("1101"),
            QStringLiteral("634"),
            SheetCatalogue::DefaultSheet5Name(),
            SheetCatalogue::DefaultSheet5Field(1),
            SheetCatalogue::DefaultSheet5Field(2),
            SheetCatalogue::DefaultSheet5Field(3),
            SheetCatalogue::DefaultSheet5Field(4),
            QStringLiteral("13")};
}

// A text of at most PrefsTextLimit characters, never ending in half of a character of two UTF-16
// units.
QString shortened(QString text) {
    if (text.size() > PrefsTextLimit) {
        qsizetype cut = PrefsTextLimit;
        if (text[cut - 1].isHighSurrogate())
            --cut;
        text.truncate(cut);
    }
    return text;
}

// One preference per line: a line end inside a text would shift every later line, so it is
// written as a blank; and no line longer than LoadPrefs keeps.
QString asOneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shortened(text);
}

// Writes the lines to a temporary file beside prefs.txt and renames it over prefs.txt only when
// every line was written, so a failed write leaves the previous file whole.
bool writePrefsFile(const fw::FolderItem& folder, const QStringList& lines) {
    const auto target = folder.Child(PrefsFileName);
    const auto temporary = folder.Child(PrefsTemporaryPlace().Name());
    if (!target || !temporary)
        return false;
    // Only an interrupted write leaves something under the temporary name, and it goes first: a
    // new text file refuses to be written through a link, a pipe or a second name left there, so
    // the save would otherwise fail every time. (A folder there stays; the write then fails.)
    // Its own failure is not looked at: nobody is told about the preferences (see SavePrefs).
    if (!temporary->IsFolder())
        static_cast<void>(temporary->Delete());
    // The sheet captions may say what the user keeps: the file is the user's alone.
    fw::Result written = [&] {
        fw::ResultOr<fw::TextOutputStream> out =
            temporary->CreateTextFile(fw::FolderItem::Access::OwnerOnly);
        if (!out.ok())
            return fw::Result(out);
        for (const QString& line : lines) {
            if (!out->WriteLine(asOneLine(line)).ok())
                break;
        }
        return out->Close();
    }();
    if (written.ok())
        written = temporary->MoveFileTo(*target);
    if (!written.ok()) {
        // Nothing more to say if the half-written file will not go: the next save replaces it.
        static_cast<void>(temporary->Delete());
        return false;
    }
    return true;
}

void setGlobalsFrom(const QStringList& lines) {
    using namespace Module1;
    PrefsTipsTicked = fw::ToInt32(fw::Val(lines[0]));
    PrefsMainWindowWidth = fw::ToInt32(fw::Val(lines[1]));
    PrefsMainWindowHeight = fw::ToInt32(fw::Val(lines[2]));
    PrefsSheet5Name = lines[3];
    PrefsSheet5Field1 = lines[4];
    PrefsSheet5Field2 = lines[5];
    PrefsSheet5Field3 = lines[6];
    PrefsSheet5Field4 = lines[7];
    PrefsListboxSize = lines[8];
}

} // namespace

fw::ResultOr<fw::FolderItem> BackupFolder() {
    auto folder = fw::SpecialFolder::UserHome().Child(BackupFolderName);
    if (!folder)
        return fw::Result::Failed(QString());
    // Made when missing; anything else in its place fails here with the system's reason.
    if (!folder->IsFolder()) {
        if (const fw::Result made = folder->CreateAsFolder(fw::FolderItem::Access::OwnerOnly);
            !made.ok())
            return made;
    }
    return *folder;
}

void LoadPrefs() {
    const auto folder = BackupFolder();
    const auto file = folder.ok() ? folder->Child(PrefsFileName) : std::nullopt;
    if (file && !file->Exists())
        writePrefsFile(*folder, defaultLines());

    // A file that cannot be had at all (no home folder, nothing writable) gives the defaults,
    // as a first start would; a file that is there is taken line by line, whatever it holds.
    const auto read = file ? file->ReadLines(LineCount, MostLineBytes)
                           : fw::ResultOr<QStringList>(fw::Result::Failed(QString()));
    if (!read.ok()) {
        setGlobalsFrom(defaultLines());
        return;
    }
    QStringList lines;
    for (int i = 0; i < LineCount; ++i)
        lines << shortened(read->value(i)); // after the end: ""
    setGlobalsFrom(lines);
}

bool SavePrefs(std::int32_t mainWindowWidth, std::int32_t mainWindowHeight,
               std::int32_t slider1Value) {
    Module1::PrefsMainWindowWidth = mainWindowWidth;
    Module1::PrefsMainWindowHeight = mainWindowHeight;
    Module1::PrefsListboxSize = fw::Str(slider1Value);
    return SavePrefs();
}

bool SavePrefs() {
    using namespace Module1;
    // The defaults replace empty texts in memory as well, so the next main window shows them.
    if (PrefsSheet5Name.isEmpty())
        PrefsSheet5Name = SheetCatalogue::DefaultSheet5Name();
    for (int k = 1; k <= 4; ++k) {
        if (PrefsSheet5Field(k).isEmpty())
            PrefsSheet5Field(k) = SheetCatalogue::DefaultSheet5Field(k);
    }
    const auto folder = BackupFolder();
    if (!folder.ok())
        return false;
    return writePrefsFile(*folder, {fw::Str(PrefsTipsTicked), fw::Str(PrefsMainWindowWidth),
                                    fw::Str(PrefsMainWindowHeight), PrefsSheet5Name,
                                    PrefsSheet5Field1, PrefsSheet5Field2, PrefsSheet5Field3,
                                    PrefsSheet5Field4, PrefsListboxSize});
}

fw::FolderItem BackupFolderPlace() {
    return fw::FolderItem(fw::SpecialFolder::UserHome().AbsolutePath() + QLatin1Char('/') +
                          BackupFolderName);
}

fw::FolderItem PrefsFilePlace() {
    return fw::FolderItem(BackupFolderPlace().AbsolutePath() + QLatin1Char('/') + PrefsFileName);
}

fw::FolderItem PrefsTemporaryPlace() {
    return fw::FolderItem(PrefsFilePlace().AbsolutePath() + QStringLiteral(".new"));
}
