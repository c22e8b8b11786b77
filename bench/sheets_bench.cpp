// What the user waits for with five full sheets, through the real program: "Login" pressed until
// the main window shows all five lists filled and sorted; one Update in the Web Logins edit
// dialog, one "Save Data" in its add dialog and one Delete from the toolbar (each from the press
// until the list shows the change); the toolbar's Quit until everything is torn down; and the
// peak RSS after the login.
//
// Each size runs in a child process of its own (this program with "--size N"), so its peak RSS
// and teardown are its own; each size runs twice and the better of the two counts, as the machine
// is shared. The peers are the same SQLCipher C calls made in-process on the same
// store: open, key and select every row of the five tables for the login; open, key, the one
// statement and close for an edit, add or delete. The seeded store is kept in /tmp per size.
#include "app/settings.h"
#include "app/sheet_catalogue.h"
#include "app/startup/startup.h"
#include "app/store.h"
#include "bench_home.h"
#include "entry_dialogs/add/add_entry_dialog.h"
#include "entry_dialogs/edit/edit_entry_dialog.h"
#include "entry_dialogs/entry_dialog.h"
#include "framework/application.h"
#include "framework/folderitem.h"
#include "framework/listbox.h"
#include "framework/seams.h"
#include "login/login_form.h"
#include "main_window/main_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

int fail(const char* what) {
    (void)std::fprintf(stderr, "sheets_bench: %s\n", what);
    return 1;
}

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Deterministic word-like texts.
QString word(quint32& state, int length) {
    QString text;
    for (int i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        const quint32 r = (state >> 8) % 27;
        text += r == 26 ? QChar(u' ') : QChar(char16_t(u'a' + r));
    }
    return text;
}

// One row in eight takes the sort text of the row before it, so a quarter of the rows tie with
// another and ties are part of every sort.
QStringList rowFields(int sheet, int i) {
    quint32 state = quint32(i * 7919 + sheet * 104729 + 1);
    quint32 named = quint32(i % 8 == 1 ? i - 1 : i) * 2654435761u + 17u;
    const QString name = QStringLiteral("Entry ") + word(named, 9);
    const int columns = int(SheetCatalogue::sheet(sheet).dataColumns.size());
    QStringList fields;
    for (int k = 1; k <= columns; ++k) {
        if (k == SheetCatalogue::sheet(sheet).sortColumn)
            fields << name;
        else if (k == 1)
            fields << QStringLiteral("https://www.") + word(state, 10) + QStringLiteral(".com");
        else
            fields << word(state, 8 + k);
    }
    return fields;
}

bool seed(int rows) {
    auto db = Store::NewStoreObject();
    if (!db->Connect() || !db->BeginTransaction())
        return false;
    for (int sheet = 0; sheet < SheetCatalogue::SheetCount; ++sheet) {
        const SheetCatalogue::Sheet& s = SheetCatalogue::sheet(sheet);
        QStringList marks;
        for (qsizetype k = 0; k < s.dataColumns.size(); ++k)
            marks << QStringLiteral("?");
        auto insert = db->Prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES(%3)")
                                      .arg(s.table, s.dataColumns.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", "))));
        for (int i = 0; i < rows; ++i) {
            const QStringList fields = rowFields(sheet, i);
            for (int k = 0; k < fields.size(); ++k)
                insert.Bind(k, fields[k]);
            if (!insert.SQLExecute())
                return false;
        }
    }
    const bool ok = db->Commit();
    db->Close();
    return ok;
}

// --- the peer: SQLCipher's C interface on the same file

sqlite3* peerOpen(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        return nullptr;
    const QByteArray key = Settings::DatabaseKey().toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
    return db;
}

