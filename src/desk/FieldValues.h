#pragma once

#include "desk/MainWindowFields.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace ambrel::desk {

// Main window fields held in memory: what the engine uses before the main window is there, and
// what tests hand it in place of the window.
class FieldValues : public MainWindowFields {
public:
    QString text(Field field) const override { return values.value(field); }
    void setText(Field field, const QString& text) override { values.insert(field, text); }
    void setFocus(Field field) override { focus = field; }
    bool quantityRowShown() const override { return quantityRow; }
    int imposcre() const override { return importScreen; }
    void resetbookingscreen() override;
    bool lookupuser(int which) override { return onLookupuser ? onLookupuser(which) : true; }

    QHash<Field, QString> values;
    std::optional<Field> focus;
    bool quantityRow = false;
    int importScreen = 0;
    int resets = 0;
    // What the booking screen does on a reset and on a user lookup; nothing when empty.
    std::function<void()> onReset;
    std::function<bool(int)> onLookupuser;
};

}  // namespace ambrel::desk
