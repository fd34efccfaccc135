#pragma once

#include "labels/ThermalSink.h"
#include "platform/widgets/Window.h"
#include "thermal/ThermalDriver.h"

#include <QStringList>

#include <vector>

namespace ambrel::ui {

class ComboBox;

// The thermal printer window "Orvandel Thermal Printing": the print of the current layout on a
// thermal label printer (copies, label range, print queue) and, while the program runs, the one
// place where the thermal printer settings live; the settings file keeps them between runs. It
// opens compact (the print controls and the queue) and shows the printer options on demand.
class ThermalWin : public platform::Window {
public:
    static constexpr int kWidth = 397;
    static constexpr int kCompactHeight = 165;
    static constexpr int kExpandedHeight = 473;

    // The line settings of the window's serial port: codes along the lists (speed 14 is 115200
    // baud, data bits 3 is 8, parity and stop bits 0). Nothing opens the port.
    struct SerialLine {
        int baud = 14;
        int bits = 3;
        int parity = 0;
        int stop = 0;
    };

    ThermalWin();

    // The settings as the print, the test labels and the file read them: each control's text.
    parselabels::ThermalSettings settings() const;
    // Writes the settings file; a failure is shown (once for the same cause).
    platform::Status savethermsettings();
    // The values the settings file holds, in its order.
    QStringList prefsValues() const;

    const SerialLine& serialLine() const { return serial_; }
    int prefposx = 0;
    int prefposy = 0;

    // Handlers of the controls.
    void port_Change();
    void speed_Change();
    void bits_Change();
    void parity_Change();
    void stop_Change();
    void make_Change();
    void sensing_Change();
    bool PopupArrow1_MouseDown(int x, int y);
    void PopupArrow1_MouseUp(int x, int y);
    bool PopupArrow2_MouseDown(int x, int y);
    void PopupArrow2_MouseUp(int x, int y);
    void PushButton10_Action();
    void PushButton11_Action();
    void PushButton9_Action();
    void PushButton2_Action();
    bool copies_KeyDown(const QString& key);
    bool labelnum_KeyDown(int index, const QString& key);
    void testconnect_Action();
    void PushButton8_Action();
    void PushButton4_Action();
    void PushButton5_Action();
    void PushButton6_Action();
    void Canvas22_Open();
    // The media sensing hooks of each make.
    void setpops(const QString& make);
    void sensoryes();
    void sensorno();

protected:
    void onOpen() override;
    void onClose() override;

private:
    ComboBox& list(QStringView name) const;
    void fillLists();
    void fillPorts();
    void loadthermprefs();
    void applyPrefs(const QStringList& values);
    void setHeight(int height);
    // A print of whole commands (test and sample labels), its failure shown.
    void printCommands(const QByteArrayList& commands);
    void tell(const platform::Status& outcome);
    // Return or Enter prints.
    bool printKey(const QString& key);

    SerialLine serial_;
    int topb_ = 0;
    int leftb_ = 0;
    int optionsArrow_ = 1;  // 1 compact, 3 expanded
    QString lastTold_;
    thermal::ThermalDriver samples_;
};

// The window's rows (ThermalWinRows.cpp).
std::vector<platform::ControlSpec> thermalWinRows();

// Shows the thermal printer window (created and loaded on first use), without waiting for it.
void showThermalWin();

// What thermal printing needs in the program: the window's control kind and the driver that
// takes the label engine's thermal prints.
void installThermalPrinting();

}  // namespace ambrel::ui