// Open, key, every row of the five tables read cell by cell into memory, close; the rows are
// returned so their release can be timed apart.
std::vector<std::string> peerReadAll(const QString& path, double* ms) {
    QElapsedTimer timer;
    timer.start();
    std::vector<std::string> cells;
    sqlite3* db = peerOpen(path);
    for (int sheet = 0; db && sheet < SheetCatalogue::SheetCount; ++sheet) {
        const QByteArray sql =
            SheetCatalogue::SelectStatement(SheetCatalogue::sheet(sheet)).toUtf8();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                cells.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                   size_t(sqlite3_column_bytes(stmt, c)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    *ms = msSince(timer);
    return cells;
}

double peerWrite(const QString& path, const QString& sql) {
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = peerOpen(path);
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return msSince(timer);
}

template <class F> double best(int runs, F f) {
    double low = 1e18;
    for (int i = 0; i < runs; ++i)
        low = std::min(low, f());
    return low;
}

// --- one size, in a child process

int runSize(int rows) {
    QTemporaryDir root;
    SetUpHomeAndBundle(root);

    std::unique_ptr<fw::Application> app = StartToLoginWindow();
    if (!app)
        return fail("no login window");
    LoginForm::instance().Close();
    fw::TestSeams::ProcessEvents();

    // The seeded store is cached: the key comes from the bundle's settings, the same every run.
    const QString store = Store::StoreFile()->AbsolutePath();
    const QString cached =
        QDir::tempPath() + QStringLiteral("/zelvorin-sheets-bench-v2-%1.rsd").arg(rows);
    if (QFileInfo::exists(cached)) {
        QFile::remove(store);
        if (!QFile::copy(cached, store))
            return fail("copying the cached store failed");
    } else {
        if (!seed(rows))
            return fail("seeding the store failed");
        QFile::copy(store, cached);
    }
    const qint64 storeBytes = QFileInfo(store).size();

    DazadizuDed* main = nullptr;
    {
        LoginForm& login = LoginForm::instance();
        fw::TestSeams::ProcessEvents();
        login.TextField2().SetText(QStringLiteral("9306"));
        QElapsedTimer timer;
        timer.start();
        login.PushButton1().Push();
        fw::TestSeams::ProcessEvents();
        const double loginMs = msSince(timer);
        if (!DazadizuDed::isOpen())
            return fail("the main window did not open");
        main = &DazadizuDed::instance();
        for (int sheet = 0; sheet < SheetCatalogue::SheetCount; ++sheet)
            if (main->SheetList(sheet).ListCount() != rows)
                return fail("a list does not hold every entry");
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // glibc declares each field of rusage in a union with the kernel's word for it.
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): the field is a plain long
        const double rssMiB = double(usage.ru_maxrss) / 1024.0;
        std::printf("R login %.3f\nR rss %.3f\nR file %.3f\n", loginMs, rssMiB,
                    double(storeBytes) / (1024.0 * 1024.0));
    }

    fw::Listbox& list = main->Listbox1();
    main->TabPanel1().SetValue(0);
    const int fields = int(SheetCatalogue::sheet(0).dataColumns.size());

    // Edit: the row in the middle gets a new name, which moves it.
    list.SetListIndex(rows / 2);
    main->MainToolbar1().Click(QStringLiteral("EditButton"));
    w_edit_tab0& edit = w_edit_tab0::instance();
    edit.TextField2().SetText(QStringLiteral("Entry moved by the edit"));
    {
        QElapsedTimer timer;
        timer.start();
        edit.PushButton1().Push();
        fw::TestSeams::ProcessEvents();
        std::printf("R edit %.3f\n", msSince(timer));
    }
    if (list.ListCount() != rows || entry_dialogs::EditEntryDialogIsOpen(0))
        return fail("the edit did not go through");

    // Add: a new web login.
    main->MainToolbar1().Click(QStringLiteral("InsertButton"));
    w_insert_tab0& add = w_insert_tab0::instance();
    for (int k = 1; k <= fields; ++k)
        add.field(k).SetText(rowFields(0, rows + 1)[k - 1]);
    {
        QElapsedTimer timer;
        timer.start();
        add.PushButton1().Push();
        fw::TestSeams::ProcessEvents();
        std::printf("R add %.3f\n", msSince(timer));
    }
    if (list.ListCount() != rows + 1)
        return fail("the add did not go through");

    // Delete: the row in the middle, the question answered Yes.
    list.SetListIndex(rows / 2);
    fw::TestSeams::ScriptAnswer(6);
    {
        QElapsedTimer timer;
        timer.start();
        main->MainToolbar1().Click(QStringLiteral("DeleteButton"));
        fw::TestSeams::ProcessEvents();
        std::printf("R delete %.3f\n", msSince(timer));
    }
    if (list.ListCount() != rows)
        return fail("the delete did not go through");
    if (fw::TestSeams::Messages().size() != 1)
        return fail("a message other than the delete question was shown");

    // Quit, until the program has released everything it would before leaving.
    {
        QElapsedTimer timer;
        timer.start();
        main->MainToolbar1().Click(QStringLiteral("QuitButton"));
        fw::TestSeams::ProcessEvents();
        app.reset();
        ReleaseAtExit();
        std::printf("R quit %.3f\n", msSince(timer));
    }
    if (!fw::TestSeams::TakeProblems().isEmpty())
        return fail("a script was left over or missing");

    // The peers, on the same file.
    std::vector<std::string> held;
    const double peerLogin = best(3, [&] {
        double ms = 0;
        held = peerReadAll(store, &ms);
        return ms;
    });
    QElapsedTimer release;
    release.start();
    held = {};
    const double peerQuit = msSince(release);
    const QString key = QString::number(rows / 3);
    const double peerEdit = best(3, [&] {
        return peerWrite(store, QStringLiteral("UPDATE web SET web_name = 'a', web_more = 'b', "
                                               "web_user = 'c', web_pass = 'd' WHERE c1 = ") +
                                    key);
    });
    const double peerAdd = best(3, [&] {
        return peerWrite(store, QStringLiteral("INSERT INTO web (web_name, web_more, web_user, "
                                               "web_pass) VALUES('a', 'b', 'c', 'd')"));
    });
    int next = rows / 4;
    const double peerDelete = best(3, [&] {
        return peerWrite(store,
                         QStringLiteral("DELETE FROM web WHERE c1 = ") + QString::number(next++));
    });
    std::printf("R peer-login %.3f\nR peer-quit %.3f\nR peer-edit %.3f\nR peer-add %.3f\n"
                "R peer-delete %.3f\n",
                peerLogin, peerQuit, peerEdit, peerAdd, peerDelete);
    return 0;
}

// --- the parent: one child per size, then the lines

void line(const char* name, double ours, double peer, const char* peerIs) {
    std::printf("BENCH %s ours=%.1f peer=%.1f ratio=%.2f (peer: %s)\n", name, ours, peer,
                peer / ours, peerIs);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc == 3 && QByteArray(argv[1]) == "--size") {
        fw::TestSeams::Install();
        return runSize(QByteArray(argv[2]).toInt());
    }

    const auto bestOfTwo = [](int rows) {
        const QStringList arguments{QStringLiteral("--size"), QString::number(rows)};
        QMap<QString, double> first = RunChild(arguments);
        const QMap<QString, double> second = RunChild(arguments);
        if (first.isEmpty() || second.isEmpty())
            return QMap<QString, double>();
        for (auto it = first.begin(); it != first.end(); ++it)
            it.value() = std::min(it.value(), second.value(it.key()));
        return first;
    };
    const QMap<QString, double> small = bestOfTwo(1000);
    const QMap<QString, double> large = bestOfTwo(100000);
    if (small.isEmpty() || large.isEmpty())
        return fail("a run failed");

    const char* reader = "SQLCipher C calls in-process: open, key, select every row of 5 tables";
    line("login-1k", small["login"], small["peer-login"], reader);
    line("login-100k", large["login"], large["peer-login"], reader);
    const char* writer = "SQLCipher C calls in-process: open, key, the one statement, close";
    for (const char* op : {"edit", "add", "delete"}) {
        const QString key = QString::fromLatin1(op);
        const std::string name = std::string(op) + "-100k";
        std::printf("BENCH %s ours=%.1f peer=%.1f ratio=%.2f growth-from-1k=%.2f (1k: %.1f ms; "
                    "peer: %s)\n",
                    name.c_str(), large[key], large[QStringLiteral("peer-") + key],
                    large[QStringLiteral("peer-") + key] / large[key], large[key] / small[key],
                    small[key], writer);
    }
    line("quit-5x100k", large["quit"], large["peer-quit"],
         "releasing the peer's rows of the five tables");
    std::printf("BENCH rss-5x100k ours=%.1fMiB peer=%.1fMiB ratio=%.2f (peer: the store file's "
                "size; 5x1k: %.1f MiB)\n",
                large["rss"], large["file"], large["file"] / large["rss"], small["rss"]);
    return 0;
}
