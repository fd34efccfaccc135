#include "details/ItemLookup.h"

#include "core/EditRight.h"
#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/records/RecordByKey.h"
#include "data/schema/ItemColumns.h"
#include "details/LookupClient.h"
#include "details/LookupReply.h"
#include "details/PictureStorage.h"
#include "platform/Application.h"
#include "platform/Text.h"

#include <QUrl>

#include <optional>
#include <tuple>

namespace ambrel::datastore {

namespace {

const QString kNoConnection = QStringLiteral("Invalid Internet Connection, please check your connection");
const QString kUnknownCode = QStringLiteral("Unable to find this item in online database");
const QString kNoItem = QStringLiteral("Unable to locate this on the internet, it may be out of print or deleted");
const QString kStillWaiting = QStringLiteral("An internet search is already in progress, please wait for it to finish");
const QString kTestBook = QStringLiteral("9780552154901");

int timeoutSeconds() {
    const int seconds = init::prefsdictionary.integer(QStringLiteral("timeout"));
    return seconds > 0 ? seconds : 30;
}

// One request at a time: the client lets events run while it waits, and a second lookup or test
// started meanwhile would share its globals and its busy window.
bool requestRunning = false;

class RunningRequest {
public:
    RunningRequest() { requestRunning = true; }
    ~RunningRequest() { requestRunning = false; }
    RunningRequest(const RunningRequest&) = delete;
    RunningRequest& operator=(const RunningRequest&) = delete;
};

// Closes the busy window when the lookup that showed it ends, whichever way.
class ShownBusyWindow {
public:
    explicit ShownBusyWindow(bool shown) : shown_(shown) {}
    ~ShownBusyWindow() {
        if (shown_) databaseutils::busyMessage().close();
    }
    ShownBusyWindow(const ShownBusyWindow&) = delete;
    ShownBusyWindow& operator=(const ShownBusyWindow&) = delete;

private:
    bool shown_;
};

// The item's row exists afterwards: a code that no row has gets one holding only its ID.
platform::Status ensureItemRow(platform::Database& db, const QString& itemId) {
    if (datastore::recordStored(db, datastore::recordKind(datastore::RecordKind::Item), itemId).valueOr(false)) {
        return platform::Status::success();
    }
    return databaseutils::datasqlexecute(db, QStringLiteral("insert into items (itemfield0) values (?)"), {itemId});
}

// The item's row made when it is missing, in a database of its own.
platform::Status ensureItemRow(const QString& itemId) {
    databaseutils::OpenDatabase db(init::itemsbase);
    if (!db) return db.status();
    const platform::Status made = ensureItemRow(*db, itemId);
    db.close();
    return made;
}

// The row and the found values go in together, or neither does.
platform::Status writeItemRow(const QString& itemId, const QMap<int, QString>& fields) {
    databaseutils::OpenDatabase db(init::itemsbase);
    if (!db) return db.status();
    const bool inTransaction = db->transaction();
    platform::Status written = ensureItemRow(*db, itemId);
    if (written && !fields.isEmpty()) {
        QStringList assignments;
        QVariantList values;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            // The reply's reorder level and units in stock are a new item's; an item on file keeps
            // its own count.
            if (it.key() == 15 || it.key() == databaseutils::kItemStock.position) {
                assignments << QStringLiteral(
                                   "itemfield%1 = case when itemfield%1 is null or itemfield%1 = '' "
                                   "then ? else itemfield%1 end")
                                   .arg(it.key());
            } else {
                assignments << QStringLiteral("itemfield%1 = ?").arg(it.key());
            }
            values << it.value();
        }
        values << itemId;
        written = databaseutils::datasqlexecute(
            *db, QStringLiteral("update items set %1 where itemfield0 = ?").arg(assignments.join(u", ")), values);
    }
    if (inTransaction) {
        if (written) {
            db->commit();
        } else {
            db->rollback();
        }
    }
    db.close();
    return written;
}

platform::Status storeCover(const QString& itemId, const QImage& cover) {
    if (itemId.trimmed().isEmpty() || cover.isNull()) return platform::Status::success();
    databaseutils::OpenDatabase db(init::itemsbase);
    if (!db) return db.status();
    const platform::Status stored = storeRecordPicture(*db, itemId, cover, RecordKind::Item);
    db.close();
    return stored;
}

}  // namespace

