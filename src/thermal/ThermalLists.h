#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// What the lists of the thermal printer window offer: the rows of each list and the one chosen
// when the window is made. The print queues are the system's and not among them.
namespace ambrel::thermal {

struct ListRows {
    QStringView control;
    QStringList rows;
    QString chosen;  // none: the text stays empty until the settings file gives one
};
std::span<const ListRows> listRows();
// The rows of a list; nullptr for one that is not among them.
const ListRows* listRowsOf(QStringView control);

}  // namespace ambrel::thermal
