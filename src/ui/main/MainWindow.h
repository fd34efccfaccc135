#pragma once

#include "labels/LayoutFiles.h"
#include "platform/widgets/Window.h"
#include "ui/main/LayoutCommands.h"

#include <QImage>
#include <QString>

#include <memory>
#include <string_view>

class QPainter;

namespace ambrel::platform {
class Button;
class Canvas;
class ContextualMenu;
class Database;
class EditField;
class ListBox;
class PagePanel;
class PopupMenu;
class StaticText;
class Timer;
}  // namespace ambrel::platform

namespace ambrel::net {
class HTTPSocket;
class SMTPSocket;
class Serial;
class ServerSocket;
class TCPSocket;
}  // namespace ambrel::net

namespace ambrel::ui {

class CalBlock;
class MainEngineFields;
class MainRecordScreen;
class MainWindowPreferences;
// The window's non-visual components come from the network library.
using net::HTTPSocket;
using net::Serial;
using net::ServerSocket;
using net::SMTPSocket;
using net::TCPSocket;

// The application's one document window: a page panel with every screen the operator works in
// (home menu, booking, reports, record list, item, user and location records, import wizard,
// money-box menu, report wizard), the strip above it (page title, navigation bar, search box),
// hidden holders of record columns that no page shows, and the non-visual components (lookup
// client, sharing servers, timers, handheld serial port). Every subsystem reaches its controls by
// name and index; its methods and its controls' handlers belong to the subsystems named in
// MainServices and MainHandlers.
class MainWindow : public platform::Window {
public:
    // Pages of TabPanel1.
    enum Page {
        HomePage = 0,
        BookingPage = 1,
        ReportsPage = 2,
        RecordListPage = 3,
        ItemPage = 4,
        UserPage = 5,
        ImportPage = 6,
        LocationPage = 7,
        MoneyBoxPage = 8,
        ReportWizardPage = 12,
    };
    static constexpr int kPageCount = 13;

    MainWindow();
    ~MainWindow() override;

    // The one instance: made (and opened) on first use, the same one afterwards.
    static MainWindow& instance();
    // The live instance, or nullptr when there is none.
    static MainWindow* existingInstance();

    // What the window's folders keep about it lives with each of them (windowState, WindowState.h).

    // Methods; their subsystems provide them (MainServices).
    void updateornot();
    // The save on leave of the record on screen; false while its write failed, so that the caller
    // stops and the record stays on its page with its edits, written only when saved again.
    [[nodiscard]] bool leaveRecord();
    void getitemlist(const QString& sql);
    void resetbookingscreen();
    void serialinc(const QString& kind, platform::Database& db);
    void setpopup(platform::PopupMenu& menu, const QString& rowText);
    void dofind();
    void groupdelete();
    void enableparts();
    void enablefields();
    void tilepic(QPainter* g, const QString& pictureName);
    void popupdatafillitems();
    void dopreferences(const QString& menuText);
    void dobuttons(int command);
    void doeditlayouts(int command, const QString& text);
    // Before the page or the program is left: the designer's edit mode ends, its edits saved or
    // dropped as the operator answers; false when the operator stays (Cancel, a failed save).
    [[nodiscard]] bool leaveLayoutEditing(LeavingEdits leaving = LeavingEdits::Cancellable);
    void getlocationlist(const QString& sql);
    void buttonlayers(int button);
    void buttonitems(int button);
    void setdatanames(const QString& personality);
    void doitemslayer(int detailView);
    void shippinglabel(int document);
    void multiitemmodeendbatch();
    // The end of a batch that is not the booking page's own (a handheld batch): its user and number.
    void multiitemmodeendbatch(const QString& userId, const QString& number);
    void goback();
    void printcurrentitem(int which);
    void bookingsetup();
    void printcurrentlayout(const QString& layoutName);
    void showpopular(const QString& menuText);
    void serialport();
    void portload();

    // The controls that other subsystems use most; every other one through control(name[, index]).
    platform::PagePanel& TabPanel1() const;
    platform::StaticText& Toplabel() const;
    platform::EditField& Search() const;
    platform::StaticText& findtext() const;
    platform::Button& MenuButton() const;
    platform::ContextualMenu& NavMenu() const;
    platform::EditField& itemid() const;
    platform::EditField& userid() const;
    platform::ListBox& ListBox1() const;
    platform::ListBox& ListBox2() const;
    platform::Canvas& Canvas6() const;
    // Array members; nullptr for an index the array does not have.
    platform::EditField* Itemfield(int index) const;
    platform::EditField* Userfield(int index) const;
    platform::StaticText* Fieldlabel(int index) const;
    platform::StaticText* ScreenText(int index) const;
    platform::StaticText* copycat(int index) const;
    CalBlock* CalBlock1(int index) const;

    // A further member of a control array, made as the array's parameterless constructor makes one: from
    // the array's template (place, page, caption, look and handlers), with index 0, or one above
    // the array's highest member when 0 is taken. Nullptr for a name that is no control array.
    platform::Control* newMember(std::string_view array);

    // The non-visual components.
    HTTPSocket& TCPSocket1() const { return *TCPSocket1_; }
    SMTPSocket& TCPSocket2() const { return *TCPSocket2_; }
    ServerSocket& mserversocket() const { return *mserversocket_; }
    ServerSocket& mServerSocket2() const { return *mServerSocket2_; }
    TCPSocket* serversock(int index) const;
    platform::Timer& Timer1() const { return *Timer1_; }
    platform::Timer& Timer2() const { return *Timer2_; }
    Serial& Serial1() const { return *Serial1_; }
    // A component by its name (and index, for serversock), as controls are found by theirs.
    QObject* component(QStringView name, int index = platform::kNoIndex) const;

protected:
    void onOpen() override;
    bool onCancelClose() override;
    void onClose() override;

private:
    void createComponents();
    void reportServerFailure(const QString& server, const ServerSocket& socket, const QString& reason);

    HTTPSocket* TCPSocket1_ = nullptr;
    SMTPSocket* TCPSocket2_ = nullptr;
    ServerSocket* mserversocket_ = nullptr;
    ServerSocket* mServerSocket2_ = nullptr;
    TCPSocket* serversock0_ = nullptr;
    platform::Timer* Timer1_ = nullptr;
    platform::Timer* Timer2_ = nullptr;
    Serial* Serial1_ = nullptr;
    // What the settings file keeps of the window goes to and from the window while it lives.
    std::unique_ptr<MainWindowPreferences> preferences_;
    // The record store works on the record pages through it.
    std::unique_ptr<MainRecordScreen> recordScreen_;
    // The booking engine reads and writes the window's fields through this while it lives.
    std::unique_ptr<MainEngineFields> engineFields_;
};

}  // namespace ambrel::ui
