// The search box's search: the statement of a search, and running it.
#include "data/records/RecordStore.h"

#include "core/BarcodeText.h"
#include "data/BusyMessage.h"
#include "data/Gateway.h"
#include "data/records/RecordStoreSupport.h"
#include "data/schema/Schema.h"
#include "data/search/LikePattern.h"
#include "data/search/SubstringIndex.h"
#include "data/upgrade/SubstringIndexUpkeep.h"
#include "platform/RecordSet.h"
#include "platform/Text.h"

#include <QStringList>

#include <optional>

namespace ambrel::datastore {

namespace {

using detail::OpenDatabase;

// The rows of a search, the first one read ahead so that one hit can be told from several, and
// every row still to be had from the first.
class FirstRowAhead final : public platform::RecordSet {
public:
    explicit FirstRowAhead(std::unique_ptr<platform::RecordSet> rows) : rows_(std::move(rows)) {
        for (int position = 1; position <= rows_->fieldCount(); ++position) {
            names_.append(rows_->fieldName(position));
            first_.append(rows_->value(position));
        }
        rows_->moveNext();
    }
    bool hasSecondRow() const { return !rows_->eof(); }

    bool eof() const override { return !onFirst_ && rows_->eof(); }
    void moveNext() override {
        if (onFirst_) {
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
        onFirst_ = false;
        rows_->close();
    }
    QString failure() const override { return rows_->failure(); }

private:
    std::unique_ptr<platform::RecordSet> rows_;
    QStringList names_;
    QVariantList first_;
    bool onFirst_ = true;
};

// Rows outside the substring index that a search tests itself: from so many on the operator waits
// about a second on a loaded machine (a million took 2.7 s on the shared build machine), and from
// the smaller number on testing them at every search costs more than bringing them into the index.
constexpr qint64 kBusyWhenOutside = 200000;
constexpr qint64 kFoldWhenOutside = 10000;

// Find modes: the find control's units digit.
enum class Match { Containing = 0, Equal = 1, Starting = 2 };

// The search of a kind for a text in a find mode, the whole table for "*" or a mode that nothing
// stores; with `narrowing`, only among the rows it keeps. Empty for another kind.
SearchQuery composedSearch(int kind, const QString& text, int findctrl,
                           const std::optional<databaseutils::SubstringNarrowing>& narrowing = std::nullopt) {
    if (kind < 0 || kind > 2) return {};
    const RecordKindRow& row = recordKind(RecordKind(kind));
    SearchQuery query{.statement = QStringLiteral("select * from ") + row.table};
    if (text == u"*") return query;
    const int match = findctrl - 10 * (kind + 1);
    if (match < 0 || match > 2) return query;

    const QString value = Match(match) == Match::Containing ? databaseutils::containingPattern(text)
                          : Match(match) == Match::Equal    ? text
                                                            : databaseutils::startingPattern(text);
    QStringList conditions;
    for (int column : row.searched) {
        const QString name = row.columnName(column);
        conditions.append(Match(match) == Match::Equal ? name + QStringLiteral(" = ?") : databaseutils::likeTest(name));
        query.values.append(detail::bound(value));
    }
    if (!narrowing) {
        query.statement += QStringLiteral(" where ") + conditions.join(QStringLiteral(" or "));
        return query;
    }
    const QString base = query.statement;
    const QList<databaseutils::SubstringNarrowing::Part> parts =
        narrowing->partsAround(conditions.join(QStringLiteral(" or ")), query.values);
    for (qsizetype part = 0; part < parts.size(); ++part) {
        SearchQuery statement{
            .statement = base + QStringLiteral(" where ") + parts.at(part).condition + narrowing->order,
            .values = parts.at(part).values};
        if (part == 0) {
            query = std::move(statement);
        } else {
            query.following.push_back(std::move(statement));
        }
    }
    return query;
}

databaseutils::Rows run(platform::Database& db, int queryKind) {
    const RecordScreen* screen = recordScreen();
    searchquery = screen == nullptr ? SearchQuery{}
                                    : searchquerybuilder(db, queryKind, screen->text(u"Search"), screen->findctrl());
    return databaseutils::datasqlselect(db, searchquery);
}

}  // namespace

SearchQuery searchquerybuilder(int kind, const QString& text, int findctrl) {
    return composedSearch(kind, text, findctrl);
}

SearchQuery searchquerybuilder(platform::Database& db, int kind, const QString& text, int findctrl) {
    const int match = findctrl - 10 * (kind + 1);
    if (kind >= 0 && kind <= 2 && text != u"*" &&
        (Match(match) == Match::Containing || Match(match) == Match::Starting)) {
        const RecordKindRow& row = recordKind(RecordKind(kind));
        QStringList columns;
        for (const int column : row.searched) columns.append(row.columnName(column));
        if (auto narrowing = databaseutils::substringNarrowing(db, row.table, columns, text))
            return composedSearch(kind, text, findctrl, narrowing);
    }
    return composedSearch(kind, text, findctrl);
}

SearchQuery buildquery(int kind) {
    const RecordScreen* screen = recordScreen();
    if (screen == nullptr) return {};
    return searchquerybuilder(kind, screen->text(u"Search"), screen->findctrl());
}

platform::Status dbsearch(QStringView table) {
    RecordScreen* screen = recordScreen();
    const RecordKindRow* kind = recordKind(table);
    if (screen == nullptr || kind == nullptr) return platform::Status::success();
    const int queryKind = static_cast<int>(kind->kind);
    OpenDatabase db(*kind->database);
    if (!db) return db.status();

    // Rows that the table's substring index does not hold yet (an import, the first start after an
    // upgrade) are tested one by one: where that takes a while the operator reads why, and many of
    // them go into the index in steps after the search.
    const databaseutils::SchemaTable* indexed = databaseutils::schemaTable(kind->table);
    const qint64 outside =
        indexed != nullptr ? databaseutils::rowsOutsideSubstringIndex(*db, *indexed, kBusyWhenOutside) : 0;
    const bool busy = outside >= kBusyWhenOutside;
    if (busy) showmessage(QStringLiteral("Search In Progress...\rThe search index is being brought up to date"));
    struct EndSearch {
        bool busy;
        qint64 outside;
        const RecordKindRow& kind;
        ~EndSearch() {
            if (busy) databaseutils::busyMessage().close();
            if (outside >= kFoldWhenOutside) databaseutils::keepSubstringIndexInStep(*kind.database, kind.table);
        }
    } end{busy, outside, *kind};

    auto rows = run(*db, queryKind);
    if (rows && rows->eof() && rows->failure().isEmpty()) {
        // Once more with the text as it is most often stored: a book code as its ISBN, else in title case.
        rows.reset();
        const QString typed = screen->text(u"Search");
        QString retry = platform::titleCase(typed);
        if (kind->kind == RecordKind::Item && typed.startsWith(u"978")) retry = barcodes::isbncheck(typed);
        screen->setText(u"Search", RecordScreen::kSingle, retry);
        rows = run(*db, queryKind);
    }

    const QString title = detail::title(*kind);
    if (!rows || rows->eof()) {
        // A refused search says why after the usual words.
        const QString cause = rows ? rows->failure() : rows.reason();
        rows.reset();
        screen->setText(u"Search", RecordScreen::kSingle, QString());
        db.close();
        screen->redraw();
        return platform::Status::failure(platform::Code::NotFound,
                                         platform::withCause(QStringLiteral("Unable to find ") + title, cause));
    }

    FirstRowAhead hits(rows.take());
    // A search whose reading stopped on a refusal may have found more than it read: the operator
    // is told why rather than shown some of the hits as if they were all.
    const auto stoppedShort = [&] {
        const QString cause = hits.failure();
        hits.close();
        db.close();
        screen->deleteAllRows(u"ListBox1");
        screen->setText(u"Search", RecordScreen::kSingle, QString());
        screen->redraw();
        return platform::Status::failure(platform::withCause(QStringLiteral("Unable to find ") + title, cause));
    };
    if (!hits.failure().isEmpty()) return stoppedShort();
    if (!hits.hasSecondRow()) {
        // The one row is the first of the search's result: shown as paging to position 0 shows it.
        screen->setPosition(kind->kind, 0);
        detail::showReachedRow(*screen, *kind, db, hits);
        screen->setPage(kind->page);
        screen->setText(u"Toplabel", RecordScreen::kSingle, title + QStringLiteral(" Details"));
    } else {
        screen->deleteAllRows(u"ListBox1");
        screen->listHits(kind->kind, hits);
        if (!hits.failure().isEmpty()) return stoppedShort();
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
