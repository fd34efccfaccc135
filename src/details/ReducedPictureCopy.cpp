/*
 * Fills the reduced copy from the item database in two passes: item rows go through copyRow, then
 * each readable picture is shrunk by reducedPicture and written by storeRecordPicture. Before
 * either pass, resizepictures makes sure that the copy exists, that both databases open and that
 * they are not the same one. A row or picture that fails does not end the run: its status goes
 * into the notes that both passes share, and the loop moves on.
 */
#include "details/ReducedPictureCopy.h"

#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/records/RecordByKey.h"
#include "details/PictureStorage.h"
#include "platform/Application.h"
#include "platform/Database.h"
#include "platform/Numbers.h"
#include "platform/RecordSet.h"
#include "platform/Text.h"

#include <QPainter>

#include <algorithm>

namespace ambrel::datastore {

namespace {

constexpr int kLargestSide = 150;
constexpr int kRowsBetweenEvents = 50;
const QString kUpdating = QStringLiteral("Updating In Progress...");

// The callers raise the count before passing it, so the first update comes at row 50, the next at
// 100. Events run only at these points, which keeps the window responsive without slowing every
// row.
void showProgress(const QString& what, int count) {
    if (count % kRowsBetweenEvents != 0) return;
    platform::doEvents();
    databaseutils::busyMessage().setText(kUpdating + u'\r' + what + init::data1title + u' ' + QString::number(count));
}

// The target's row of the ID takes the source row's values, column by column, for the columns
// that the target has; the row is made first when the target has none of that ID.
platform::Status copyRow(platform::Database& target, const platform::RecordSet& row, const QStringList& targetColumns) {
    const QVariant id = row.value(row.position(u"itemfield0"));
    // Both lists grow together, so the nth placeholder always gets the nth value. The ID column is
    // left out because it selects the row instead of being set.
    QStringList assignments;
    QVariantList values;
    for (int position = 1; position <= row.fieldCount(); ++position) {
        const QString name = row.fieldName(position);
        if (platform::sameText(name, u"itemfield0")) continue;
        const bool known = std::any_of(targetColumns.cbegin(), targetColumns.cend(),
                                       [&name](const QString& column) { return platform::sameText(column, name); });
        if (!known) continue;
        assignments << name + QStringLiteral(" = ?");
        values << row.value(position);
    }
    // Last, since the placeholder of the where clause follows all those of the set list.
    values << id;

    // Insert and update belong together: a failed update also takes back the new row that holds
    // only an ID. When no transaction was started here, neither commit nor rollback is called.
    const bool inTransaction = target.transaction();
    const bool exists =
        datastore::recordStored(target, datastore::recordKind(datastore::RecordKind::Item), id).valueOr(false);
    platform::Status written = exists ? platform::Status::success()
                                      : databaseutils::datasqlexecute(
                                            target, QStringLiteral("insert into items (itemfield0) values (?)"), {id});
    // Skipped after a failed insert, and when the two tables share no column but the ID, as an
    // empty set list is not valid SQL.
    if (written && !assignments.isEmpty()) {
        written = databaseutils::datasqlexecute(
            target,
            QStringLiteral("update items set %1 where itemfield0 = ?").arg(assignments.join(QStringLiteral(", "))),
            values);
    }
    if (!inTransaction) return written;
    if (written) {
        target.commit();
    } else {
        target.rollback();
    }
    return written;
}

void copyRows(platform::Database& source, platform::Database& target, platform::Status& notes) {
    // Read once for the whole run. An empty list means there is no table to write to, so the pass
    // ends with one message instead of one for every row.
    const QStringList targetColumns = target.columns(QStringLiteral("items"));
    if (targetColumns.isEmpty()) {
        notes.note(kReducedCopyDatabase + QStringLiteral(" has no items table: no item rows were copied"));
        return;
    }
    auto rows = databaseutils::datasqlselect(source, QStringLiteral("select * from items"));
    if (!rows) {
        notes.note(rows.status());
        return;
    }
    int count = 0;
    while (!rows->eof()) {
        notes.note(copyRow(target, *rows, targetColumns));
        showProgress(QStringLiteral("Now updating data in "), ++count);
        rows->moveNext();
    }
    rows->close();
}

void copyPictures(platform::Database& source, platform::Database& target, int startRecord, platform::Status& notes) {
    auto rows = databaseutils::datasqlselect(source, QStringLiteral("select * from Pictures"));
    if (!rows) {
        notes.note(rows.status());
        return;
    }
    int count = 0;
    if (startRecord > 0) {
        // With startRecord 100, steps 0 to 100 pass over 101 rows, so copying begins at the 102nd.
        // The skipped rows are counted too, so the progress shows the position in the table.
        for (int step = 0; step <= startRecord && !rows->eof(); ++step) {
            rows->moveNext();
            ++count;
        }
    }
    while (!rows->eof()) {
        const QImage picture = pictureOf(source, rows->field(u"Picture"));
        // A row without a picture worth the name has nothing to reduce.
        if (!picture.isNull()) {
            const auto id = rows->field(u"ID");
            notes.note(storeRecordPicture(target, id ? id->stringValue() : QString(), reducedPicture(picture),
                                          RecordKind::Item));
        }
        showProgress(QStringLiteral("Now updating pictures in "), ++count);
        rows->moveNext();
    }
    rows->close();
}

}  // namespace

// A width of 100 stays 100; for 600 the ratio is 4, and 600 / 4 gives 150.
int reducedSide(int width) {
    if (width <= kLargestSide) return width;
    const double ratio = width / static_cast<double>(kLargestSide);
    return platform::wholeNumber(width / ratio);
}

QImage reducedPicture(const QImage& source) {
    // Both sides from the width: the square is not kept in proportion.
    const int side = reducedSide(source.width());
    QImage square(side, side, QImage::Format_RGB16);
    // A new QImage holds undefined pixels, and this format has no alpha channel: the white shows
    // wherever the source is transparent.
    square.fill(Qt::white);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, side, side), source);
    return square;
}

// The checks come in order of need: existence before opening, and both connections open before
// they can be compared.
platform::Status resizepictures(int startRecord) {
    // Opening an embedded database whose file is missing ends the program.
    if (const databaseutils::Presence there = databaseutils::dbdatabaseexists(kReducedCopyDatabase); !there) {
        return platform::Status::failure(platform::Code::NotFound,
                                         QStringLiteral("The database ") + kReducedCopyDatabase +
                                             QStringLiteral(" does not exist: nothing was copied"))
            .after(there.notes);
    }
    databaseutils::OpenDatabase target(kReducedCopyDatabase);
    if (!target) return target.status();
    databaseutils::OpenDatabase source(init::itemsbase);
    if (!source) return source.status();
    // On a back end where every name leads to one connection, or under the same name, the copy
    // would overwrite the pictures of the item database with their reduced forms.
    if (source.get() == target.get() || platform::sameText(init::itemsbase, kReducedCopyDatabase)) {
        return platform::Status::failure(
            platform::Code::Refused, QStringLiteral("The copy with reduced pictures would be the ") + init::data1title +
                                         QStringLiteral(" database itself: nothing was copied"));
    }

    platform::Status notes = platform::Status::success();
    // Shown only after the last early return, so no refusal leaves the busy window open.
    databaseutils::busyMessage().show(kUpdating);
    // A negative startRecord leaves out the item rows as well, but copies the pictures from the
    // first one.
    if (startRecord == 0) copyRows(*source, *target, notes);
    copyPictures(*source, *target, startRecord, notes);
    source.close();
    databaseutils::busyMessage().close();
    target.close();
    return notes;
}

}  // namespace ambrel::datastore
