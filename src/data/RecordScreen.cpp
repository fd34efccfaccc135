/*
 * Keeps one shared pointer to the record screen, null until setRecordScreen installs one; the
 * screen is not deleted here.
 */
#include "data/RecordScreen.h"

namespace ambrel::datastore {

namespace {

RecordScreen*& installedRecordScreen() {
    static RecordScreen* screen = nullptr;
    return screen;
}

}  // namespace

RecordScreen::~RecordScreen() = default;

RecordScreen* recordScreen() { return installedRecordScreen(); }

void setRecordScreen(RecordScreen* screen) { installedRecordScreen() = screen; }

}  // namespace ambrel::datastore
