// A sheet of 100,000 entries exported to a CSV file and imported back, through the real program:
// start-up, login, the toolbar's "Export CSV" and "Import CSV" with their questions answered and
// their file dialogs scripted. The import's time includes reading the file into the list, the
// one transaction that replaces the table and the reload of the sorted list. The file format's
// own writing and reading are timed apart on the same rows.
//
// The peer is the `sqlcipher` shell on a copy of the same store, the whole process timed (start,
// key, work, exit): `.mode csv` output of the sheet's four columns to a file, and `.import` of
// the same file into the sheet's table, emptied first in the same transaction. Each side runs
// three times, alternating, and the best run counts.
//
// The memory of a large import: a file of 1,000,000 entries imported into an empty sheet by the
// program in a child process of its own (this program with "--import-rss FILE N"), which reports
// its peak RSS, its RSS before the import and after it (the sheet then held by its list). Its
// peer is the peak RSS of the `sqlcipher` shell's `.import` of the same file.
//
// The memory of an import at the limits, whatever the file's shape, by the same child: a file of
// 256 MiB (the most an import takes) that is one line of commas, whose fields the sheet keeps
// only the first few of; a file of 4,000,000 lines (the most it takes) of empty entries; and one
// at both limits. Each prints its peak RSS beside the file's size; there is no peer.
#include "app/settings.h"
#include "app/sheet_catalogue.h"
#include "app/startup/startup.h"
#include "app/store.h"
#include "bench_home.h"
#include "framework/application.h"
#include "framework/folderitem.h"
#include "framework/seams.h"
#include "login/login_form.h"
#include "main_window/main_window.h"
#include "maintenance/csv_file.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRows = 100000;
constexpr int kLargeRows = 1000000;

QStringList rowFields(int i) {
    // Every tenth entry holds a comma or a quote, so the quoting is part of the work.
    return {QStringLiteral("https://www.example-%1.org/login").arg(i),
            i % 10 == 0 ? QStringLiteral("Site, number %1").arg(i)
                        : QStringLiteral("Site number %1").arg(i),
            QStringLiteral("user.%1@example.com").arg(i),
            i % 10 == 5 ? QStringLiteral("pw\"%1\"").arg(i) : QStringLiteral("pw-%1").arg(i)};
}

bool seedWebTable() {
    auto db = Store::NewStoreObject();
    if (!db->Connect() || !db->BeginTransaction())
        return false;
    auto insert = db->Prepare(QStringLiteral(
        "INSERT INTO web (web_name, web_more, web_user, web_pass) VALUES(?, ?, ?, ?)"));
    for (int i = 0; i < kRows; ++i) {
        const QStringList fields = rowFields(i);
        for (int k = 0; k < 4; ++k) {
            insert.BindType(k, 3);
            insert.Bind(k, fields[k]);
        }
        if (!insert.SQLExecute())
            return false;
    }
    const bool ok = db->Commit();
    db->Close();
    return ok;
}

qint64 webRowCount() {
    auto db = Store::NewStoreObject();
    if (!db->Connect())
        return -1;
    auto rs = db->SQLSelect(QStringLiteral("SELECT count(*) AS n, min(c1) AS low FROM web"));
    const qint64 n = rs.Field(QStringLiteral("n")).StringValue().toLongLong();
    const bool fromZero = rs.Field(QStringLiteral("low")).StringValue() == QStringLiteral("0");
    db->Close();
    return fromZero ? n : -1;
}

qint64 clickTimed(const char* item) {
    QElapsedTimer timer;
    timer.start();
    DazadizuDed::instance().MainToolbar1().Click(QString::fromLatin1(item));
    fw::TestSeams::ProcessEvents();
    return timer.elapsed();
}

