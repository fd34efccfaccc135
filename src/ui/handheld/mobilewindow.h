#pragma once

#include "handheld/ReaderPort.h"
#include "platform/widgets/Window.h"

#include <QStringList>

#include <string_view>

class QPainter;

namespace ambrel::platform {
class EditField;
class Timer;
class PopupMenu;
}  // namespace ambrel::platform

namespace ambrel::ui {

class ReaderBatch;
struct ReaderType;

// The handheld reader window "Barcode Reader Batch Download Processing": the reader type, its port
// and time stamps, the data box that gathers the scans (downloaded, typed by a reader that acts as a
// keyboard, or pasted), the due-back and discount row of batch bookings, and the commands that hand
// the scans on. One instance, made on first use and shown modally by its openers; a new one after it
// was closed.
class mobilewindow : public platform::Window {
public:
    mobilewindow();

    static mobilewindow& instance();
    static mobilewindow* existingInstance();

    // Set to 8 when "Process Barcodes" is pressed.
    int navlistchoice = 0;
    // The date and time of the time-stamped line that a batch is booking.
    QString gbtime;
    QString gbdate;

    // The data box and what it holds, one scan a line.
    platform::EditField& EditField1() const;
    QStringList scannedLines() const;
    platform::PopupMenu& PopupMenu1() const;
    platform::PopupMenu& PopupMenu10() const;
    platform::Control& Box2(int index) const;
    platform::Control& ScreenText(int index) const;
    // A further member of Box2 or ScreenText, made from its array's template (the hidden "Clear"
    // button with the window's button handlers; the empty instruction line); nullptr for any other
    // name.
    platform::Control* newMember(std::string_view array);

    bool Box2_MouseDown(int index, int x, int y);
    void Box2_MouseUp(int index, int x, int y);
    void PopupMenu1_Open();
    void PopupMenu1_Change();
    void PopupMenu10_Change();
    void CheckBox1_Action();
    void Timer1_Action();
    void navmenu_Action(const QString& item);
    void Canvas3_Paint(QPainter& g);
    bool Canvas3_MouseDown(int x, int y);
    void Canvas3_MouseUp(int x, int y);
    void dueback_Open();
    void discount_Open();
    void CalBlock1_DateMade();

    // The reader exchanges: the Quenby I's download, clock, time stamps and clear; the Tarrow's
    // download and erase.
    void downloadquenby1();
    void settime();
    void dotime();
    void clearscanner();
    // The time stamps set up with the other value of the reader's setting 09 and without the clock.
    void dotime2();
    // The Quenby I's download listened for, without waking the reader first.
    void downloadquenby2();
    void downloaddata();
    void cleartarrow();

    // Every line of the box looked up whole with the internet lookup, the codes not found left in
    // the box; the reader window stays open.
    void missingcomps();

    // The controls of the exchanges follow the port's transfer state: none can start another
    // exchange while one runs.
    void transferStateChanged(ambrel::handheld::TransferState state);

protected:
    void onOpen() override;
    void onClose() override;

private:
    // The reader type chosen, or none.
    const ReaderType* readerType() const;
    bool tellIfBusy(const QString& refusal = {});
    void handOver(const QString& file, void (ReaderBatch::*routine)(const QString&), bool home);
    void closeWindow();

    platform::Timer* timer_ = nullptr;
};

}  // namespace ambrel::ui
