#pragma once

#include "ui/main/RecordCommands.h"

namespace ambrel::ui {

// The main window's record commands that the item details carry out: the internet item lookups.
// The record pages' own commands derive from this class, so that one provider serves both.
class ItemDetailRecords : public RecordCommands {
public:
    void ilookup(MainWindow& window, const QString& code) override;
    void ilookupallnew(MainWindow& window) override;
};

}  // namespace ambrel::ui
