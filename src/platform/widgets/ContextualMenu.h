#pragma once

#include "platform/widgets/Control.h"

#include <QStringList>

namespace ambrel::platform {

// An invisible control holding rows of text that code pops up at the pointer (through the
// responder, so that tests choose the row). Action hands the chosen row's text to the handler;
// a row "-" is a separator line.
class ContextualMenu : public Control {
public:
    explicit ContextualMenu(QWidget* parent);

    void addRow(const QString& text) { rows_ << text; }
    void deleteAllRows() { rows_.clear(); }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    QString row(int index) const { return rows_.value(index); }
    // Shows the menu at the pointer; the chosen row raises Action. Returns the chosen row's text,
    // or "" when the operator dismissed the menu.
    QString popup();

private:
    QStringList rows_;
};

}  // namespace ambrel::platform
