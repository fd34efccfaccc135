/*
 * Lets desk code read, write and focus the main window's controls through Field values, without
 * knowing their names. The object installs itself as the desk's current fields when built and
 * uninstalls itself when destroyed. Text and focus calls look the control up afresh through one
 * table, so no control pointer is kept between calls.
 */
#include "ui/main/MainEngineFields.h"

#include "ui/main/BookingPage.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"

#include <array>
#include <string_view>

namespace ambrel::ui {

namespace {

using desk::Field;

struct FieldControl {
    Field field;
    std::u16string_view name;
    int index;
};

// Each field and the control that shows it.
constexpr std::array kControls = {
    FieldControl{Field::userid, u"userid", platform::kNoIndex},
    FieldControl{Field::itemid, u"itemid", platform::kNoIndex},
    FieldControl{Field::BookQuantity, u"BookQuantity", platform::kNoIndex},
    FieldControl{Field::dueback, u"dueback", platform::kNoIndex},
    FieldControl{Field::copycat0, u"copycat", 0},
    FieldControl{Field::transactionid, u"transactionid", platform::kNoIndex},
    FieldControl{Field::EditField1, u"EditField1", platform::kNoIndex},
    FieldControl{Field::EditField2, u"EditField2", platform::kNoIndex},
    FieldControl{Field::EditField5, u"EditField5", platform::kNoIndex},
    FieldControl{Field::EditField6, u"EditField6", platform::kNoIndex},
    FieldControl{Field::Itemfield0, u"Itemfield", 0},
    FieldControl{Field::Itemfield2, u"Itemfield", 2},
    FieldControl{Field::Itemfield35, u"Itemfield", 35},
    FieldControl{Field::Userfield0, u"Userfield", 0},
    FieldControl{Field::Userfield24, u"Userfield", 24},
};

}  // namespace

MainEngineFields::MainEngineFields(MainWindow& window) : window_(window) { desk::setMainWindowFields(this); }

// Clears the desk's pointer without asking whose it is, so only one instance may be alive at a
// time.
MainEngineFields::~MainEngineFields() { desk::setMainWindowFields(nullptr); }

// Walks the table to the field's row: Itemfield35 becomes control(u"Itemfield", 35), while userid,
// having no index, is asked for by name alone. Null means no row or no such control, and callers
// must test for it.
platform::Control* MainEngineFields::control(Field field) const {
    for (const FieldControl& row : kControls) {
        if (row.field != field) continue;
        const QStringView name(row.name.data(), static_cast<qsizetype>(row.name.size()));
        return row.index == platform::kNoIndex ? window_.control(name) : window_.control(name, row.index);
    }
    return nullptr;
}

// A missing control reads as empty text, the same as a blank field.
QString MainEngineFields::text(Field field) const {
    const platform::Control* shown = control(field);
    return shown != nullptr ? shown->text() : QString();
}

void MainEngineFields::setText(Field field, const QString& text) {
    if (platform::Control* shown = control(field)) shown->setText(text);
}

void MainEngineFields::setFocus(Field field) {
    if (platform::Control* shown = control(field)) shown->setFocus();
}

bool MainEngineFields::quantityRowShown() const {
    const platform::Control* row = window_.control(u"bookquancan");
    return row != nullptr && row->visible();
}

int MainEngineFields::imposcre() const { return bookingpage::pickTarget(window_).imposcre; }

void MainEngineFields::resetbookingscreen() { window_.resetbookingscreen(); }

// The service is fetched at each call, so booking must be set before the desk looks a user up.
bool MainEngineFields::lookupuser(int which) { return MainServices::current().booking->lookupuser(window_, which); }

}  // namespace ambrel::ui
