#pragma once

#include <QString>

namespace ambrel::ui {
class MainWindow;
}

// The keys of the money-box page's entry fields: a user ID field hands on to its amount, an amount
// posts the credit or the withdrawal, and the search field finds users.
namespace ambrel::ui::moneybox {

bool EditField1_KeyDown(MainWindow& w, const QString& key);
bool EditField2_KeyDown(MainWindow& w, const QString& key);
bool EditField5_KeyDown(MainWindow& w, const QString& key);
bool EditField6_KeyDown(MainWindow& w, const QString& key);
void EditField7_GotFocus(MainWindow& w);
bool EditField7_KeyDown(MainWindow& w, const QString& key);

}  // namespace ambrel::ui::moneybox
