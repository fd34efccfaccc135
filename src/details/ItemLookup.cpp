#include "details/ItemLookup.h"

#include "core/EditRight.h"
#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "details/LookupClient.h"
#include "details/LookupReply.h"
#include "details/PictureStorage.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/Text.h"

#include <QUrl>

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
bool ensureItemRow(platform::Database& db, const QString& itemId) {
    if (auto rows = databaseutils::datasqlselect(
            db, QStringLiteral("select itemfield0 from items where itemfield0 = ?"), {itemId})) {
        const bool found = !rows->eof();
        rows->close();
        if (found) return true;
    }
    return databaseutils::datasqlexecute(db, QStringLiteral("insert into items (itemfield0) values (?)"), {itemId})
        .ok();
}

// The row and the found values go in together, or neither does.
void writeItemRow(const QString& itemId, const QMap<int, QString>& fields) {
    const databaseutils::Connection db = databaseutils::dbopen(init::itemsbase);
    if (!db) return;
    const bool inTransaction = db->transaction();
    bool written = ensureItemRow(*db, itemId);
    if (written && !fields.isEmpty()) {
        QStringList assignments;
        QVariantList values;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            assignments << QStringLiteral("itemfield%1 = ?").arg(it.key());
            values << it.value();
        }
        values << itemId;
        written =
            databaseutils::datasqlexecute(
                *db, QStringLiteral("update items set %1 where itemfield0 = ?").arg(assignments.join(u", ")), values)
                .ok();
    }
    if (inTransaction) {
        if (written) {
            db->commit();
        } else {
            db->rollback();
        }
    }
    databaseutils::dbclose(db);
}

void storeCover(const QString& itemId, const QImage& cover) {
    if (itemId.trimmed().isEmpty() || cover.isNull()) return;
    if (const databaseutils::Connection db = databaseutils::dbopen(init::itemsbase)) {
        storeRecordPicture(*db, itemId, cover, RecordKind::Item);
        databaseutils::dbclose(db);
    }
}

}  // namespace

QString lookupAddress(const QString& code, bool usdollars) {
    return lookupservice + QStringLiteral("/ama.php?it=") + QString::fromLatin1(QUrl::toPercentEncoding(code)) +
           QStringLiteral("&la=") + (usdollars ? QStringLiteral("com") : QStringLiteral("co.uk"));
}

namespace {

// Writes what the reply gives, on screen or into the item's row; false when it names no item.
bool applyReply(const QString& reply, int batch) {
    const QMap<int, QString> fields = replyFields(reply);
    writeReplyLog(reply);
    if (fields.isEmpty()) {
        // The page keeps its changed mark, whatever it was.
        if (onscreen == LookupMode::Screen) {
            platform::responder().message(kNoItem);
        } else if (batch == 0) {
            if (const databaseutils::Connection db = databaseutils::dbopen(init::itemsbase)) {
                std::ignore = ensureItemRow(*db, oifield);
                databaseutils::dbclose(db);
            }
        } else {
            unfounditems += oifield + u'\r';
        }
        return false;
    }
    if (onscreen == LookupMode::Screen) {
        if (LookupScreen* screen = lookupScreen()) {
            for (auto it = fields.cbegin(); it != fields.cend(); ++it) screen->setItemField(it.key(), it.value());
            screen->markChanged();
        }
    } else {
        writeItemRow(oifield, fields);
    }
    return true;
}

}  // namespace

int getnewfields(const QString& reply, int batch) {
    std::ignore = applyReply(reply, batch);
    return -1;
}

LookupOutcome ilookup(const QString& /*first*/, const QString& /*code*/, int batch) {
    if (requestRunning) {
        platform::responder().message(kStillWaiting);
        return LookupOutcome::Refused;
    }
    LookupClient* client = lookupClient();
    if (client == nullptr) return LookupOutcome::NoConnection;
    const RunningRequest running;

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

    client->setProxy(init::prefsdictionary.text(QStringLiteral("webproxy")));
    const LookupClient::Answer answer = client->getPage(address, timeoutSeconds());
    switch (answer.outcome) {
        case LookupClient::Outcome::Busy:
            platform::responder().message(kStillWaiting);
            return LookupOutcome::Refused;
        case LookupClient::Outcome::Failed:
            // The client's error handler has said so already: one message for one failure.
            return LookupOutcome::NoConnection;
        case LookupClient::Outcome::NoAnswer:
        case LookupClient::Outcome::Page:
            break;
    }
    if (answer.page.isEmpty()) {
        platform::responder().message(kNoConnection);
        return LookupOutcome::NoConnection;
    }
    if (platform::containsText(answer.page, u"<ErrorMsg>Invalid Asin")) {
        if (batch == 0) {
            platform::responder().message(kUnknownCode);
        } else {
            // Under the code the caller gave, as the item's row is.
            unfounditems += oifield + u'\r';
        }
        return LookupOutcome::NotFound;
    }

    if (!applyReply(answer.page, batch)) return LookupOutcome::NotFound;

    // Stored under the item's ID, which need not be the code looked up; only the item on screen
    // changes the picture the page shows.
    const QImage cover = extractimage(answer.page);
    if (mode == LookupMode::Screen) {
        LookupScreen* screen = lookupScreen();
        // A reply without a cover leaves the item's picture as it is.
        if (screen != nullptr && !cover.isNull()) {
            screen->showPicture(cover);
            storeCover(screen->itemId(), cover);
        }
    } else {
        storeCover(oifield, cover);
    }
    return LookupOutcome::Found;
}