// Runs the shell on a fresh copy of the store with the key and `commands`; the milliseconds the
// process took, or -1. `output` receives what it wrote.
qint64 shellTimed(const QString& shell, const QString& copy, const QString& commands,
                  QByteArray* output = nullptr) {
    QFile::remove(copy);
    if (!QFile::copy(Store::StoreFile()->AbsolutePath(), copy))
        return -1;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(shell, {copy});
    process.write((QStringLiteral("PRAGMA key = '") + Settings::DatabaseKey() +
                   QStringLiteral("';\n") + commands)
                      .toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    const qint64 elapsed = timer.elapsed();
    if (output)
        *output = process.readAllStandardOutput();
    return elapsed;
}

qint64 lineCount(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : -1;
}

void printBench(const char* name, qint64 ours, qint64 peer) {
    std::printf("BENCH %s ours=%lld peer=%lld ratio=%.2f\n", name, static_cast<long long>(ours),
                static_cast<long long>(peer),
                static_cast<double>(peer) / static_cast<double>(std::max<qint64>(ours, 1)));
}

qint64 best(qint64 sofar, qint64 run) {
    return sofar < 0 ? run : std::min(sofar, run);
}

int fail(const char* what) {
    (void)std::fprintf(stderr, "csv_bench: %s\n", what);
    return 1;
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in MiB.
double statusMiB(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(key) + ':'))
            return line.mid(qsizetype(std::strlen(key)) + 1).trimmed().split(' ')[0].toDouble() /
                   1024.0;
    return -1;
}

// A file of `lines` copies of `line`, or of `size` bytes of `line` repeated when `lines` is 0.
bool writeRepeated(const QString& path, const QByteArray& line, qint64 lines, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 total = lines > 0 ? lines * line.size() : size;
    QByteArray chunk;
    while (chunk.size() < (1 << 20))
        chunk += line;
    for (qint64 written = 0; written < total;) {
        const qint64 piece = std::min<qint64>(chunk.size(), total - written);
        if (file.write(chunk.constData(), piece) != piece)
            return false;
        written += piece;
    }
    return true;
}