QString lookupService() {
    QString service = init::prefsdictionary.text(QStringLiteral("lookupservice")).trimmed();
    if (service.isEmpty()) return kLookupService;
    if (!service.contains(QStringLiteral("://"))) service.prepend(QStringLiteral("http://"));
    while (service.endsWith(u'/')) service.chop(1);
    return service;
}

QString lookupAddress(const QString& code, bool usdollars) {
    return lookupService() + QStringLiteral("/ama.php?it=") + QString::fromLatin1(QUrl::toPercentEncoding(code)) +
           QStringLiteral("&la=") + (usdollars ? QStringLiteral("com") : QStringLiteral("co.uk"));
}

namespace {

// Whether the item has a row already.
bool itemStored(const QString& itemId) {
    databaseutils::OpenDatabase db(init::itemsbase);
    if (!db) return false;
    const bool found =
        datastore::recordStored(*db, datastore::recordKind(datastore::RecordKind::Item), itemId).valueOr(false);
    db.close();
    return found;
}

// A screen lookup whose reply came after the operator opened another item: the reply belongs to
// the item it started for, which it updates in the database when that item is stored there.
struct MovedOn {
    QString itemId;
};

// Writes what the reply gives, on screen or into the item's row: Found, or NotFound when it names
// no item.
LookupResult applyReply(const QString& reply, int batch, const std::optional<MovedOn>& movedOn = std::nullopt) {
    const QMap<int, QString> fields = replyFields(reply);
    writeReplyLog(reply);
    if (fields.isEmpty()) {
        LookupResult missing{.outcome = LookupOutcome::NotFound};
        // The page keeps its changed mark, whatever it was.
        if (onscreen == LookupMode::Screen) {
            missing.status = platform::Status::failure(platform::Code::NotFound, kNoItem);
        } else if (batch == 0) {
            missing.status.note(ensureItemRow(oifield));
        } else {
            unfounditems += oifield + u'\r';
        }
        return missing;
    }
    LookupResult found{.outcome = LookupOutcome::Found};
    if (movedOn) {
        if (itemStored(movedOn->itemId)) found.status.note(writeItemRow(movedOn->itemId, fields));
    } else if (onscreen == LookupMode::Screen) {
        if (LookupScreen* screen = lookupScreen()) {
            for (auto it = fields.cbegin(); it != fields.cend(); ++it) screen->setItemField(it.key(), it.value());
            screen->markChanged();
        }
    } else {
        found.status.note(writeItemRow(oifield, fields));
    }
    return found;
}

}  // namespace

int getnewfields(const QString& reply, int batch) {
    // What could not be written stays unwritten: the reply is all there is to go on.
    std::ignore = applyReply(reply, batch);
    return -1;
}

