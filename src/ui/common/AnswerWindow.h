#pragma once

#include "platform/widgets/Window.h"

namespace ambrel::ui {

// The user name and password prompt: a heading, a user-name row (which the caller may hide), a
// masked password row, OK and Cancel. It judges nothing: OK leaves the two texts in
// init::diaanswer, and the outcome is datastore::dbuserret (-1 while open, 1 OK, 0 Cancel).
class AnswerWindow : public platform::Window {
public:
    AnswerWindow();

    static AnswerWindow& instance();

    bool user_KeyDown(const QString& key);
    bool password_KeyDown(const QString& key);
    void PushButton1_Action();
    void PushButton2_Action();

protected:
    void onOpen() override;
};

}  // namespace ambrel::ui
