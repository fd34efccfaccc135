#pragma once

#include "ui/main/BookingCommands.h"
#include "ui/main/CaptureCommands.h"
#include "ui/main/HandheldCommands.h"
#include "ui/main/ImportCommands.h"
#include "ui/main/LayoutCommands.h"
#include "ui/main/MainWindowFixture.h"
#include "ui/main/RecordCommands.h"
#include "ui/main/SettingsCommands.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>

namespace ambrel::ui {

// Every subsystem that the navigation calls, recorded as "name arguments" in order.
class CallRecorder final : public BookingCommands,
                           public RecordCommands,
                           public LayoutCommands,
                           public ImportCommands,
                           public HandheldCommands,
                           public CaptureCommands,
                           public SettingsCommands {
public:
    void bookingsetup(MainWindow&) override { calls << QStringLiteral("bookingsetup"); }
    void mobileimport(MainWindow&, int withDueBack) override { add(u"mobileimport", withDueBack); }
    void getuserlist(MainWindow&, const QString&) override { calls << QStringLiteral("getuserlist"); }
    void getoverduenew(MainWindow&) override { calls << QStringLiteral("getoverduenew"); }
    void getlocitems(MainWindow&, const QString& id) override { add(u"getlocitems", id); }

    void updateornot(MainWindow&) override;
    void getitemlist(MainWindow&, const QString&) override { calls << QStringLiteral("getitemlist"); }
    void getlocationlist(MainWindow&, const QString&) override { calls << QStringLiteral("getlocationlist"); }
    void enableparts(MainWindow&) override { calls << QStringLiteral("enableparts"); }
    void enablefields(MainWindow&) override { calls << QStringLiteral("enablefields"); }
    void doitemslayer(MainWindow&, int view) override { add(u"doitemslayer", view); }
    void buttonitems(MainWindow&, int button) override { add(u"buttonitems", button); }
    void ilookup(MainWindow&, const QString& code) override { add(u"ilookup", code); }
    void ilookupallnew(MainWindow&) override;

    void doeditlayouts(MainWindow&, int command, const QString& text) override;
    bool leaveLayoutEditing(MainWindow&, LeavingEdits leaving) override;
    void printcurrentitem(MainWindow&, int which) override { add(u"printcurrentitem", which); }
    void printcurrentlayout(MainWindow&, const QString& name) override { add(u"printcurrentlayout", name); }
    void showpopular(MainWindow&, const QString& name) override { add(u"showpopular", name); }

    void fillimportlist(MainWindow&, platform::ListBox&, const QString& table) override {
        add(u"fillimportlist", table);
    }
    void syncronisemobile(MainWindow&, int mode) override { add(u"syncronisemobile", mode); }
    void updatecounts(MainWindow&) override { calls << QStringLiteral("updatecounts"); }
    void removecounts(MainWindow&) override { calls << QStringLiteral("removecounts"); }
    void checkcomponents(MainWindow&) override { calls << QStringLiteral("checkcomponents"); }
    void initkeycodes(MainWindow&) override { calls << QStringLiteral("initkeycodes"); }
    void camwindow(MainWindow&) override { calls << QStringLiteral("camwindow"); }
    void showprefs(MainWindow&, int topic) override { add(u"showprefs", topic); }

    void add(QStringView name, const QVariant& argument) { calls << name.toString() + u' ' + argument.toString(); }

    QStringList calls;
    // Run inside the calls whose moment matters to a test.
    std::function<void()> onUpdateornot;
    std::function<void()> onLookupAllNew;
    std::function<void()> onEditLayouts;
};

// A main window with its navigation installed; every other subsystem it reaches, the record store
// included, is the recorder, and the record counts say that records of every kind exist.
class NavigationFixture : public MainWindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A press of a Box button as the Box control raises it: MouseDown, whose result it returns; a
    // menu it pops up is dismissed.
    bool press(const char* array, int member);
    void release(const char* array, int member);
    // A press that opens a menu, then the row of that text chosen in it (the given occurrence of the
    // text); fails when the menu has no such row.
    void choose(const char* array, int member, const QString& row, int occurrence = 1);
    QStringList menuRows();
    QString title();
    int page();
    platform::Control& control(const char* name, int index = platform::kNoIndex);
    // The calls recorded since the last look, which clears them.
    QStringList calls();

    std::shared_ptr<CallRecorder> recorder_ = std::make_shared<CallRecorder>();
    // What the record store says was last shown by ID, by table.
    QMap<QString, QString> currentIds_;
};

}  // namespace ambrel::ui
