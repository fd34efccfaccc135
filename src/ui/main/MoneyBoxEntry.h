#pragma once

#include <QString>

namespace ambrel::ui {
class main;
}

// The keys of the money-box page's entry fields: a user ID field hands on to its amount, an amount
// posts the credit or the withdrawal, and the search field finds users.
namespace ambrel::ui::moneybox {

bool EditField1_KeyDown(main& w, const QString& key);
bool EditField2_KeyDown(main& w, const QString& key);
bool EditField5_KeyDown(main& w, const QString& key);
bool EditField6_KeyDown(main& w, const QString& key);
void EditField7_GotFocus(main& w);
bool EditField7_KeyDown(main& w, const QString& key);

}  // namespace ambrel::ui::moneybox
