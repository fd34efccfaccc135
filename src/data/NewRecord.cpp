// New records: the generated IDs, their counters, and the blank record page that carries one.
#include "data/RecordStore.h"

#include "core/Init.h"
#include "data/ItemColumns.h"
#include "data/RecordStoreSupport.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <cmath>

namespace ambrel::datastore {

namespace {

// IDs tried past ones that the table holds already before the duplicate is reported.
constexpr int kGeneratedIdsTried = 1000;

const RecordKindRow* kindOfPage(int page) {
    for (RecordKind kind : {RecordKind::Item, RecordKind::User, RecordKind::Location}) {
        if (recordKind(kind).page == page) return &recordKind(kind);
    }
    return nullptr;
}

QString generatedId(const RecordKindRow& kind) { return *kind.prefix + *kind.body + *kind.suffix; }

void advance(const RecordKindRow& kind) {
    // Read as the number it is, whatever its zeros; the sum is written without them, then filled.
    const double next = std::floor(platform::leadingNumber(*kind.body)) + 1;
    detail::storeCounter(kind, detail::paddedCounter(QString::number(next, 'f', 0), detail::serialWidth()));
}

}  // namespace

platform::Result<QString> nextgeneratedid(RecordKind which) {
    const RecordKindRow& kind = recordKind(which);
    detail::storeCounter(kind, detail::paddedCounter(*kind.body, detail::serialWidth()));
    // The ID comes from the same prefix, counter and suffix that the add compares an inserted ID
    // with, so that using it advances the counter. One that the table holds already is passed over:
    // it would only be refused as a duplicate again and again.
    const QString first = *kind.body;
    platform::Status notes = platform::Status::success();
    for (int tried = 1; tried < kGeneratedIdsTried; ++tried) {
        const databaseutils::Presence taken =
            recordalreadyexists(kind.table, generatedId(kind), ExistenceCheck::Silent);
        notes.note(taken.notes);
        if (!taken) break;
        advance(kind);
        if (*kind.body == first) break;  // every counter of the width is taken
    }
    return {generatedId(kind), notes};
}

void serialinc(QStringView counterWord) {
    for (RecordKind which : {RecordKind::Item, RecordKind::User, RecordKind::Location}) {
        if (recordKind(which).counterWord == counterWord) advance(recordKind(which));
    }
}

platform::Status addnewrecord() {
    RecordScreen* screen = recordScreen();
    if (screen == nullptr) return platform::Status::success();
    const QDateTime moment = platform::now();
    const RecordKindRow* kind = kindOfPage(screen->page());
    if (kind == nullptr) return platform::Status::success();

    clearscreen(kind->clearCode);
    const platform::Result<QString> generated = nextgeneratedid(kind->kind);
    platform::Status outcome = generated.status();
    const QString& id = *generated;
    detail::setFieldText(*screen, *kind, 0, id);
    const detail::Stamps stamps = detail::stampsOf(moment);
    if (kind->kind == RecordKind::Item) detail::setNewItemFields(*screen, *kind, stamps);

    const databaseutils::Presence taken = recordalreadyexists(kind->table, id, ExistenceCheck::Report);
    outcome.note(taken.notes);
    if (taken) {
        screen->setNewrec(0);
        screen->setPage(init::mainscreen);
        return outcome;
    }
    if (import != ImportState::None) return outcome;

    if (init::prefsdictionary.boolean(QStringLiteral("selectid"))) {
        screen->focus(kind->fields, kind->field(0), true);
    } else if (kind->kind == RecordKind::Item && init::prefsdictionary.boolean(QStringLiteral("copyloc"))) {
        screen->focus(kind->fields, kind->field(2), true);
    } else {
        screen->focus(kind->fields, kind->field(kind->firstField), false);
    }
    screen->setText(u"ScreenText", kind->createdCaption, QStringLiteral("Created: ") + stamps.date);
    *kind->picture = QImage();

    // Multi-item entry adds each new record at once, items at the location chosen for the run.
    if (const QString location = screen->gloc(); !location.isEmpty()) {
        // "mode" only stands for a location not yet chosen: it is never stored as one.
        if (kind->kind == RecordKind::Item && location != u"mode")
            detail::setFieldText(*screen, *kind, databaseutils::kItemLocation.position, location);
        outcome.note(dbaddrecord(kind->table));
        screen->setNewrec(0);
    }
    screen->redraw();
    return outcome;
}

}  // namespace ambrel::datastore
