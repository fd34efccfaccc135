#pragma once

#include "platform/widgets/Window.h"

namespace ambrel::ui {

class MainWindow;

// The Credit or Debit window: pays money into or takes it out of the balance of the user on the
// user page without leaving that page. A "Credit" box and a "Withdrawal" box, each a user ID and an
// amount, and "Cancel". Return, Enter or Tab in an amount hands that box to the money box
// (through the money-box page's fields of the same names) and closes the window.
class Creditdebit : public platform::Window {
public:
    Creditdebit();

    // The one instance: made (and opened) on first use, the same one while it is open.
    static Creditdebit& instance();

    // Handlers.
    bool EditField1_KeyDown(const QString& key);
    bool EditField2_KeyDown(const QString& key);
    void EditField5_TextChange();
    bool EditField5_KeyDown(const QString& key);
    void EditField6_TextChange();
    bool EditField6_KeyDown(const QString& key);
    bool Box1_MouseDown(int x, int y);
    void Box1_MouseUp(int x, int y);

protected:
    void onOpen() override;

private:
    // An ID field: Return, Enter and Tab go to the box's amount; "=" is never typed.
    bool idKey(const QString& key, const char16_t* amountField);
    // An amount field: Return, Enter and Tab submit the box with the money box's entry code.
    bool amountKey(const QString& key, const char16_t* idField, const char16_t* amountField, int code);
};

// A click on the user page's balance ("Deposit Held"): the record on screen is saved and marked as
// changed, and the window opens with the user's ID in both boxes.
void openCreditdebit(MainWindow& window);

}  // namespace ambrel::ui
