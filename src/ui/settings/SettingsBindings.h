#pragma once

#include <QString>

#include <optional>

#include <string_view>
#include <vector>

// The one table that binds the settings to the settings window's controls, and the two loops that
// walk it: loading every control from the settings when the window opens, and storing every
// control back when the operator confirms the window. Neither writes a file: the settings reach
// the settings file at the preference store's next save.
namespace ambrel::ui {

// How a setting is held by its control.
enum class BindingForm {
    Text,          // an edit field's text, both ways
    Check,         // a check box's tick, as a Boolean
    Position,      // a list's selected row, from 0 (-1 for none), as a whole number
    RowText,       // the list row whose text equals the value; the selected row's text back
    Printer,       // a named print queue, or "No Default Printer" for none (the empty text)
    LookupField,   // an item field number, shown as the row that names that field
    HandheldPort,  // the second handheld model's serial port
    Counter,       // the next counter of generated IDs, padded to the width field when stored
    Password,      // an access password: never shown; a typed one replaces the stored one
    AccessSwitch,  // "Enable Password Access": on only with an Admin (Full) Access password
    DataLocation,  // the embedded database folder, also into its connection global when stored
    Caption,       // "Next <record title> Serial Number", shown only
    Logo,          // the organisation logo read from the path in CompanyInfo 20, shown only
};

struct SettingBinding {
    QString key;               // the setting; for Caption, the record title's name
    std::string_view control;  // the control's name
    int index;                 // the array member, or platform::kNoIndex
    BindingForm form;
    const QString* title = nullptr;  // Caption: the record title it shows
};

// In loading order: controls whose handlers act on loaded values come where those handlers expect
// them (the despatch check boxes before the booking mode, the logo path before the logo).
const std::vector<SettingBinding>& settingBindings();

// Every bound control of the settings window from the settings. Setting a
// control raises its change or action handler. The only setting it changes is a handheld port of
// "Bluetooth-Modem", which becomes empty.
void screenloadprefs();
// What OK refuses because the settings file could not keep it as shown: a text longer than its
// record, or a number below the least its record reads back. The operator's message, or nothing.
std::optional<QString> unkeptValue();
// Every bound control back into the settings, and the counters and the
// embedded database folder into their globals.
void screensaveprefs();

}  // namespace ambrel::ui
