// Whether a file offered by a restore may become the store: it is opened as the store would be
// and compared, object by object, with a store made by the first run's own statements.
#include "app/store_candidate.h"

#include "app/master_password_hash.h"
#include "app/sheet_catalogue.h"
#include "app/store.h"
#include "app/store_hold.h"
#include "framework/textfunctions.h"

#include <memory>
#include <optional>

namespace Store {
namespace {

// --- The shape of a store, compared with that of one the first run makes.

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

// What the engine says an index keeps: whether two rows may share its values, what made it ("c"
// a CREATE INDEX, "u" a table's UNIQUE, "pk" a primary key that is not the row's number),
// whether it leaves some rows out, and each of its columns (number, name, descending,
// collation, part of the key). A value computed from an expression shows as column -2 without
// a name: the statement that made the index says which.
struct IndexShape {
    QString unique, origin, partial;
    QList<QStringList> columns;
    bool operator==(const IndexShape&) const = default;
};

// One row of sqlite_master: what the file holds besides its rows. The engine makes each object
// from the row's statement alone (an index without one is the engine's own, found by its
// name); the kind, name and table beside the statement are only what the row claims, and a file
// edited through the engine's writable schema may claim anything there. So every one of them is
// compared, and an index also by what the engine says it keeps.
struct SchemaObject {
    QString type, name, table, sql;
    // For an index: what the engine keeps under this name for the row's table; nothing when
    // it keeps no index of that name there.
    std::optional<IndexShape> index;
};

// What the engine keeps as the index `name` of `table`, or nothing; false when a pragma failed.
bool readIndexShape(fw::Database& db, const QString& table, const QString& name,
                    std::optional<IndexShape>& shape, QString& error) {
    shape.reset();
    const auto indexes = readRows(
        db, QStringLiteral("PRAGMA index_list(") + literal(table) + QLatin1Char(')'), 5, error);
    if (!indexes)
        return false;
    for (const QStringList& index : *indexes) {
        if (index.value(1) != name)
            continue;
        const auto columns = readRows(
            db, QStringLiteral("PRAGMA index_xinfo(") + literal(name) + QLatin1Char(')'), 6, error);
        if (!columns)
            return false;
        shape = IndexShape{index.value(2), index.value(3), index.value(4), {}};
        for (const QStringList& column : *columns)
            shape->columns << column.mid(1); // without its place, which the order keeps
        return true;
    }
    return true;
}

// Every object of `db`, in the order of its rows; nothing when they could not be read, and then
// the engine's text in `error`.
std::optional<QList<SchemaObject>> readObjects(fw::Database& db, QString& error) {
    const auto rows = readRows(db,
                               QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                              "ORDER BY rowid"),
                               4, error);
    if (!rows)
        return std::nullopt;
    QList<SchemaObject> objects;
    for (const QStringList& row : *rows) {
        SchemaObject object{row[0], row[1], row[2], row[3], std::nullopt};
        if (object.type == u"index" &&
            !readIndexShape(db, object.table, object.name, object.index, error))
            return std::nullopt;
        objects << object;
    }
    return objects;
}

// Whether `have` is the object `want` other than a table: of the same kind, on the same table,
// made by the same statement, and for an index keeping the same columns in the same way. The
// engine's own index for a table's UNIQUE or primary key has no statement and a name the engine
// makes up: it is told by what it keeps.
bool sameObject(const SchemaObject& want, const SchemaObject& have) {
    const bool enginesOwn = want.type == u"index" && want.sql.isEmpty();
    return have.type == want.type && have.table == want.table && have.sql == want.sql &&
           have.index == want.index && (enginesOwn || have.name == want.name);
}

// What the engine says of one table: its columns (name, declared type, NOT NULL, default, place
// in the primary key) and its foreign keys. Its indexes are objects of their own.
struct TableShape {
    QList<QStringList> columns, foreignKeys;
};

std::optional<TableShape> readTableShape(fw::Database& db, const QString& table, QString& error) {
    TableShape shape;
    const QString name = literal(table);
    const auto columns =
        readRows(db, QStringLiteral("PRAGMA table_info(") + name + QLatin1Char(')'), 6, error);
    const auto keys = readRows(
        db, QStringLiteral("PRAGMA foreign_key_list(") + name + QLatin1Char(')'), 8, error);
    if (!columns || !keys)
        return std::nullopt;
    for (const QStringList& column : *columns)
        shape.columns << column.mid(1); // without its number
    for (const QStringList& key : *keys)
        shape.foreignKeys << key.mid(2);
    return shape;
}

// --- The findings, in words a user can follow.

// What a column declared `type` holds, by the engine's rules for declared types: a password of
// digits in a column of numbers would lose its leading zeros.
QString holds(const QString& type) {
    const QString upper = type.toUpper();
    if (upper.contains(u"INT"))
        return QStringLiteral("numbers");
    if (upper.contains(u"CHAR") || upper.contains(u"CLOB") || upper.contains(u"TEXT"))
        return QStringLiteral("text");
    if (upper.isEmpty() || upper.contains(u"BLOB"))
        return QStringLiteral("values of any kind, as given");
    return QStringLiteral("numbers");
}

// "a view (rows shown from other tables)" for the kind `type`.
QString kindWords(const QString& type) {
    if (type == u"table")
        return QStringLiteral("a table");
    if (type == u"view")
        return QStringLiteral("a view (rows shown from other tables)");
    if (type == u"trigger")
        return QStringLiteral("a trigger (an action run by itself)");
    if (type == u"index")
        return QStringLiteral("an index (a lookup list)");
    return QStringLiteral("something of a kind Zelvorin does not know (") + type + u')';
}

// "web_user and web_pass", "a value computed from the entry": what an index keeps, in words.
QString keptColumns(const IndexShape& index) {
    QStringList names;
    for (const QStringList& column : index.columns) {
        if (column.value(4) != u"1")
            continue; // not part of the key: the row's number, kept beside every entry
        names << (column.value(0) == u"-2"   ? QStringLiteral("a value computed from the entry")
                  : column.value(0) == u"-1" ? QStringLiteral("the entry's number")
                                             : column.value(1));
    }
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           names.last();
}

// What differs between the table `table` as the first run makes it (`want`) and as the
// candidate holds it (`have`), one finding per line.
QStringList tableDifferences(const QString& table, const TableShape& want, const TableShape& have,
                             const QString& wantSql, const QString& haveSql) {
    QStringList findings;
    const QString tableName = QStringLiteral("table ") + table;
    const auto names = [](const TableShape& shape) {
        QStringList list;
        for (const QStringList& column : shape.columns)
            list << column.value(0);
        return list;
    };
    if (names(want) != names(have))
        return {tableName + QStringLiteral(" has the columns ") +
                names(have).join(QStringLiteral(", ")) + QStringLiteral(" instead of ") +
                names(want).join(QStringLiteral(", "))};
    for (qsizetype i = 0; i < want.columns.size(); ++i) {
        const QStringList& w = want.columns[i];
        const QStringList& h = have.columns[i];
        const QString column = tableName + QStringLiteral(", column ") + w.value(0) + u' ';
        if (h.value(1) != w.value(1)) {
            if (holds(h.value(1)) != holds(w.value(1)))
                findings << column + QStringLiteral("holds ") + holds(h.value(1)) +
                                QStringLiteral(", not ") + holds(w.value(1));
            else
                findings << column + QStringLiteral("is marked ") +
                                (h.value(1).isEmpty() ? QStringLiteral("with no type")
                                                      : h.value(1)) +
                                QStringLiteral(", not ") + w.value(1) +
                                QStringLiteral(" (it holds ") + holds(h.value(1)) +
                                QStringLiteral(" either way)");
        }
        if (h.value(2) != w.value(2))
            findings << column + (h.value(2) == u"0" ? QStringLiteral("may be left without a value")
                                                     : QStringLiteral("must always hold a value"));
        if (h.value(3) != w.value(3))
            findings << column + (h.value(3).isEmpty()
                                      ? QStringLiteral("has no value of its own for an entry "
                                                       "that gives it none")
                                      : QStringLiteral("gets ") + h.value(3) +
                                            QStringLiteral(" when an entry gives it no value"));
        if (h.value(4) != w.value(4))
            findings << column + (h.value(4) == u"0"
                                      ? QStringLiteral("is not the number each entry is known by")
                                      : QStringLiteral("is part of what each entry is known by"));
    }
    for (const QStringList& key : have.foreignKeys) {
        if (!want.foreignKeys.contains(key))
            findings << tableName + QStringLiteral(", column ") + key.value(1) +
                            QStringLiteral(" must match a row of table ") + key.value(0);
    }
    // What the engine does not list (a CHECK, a collation, a conflict clause) still shows in
    // the statement that makes the table.
    if (findings.isEmpty() && haveSql != wantSql)
        findings << tableName + QStringLiteral(" is made with rules of its own: ") + haveSql;
    return findings;
}

// The kind of object the engine makes of `object`: the one its statement makes, whatever kind
// its row claims; without a statement, an index of the engine's own.
QString madeKind(const SchemaObject& object) {
    QStringList words = object.sql.simplified().toLower().split(u' ');
    if (words.value(0) != u"create")
        return QStringLiteral("index");
    words.removeFirst();
    while (words.value(0) == u"temp" || words.value(0) == u"temporary" ||
           words.value(0) == u"unique" || words.value(0) == u"virtual")
        words.removeFirst();
    return words.value(0);
}

// What an object the first run does not make does, or may do, to the entries. `again` when an
// object of its kind and name, but for the letters' case, is already accounted for.
QString extraObject(const SchemaObject& object, bool again) {
    const QString kind = madeKind(object);
    if (kind != object.type)
        return kindWords(kind) + QStringLiteral(" listed as ") + kindWords(object.type) +
               QStringLiteral(": ") + object.name;
    if (kind == u"table")
        return again ? QStringLiteral("a second table named ") + object.name
                     : QStringLiteral("a table Zelvorin does not make: ") + object.name;
    if (kind == u"trigger")
        return QStringLiteral("a trigger that changes entries by itself: ") + object.name;
    if (kind != u"index")
        return kindWords(kind) + QStringLiteral(" Zelvorin does not make: ") + object.name;
    if (!object.index)
        return kindWords(kind) +
               QStringLiteral(" listed under another name or table than its own: ") + object.name;
    const QString some =
        object.index->partial == u"1" ? QStringLiteral(", among some of them") : QString();
    const QString onTable = QStringLiteral("table ") + object.table + QStringLiteral(": ");
    if (object.index->unique == u"1")
        return onTable + QStringLiteral("two entries may not share ") + keptColumns(*object.index) +
               some + QStringLiteral(" (index ") + object.name + u')';
    return onTable + QStringLiteral("an index (a lookup list) on ") + keptColumns(*object.index) +
           some + QStringLiteral(" that Zelvorin does not make: ") + object.name;
}

// How many objects a candidate may hold for each that a store holds before it is refused by their
// number alone, without looking at each.
constexpr qsizetype mostObjectsPerStoreObject = 8;

// Whether the connected `candidate` is made exactly as the first run makes a store: the six
// tables with the same columns, types, keys and constraints, and nothing else — no other table,
// view, index or trigger, whatever it is called — kept with the store's rollback journal, not a
// write-ahead log. The comparison is with a store made by the first run's own statements, in
// memory: each of the candidate's objects must be one of that store's, by kind, name, table and
// statement together, and each of that store's must be there once. A failed result names what
// differs, one finding per line (the first few).
fw::Result checkShape(fw::Database& candidate) {
    QString error;
    const auto unreadable = [&error] {
        return fw::Result::Failed(QStringLiteral("Its tables could not be read:") +
                                  fw::EndOfLine() + error);
    };

    // The store as the first run makes it, made by the same statements in a scratch database.
    fw::Database reference;
    if (!reference.ConnectInMemory())
        return fw::Result::Failed(reference.ErrorMessage());
    for (const QString& statement : SchemaStatements()) {
        if (!reference.SQLExecute(statement))
            return fw::Result::Failed(reference.ErrorMessage());
    }
    const auto want = readObjects(reference, error);
    if (!want)
        return fw::Result::Failed(error);
    // Each object is looked at against every other: a file made to be refused with many
    // thousands of them would keep the restore busy for minutes before it said so. Far more
    // objects than a store holds are refused by their number alone.
    const auto count =
        readRows(candidate, QStringLiteral("SELECT count(*) FROM sqlite_master"), 1, error);
    if (!count)
        return unreadable();
    if (const qsizetype objects = count->value(0).value(0).toLongLong();
        objects > mostObjectsPerStoreObject * want->size())
        return fw::Result::Failed(QStringLiteral("it holds ") + QString::number(objects) +
                                  QStringLiteral(" tables, indexes and other such objects, where "
                                                 "Zelvorin's database holds ") +
                                  QString::number(want->size()));
    const auto have = readObjects(candidate, error);
    if (!have)
        return unreadable();

    // Each of the candidate's objects stands for one of the reference's at most.
    QList<bool> accounted(have->size(), false);
    const auto take = [&](const auto& fits) -> const SchemaObject* {
        for (qsizetype i = 0; i < have->size(); ++i) {
            if (!accounted[i] && fits((*have)[i])) {
                accounted[i] = true;
                return &(*have)[i];
            }
        }
        return nullptr;
    };
    QStringList findings;
    for (const SchemaObject& w : *want) {
        if (w.type != u"table") {
            if (!take([&w](const SchemaObject& h) { return sameObject(w, h); }))
                findings << kindWords(w.type) + QStringLiteral(" Zelvorin makes is missing: ") +
                                w.name;
            continue;
        }
        // A table is taken by its name (the row with its statement first, should another row
        // claim that name too), and then compared in full, so that what differs is named.
        const SchemaObject* h = take([&w](const SchemaObject& o) {
            return o.type == w.type && o.name == w.name && o.sql == w.sql;
        });
        if (!h)
            h = take([&w](const SchemaObject& o) { return o.type == w.type && o.name == w.name; });
        if (!h) {
            const SchemaObject* other = take([&w](const SchemaObject& o) {
                return o.type != u"table" && o.name.compare(w.name, Qt::CaseInsensitive) == 0;
            });
            findings << (other ? w.name + QStringLiteral(" is ") + kindWords(other->type) +
                                     QStringLiteral(", not a table of its own")
                               : QStringLiteral("table ") + w.name + QStringLiteral(" is missing"));
            continue;
        }
        if (h->table != w.table)
            findings << QStringLiteral("table ") + w.name +
                            QStringLiteral(" is listed as part of table ") + h->table;
        const auto wantShape = readTableShape(reference, w.name, error);
        if (!wantShape)
            return fw::Result::Failed(error);
        const auto haveShape = readTableShape(candidate, h->name, error);
        if (!haveShape)
            return unreadable();
        findings << tableDifferences(w.name, *wantShape, *haveShape, w.sql, h->sql);
    }
    for (qsizetype i = 0; i < have->size(); ++i) {
        if (accounted[i])
            continue;
        const SchemaObject& h = (*have)[i];
        bool again = false;
        for (qsizetype k = 0; k < have->size() && !again; ++k)
            again = k != i && accounted[k] && (*have)[k].type == h.type &&
                    (*have)[k].name.compare(h.name, Qt::CaseInsensitive) == 0;
        findings << extraObject(h, again);
    }

    // Kept with a write-ahead log, the latest changes would sit in a file beside the store, and
    // a copy of the store alone (a backup) would lack them.
    const auto journal = readRows(candidate, QStringLiteral("PRAGMA journal_mode"), 1, error);
    if (!journal)
        return unreadable();
    const QString mode = journal->value(0).value(0).toLower();
    if (mode == u"wal")
        findings << QStringLiteral("it keeps recent changes in a separate log file");
    else if (mode != StoreJournalMode())
        findings << QStringLiteral("it keeps unfinished changes in a way Zelvorin does not (") +
                        mode + u')';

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
        // Each text's length is weighed in bytes below, as UTF-8 takes them; the file says once,
        // for all of its texts, how it keeps them. (A file that cannot say is refused below by
        // the first value that cannot be read.)
        const QString encoding =
            candidate.SQLSelect(QStringLiteral("PRAGMA encoding")).IdxField(1).StringValue();
        if (!encoding.isEmpty() && encoding != u"UTF-8")
            return fw::Result::Failed(QStringLiteral("The chosen file keeps its texts in another "
                                                     "encoding (") +
                                      encoding +
                                      QStringLiteral(") than Zelvorin's database, which keeps "
                                                     "them in UTF-8."));
    }
    {
        // The login reads the table's first row and a change of master password writes row 1:
        // with any other row in the table, or row 1 missing, a changed password would not be
        // the one the next login asks for.
        fw::RecordSet pass = candidate.SQLSelect(QStringLiteral("SELECT ") + PassTable::KeyColumn +
                                                 QStringLiteral(" FROM ") + PassTable::Table +
                                                 QStringLiteral(" LIMIT 2"));
        if (pass.Error() || pass.Eof())
            return fw::Result::Failed(QStringLiteral("The chosen file holds no master password."));
        const QString key = pass.IdxField(1).StringValue();
        pass.MoveNext();
        if (key != u"1" || !pass.Eof() || pass.Error())
            return fw::Result::Failed(QStringLiteral("The chosen file does not keep its master "
                                                     "password in the one row Zelvorin reads and "
                                                     "changes."));
        // Its length first, from the row's header: a text of hundreds of megabytes would take
        // seconds to read, and no hash is longer than a hundred or so characters. Where the
        // header cannot tell (a table made otherwise), the engine measures it.
        std::optional<qint64> length =
            candidate.ValueBytes(PassTable::Table, PassTable::PasswordColumn, 1);
        if (!length)
            length = candidate
                         .SQLSelect(QStringLiteral("SELECT length(CAST(") +
                                    PassTable::PasswordColumn + QStringLiteral(" AS BLOB)) FROM ") +
                                    PassTable::Table + QStringLiteral(" WHERE ") +
                                    PassTable::KeyColumn + QStringLiteral(" = 1"))
                         .IdxField(1)
                         .StringValue()
                         .toLongLong();
        if (*length > MasterPasswordHashMostBytes)
            return fw::Result::Failed(
                QStringLiteral("The master password in the chosen file is kept as a text far "
                               "longer than any Zelvorin makes: no password would open it."));
        fw::RecordSet row = candidate.SQLSelect(
            QStringLiteral("SELECT ") + PassTable::PasswordColumn + QStringLiteral(" FROM ") +
            PassTable::Table + QStringLiteral(" WHERE ") + PassTable::KeyColumn +
            QStringLiteral(" = 1"));
        const QString hash = row.IdxField(1).StringValue();
        if (row.Error() || !IsMasterPasswordHash(hash))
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

fw::ResultOr<fw::FileStamp> CheckCandidate(const fw::FolderItem& file, Candidate candidate) {
    const fw::Result notAStore = fw::Result::Failed(
        QStringLiteral("The chosen file is not a Zelvorin database that can be opened."));
    // Taken before anything is looked at: a copy made against it holds what was checked, as
    // any write to the file from here on changes it.
    const std::optional<fw::FileStamp> stamp = file.Stamp();
    if (!stamp)
        return notAStore;
    // The file alone would hold a change half made, or lack changes made to it; the engine
    // reads neither journal nor log beside a file it looks at read-only. Rolling a journal back
    // would mean writing beside a file that may be anyone's: such a file is refused instead.
    if (const auto beside = fw::Database::UnfinishedChangeBeside(file)) {
        const QString name = beside->file.Name();
        if (const std::optional<QString> notAFile =
                NotAFileBeside(*beside, QStringLiteral("the chosen file")))
            return fw::Result::Failed(*notAFile);
        return fw::Result::Failed(
            beside->kind == fw::Database::ChangeBeside::Kind::Journal
                ? QStringLiteral("A change to the chosen file was never finished: the file "
                                 "holds it half made, and what it overwrote waits in the file "
                                 "beside it, ") +
                      name + u'.'
                : QStringLiteral("Changes to the chosen file were never finished: they wait in "
                                 "the file beside it, ") +
                      name + QStringLiteral(", not in the chosen file itself."));
    }
    const std::shared_ptr<fw::Database> check = NewStoreObject();
    check->SetDatabaseFile(file);
    // Seen as it comes, journal mode included.
    check->SetJournalMode(QString());
    // Where it was found it may be anyone's file: looked at read-only.
    const bool connected =
        candidate == Candidate::AsFound ? check->ConnectReadOnly() : check->Connect();
    // The object goes with its engine handle on return: nothing keeps the file open.
    if (!connected)
        return notAStore;
    // The engine reads only its own pages, whatever follows them: a file of gigabytes would
    // pass every check, and then be copied whole.
    const qint64 pages = check->SQLSelect(QStringLiteral("PRAGMA page_count"))
                             .IdxField(1)
                             .StringValue()
                             .toLongLong();
    const qint64 pageSize =
        check->SQLSelect(QStringLiteral("PRAGMA page_size")).IdxField(1).StringValue().toLongLong();
    if (pages <= 0 || pageSize <= 0)
        return notAStore;
    if (stamp->size > pages * pageSize)
        return fw::Result::Failed(
            QStringLiteral("The chosen file holds ") +
            QString::number(stamp->size - pages * pageSize) +
            QStringLiteral(" bytes after the end of the database in it: Zelvorin never writes "
                           "anything there."));
    if (stamp->size < pages * pageSize)
        return fw::Result::Failed(QStringLiteral("The chosen file ends before the database in it "
                                                 "does: part of it is missing."));
    if (const fw::Result checked = checkCandidate(*check); !checked.ok())
        return checked;
    return *stamp;
}

} // namespace Store
