#pragma once

#include "ui/main/ListedRecords.h"

#include <QString>

#include <optional>

class QPainter;

namespace ambrel::ui {

class MainWindow;

// The kind of record whose title the page title names, tested item, user, location in that order,
// each by its title as stored and in title case; nothing when it names none (a report's list).
std::optional<ListedRecord> kindByPageTitle(const QString& pageTitle);

// Opens a record on its record page: shows the kind's page (its page-change handling runs), titles
// it with the kind's title in title case + " Details" and loads the record with that ID, which
// becomes the record on screen at its place in its table, so that previous and next step on from it.
void openRecordPage(MainWindow& window, ListedRecord kind, const QString& id);

// The record list ListBox1: a double click, or Return or Enter, opens the chosen row's record: the
// record the row was made from when a layout's list job made it, else by the page title's kind with
// the ID in the first column ("No linked record" when the title names none); the rows are shaded in
// the program's list look.
void ListBox1_DoubleClick(MainWindow& window);
bool ListBox1_KeyDown(MainWindow& window, const QString& key);
bool ListBox1_CellBackgroundPaint(MainWindow& window, QPainter& g, int row);

}  // namespace ambrel::ui
