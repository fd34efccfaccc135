#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The value lists of the item page's pick lists: the files "datalist" + N in the folder DataList
// beside the program, one value a line. A first line of two or more "|"-separated values is a
// selector line: the value of another field picks one of them, and its position k names the
// sub-list "datalist" + N + "." + k that is offered instead.
namespace ambrel::ui::recordpages {

QString valueListPath(int list);
bool valueListExists(int list);

// The rows of list N for the text of its selecting field; nothing when the list cannot be read.
// A list with nothing left to offer gives one blank row.
std::optional<QStringList> valueListRows(int list, const QString& selecting);

}  // namespace ambrel::ui::recordpages
