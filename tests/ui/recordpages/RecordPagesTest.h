#pragma once

#include "ui/records/RecordPageTest.h"

#include "data/TestDatabases.h"

#include "platform/widgets/Control.h"
#include "platform/widgets/EditField.h"

#include <QString>

namespace ambrel::testing {

// The record pages' behaviour installed on a fresh main window, shown and active, over a fresh
// embedded database; the operator's keys go to the controls as the window system delivers them.
class RecordPagesTest : public RecordPageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Typed characters, and single keys by their Qt key code.
    void typeKeys(platform::Control& control, const QString& text);
    void pressKey(platform::Control& control, int qtKey, const QString& text = {});
    platform::EditField& item(int index);
    platform::EditField& user(int index);
    platform::Control& control(const char* name, int index = platform::kNoIndex);
    void showPage(int page);
    // The stored records counted again, as the start-up counts them.
    void recount();
    // The control that holds the keyboard focus in the main window; nullptr for none.
    const platform::Control* focused();
};

}  // namespace ambrel::testing
