#pragma once

#include "data/records/RecordScreen.h"

#include <QHash>
#include <QString>

namespace ambrel::testing {

// The record pages without a window: each control's text in memory, by name and index. The
// record store works on it where a window would only cost time (the benchmarks) or cannot be
// (a second desk in a process without widgets).
class MemoryScreen final : public datastore::RecordScreen {
public:
    QString text(QStringView control, int index) const override { return texts_.value(key(control, index)); }
    void setText(QStringView control, int index, const QString& text) override { texts_[key(control, index)] = text; }
    void deleteAllRows(QStringView) override {}
    void focus(QStringView, int, bool) override {}
    int page() const override { return page_; }
    void setPage(int page) override { page_ = page; }
    void redraw() override {}
    int position(datastore::RecordKind kind) const override { return positions_[int(kind)]; }
    void setPosition(datastore::RecordKind kind, int position) override { positions_[int(kind)] = position; }
    int newrec() const override { return 0; }
    void setNewrec(int) override {}
    // Finds items containing the search text.
    int findctrl() const override { return 10; }
    QString gloc() const override { return {}; }
    bool updateornot() override { return true; }
    void doitemslayer(int) override {}
    void getuseritems(const QString&) override {}
    void getlocitems(const QString&) override {}
    void listHits(datastore::RecordKind, platform::RecordSet&) override {}

private:
    static QString key(QStringView control, int index) { return control.toString() + u'/' + QString::number(index); }
    QHash<QString, QString> texts_;
    int page_ = 0;
    int positions_[3] = {0, 0, 0};
};

}  // namespace ambrel::testing
