#pragma once

#include "data/BackendTest.h"

#include "data/records/RecordPictures.h"
#include "platform/RecordSet.h"
#include "ui/main/BookingCommands.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RecordCommands.h"

#include <QMap>
#include <QStringList>

#include <memory>

namespace ambrel::testing {

// What the subsystems behind the record pages were asked to do.
struct PageLog {
    QStringList calls;
    // The IDs of the last hit list, in the order handed over.
    QStringList hits;
};

// The booking screen's lists of the record pages: each call is written down.
class RecordingLists final : public ui::BookingCommands {
public:
    explicit RecordingLists(PageLog& log) : log_(log) {}
    void getuseritems(ui::MainWindow&, const QString& userId) override {
        log_.calls.append(QStringLiteral("getuseritems ") + userId);
    }
    void getlocitems(ui::MainWindow&, const QString& locationId) override {
        log_.calls.append(QStringLiteral("getlocitems ") + locationId);
    }
    void addtoitemlist(ui::MainWindow&, platform::RecordSet& rows) override { list(u"itemfield0", rows); }
    void addtouserlist(ui::MainWindow&, platform::RecordSet& rows) override { list(u"userfield0", rows); }
    void addtolocationlist(ui::MainWindow&, platform::RecordSet& rows) override { list(u"locfield0", rows); }

private:
    void list(QStringView key, platform::RecordSet& rows);
    PageLog& log_;
};

// The record pages' own methods: the detail view is written down, and the save on leaving stores
// the record on screen as the record pages do.
class RecordingPages final : public ui::RecordCommands {
public:
    explicit RecordingPages(PageLog& log) : log_(log) {}
    void doitemslayer(ui::MainWindow&, int view) override {
        log_.calls.append(QStringLiteral("doitemslayer ") + QString::number(view));
    }
    void updateornot(ui::MainWindow& window) override;

private:
    PageLog& log_;
};

// The picture store: each picture stored or removed is written down.
class RecordingPictures final : public datastore::PictureStore {
public:
    platform::Status AddPictureToDatabase(platform::Database&, const QString& id, const QImage& picture,
                                          datastore::RecordKind kind, const QString&) override {
        log.append(QStringLiteral("%1 %2 %3").arg(int(kind)).arg(id, picture.isNull() ? u"removed" : u"stored"));
        return platform::Status::success();
    }
    QStringList log;
};

// The record store on the main window's record pages of a real back end: a fresh window and fresh
// databases per test, the record pages' neighbours written down.
class RecordPageTest : public BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ui::MainWindow& window() { return ui::MainWindow::instance(); }
    // A control's text, and setting it as an operator would.
    QString text(const char* name, int index = platform::kNoIndex);
    void type(const char* name, int index, const QString& text);

    // Inserts a row: the key column's value first, then further columns by number.
    void insert(const QString& table, const QString& id, const QMap<int, QString>& columns = {});
    // A column of a stored row; nothing when the row is not there.
    std::optional<QString> stored(const QString& table, const QString& id, int column);
    // The IDs of a table, sorted.
    QStringList ids(const QString& table);
    // A JPEG of the given size at least, for the picture table of a kind.
    void storePicture(datastore::RecordKind kind, const QString& id, const QByteArray& bytes);

    PageLog log_;
    RecordingPictures pictures_;
};

// A JPEG picture's bytes (more than 100 of them).
QByteArray jpegBytes();

}  // namespace ambrel::testing
