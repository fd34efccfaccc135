// The search box's search: the statement of a search, and running it.
#include "data/RecordStore.h"

#include "core/BarcodeText.h"
#include "data/Gateway.h"
#include "data/LikePattern.h"
#include "data/RecordStoreSupport.h"
#include "platform/RecordSet.h"
#include "platform/Text.h"

#include <QStringList>

namespace ambrel::datastore {

namespace {

using detail::OpenDatabase;

// The rows of a search, the first one read ahead so that one hit can be told from several, and
// every row still to be had from the first.
class FirstRowAhead final : public platform::RecordSet {
public:
    // Needs rows that stand on a row: the first one is copied, because moving on to look for a
    // second leaves it behind.
    explicit FirstRowAhead(std::unique_ptr<platform::RecordSet> rows) : rows_(std::move(rows)) {
        for (int position = 1; position <= rows_->fieldCount(); ++position) {
            names_.append(rows_->fieldName(position));
            first_.append(rows_->value(position));
        }
        rows_->moveNext();
    }
    // Answers for the second row only until moveNext or close is called.
    bool hasSecondRow() const { return !rows_->eof(); }

    // With a single hit rows_ is already at its end while the copied row is still to be read, so
    // onFirst_ is asked first.
    bool eof() const override { return !onFirst_ && rows_->eof(); }
    void moveNext() override {
        if (onFirst_) {
            // The underlying rows already stand on the second row, so leaving the copy is the
            // whole step. For hits A and B, the constructor copies A and moves to B; the first
            // moveNext shows B, the second reaches the end.
            onFirst_ = false;
        } else {
            rows_->moveNext();
        }
    }
    int fieldCount() const override { return int(names_.size()); }
    QString fieldName(int position) const override { return names_.value(position - 1); }
    QVariant value(int position) const override {
        return onFirst_ ? first_.value(position - 1) : rows_->value(position);
    }
    void close() override {
        // Otherwise the copied row would keep eof() false after the close.
        onFirst_ = false;
        rows_->close();
    }

private:
    std::unique_ptr<platform::RecordSet> rows_;
    QStringList names_;
    QVariantList first_;
    bool onFirst_ = true;
};

// Builds the query afresh from the screen on each call, so a second run picks up changed search
// text. searchquery keeps the query that ran last.
databaseutils::Rows run(platform::Database& db, int queryKind) {
    searchquery = buildquery(queryKind);
    return databaseutils::datasqlselect(db, searchquery.statement, searchquery.values);
}

}  // namespace

// findctrl carries the kind in its tens and the way of matching in its units: for kind 1, 20 is
// "contains", 21 is "equals" (21 - 10 * 2 = 1) and 22 is "starts with". A code outside the kind's
// three, like the text "*", selects the whole table; an unknown kind gives an empty query.
SearchQuery searchquerybuilder(int kind, const QString& text, int findctrl) {
    if (kind < 0 || kind > 2) return {};
    const RecordKindRow& row = recordKind(RecordKind(kind));
    SearchQuery query{.statement = QStringLiteral("select * from ") + row.table};
    if (text == u"*") return query;
    const int match = findctrl - 10 * (kind + 1);
    if (match < 0 || match > 2) return query;

    const QString value = match == 0   ? databaseutils::containingPattern(text)
                          : match == 1 ? text
                                       : databaseutils::startingPattern(text);
    QStringList conditions;
    // One condition and one bound value for each searched column, appended together so that values
    // and placeholders stay in step. Two columns matched exactly give "where a = ? or b = ?" with
    // the same text bound twice.
    for (int column : row.searched) {
        const QString name = row.columnName(column);
        conditions.append(match == 1 ? name + QStringLiteral(" = ?") : databaseutils::likeTest(name));
        query.values.append(detail::bound(value));
    }
    query.statement += QStringLiteral(" where ") + conditions.join(QStringLiteral(" or "));
    return query;
}

SearchQuery buildquery(int kind) {
    const RecordScreen* screen = recordScreen();
    if (screen == nullptr) return {};
    return searchquerybuilder(kind, screen->text(u"Search"), screen->findctrl());
}

// Tries the typed text, then one altered form of it, and shows a single hit on its record page or
// several as a list. The search box is emptied whether or not something was found; without a
// screen or for an unknown table nothing happens and the result is success.
platform::Status dbsearch(QStringView table) {
    RecordScreen* screen = recordScreen();
    const RecordKindRow* kind = recordKind(table);
    if (screen == nullptr || kind == nullptr) return platform::Status::success();
    // The number goes back to a RecordKind in searchquerybuilder, which accepts 0 to 2.
    const int queryKind = static_cast<int>(kind->kind);
    OpenDatabase db(*kind->database);
    if (!db) return db.status();

    auto rows = run(*db, queryKind);
    // Only a search that ran and found nothing is tried again; a refused one goes straight to the
    // message below.
    if (rows && rows->eof()) {
        // Once more with the text as it is most often stored: a book code as its ISBN, else in title case.
        rows.reset();
        const QString typed = screen->text(u"Search");
        QString retry = platform::titleCase(typed);
        if (kind->kind == RecordKind::Item && typed.startsWith(u"978")) retry = barcodes::isbncheck(typed);
        // Must come before the second run, which reads its text from the search box and not from
        // `retry`.
        screen->setText(u"Search", RecordScreen::kSingle, retry);
        rows = run(*db, queryKind);
    }

    const QString title = detail::title(*kind);
    if (!rows || rows->eof()) {
        // A refused search says why after the usual words.
        const QString cause = rows ? QString() : rows.reason();
        // The cause is copied out before this reset, and the rows are let go before their
        // connection is given back.
        rows.reset();
        screen->setText(u"Search", RecordScreen::kSingle, QString());
        db.close();
        screen->redraw();
        return platform::Status::failure(platform::Code::NotFound,
                                         platform::withCause(QStringLiteral("Unable to find ") + title, cause));
    }

    // Declared after db and so destroyed before it: on the single-hit road, too, the rows are gone
    // when the holder gives the connection back.
    FirstRowAhead hits(rows.take());
    if (!hits.hasSecondRow()) {
        // The one row is the first of the search's result: shown as paging to position 0 shows it.
        screen->setPosition(kind->kind, 0);
        detail::showReachedRow(*screen, *kind, db, hits);
        screen->setPage(kind->page);
        screen->setText(u"Toplabel", RecordScreen::kSingle, title + QStringLiteral(" Details"));
    } else {
        screen->deleteAllRows(u"ListBox1");
        // The list starts with the first hit although it has been read already, as the wrapper
        // replays its copy. The rows are closed only after the listing, and before the connection.
        screen->listHits(kind->kind, hits);
        hits.close();
        db.close();
        screen->setText(u"Toplabel", RecordScreen::kSingle, title + QStringLiteral("s Found"));
        screen->setPage(3);
    }
    screen->setText(u"Search", RecordScreen::kSingle, QString());
    screen->redraw();
    return platform::Status::success();
}

}  // namespace ambrel::datastore