bool writeLargeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray chunk;
    for (int i = 0; i < kLargeRows; ++i) {
        chunk += (CsvFile::JoinFields(rowFields(i)) + QLatin1Char('\n')).toUtf8();
        if (chunk.size() > (1 << 20) || i + 1 == kLargeRows) {
            if (file.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return true;
}

// The child: a first run, the login, and the import of `file`, `entries` entries, into the empty
// Web Logins sheet.
int importRss(const QString& file, int entries) {
    QTemporaryDir root;
    SetUpHomeAndBundle(root);
    std::unique_ptr<fw::Application> app = StartToLoginWindow();
    if (!app)
        return fail("no login window");
    LogIn();
    if (!DazadizuDed::isOpen())
        return fail("the main window did not open");
    const double before = statusMiB("VmRSS");
    fw::TestSeams::ScriptAnswer(6);
    fw::TestSeams::ScriptFileDialog(file);
    const qint64 ms = clickTimed("ImportCSVButton");
    const double peak = statusMiB("VmHWM");
    const double after = statusMiB("VmRSS");
    if (DazadizuDed::instance().Listbox1().ListCount() != entries ||
        fw::TestSeams::Messages().size() != 1)
        return fail(qPrintable(QStringLiteral("the large import did not go through: ") +
                               fw::TestSeams::Messages().join(QLatin1Char('|'))));
    std::printf("R before %.1f\nR peak %.1f\nR after %.1f\nR ms %lld\n", before, peak, after,
                static_cast<long long>(ms));
    std::fflush(stdout);
    // What is measured is done; the teardown of a million rows is not.
    _exit(0);
}

// The shell's peak RSS in MiB running `commands` (given as its standard input) on `store`, or -1.
double shellPeakMiB(const QString& shell, const QString& store, const QString& commands,
                    const QString& scratch) {
    {
        QFile input(scratch);
        if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            input.write(commands.toUtf8()) < 0)
            return -1;
    }
    const QByteArray program = shell.toLocal8Bit();
    const QByteArray storeArg = store.toLocal8Bit();
    const QByteArray inputPath = scratch.toLocal8Bit();
    const pid_t child = fork();
    if (child == 0) {
        const int in = ::open(inputPath.constData(), O_RDONLY);
        const int null = ::open("/dev/null", O_WRONLY);
        if (in < 0 || null < 0 || dup2(in, 0) < 0 || dup2(null, 1) < 0)
            _exit(127);
        execl(program.constData(), program.constData(), storeArg.constData(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    fw::TestSeams::Install();
    if (argc == 4 && QByteArray(argv[1]) == "--import-rss")
        return importRss(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());

    QTemporaryDir root;
    const QString home = SetUpHomeAndBundle(root);

    // The file format alone.
    std::vector<QStringList> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        rows.push_back(rowFields(i));
    QElapsedTimer timer;
    timer.start();
    QString text;
    for (const QStringList& fields : rows)
        text += CsvFile::JoinFields(fields) + QLatin1Char('\n');
    const qint64 joinMs = timer.restart();
    const qsizetype parsed = CsvFile::ParseEntries(text).size();
    const qint64 parseMs = timer.elapsed();
    if (parsed != kRows)
        return fail("the format read back a different number of entries");

    // The program.
    std::unique_ptr<fw::Application> app = StartToLoginWindow();
    if (!app)
        return fail("no login window");
    LoginForm::instance().Close();
    fw::TestSeams::ProcessEvents();
    if (!seedWebTable())
        return fail("seeding the store failed");
    LogIn();
    if (!DazadizuDed::isOpen() || DazadizuDed::instance().Listbox1().ListCount() != kRows)
        return fail("the main window did not open with the seeded sheet");

    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty())
        return fail("the sqlcipher shell is not installed");
    const QString file = home + QStringLiteral("/Web-Sheet1.csv");
    const QString peerFile = home + QStringLiteral("/peer.csv");
    const QString peerStore = root.path() + QStringLiteral("/peer.rsd");
    const QString peerExport = QStringLiteral(".mode csv\n.output ") + peerFile +
                               QStringLiteral("\nSELECT web_name, web_more, web_user, web_pass "
                                              "FROM web;\n");
    // The shell names no columns in .import, so a view of the sheet's four data columns takes
    // the lines into the sheet's own table; emptying it first, in the same transaction, leaves
    // the store as our import does (the keys aside).
    const QString peerImport =
        QStringLiteral("CREATE TEMP VIEW web_csv AS SELECT web_name, web_more, web_user, web_pass "
                       "FROM web;\n"
                       "CREATE TEMP TRIGGER web_csv_insert INSTEAD OF INSERT ON web_csv BEGIN "
                       "INSERT INTO web (web_name, web_more, web_user, web_pass) VALUES "
                       "(NEW.web_name, NEW.web_more, NEW.web_user, NEW.web_pass); END;\n"
                       "BEGIN;\nDELETE FROM web;\n.mode csv\n.import ") +
        file + QStringLiteral(" web_csv\nCOMMIT;\nSELECT count(*) FROM web;\n");
    qint64 exportMs = -1, importMs = -1, peerExportMs = -1, peerImportMs = -1;
    for (int run = 0; run < 3; ++run) {
        fw::TestSeams::ScriptAnswer(6);
        fw::TestSeams::ScriptFileDialog(file);
        exportMs = best(exportMs, clickTimed("ExportCSVButton"));
        const qint64 peerOut = shellTimed(shell, peerStore, peerExport);
        if (peerOut < 0 || lineCount(peerFile) != kRows || lineCount(file) != kRows)
            return fail("the shell's or our CSV output does not hold every entry");
        peerExportMs = best(peerExportMs, peerOut);

        fw::TestSeams::ScriptAnswer(6);
        fw::TestSeams::ScriptFileDialog(file);
        importMs = best(importMs, clickTimed("ImportCSVButton"));
        if (fw::TestSeams::Messages().size() != 2 * qsizetype(run + 1))
            return fail("a message other than the two questions was shown");
        if (webRowCount() != kRows || DazadizuDed::instance().Listbox1().ListCount() != kRows)
            return fail("the import did not replace the sheet with every entry");
        QByteArray peerCount;
        const qint64 peerIn = shellTimed(shell, peerStore, peerImport, &peerCount);
        if (peerIn < 0 || peerCount.trimmed() != QByteArray::number(kRows))
            return fail("the shell's import failed");
        peerImportMs = best(peerImportMs, peerIn);
    }
    const qint64 bytes = QFileInfo(file).size();
    if (!fw::TestSeams::TakeProblems().isEmpty())
        return fail("a script was left over or missing");

    // The large import's memory.
    const QString largeFile = root.path() + QStringLiteral("/large.csv");
    if (!writeLargeFile(largeFile))
        return fail("writing the large file failed");
    const QMap<QString, double> large =
        RunChild({QStringLiteral("--import-rss"), largeFile, QString::number(kLargeRows)});
    if (large.isEmpty())
        return fail("the large import's child failed");
    QFile::remove(peerStore);
    if (!QFile::copy(Store::StoreFile()->AbsolutePath(), peerStore))
        return fail("copying the store for the shell failed");
    const double peerPeak =
        shellPeakMiB(shell, peerStore,
                     QStringLiteral("PRAGMA key = '") + Settings::DatabaseKey() +
                         QStringLiteral("';\n") + QString(peerImport).replace(file, largeFile),
                     root.path() + QStringLiteral("/peer-input.sql"));
    if (peerPeak < 0)
        return fail("the shell's large import failed");
    const double largeMiB = double(QFileInfo(largeFile).size()) / (1024.0 * 1024.0);
    QFile::remove(largeFile);

    // The limits' shapes, each file removed once measured.
    struct Shape {
        const char* name;
        QByteArray line;
        qint64 lines; // 0: the line repeated up to `size` bytes, with no line end
        qint64 size;
        int entries;
        QMap<QString, double> peak;
        double fileMiB = 0;
    };
    Shape shapes[] = {
        {"csv-import-one-line-of-commas-256mib-rss", ",", 0, qint64(256) << 20, 1, {}},
        {"csv-import-4m-short-lines-rss", ",\n", 4'000'000, 0, 4'000'000, {}},
        // Both limits at once: 4,000,000 lines of 67 bytes, just within 256 MiB.
        {"csv-import-4m-lines-256mib-rss",
         "https://www.example.org/login,Example site,someone@example.org,pw-\n",
         4'000'000,
         0,
         4'000'000,
         {}},
    };
    const QString shapeFile = root.path() + QStringLiteral("/shape.csv");
    for (Shape& shape : shapes) {
        if (!writeRepeated(shapeFile, shape.line, shape.lines, shape.size))
            return fail("writing a file at the limits failed");
        shape.fileMiB = double(QFileInfo(shapeFile).size()) / (1024.0 * 1024.0);
        shape.peak =
            RunChild({QStringLiteral("--import-rss"), shapeFile, QString::number(shape.entries)});
        QFile::remove(shapeFile);
        if (shape.peak.isEmpty())
            return fail("an import at the limits failed in its child");
    }

    DazadizuDed::instance().Close();
    fw::TestSeams::ProcessEvents();
    app.reset();
    ReleaseAtExit();

    std::printf("BENCH csv-format-100k join=%lldms parse=%lldms\n", joinMs, parseMs);
    std::printf("csv file: %lld bytes; ours: export from the list, import reading, replacing in "
                "one transaction and reloading the sorted list\n",
                static_cast<long long>(bytes));
    printBench("csv-export-100k", exportMs, peerExportMs);
    printBench("csv-import-100k", importMs, peerImportMs);
    std::printf("BENCH csv-import-1m-rss ours=%.1fMiB peer=%.1fMiB ratio=%.2f (peak RSS; peer: "
                "the shell's .import; ours %.1f MiB before, %.1f MiB holding the sheet after, "
                "%.0f ms; file %.1f MiB)\n",
                large["peak"], peerPeak, peerPeak / large["peak"], large["before"], large["after"],
                large["ms"], largeMiB);
    for (const Shape& shape : shapes)
        std::printf("BENCH %s ours=%.1fMiB file=%.1fMiB (peak RSS; ours %.1f MiB before, %.1f MiB "
                    "holding the sheet after, %.0f ms)\n",
                    shape.name, shape.peak["peak"], shape.fileMiB, shape.peak["before"],
                    shape.peak["after"], shape.peak["ms"]);
    return 0;
}
