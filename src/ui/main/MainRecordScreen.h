#pragma once

#include "data/RecordScreen.h"

namespace ambrel::platform {
class Control;
}

namespace ambrel::ui {

class MainWindow;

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
    void updateornot() override;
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
