// A sheet of 100,000 entries exported to a CSV file and imported back, through the real program:
// start-up, login, the toolbar's "Export CSV" and "Import CSV" with their questions answered and
// their file dialogs scripted. The import's time includes reading the file into the list, the
// one transaction that replaces the table and the reload of the sorted list. The file format's
// own writing and reading are timed apart on the same rows.
#include "app/sheet_catalogue.h"
#include "app/startup.h"
#include "app/store.h"
#include "framework/application.h"
#include "framework/folderitem.h"
#include "framework/seams.h"
#include "login/login_form.h"
#include "main_window/dazadizuded.h"
#include "maintenance/csv_file.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRows = 100000;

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

int fail(const char* what) {
    std::fprintf(stderr, "csv_bench: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    fw::TestSeams::Install();

    // A fresh home and a bundle whose Resources are the source tree's.
    QTemporaryDir root;
    const QString home = root.path() + QStringLiteral("/home");
    const QString bundle = root.path() + QStringLiteral("/bundle");
    QDir().mkpath(home);
    QDir().mkpath(bundle + QStringLiteral("/bin"));
    QDir().mkpath(bundle + QStringLiteral("/Resources"));
    const QString sourceResources =
        QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../bundle/Resources"));
    for (QDirIterator it(sourceResources, QDir::Files); it.hasNext();) {
        it.next();
        QFile::copy(it.filePath(), bundle + QStringLiteral("/Resources/") + it.fileName());
    }
    qputenv("HOME", home.toUtf8());
    fw::SetExecutableFilePath(bundle + QStringLiteral("/bin/Zelvorin"));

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
    std::unique_ptr<fw::Application> app = StartUp();
    if (!app)
        return fail("start-up failed");
    app->Start();
    fw::TestSeams::ProcessEvents();
    if (!LoginForm::isOpen())
        return fail("no login window");
    LoginForm::instance().Close();
    fw::TestSeams::ProcessEvents();
    if (!seedWebTable())
        return fail("seeding the store failed");
    LoginForm& login = LoginForm::instance();
    fw::TestSeams::ProcessEvents();
    login.TextField2().SetText(QStringLiteral("9306"));
    login.PushButton1().Push();
    fw::TestSeams::ProcessEvents();
    if (!DazadizuDed::isOpen() || DazadizuDed::instance().Listbox1().ListCount() != kRows)
        return fail("the main window did not open with the seeded sheet");

    const QString file = home + QStringLiteral("/Web-Sheet1.csv");
    fw::TestSeams::ScriptAnswer(6);
    fw::TestSeams::ScriptFileDialog(file);
    const qint64 exportMs = clickTimed("ExportCSVButton");
    const qint64 bytes = QFileInfo(file).size();

    fw::TestSeams::ScriptAnswer(6);
    fw::TestSeams::ScriptFileDialog(file);
    const qint64 importMs = clickTimed("ImportCSVButton");
    if (fw::TestSeams::Messages().size() != 2)
        return fail("a message other than the two questions was shown");
    if (webRowCount() != kRows || DazadizuDed::instance().Listbox1().ListCount() != kRows)
        return fail("the import did not replace the sheet with every entry");
    if (!fw::TestSeams::TakeProblems().isEmpty())
        return fail("a script was left over or missing");

    DazadizuDed::instance().Close();
    fw::TestSeams::ProcessEvents();
    app.reset();
    ReleaseAtExit();

    std::printf("BENCH csv-format-100k join=%lldms parse=%lldms\n", joinMs, parseMs);
    std::printf("BENCH csv-export-100k %lldms (%lld bytes)\n", exportMs, bytes);
    std::printf("BENCH csv-import-100k %lldms (read, replace in one transaction, reload sorted)\n",
                importMs);
    return 0;
}
