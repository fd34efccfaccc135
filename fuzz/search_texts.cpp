// Texts typed into the search box or the record list window's search field: their pieces are three
// characters of the text each, and the search through the items' substring index finds exactly the
// rows that the scan of every row finds, in the scan's order, whatever the text (wildcards, quotes,
// the escape character, characters beyond the first plane, broken surrogates, NULs). The database
// server's index cuts a row's texts into pieces in the program and reads its blocks of rows back
// from the bytes it stored: every piece is three characters of the text, each once, and a block
// read from any bytes is written and read back as itself.
#include "DatabaseSupport.h"
#include "FuzzSupport.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/records/RecordStore.h"
#include "data/schema/RecordKinds.h"
#include "data/schema/Schema.h"
#include "data/search/LikePattern.h"
#include "data/search/SubstringIndex.h"
#include "data/search/TrigramLists.h"

#include <QSet>
#include <QStringList>

using namespace ambrel;
using namespace Qt::StringLiterals;

namespace {

constexpr int kContaining = 10;
constexpr int kStarting = 12;

// Items whose texts share pieces with many inputs: letter case, the LIKE's wildcards and escape
// character, quotes, accents, characters beyond the first plane.
QList<std::pair<QString, QString>> items() {
    const QStringList texts = {u"Ladder"_s,        u"LADDER rack"_s,   u"100% cotton"_s,  u"under_score"_s,
                               u"bang!bang"_s,     u"O'Brien \"x\""_s, u"crème brûlée"_s, u"x\U0001F600y"_s,
                               u"aaaaaa"_s,        u"a\tb\nc"_s,       u"[bracket]"_s,    u"\u00a0space\u3000"_s,
                               u"Title 0004321"_s, u"ITEM00001"_s,     u"abcabcabc"_s,    u"\uFF01\uE000"_s};
    QList<std::pair<QString, QString>> statements;
    for (qsizetype n = 0; n < texts.size(); ++n) {
        QString text = texts.at(n);
        text.replace(u'\'', u"''"_s);
        statements.append({init::itemsbase,
                           u"insert into items (itemfield0, itemfield%1, itemfield36) values ('I%2', '%3', '%4')"_s.arg(
                               QString::number(n % 3 == 0   ? 1
                                               : n % 3 == 1 ? 5
                                                            : 16),
                               QString::number(n), text, text.toUpper())});
    }
    return statements;
}

bool ready() {
    static const bool made = [] {
        if (!fuzzing::makeDatabases(items())) return false;
        // Half the rows in the index, half noted since: both roads of a search.
        databaseutils::OpenDatabase db(init::itemsbase);
        const databaseutils::SchemaTable& table = *databaseutils::schemaTable(u"items");
        while (db && databaseutils::stepSubstringIndex(*db, table, 100000) == databaseutils::SubstringIndexStep::More) {
        }
        const bool noted = db && databaseutils::datasqlexecute(
                                     *db, u"update items set itemfield2 = itemfield1 where itemfield0 > 'I7'"_s)
                                     .ok();
        db.close();
        return noted;
    }();
    return made;
}

// The IDs of a search's rows: its statement's, then those of the statements that follow it.
QStringList ids(platform::Database& db, const datastore::SearchQuery& query) {
    QStringList found;
    databaseutils::Rows rows = databaseutils::datasqlselect(db, query);
    fuzzing::check(rows.ok(), "a search is never refused", query.statement + u"\n"_s + rows.reason());
    for (; rows && !rows->eof(); rows->moveNext()) found << rows->value(1).toString();
    fuzzing::check(!rows || rows->failure().isEmpty(), "a search is read to its end", query.statement);
    return found;
}
QStringList ids(platform::Database& db, const QString& statement, const QVariantList& values) {
    return ids(db, datastore::SearchQuery{.statement = statement, .values = values});
}

void pieces(const QString& text) {
    const std::optional<QStringList> pieces = databaseutils::substringPieces(text);
    const std::optional<QStringList> terms = databaseutils::substringTerms(text);
    fuzzing::check(pieces.has_value() == terms.has_value(), "pieces and terms alike", text);
    if (!pieces) return;
    for (qsizetype n = 0; n < pieces->size(); ++n) {
        const QString& piece = pieces->at(n);
        fuzzing::check(piece.toUcs4().size() == 3 && text.contains(piece), "a piece is three characters of the text",
                       text + u" / "_s + piece);
        QString quoted = piece;
        quoted.replace(u'"', u"\"\""_s);
        fuzzing::check(terms->at(n) == u'"' + quoted + u'"', "a term is its piece quoted", terms->at(n));
    }
}

void serverPieces(const QString& text, const QByteArray& bytes) {
    const QList<QString> pieces = databaseutils::trigrams::distinctPieces(text);
    const QSet<QString> distinct(pieces.cbegin(), pieces.cend());
    fuzzing::check(distinct.size() == pieces.size(), "each piece once", text);
    for (const QString& piece : pieces) {
        fuzzing::check(piece.toUcs4().size() == 3 && text.contains(piece), "a piece is three characters of the text",
                       text + u" / "_s + piece);
    }
    using databaseutils::trigrams::BlockRows;
    const BlockRows block = BlockRows::read(bytes);
    const QByteArray stored = block.stored();
    fuzzing::check(stored.size() <= 512 && BlockRows::read(stored).stored() == stored &&
                       BlockRows::read(stored).count() == block.count(),
                   "a block read from any bytes is written and read back as itself",
                   QString::fromLatin1(bytes.toHex()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)ready();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::check(ready(), "the databases are made");
    const QString text = QString::fromUtf8(fuzzing::bytes(data, size));
    pieces(text);
    serverPieces(text, fuzzing::bytes(data, size));

    databaseutils::OpenDatabase db(init::itemsbase);
    fuzzing::check(static_cast<bool>(db), "the item database opens");
    // The search box, for text inside the columns and at their start.
    for (const int mode : {kContaining, kStarting}) {
        const datastore::SearchQuery indexed = datastore::searchquerybuilder(*db, 0, text, mode);
        const datastore::SearchQuery scan = datastore::searchquerybuilder(0, text, mode);
        fuzzing::check(ids(*db, indexed) == ids(*db, scan), "the search box finds the scan's rows in its order", text);
    }
    // The record list window's search, which tests other columns.
    const datastore::RecordKindRow& kind = datastore::recordKind(datastore::RecordKind::Item);
    QStringList columns;
    QStringList tests;
    for (const int number : kind.listSearched) {
        columns << kind.columnName(number);
        tests << databaseutils::likeTest(kind.columnName(number));
    }
    const QVariantList patterns(columns.size(), databaseutils::containingPattern(text));
    const QString test = tests.join(u" or "_s);
    const QStringList scanned = ids(*db, u"select * from items where "_s + test, patterns);
    if (const auto narrowing = databaseutils::substringNarrowing(*db, u"items", columns, text)) {
        fuzzing::check(ids(*db, u"select * from items where "_s + narrowing->around(test) + narrowing->order,
                           narrowing->values + patterns) == scanned,
                       "the list window's search finds the scan's rows in its order", text);
    }
    db.close();
    return 0;
}