LookupResult ilookup(const QString& /*first*/, const QString& /*code*/, int batch) {
    const LookupResult waiting{.outcome = LookupOutcome::Refused,
                               .status = platform::Status::failure(platform::Code::Refused, kStillWaiting)};
    if (requestRunning) return waiting;
    LookupClient* client = lookupClient();
    if (client == nullptr) return {};
    const RunningRequest running;

    isearch.clear();
    oifield = ifield;
    if (ifield.size() == 15) ifield = ifield.left(10);
    const QString address = lookupAddress(ifield, init::prefsdictionary.boolean(QStringLiteral("usdollars")));

    const LookupMode mode = onscreen;
    if (mode == LookupMode::Screen) {
        databaseutils::busyMessage().show(QStringLiteral("Internet Search In Progress..."));
    } else if (mode == LookupMode::Batch) {
        // The window closes itself by its own timer.
        databaseutils::busyMessage().setText(QStringLiteral("Internet Search In Progress..."));
    }
    const ShownBusyWindow busy(mode == LookupMode::Screen);

    // A screen lookup belongs to the item on screen when it starts; events run while it waits.
    const QString startedFor =
        mode == LookupMode::Screen && lookupScreen() != nullptr ? lookupScreen()->itemId() : QString();
    client->setProxy(init::prefsdictionary.text(QStringLiteral("webproxy")));
    const LookupClient::Answer answer = client->getPage(address, timeoutSeconds());
    std::optional<MovedOn> movedOn;
    if (mode == LookupMode::Screen && lookupScreen() != nullptr && lookupScreen()->itemId() != startedFor)
        movedOn = MovedOn{startedFor};
    switch (answer.outcome) {
        case LookupClient::Outcome::Busy:
            return waiting;
        case LookupClient::Outcome::Failed:
            // The client's error handler has said so already: one message for one failure.
            return {.outcome = LookupOutcome::NoConnection,
                    .status = platform::Status::failure(platform::Code::Unavailable, kNoConnection).asShown()};
        case LookupClient::Outcome::NoAnswer:
        case LookupClient::Outcome::Page:
            break;
    }
    if (answer.page.isEmpty()) {
        return {.outcome = LookupOutcome::NoConnection,
                .status = platform::Status::failure(platform::Code::Unavailable, kNoConnection)};
    }
    if (platform::containsText(answer.page, u"<ErrorMsg>Invalid Asin")) {
        // A batch lists it under the code the caller gave, as the item's row is.
        if (batch != 0) unfounditems += oifield + u'\r';
        return {.outcome = LookupOutcome::NotFound,
                .status = batch == 0 ? platform::Status::failure(platform::Code::NotFound, kUnknownCode)
                                     : platform::Status::success()};
    }

    LookupResult result = applyReply(answer.page, batch, movedOn);
    if (result.outcome != LookupOutcome::Found) return result;

    // Stored under the item's ID, which need not be the code looked up; only the item on screen
    // changes the picture the page shows.
    const QImage cover = extractimage(answer.page);
    if (movedOn) {
        if (itemStored(movedOn->itemId)) result.status.note(storeCover(movedOn->itemId, cover));
    } else if (mode == LookupMode::Screen) {
        LookupScreen* screen = lookupScreen();
        // A reply without a cover leaves the item's picture as it is.
        if (screen != nullptr && !cover.isNull()) {
            screen->showPicture(cover);
            result.status.note(storeCover(screen->itemId(), cover));
        }
    } else {
        result.status.note(storeCover(oifield, cover));
    }
    return result;
}

LookupResult lookUpItemOnScreen(const QString& code) {
    if (const platform::Status allowed = init::editRight(); !allowed) {
        return {.outcome = LookupOutcome::Refused, .status = allowed};
    }
    ifield = code;
    onscreen = LookupMode::Screen;
    return ilookup(QString(), code, 0);
}

LookupBatch::LookupBatch(int batchFlag, platform::Decide goOnWithoutLookups)
    : batchFlag_(batchFlag), goOnWithoutLookups_(std::move(goOnWithoutLookups)) {}

platform::Status LookupBatch::lookup(const QString& code) {
    if (!lookupsOn_) return platform::Status::success();
    ifield = code;
    isearch.clear();
    onscreen = LookupMode::Batch;
    const LookupResult looked = ilookup(QString(), code, batchFlag_);
    onscreen = LookupMode::Screen;
    if (looked.outcome != LookupOutcome::NoConnection) return platform::Status::success().note(looked.status);
    if (goOnWithoutLookups_({.text = QStringLiteral("The internet lookup has no connection. Go on without looking up "
                                                    "the remaining items?"),
                             .before = looked.status})) {
        lookupsOn_ = false;
        return platform::Status::success();
    }
    return platform::Status::failure(platform::Code::Declined, QString());
}

