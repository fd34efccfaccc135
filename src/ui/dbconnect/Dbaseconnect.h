#pragma once

#include "platform/widgets/Window.h"

#include <QString>

namespace ambrel {

// The database connection dialog: the operator chooses the back end and enters the server, the
// log-on and the database names. Start-up shows it modally when the MySQL back end has no
// remembered log-on; reach it through platform::instance<dbaseconnect>(). Its result is
// init::yes: false from its opening, true once Connect has saved a working connection. Connect
// and Cancel (which ends the program) are its only ways out.
class dbaseconnect : public platform::Window {
public:
    dbaseconnect();

    void PopupMenu1_Open();
    void PopupMenu1_Change();
    bool EditField1_KeyDown(const QString& key);
    bool EditField3_KeyDown(const QString& key);
    bool EditField2_KeyDown(const QString& key);
    // Connect: checks the entries, proves a server log-on, saves the connection file (and the
    // remembered log-on when asked) and closes the dialog.
    void PushButton1_Action();
    // Cancel: ends the program; nothing is saved.
    void PushButton3_Action();

protected:
    void onOpen() override;

private:
    QString entry(const char* name, int index = platform::kNoIndex) const;
    bool takeDatabaseNames();
    void paintLogo();
};

}  // namespace ambrel
