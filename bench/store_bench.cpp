// The store under load: 100,000 rows of four text columns inserted in one transaction and read
// back, through our database layer and, on the same data with the same key, through the
// `sqlcipher` command-line shell.
#include "framework/database.h"
#include "framework/folderitem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 100000;
const QString kKey = QStringLiteral("BenchKeyOfTwentyOneCh");
// Each insert leaves c1 out, so SQLite fills it as the rowid alias of the INTEGER PRIMARY KEY.
const char* kSchema = "CREATE TABLE web (c1 INTEGER PRIMARY KEY, web_name varchar, "
                      "web_more varchar, web_user varchar, web_pass varchar)";

struct Row {
    QString name, more, user, pass;
};

std::vector<Row> makeRows() {
    std::vector<Row> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        // i * 2654435761u is unsigned and wraps modulo 2^32, printed as 8 zero-padded hex digits.
        // For example, i = 0 gives "pw-00000000-100000".
        rows.push_back({QStringLiteral("Site number %1").arg(i),
                        QStringLiteral("https://www.example-%1.org/login?next=account").arg(i),
                        QStringLiteral("user.%1@example.com").arg(i),
                        QStringLiteral("pw-%1-%2")
                            .arg(i * 2654435761u, 8, 16, QLatin1Char('0'))
                            .arg(kRows - i)});
    }
    return rows;
}

QString sqlText(const QString& text) {
    // Single quotes are doubled inside the quoted literal, so it's becomes 'it''s'. The copy is
    // needed because replace changes the string it is called on.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Returns the milliseconds taken, or -1 on failure.
qint64 runOurs(const QString& path, const std::vector<Row>& rows) {
    QElapsedTimer timer;
    timer.start();
    fw::Database db;
    db.SetDatabaseFile(fw::FolderItem(path));
    db.SetEncryptionKey(kKey);
    if (!db.CreateDatabaseFile() || !db.SQLExecute(QString::fromUtf8(kSchema)) ||
        !db.BeginTransaction())
        return -1;
    auto insert = db.Prepare(QStringLiteral(
        "INSERT INTO web (web_name, web_more, web_user, web_pass) VALUES(?, ?, ?, ?)"));
    // The four parameter types are set once. After that each row only rebinds values into the same
    // prepared statement.
    for (int i = 0; i < 4; ++i)
        insert.BindType(i, 3);
    for (const Row& row : rows) {
        insert.Bind(0, row.name);
        insert.Bind(1, row.more);
        insert.Bind(2, row.user);
        insert.Bind(3, row.pass);
        if (!insert.SQLExecute())
            return -1;
    }
    if (!db.Commit())
        return -1;
    qint64 count = 0, chars = 0;
    // Each cell is read as a string and its length added up, so every value is really fetched; c1
    // is counted too.
    for (auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM web")); !rs.Eof(); rs.MoveNext()) {
        chars += rs.Field(QStringLiteral("c1")).StringValue().size() +
                 rs.Field(QStringLiteral("web_name")).StringValue().size() +
                 rs.Field(QStringLiteral("web_more")).StringValue().size() +
                 rs.Field(QStringLiteral("web_user")).StringValue().size() +
                 rs.Field(QStringLiteral("web_pass")).StringValue().size();
        ++count;
    }
    db.Close();
    const qint64 elapsed = timer.elapsed();
    // The run counts only when exactly kRows rows came back with some text; anything else gives
    // -1.
    return count == kRows && chars > 0 ? elapsed : -1;
}

qint64 runPeer(const QString& shell, const QString& dir, const std::vector<Row>& rows) {
    const QString script = dir + QStringLiteral("/peer.sql");
    const QString output = dir + QStringLiteral("/peer.out");
    {
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return -1;
        QString text = QStringLiteral("PRAGMA key = %1;\n%2;\nBEGIN;\n")
                           .arg(sqlText(kKey), QString::fromUtf8(kSchema));
        for (const Row& row : rows)
            text += QStringLiteral("INSERT INTO web (web_name, web_more, web_user, web_pass) "
                                   "VALUES(%1, %2, %3, %4);\n")
                        .arg(sqlText(row.name), sqlText(row.more), sqlText(row.user),
                             sqlText(row.pass));
        text += QStringLiteral("COMMIT;\nSELECT * FROM web;\n");
        // The script is written before the timer starts, so only the shell's run is measured.
        file.write(text.toUtf8());
    }
    QProcess process;
    process.setStandardInputFile(script);
    process.setStandardOutputFile(output);
    QElapsedTimer timer;
    timer.start();
    process.start(shell, {dir + QStringLiteral("/peer.db")});
    // A run gets up to 600,000 ms. A timeout or a non-zero exit code counts as a failure.
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    const qint64 elapsed = timer.elapsed();
    QFile out(output);
    // The shell prints one line per selected row, and the texts hold no newlines, so the newline
    // count must equal kRows.
    if (!out.open(QIODevice::ReadOnly) || out.readAll().count('\n') != kRows)
        return -1;
    return elapsed;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty()) {
        (void)std::fprintf(stderr, "store_bench: the sqlcipher shell is not installed\n");
        return 1;
    }
    QTemporaryDir dir;
    const std::vector<Row> rows = makeRows();
    // Best of three runs each, alternating, so neither side gains from a warmer cache.
    qint64 ours = -1, peer = -1;
    for (int run = 0; run < 3; ++run) {
        // Both files are removed before each run, so every run creates its database afresh.
        QFile::remove(dir.path() + QStringLiteral("/ours.db"));
        QFile::remove(dir.path() + QStringLiteral("/peer.db"));
        const qint64 o = runOurs(dir.path() + QStringLiteral("/ours.db"), rows);
        const qint64 p = runPeer(shell, dir.path(), rows);
        if (o < 0 || p < 0) {
            (void)std::fprintf(stderr, "store_bench: a run failed (ours=%lld peer=%lld)\n",
                               static_cast<long long>(o), static_cast<long long>(p));
            return 1;
        }
        // The first run sets each value, and later runs keep the lower time.
        ours = ours < 0 ? o : std::min(ours, o);
        peer = peer < 0 ? p : std::min(peer, p);
    }
    std::printf("BENCH store-insert-read-100k ours=%lld peer=%lld ratio=%.2f\n",
                static_cast<long long>(ours), static_cast<long long>(peer),
                static_cast<double>(peer) / static_cast<double>(std::max<qint64>(ours, 1)));
    return 0;
}
