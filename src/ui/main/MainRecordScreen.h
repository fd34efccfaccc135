#pragma once

#include "data/records/RecordScreen.h"

#include <QString>

namespace ambrel::platform {
class Control;
}

namespace ambrel::ui {

class MainWindow;

// The record pages' state while the main window lives: which record each page shows, whether it
// is new or changed, the find in force and the location of new records.
struct RecordPageState {
    int currentperson = 0;  // position of the user on the user page
    int currentitem = 0;    // position of the item on the item page
    int currentlocation = 0;
    int newrec = 0;       // 1 while a record page shows a record not yet in the database
    int update = 0;       // 1 when the record on screen has changed and must be saved
    int findctrl = 0;     // 10 x table (1 items, 2 users, 3 locations) + match (0 contains, 1 equals, 2 starts)
    QString gloc;         // location of the new records while not empty
    bool saving = false;  // the save on leave is under way: a page switch it makes is its own
};
// The main window's record page state; a new window starts with none of it.
RecordPageState& recordPageState(const MainWindow& window);

// The main window as the record store sees it: its controls by name and index, its page panel,
// its record properties, and the methods of the subsystems behind it. The window installs it for
// its lifetime.
class MainRecordScreen final : public datastore::RecordScreen {
public:
    explicit MainRecordScreen(MainWindow& window);
    ~MainRecordScreen() override;
    MainRecordScreen(const MainRecordScreen&) = delete;
    MainRecordScreen& operator=(const MainRecordScreen&) = delete;

    QString text(QStringView control, int index = kSingle) const override;
    void setText(QStringView control, int index, const QString& text) override;
    void deleteAllRows(QStringView list) override;
    void focus(QStringView control, int index, bool selectText) override;
    int page() const override;
    void setPage(int page) override;
    void redraw() override;
    int position(datastore::RecordKind kind) const override;
    void setPosition(datastore::RecordKind kind, int position) override;
    int newrec() const override;
    void setNewrec(int newrec) override;
    int findctrl() const override;
    QString gloc() const override;
    bool updateornot() override;
    void doitemslayer(int view) override;
    void getuseritems(const QString& userId) override;
    void getlocitems(const QString& locationId) override;
    void listHits(datastore::RecordKind kind, platform::RecordSet& hits) override;

private:
    platform::Control* find(QStringView control, int index) const;
    int& positionOf(datastore::RecordKind kind) const;

    MainWindow& window_;
};

}  // namespace ambrel::ui
