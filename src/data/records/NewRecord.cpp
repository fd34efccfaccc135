// New records: the generated IDs, their counters, and the blank record page that carries one.
#include "data/records/RecordStore.h"

#include "core/Init.h"
#include "data/records/RecordByKey.h"
#include "data/records/RecordStoreSupport.h"
#include "data/records/TakenRun.h"
#include "data/schema/ItemColumns.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <cmath>

namespace ambrel::datastore {

namespace {

const RecordKindRow* kindOfPage(int page) {
    for (RecordKind kind : {RecordKind::Item, RecordKind::User, RecordKind::Location}) {
        if (recordKind(kind).page == page) return &recordKind(kind);
    }
    return nullptr;
}

QString generatedId(const RecordKindRow& kind) { return *kind.prefix + *kind.body + *kind.suffix; }

void padCounter(const RecordKindRow& kind) {
    detail::storeCounter(kind, detail::paddedCounter(*kind.body, detail::serialWidth()));
}

void advance(const RecordKindRow& kind) {
    // Read as the number it is, whatever its zeros; the sum is written without them, then filled.
    const double next = std::floor(platform::leadingNumber(*kind.body)) + 1;
    detail::storeCounter(kind, detail::paddedCounter(QString::number(next, 'f', 0), detail::serialWidth()));
}

// Free IDs, as the count tells them, that a record holds under another spelling all the same,
// passed before the search gives up.
constexpr int kOtherSpellingsPassed = 1000;

}  // namespace

platform::Result<std::optional<QString>> freeGeneratedId(platform::Database& db, const RecordKindRow& kind) {
    padCounter(kind);
    for (int passed = 0;; ++passed) {
        const platform::Result<bool> taken = recordStored(db, kind, detail::bound(generatedId(kind)));
        if (!taken) return taken.status();
        if (!*taken) return std::optional<QString>(generatedId(kind));
        if (passed == kOtherSpellingsPassed) return std::optional<QString>();
        // The back end's equality holds what the count's pattern does not ("001501 " where it pads
        // blanks): the count goes on after it.
        if (passed > 0) advance(kind);
        const platform::Result<std::optional<QString>> free =
            firstFreeCounter(db, kind, {.prefix = *kind.prefix, .counter = *kind.body, .suffix = *kind.suffix});
        if (!free) return free.status();
        if (!*free) return std::optional<QString>();
        detail::storeCounter(kind, **free);
    }
}

platform::Result<QString> nextgeneratedid(RecordKind which) {
    const RecordKindRow& kind = recordKind(which);
    detail::OpenDatabase db(*kind.database);
    if (!db) {
        padCounter(kind);
        return {generatedId(kind), platform::Status::success().note(db.status())};
    }
    // The ID comes from the same prefix, counter and suffix that the add compares an inserted ID
    // with, so that using it advances the counter. Where every number is taken, or the table cannot
    // be asked, it stays the counter's, and the add says why.
    const platform::Result<std::optional<QString>> free = freeGeneratedId(*db, kind);
    return {generatedId(kind), platform::Status::success().note(free.status())};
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

    // An import counts its duplicates for its own end message.
    const databaseutils::Presence taken = recordalreadyexists(
        kind->table, id, import == ImportState::None ? ExistenceCheck::Silent : ExistenceCheck::Report);
    outcome.note(taken.notes);
    if (taken) {
        // Every number of the width is taken, or another desk took this one a moment ago.
        if (import == ImportState::None) {
            outcome.note(QStringLiteral("No new %1 was made: its next number, %2, is held by another %1 already. "
                                        "Please check serial number settings.")
                             .arg(kind->word, id));
        }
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
