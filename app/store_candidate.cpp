// Whether a file offered by a restore may become the store: it is opened as the store would be
// and compared, object by object, with a store made by the first run's own statements.
#include "app/store_candidate.h"

#include "app/master_password_hash.h"
#include "app/sheet_catalogue.h"
#include "app/store.h"
#include "framework/textfunctions.h"

namespace Store {
namespace {

// --- The shape of a store, compared with that of one the first run makes.

// One row of sqlite_master: what the file holds besides its rows.
struct SchemaObject {
    QString type, name, table, sql;
};

QString literal(QString text) {
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// Every row `sql` gives on `db`, each its first `columns` values as text; nothing when the
// select failed, and then the engine's text in `error`.
std::optional<QList<QStringList>> readRows(fw::Database& db, const QString& sql, int columns,
                                           QString& error) {
    QList<QStringList> rows;
    fw::RecordSet rs = db.SQLSelect(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (int k = 1; k <= columns; ++k)
            row << rs.IdxField(k).StringValue();
        rows << row;
    }
    if (rs.Error()) {
        error = rs.ErrorMessage();
        return std::nullopt;
    }
    return rows;
}

// What the engine says of one table: its columns (name, declared type, NOT NULL, default, place
// in the primary key), the constraints it keeps in indexes of its own (UNIQUE, a primary key
// that is not the row's key) and its foreign keys. The indexes are told by kind, uniqueness and
// columns, not by the names the engine makes up for them.
struct TableShape {
    QList<QStringList> columns, constraints, foreignKeys;
};

std::optional<TableShape> readTableShape(fw::Database& db, const QString& table, QString& error) {
    TableShape shape;
    const QString name = literal(table);
    const auto columns =
        readRows(db, QStringLiteral("PRAGMA table_info(") + name + QLatin1Char(')'), 6, error);
    const auto indexes =
        readRows(db, QStringLiteral("PRAGMA index_list(") + name + QLatin1Char(')'), 5, error);
    const auto keys = readRows(
        db, QStringLiteral("PRAGMA foreign_key_list(") + name + QLatin1Char(')'), 8, error);
    if (!columns || !indexes || !keys)
        return std::nullopt;
    for (const QStringList& column : *columns)
        shape.columns << column.mid(1); // without its number
    for (const QStringList& index : *indexes) {
        // An index made by CREATE INDEX is an object of its own in sqlite_master.
        if (index.value(3) == u"c")
            continue;
        const auto indexColumns = readRows(
            db, QStringLiteral("PRAGMA index_info(") + literal(index.value(1)) + QLatin1Char(')'),
            3, error);
        if (!indexColumns)
            return std::nullopt;
        QStringList names;
        for (const QStringList& column : *indexColumns)
            names << column.value(2);
        shape.constraints << QStringList{index.value(3), index.value(2), index.value(4),
                                         names.join(QStringLiteral(", "))};
    }
    for (const QStringList& key : *keys)
        shape.foreignKeys << key.mid(2);
    return shape;
}

// What differs between the table `table` as the first run makes it (`want`) and as the
// candidate holds it (`have`), one finding per line.
QStringList tableDifferences(const QString& table, const TableShape& want, const TableShape& have,
                             const QString& wantSql, const QString& haveSql) {
    QStringList findings;
    const QString tablePrefix = QStringLiteral("table ") + table + QStringLiteral(": ");
    const auto names = [](const TableShape& shape) {
        QStringList list;
        for (const QStringList& column : shape.columns)
            list << column.value(0);
        return list;
    };
    if (names(want) != names(have))
        return {tablePrefix + QStringLiteral("columns ") + names(have).join(QStringLiteral(", ")) +
                QStringLiteral(" instead of ") + names(want).join(QStringLiteral(", "))};
    for (qsizetype i = 0; i < want.columns.size(); ++i) {
        const QStringList& w = want.columns[i];
        const QStringList& h = have.columns[i];
        const QString columnPrefix = QStringLiteral("table ") + table +
                                     QStringLiteral(", column ") + w.value(0) +
                                     QStringLiteral(": ");
        if (h.value(1) != w.value(1))
            findings << columnPrefix + QStringLiteral("declared ") +
                            (h.value(1).isEmpty() ? QStringLiteral("without a type") : h.value(1)) +
                            QStringLiteral(", not ") + w.value(1);
        if (h.value(2) != w.value(2))
            findings << columnPrefix + (h.value(2) == u"0" ? QStringLiteral("may be empty (NULL)")
                                                           : QStringLiteral("NOT NULL"));
        if (h.value(3) != w.value(3))
            findings << columnPrefix + QStringLiteral("a default value ") + h.value(3);
        if (h.value(4) != w.value(4))
            findings << columnPrefix + (h.value(4) == u"0"
                                            ? QStringLiteral("not the primary key")
                                            : QStringLiteral("part of the primary key"));
    }
    for (const QStringList& constraint : have.constraints) {
        if (want.constraints.contains(constraint))
            continue;
        const QString kind = constraint.value(0) == u"u"    ? QStringLiteral("UNIQUE")
                             : constraint.value(0) == u"pk" ? QStringLiteral("a primary key index")
                                                            : QStringLiteral("an index");
        findings << tablePrefix + kind + QStringLiteral(" on ") + constraint.value(3);
    }
    for (const QStringList& constraint : want.constraints) {
        if (!have.constraints.contains(constraint))
            findings << tablePrefix + QStringLiteral("no index on ") + constraint.value(3);
    }
    for (const QStringList& key : have.foreignKeys) {
        if (!want.foreignKeys.contains(key))
            findings << tablePrefix + QStringLiteral("a foreign key on ") + key.value(1);
    }
    // What the engine does not list (a CHECK, a collation, a conflict clause) still shows in
    // the declaration.
    if (findings.isEmpty() && haveSql != wantSql)
        findings << tablePrefix + QStringLiteral("declared as ") + haveSql;
    return findings;
}

QString withArticle(const QString& type) {
    return (type.startsWith(u'i') ? QStringLiteral("an ") : QStringLiteral("a ")) + type;
}



// Whether the connected `candidate` is made exactly as the first run makes a store: the six
// tables with the same columns, types, keys and constraints, and nothing else — no other table,
// view, index or trigger — kept with the store's rollback journal, not a write-ahead log. The
// comparison is with a store made by the first run's own statements, in memory. A failed result
// names what differs, one finding per line (the first few).
fw::Result checkShape(fw::Database& candidate) {
    QString error;
    const auto unreadable = [&error] {
        return fw::Result::Failed(QStringLiteral("Its tables could not be read:") +
                                  fw::EndOfLine() + error);
    };
    const QString objects = QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                           "ORDER BY rowid");
    const auto readObjects = [&](fw::Database& db) -> std::optional<QList<SchemaObject>> {
        const auto rows = readRows(db, objects, 4, error);
        if (!rows)
            return std::nullopt;
        QList<SchemaObject> list;
        for (const QStringList& row : *rows)
            list << SchemaObject{row[0], row[1], row[2], row[3]};
        return list;
    };

    // The store as the first run makes it, made by the same statements in a scratch database.
    fw::Database reference;
    if (!reference.ConnectInMemory())
        return fw::Result::Failed(reference.ErrorMessage());
    for (const QString& statement : SchemaStatements()) {
        if (!reference.SQLExecute(statement))
            return fw::Result::Failed(reference.ErrorMessage());
    }
    const auto want = readObjects(reference);
    const auto have = readObjects(candidate);
    if (!want)
        return fw::Result::Failed(error);
    if (!have)
        return unreadable();

    QStringList findings;
    QStringList matched;
    const auto find = [&have](const QString& name) -> const SchemaObject* {
        for (const SchemaObject& object : *have)
            if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                return &object;
        return nullptr;
    };
    for (const SchemaObject& w : *want) {
        const SchemaObject* h = find(w.name);
        if (!h) {
            findings << QStringLiteral("no ") + w.type + u' ' + w.name;
            continue;
        }
        matched << h->name;
        if (h->type != w.type) {
            findings << h->name + QStringLiteral(" is ") + withArticle(h->type) +
                            QStringLiteral(", not ") + withArticle(w.type);
            continue;
        }
        const auto wantShape = readTableShape(reference, w.name, error);
        if (!wantShape)
            return fw::Result::Failed(error);
        const auto haveShape = readTableShape(candidate, h->name, error);
        if (!haveShape)
            return unreadable();
        findings << tableDifferences(w.name, *wantShape, *haveShape, w.sql, h->sql);
    }
    for (const SchemaObject& h : *have) {
        // The engine's own index for a table's UNIQUE or primary key goes with that table: it is
        // compared with it above, or the table is named below.
        if (matched.contains(h.name) ||
            (h.type == u"index" && h.name.startsWith(QStringLiteral("sqlite_autoindex_"))))
            continue;
        findings << withArticle(h.type) + QStringLiteral(" Zelvorin does not make: ") + h.name;
    }

    // Kept with a write-ahead log, the latest changes would sit in a file beside the store, and
    // a copy of the store alone (a backup) would lack them.
    const auto journal = readRows(candidate, QStringLiteral("PRAGMA journal_mode"), 1, error);
    if (!journal)
        return unreadable();
    const QString mode = journal->value(0).value(0).toLower();
    if (mode != StoreJournalMode())
        findings << QStringLiteral("journal mode ") + mode + QStringLiteral(", not ") +
                        StoreJournalMode();

    if (findings.isEmpty())
        return fw::Result::Done();
    // A file made to be refused could hold thousands of objects: the first few say enough.
    constexpr qsizetype shown = 5;
    if (findings.size() > shown) {
        const qsizetype more = findings.size() - (shown - 1);
        findings.resize(shown - 1);
        findings << QStringLiteral("and ") + QString::number(more) + QStringLiteral(" more");
    }
    return fw::Result::Failed(findings.join(fw::EndOfLine()));
}

// Whether the connected `candidate` may become the store, or why not. A master password that
// cannot be checked in the time a login takes would let nobody log in again; a trigger, a view, a
// constraint or a column type of someone else's making would change or lose entries behind the
// user's back.
fw::Result checkCandidate(fw::Database& candidate) {
    const QString eol = fw::EndOfLine();
    {
        // "ok" alone, or the engine's findings, one per row; the first few say enough.
        fw::RecordSet check = candidate.SQLSelect(QStringLiteral("PRAGMA quick_check(3)"));
        QStringList findings;
        for (; !check.Eof(); check.MoveNext())
            findings << check.IdxField(1).StringValue();
        if (check.Error())
            findings << check.ErrorMessage();
        if (findings != QStringList{QStringLiteral("ok")})
            return fw::Result::Failed(QStringLiteral("The chosen file is damaged:") + eol +
                                      findings.join(eol));
    }
    {
        // The login reads the table's first row and a change of master password writes row 1:
        // with any other row in the table, or row 1 missing, a changed password would not be
        // the one the next login asks for.
        fw::RecordSet pass = candidate.SQLSelect(QStringLiteral("SELECT ") + PassTable::KeyColumn +
                                                 QStringLiteral(", ") + PassTable::PasswordColumn +
                                                 QStringLiteral(" FROM ") + PassTable::Table +
                                                 QStringLiteral(" LIMIT 2"));
        if (pass.Error() || pass.Eof())
            return fw::Result::Failed(QStringLiteral("The chosen file holds no master password."));
        const QString key = pass.Field(PassTable::KeyColumn).StringValue();
        const QString hash = pass.Field(PassTable::PasswordColumn).StringValue();
        pass.MoveNext();
        if (key != u"1" || !pass.Eof() || pass.Error())
            return fw::Result::Failed(QStringLiteral("The chosen file does not keep its master "
                                                     "password in the one row Zelvorin reads and "
                                                     "changes."));
        if (!IsMasterPasswordHash(hash))
            return fw::Result::Failed(
                QStringLiteral("The master password in the chosen file is not kept in a form "
                               "Zelvorin can check: no password would open it."));
        if (IsTooCostlyToCheck(hash))
            return fw::Result::Failed(
                QStringLiteral("The master password in the chosen file is kept with a cost far "
                               "beyond Zelvorin's own: checking a password against it would "
                               "keep Zelvorin busy at every start."));
    }
    for (int sheet = 0; sheet < SheetCatalogue::SheetCount; ++sheet) {
        fw::RecordSet rows =
            candidate.SQLSelect(SheetCatalogue::SelectStatement(SheetCatalogue::sheet(sheet)));
        if (rows.Error())
            return fw::Result::Failed(
                QStringLiteral("The chosen file lacks a table or column Zelvorin reads:") + eol +
                rows.ErrorMessage());
    }
    if (const fw::Result shape = checkShape(candidate); !shape.ok())
        return fw::Result::Failed(
            QStringLiteral("The chosen file is not made the way Zelvorin makes its database:") +
            eol + shape.message());
    return fw::Result::Done();
}

} // namespace

fw::Result CheckCandidate(const fw::FolderItem& file, Candidate candidate) {
    const std::shared_ptr<fw::Database> check = NewStoreObject();
    check->SetDatabaseFile(file);
    // Seen as it comes, journal mode included.
    check->SetJournalMode(QString());
    // Where it was found it may be anyone's file: looked at read-only.
    const bool connected =
        candidate == Candidate::AsFound ? check->ConnectReadOnly() : check->Connect();
    // The object goes with its engine handle on return: nothing keeps the file open.
    return connected ? checkCandidate(*check)
                     : fw::Result::Failed(QStringLiteral("The chosen file is not a Zelvorin "
                                                         "database that can be opened."));
}

} // namespace Store