platform::Status ilookupallnew() {
    if (const platform::Status allowed = init::editRight(); !allowed) return allowed;
    databaseutils::BusyMessage& busy = databaseutils::busyMessage();
    busy.show(QStringLiteral("Lookup In Progress..."));
    const ShownBusyWindow shown(true);

    QStringList candidates;
    platform::Status outcome = platform::Status::success();
    if (databaseutils::OpenDatabase db{init::itemsbase}) {
        // No outside value in it: run as it stands.
        auto rows = databaseutils::datasqlselect(
            *db,
            QStringLiteral("select * from items where %1 <> 'IN' and %1<> 'OUT'").arg(databaseutils::kItemStatus.name));
        if (!rows) outcome = rows.status();
        if (rows) {
            while (!rows->eof()) {
                const auto code = databaseutils::getfield(rows.get(), u"itemfield0");
                const auto description = databaseutils::getfield(rows.get(), u"itemfield1");
                const QString id = code ? code->stringValue() : QString();
                const qsizetype length = id.size();
                if ((!description || description->stringValue().trimmed().isEmpty()) &&
                    (length == 13 || length == 12 || length == 10)) {
                    candidates << id;
                }
                rows->moveNext();
            }
            rows->close();
        }
        db.close();
    } else {
        outcome = db.status();
    }

    const auto count = candidates.size();
    for (qsizetype i = 0; i < count; ++i) {
        ifield = candidates.at(i);
        onscreen = LookupMode::AllNew;
        const LookupResult looked = ilookup(QString(), candidates.at(i), 1);
        onscreen = LookupMode::Screen;
        outcome.note(looked.status);
        // Without a connection every further lookup would fail the same way.
        if (looked.outcome == LookupOutcome::NoConnection) break;
        busy.setText(QStringLiteral("Lookup In Progress, item %1 of %2").arg(i + 1).arg(count));
    }
    return outcome;
}

platform::Status checkinternetconnection() {
    if (requestRunning) return platform::Status::failure(platform::Code::Refused, kStillWaiting);
    LookupClient* client = lookupClient();
    if (client == nullptr) return platform::Status::success();
    const RunningRequest running;
    databaseutils::busyMessage().show(QStringLiteral("Checking Internet Connection..."));
    const ShownBusyWindow busy(true);

    // Fixed: neither the region setting nor the proxy setting (the last lookup's proxy stays).
    const LookupClient::Answer answer = client->postPage(
        lookupService() + QStringLiteral("/ama.php?it=") + kTestBook + QStringLiteral("&la=co.uk"), timeoutSeconds());
    switch (answer.outcome) {
        case LookupClient::Outcome::Busy:
            return platform::Status::failure(platform::Code::Refused, kStillWaiting);
        case LookupClient::Outcome::Failed:
            // The client's error handler has said so already.
            return platform::Status::failure(platform::Code::Unavailable, kNoConnection).asShown();
        case LookupClient::Outcome::NoAnswer:
        case LookupClient::Outcome::Page:
            break;
    }
    // No answer and a wrong one are told alike, but for one word.
    const auto problem = [](platform::Code code, const QString& connection) {
        return platform::Status::failure(
            code, QStringLiteral("There is a problem with your internet ") + connection +
                      QStringLiteral(" from Ambrel. Check Ambrel is allowed to connect to the internet in your "
                                     "firewall and proxy settings. Or try alternate connection method checkbox"));
    };
    if (answer.page.isEmpty()) return problem(platform::Code::Unavailable, QStringLiteral("connection"));
    if (platform::containsText(answer.page, u"Making Money")) {
        return platform::Status::success().note(QStringLiteral("Your connection is working"));
    }
    return problem(platform::Code::Failed, QStringLiteral("connect"));
}

}  // namespace ambrel::datastore