LookupOutcome lookUpItemOnScreen(const QString& code) {
    if (!init::checkEditRight()) return LookupOutcome::Refused;
    ifield = code;
    onscreen = LookupMode::Screen;
    return ilookup(QString(), code, 0);
}

LookupBatch::LookupBatch(int batchFlag) : batchFlag_(batchFlag) {}

bool LookupBatch::lookup(const QString& code) {
    if (!lookupsOn_) return true;
    ifield = code;
    onscreen = LookupMode::Batch;
    const LookupOutcome outcome = ilookup(QString(), code, batchFlag_);
    onscreen = LookupMode::Screen;
    if (outcome != LookupOutcome::NoConnection) return true;
    if (platform::responder().question(QStringLiteral("The internet lookup has no connection. Go on without "
                                                      "looking up the remaining items?"))) {
        lookupsOn_ = false;
        return true;
    }
    return false;
}

void ilookupallnew() {
    if (!init::checkEditRight()) return;
    databaseutils::BusyMessage& busy = databaseutils::busyMessage();
    busy.show(QStringLiteral("Lookup In Progress..."));
    const ShownBusyWindow shown(true);

    QStringList candidates;
    if (const databaseutils::Connection db = databaseutils::dbopen(init::itemsbase)) {
        // No outside value in it: run as it stands.
        if (auto rows = databaseutils::datasqlselect(
                *db, QStringLiteral("select * from items where itemfield7 <> 'IN' and itemfield7<> 'OUT'"))) {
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
        databaseutils::dbclose(db);
    }

    const auto count = candidates.size();
    for (qsizetype i = 0; i < count; ++i) {
        ifield = candidates.at(i);
        onscreen = LookupMode::AllNew;
        const LookupOutcome outcome = ilookup(QString(), candidates.at(i), 1);
        onscreen = LookupMode::Screen;
        // Without a connection every further lookup would fail the same way.
        if (outcome == LookupOutcome::NoConnection) break;
        busy.setText(QStringLiteral("Lookup In Progress, item %1 of %2").arg(i + 1).arg(count));
    }
}

void checkinternetconnection() {
    if (requestRunning) {
        platform::responder().message(kStillWaiting);
        return;
    }
    LookupClient* client = lookupClient();
    if (client == nullptr) return;
    const RunningRequest running;
    databaseutils::busyMessage().show(QStringLiteral("Checking Internet Connection..."));
    const ShownBusyWindow busy(true);

    // Fixed: neither the region setting nor the proxy setting (the last lookup's proxy stays).
    const LookupClient::Answer answer = client->postPage(
        lookupservice + QStringLiteral("/ama.php?it=") + kTestBook + QStringLiteral("&la=co.uk"), timeoutSeconds());
    switch (answer.outcome) {
        case LookupClient::Outcome::Busy:
            platform::responder().message(kStillWaiting);
            return;
        case LookupClient::Outcome::Failed:
            return;
        case LookupClient::Outcome::NoAnswer:
        case LookupClient::Outcome::Page:
            break;
    }
    if (answer.page.isEmpty()) {
        platform::responder().message(
            QStringLiteral("There is a problem with your internet connection from Ambrel. Check Ambrel is allowed to "
                           "connect to the internet in your firewall and proxy settings. Or try alternate connection "
                           "method checkbox"));
    } else if (platform::containsText(answer.page, u"Making Money")) {
        platform::responder().message(QStringLiteral("Your connection is working"));
    } else {
        platform::responder().message(
            QStringLiteral("There is a problem with your internet connect from Ambrel. Check Ambrel is allowed to "
                           "connect to the internet in your firewall and proxy settings. Or try alternate connection "
                           "method checkbox"));
    }
}

}  // namespace ambrel::datastore
