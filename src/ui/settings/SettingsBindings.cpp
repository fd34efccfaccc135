/*
 * Moves settings between the preferences dictionary and the settings window by walking one table.
 * A row names a key, a control and a form; load and store both switch on the form, so a new
 * setting of a known form needs only a row, while a new form needs a case in both. Rows are
 * handled in table order, which matters where one depends on another. unkeptValue walks the same
 * table beforehand and reports the first text that cannot be kept, without storing anything.
 * Caption and logo rows are shown but not saved.
 */
#include "ui/settings/SettingsBindings.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "platform/Numbers.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/WidgetHelpers.h"
#include "platform/widgets/WindowInstance.h"
#include "prefs/PrinterList.h"
#include "prefs/SettingsFile.h"
#include "prefs/SettingsRecords.h"
#include "ui/settings/DatabaseActions.h"
#include "ui/settings/HandheldPorts.h"
#include "ui/settings/ListPopups.h"
#include "ui/settings/OrganisationLogo.h"
#include "ui/settings/PopupMenuList.h"
#include "ui/settings/SerialNumbers.h"
#include "ui/settings/settings.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace ambrel::ui {

namespace {

using platform::kNoIndex;
using Form = BindingForm;

// Has to match the pop-up's row text, since saving recognises the choice of no printer by
// comparing with it and then stores an empty text.
const QString kNoDefaultPrinter = QStringLiteral("No Default Printer");
const QString kFullAccessKey = QStringLiteral("fullaccess");

std::vector<SettingBinding> buildBindings() {
    std::vector<SettingBinding> table;
    const auto bind = [&table](const QString& key, std::string_view control, int index, Form form) {
        table.push_back({.key = key, .control = control, .index = index, .form = form});
    };
    const auto single = [&bind](const char16_t* key, std::string_view control, Form form) {
        bind(QString::fromUtf16(key), control, kNoIndex, form);
    };
    const auto member = [&bind](const char16_t* key, std::string_view control, int index, Form form) {
        bind(QString::fromUtf16(key), control, index, form);
    };
    // Key and control share the number, and both ends are included: 0 to 12 and, further down, 13
    // to 20 give 21 rows.
    const auto organisation = [&bind](int first, int last) {
        for (int n = first; n <= last; ++n) bind(init::companyinfoKey(n), "CompanyInfo", n, Form::Text);
    };
    // Holds the address of the title and not its text, so a title changed later, as by a
    // personality, is used at the next load. The key stays empty because nothing is stored.
    const auto caption = [&table](const QString* title, int index) {
        table.push_back({.key = {}, .control = "screentext", .index = index, .form = Form::Caption, .title = title});
    };

    // Captions 28, 27 and 32 stand beside the item, user and location counters, so the pairing of
    // title and number has to follow the page's rows.
    caption(&init::data1title, 28);
    caption(&init::data2title, 27);
    caption(&init::data3title, 32);
    single(u"userprefix", "userprefix", Form::Text);
    // Counters have a form of their own because saving pads them and updates their next-ID global,
    // where a plain text is stored as it stands.
    single(u"userserialstart", "userserialstart", Form::Counter);
    single(u"usersuffix", "usersuffix", Form::Text);
    single(u"itemprefix", "itemprefix", Form::Text);
    single(u"itemserialstart", "itemserialstart", Form::Counter);
    single(u"itemsuffix", "itemsuffix", Form::Text);
    single(u"locprefix", "locprefix", Form::Text);
    single(u"locserialstart", "locserialstart", Form::Counter);
    single(u"locsuffix", "locsuffix", Form::Text);
    single(u"serialdigits", "serialdigits", Form::Text);
    single(u"dispnumpre", "dispnumpre", Form::Text);
    single(u"dispnumbody", "dispnumbody", Form::Text);
    member(u"loanperiod", "mainprefs", 0, Form::Text);
    single(u"PrintAddressNote", "CheckBox1", Form::Check);
    organisation(0, 12);
    single(u"receipt", "despatchnote", Form::Check);
    // The despatch boxes come before the booking mode, whose change decides them.
    single(u"multiitem", "CheckBox2", Form::Check);
    single(u"batchmode", "CheckBox5", Form::Check);
    single(u"selectid", "CheckBox3", Form::Check);
    single(u"showoverdue", "CheckBox4", Form::Check);
    single(u"autollookup", "CheckBox6", Form::Check);
    single(u"readonly", "CheckBox7", Form::Check);
    member(u"backuplocation", "mainprefs", 1, Form::Text);
    member(u"personality", "mainprefs", 2, Form::Text);
    single(u"confirmbooking", "CheckBox9", Form::Check);
    member(u"sptdata", "mainprefs", 9, Form::Text);
    member(u"tarrow", "mainprefs", 10, Form::Text);
    member(u"openingscreen", "prefpop", 0, Form::Position);
    single(u"enablewebshare", "CheckBox10", Form::Check);
    single(u"enableipshare", "CheckBox11", Form::Check);
    single(u"ipshareallowed", "ipshareallowed", Form::Text);
    member(u"loanoptions", "prefpop", 1, Form::Position);
    member(u"webproxy", "mainprefs", 24, Form::Text);
    member(u"lookupservice", "mainprefs", 32, Form::Text);
    member(u"webuser", "mainprefs", 25, Form::Text);
    member(u"webpass", "mainprefs", 26, Form::Text);
    // Has to come before the password rows, because saving it needs the old full-access password
    // still in the dictionary. If the passwords were saved first with the Remove box ticked, the
    // stored one would already be empty, store would take that for an access file that could not
    // be read, and access would stay on with no password.
    member(u"enablepass", "PrefsCheckBox", 0, Form::AccessSwitch);
    member(u"fullaccess", "mainprefs", 3, Form::Password);
    member(u"reportsadmin", "mainprefs", 4, Form::Password);
    member(u"editing", "mainprefs", 5, Form::Password);
    member(u"reports", "mainprefs", 6, Form::Password);
    member(u"editimport", "mainprefs", 7, Form::Password);
    member(u"readonlyp", "mainprefs", 8, Form::Password);
    member(u"datalocation", "mainprefs", 22, Form::DataLocation);
    member(u"bookingmode", "prefpop", 4, Form::Position);
    single(u"usdollars", "CheckBox12", Form::Check);
    member(u"quenby", "prefpop", 5, Form::HandheldPort);
    member(u"ilookupfield", "prefpop", 6, Form::LookupField);
    single(u"reorderwarning", "CheckBox8", Form::Check);
    member(u"fineamount", "mainprefs", 23, Form::Text);
    member(u"fineperiod", "prefpop", 2, Form::Position);
    member(u"emailreminder", "prefpop", 3, Form::Position);
    member(u"vatrate", "mainprefs", 27, Form::Text);
    single(u"mobilereaderscreen", "CheckBox13", Form::Check);
    member(u"processname", "mainprefs", 29, Form::Text);
    single(u"alternateweb", "CheckBox14", Form::Check);
    single(u"showdebug", "CheckBox15", Form::Check);
    member(u"timeout", "mainprefs", 30, Form::Text);
    single(u"skipdueback", "CheckBox16", Form::Check);
    single(u"autocap", "CheckBox17", Form::Check);
    member(u"itemdefault", "prefpop", 7, Form::Position);
    single(u"copyloc", "CheckBox18", Form::Check);
    organisation(13, 20);
    single(u"PrintInvoice", "despatchnote1", Form::Check);
    member(u"defaultprinter", "prefpop", 8, Form::Printer);
    single(u"hideprintdialog", "CheckBox19", Form::Check);
    // The logo after its path.
    table.push_back({.key = {}, .control = "CompanyInfo", .index = 20, .form = Form::Logo});
    single(u"mobilereader", "PopupMenu12", Form::RowText);
    member(u"duedatequantity", "prefpop", 9, Form::RowText);
    return table;
}

// A row that names a missing control throws with the control's name, index and key, so a mismatch
// between table and page shows at the first load.
template <class T>
T& boundControl(const settings& window, const SettingBinding& binding) {
    const QString name = platform::toQString(binding.control);
    T* control = binding.index == kNoIndex ? window.control<T>(name) : window.control<T>(name, binding.index);
    if (control == nullptr) {
        throw platform::WindowBuildError(QStringLiteral("The settings window has no control %1(%2) for %3")
                                             .arg(name)
                                             .arg(binding.index)
                                             .arg(binding.key));
    }
    return *control;
}

platform::Dictionary& settingsDictionary() { return init::prefsdictionary; }

// Settings that the booking page reads as a number of days: any other text would be read as the
// number it begins with ("30fd00::/120" as 30) and kept as typed.
struct NumberOfDays {
    QStringView key;
    QStringView caption;
};
// unkeptValue looks keys up here; a further entry takes effect only if its row has the form Text,
// as other forms are passed over there.
constexpr NumberOfDays kNumbersOfDays[] = {{u"loanperiod", u"Days Of Loan Period (Default)"}};

// Digits, with a fraction after "." where a loan lasts part of a day; blanks around them. An empty
// field, which earlier versions kept, is read as it always was.
bool isNumberOfDays(const QString& text) {
    // Accepts "30", " 7 ", "1.5" and an empty field; refuses "30 days", "-1", ".5" and "2.", since
    // a fraction needs digits on both sides of the point.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(\\.\\d+)?)?\\s*$"));
    return number.match(text).hasMatch();
}

// The level's "Remove" box beside its password field (mainprefs 3 to 8).
platform::CheckBox& clearBox(const settings& window, int passwordMember) {
    // Member 3 gives box 0 and member 8 gives box 5; other numbers fall outside the page's six
    // boxes.
    return window.ClearPassword(passwordMember - 3);
}

void load(settings& window, const SettingBinding& binding) {
    platform::Dictionary& values = settingsDictionary();
    const QString& key = binding.key;
    switch (binding.form) {
        case Form::Text:
        case Form::Counter:
        case Form::DataLocation:
            boundControl<platform::EditField>(window, binding).setText(values.text(key));
            break;
        case Form::Password:
            // A stored password is a hash; the field shows nothing, and nothing typed keeps it.
            boundControl<platform::EditField>(window, binding).setText(QString());
            clearBox(window, binding.index).setValue(false);
            break;
        case Form::Check:
        case Form::AccessSwitch:
            boundControl<platform::CheckBox>(window, binding).setValue(values.boolean(key));
            break;
        case Form::Position:
            // The row number itself is the setting, so reordering or inserting rows in such a
            // pop-up changes what a stored value means.
            boundControl<platform::PopupMenu>(window, binding).setListIndex(values.integer(key));
            break;
        case Form::RowText: {
            PopupMenuList list(boundControl<platform::PopupMenu>(window, binding));
            init::SetMenuSelection(&list, values.text(key));
            break;
        }
        case Form::Printer:
            // With no printer stored, the selection is left as it stands and the pop-up is not
            // even looked up.
            if (!values.text(key).isEmpty()) {
                PopupMenuList list(boundControl<platform::PopupMenu>(window, binding));
                init::SetMenuSelection(&list, values.text(key));
            }
            break;
        case Form::LookupField:
            // The setting holds a field number and not a row, so lookupRow translates it here and
            // lookupField translates it back on saving.
            boundControl<platform::PopupMenu>(window, binding).setListIndex(listpopups::lookupRow(values.integer(key)));
            break;
        case Form::HandheldPort: {
            const QString port = values.text(key);
            // This stored name is emptied in the dictionary instead of being selected, so loading
            // changes the setting itself, even if the window is never saved.
            if (platform::sameText(port, u"Bluetooth-Modem")) {
                values.setValue(key, QString());
            } else {
                handheld::selectPort(window, port);
            }
            break;
        }
        case Form::Caption:
            // A title "item" gives "Next Item Serial Number".
            boundControl<platform::Control>(window, binding)
                .setText(QStringLiteral("Next ") + platform::titleCase(*binding.title) +
                         QStringLiteral(" Serial Number"));
            break;
        case Form::Logo:
            logo::load(window);
            break;
    }
}

bool fullAccessPasswordGiven(const settings& window) {
    // Typed text counts even with Remove ticked, which matches how the password form is saved:
    // typed text wins there too.
    if (!window.mainprefs(3).text().isEmpty()) return true;
    // Otherwise a stored password counts only while its Remove box is clear, for a ticked box
    // means that the password goes at this save.
    return !clearBox(window, 3).value() && !settingsDictionary().text(kFullAccessKey).isEmpty();
}

void store(settings& window, const SettingBinding& binding) {
    platform::Dictionary& values = settingsDictionary();
    const QString& key = binding.key;
    switch (binding.form) {
        case Form::Text:
            values.setValue(key, boundControl<platform::EditField>(window, binding).text());
            break;
        case Form::DataLocation: {
            QString typed = boundControl<platform::EditField>(window, binding).text();
            // So "/data" is passed on as "/data/", while an empty text stays empty and does not
            // turn into the root folder.
            if (!typed.isEmpty() && !typed.endsWith(u'/')) typed += u'/';
            // Taken for the next start, or declined and left as it was.
            databaseactions::useDataLocationAtNextStart(typed);
            break;
        }
        case Form::Counter:
            // storeCounter finds the field by the control's name, so a counter row needs a control
            // from its table; it also pads the text shown and updates the global.
            values.setValue(key, serialnumbers::storeCounter(window, platform::toQString(binding.control)));
            break;
        case Form::Password: {
            const QString typed = boundControl<platform::EditField>(window, binding).text();
            if (!typed.isEmpty()) {
                values.setValue(key, typed);
            } else if (clearBox(window, binding.index).value()) {
                values.setValue(key, QString());
            }
            break;
        }
        case Form::Check:
            values.setValue(key, boundControl<platform::CheckBox>(window, binding).value());
            break;
        case Form::AccessSwitch: {
            bool on = boundControl<platform::CheckBox>(window, binding).value();
            // A check that is on without a full-access password comes from an access file that could
            // not be read whole: it stays on until the operator turns it off.
            const bool failedClosed = values.boolean(key) && values.text(kFullAccessKey).isEmpty();
            // Take a ticked box with no password typed or stored. If the setting was off, the
            // switch goes back to off and the message appears; if it was already on, failedClosed
            // holds and it stays on.
            if (on && !failedClosed && !fullAccessPasswordGiven(window)) {
                // Every log-on would then be refused, full access included.
                on = false;
                platform::responder().message(
                    QStringLiteral("Password access stays off: it needs an Admin (Full) Access password."));
            }
            values.setValue(key, on);
            break;
        }
        case Form::Position:
            values.setValue(key, boundControl<platform::PopupMenu>(window, binding).listIndex());
            break;
        case Form::RowText: {
            const platform::PopupMenu& list = boundControl<platform::PopupMenu>(window, binding);
            // No row: the stored value is none of this list's rows (the reader window keeps rows of
            // its own there); it stays stored.
            if (list.listIndex() >= 0) values.setValue(key, list.text());
            break;
        }
        case Form::Printer: {
            const platform::PopupMenu& list = boundControl<platform::PopupMenu>(window, binding);
            // No row: the stored queue is not there now; it stays stored.
            if (list.listIndex() < 0) break;
            values.setValue(key, platform::sameText(list.text(), kNoDefaultPrinter) ? QString() : list.text());
            break;
        }
        case Form::LookupField: {
            const auto field = listpopups::lookupField(boundControl<platform::PopupMenu>(window, binding).listIndex());
            if (field) values.setValue(key, *field);
            break;
        }
        case Form::HandheldPort: {
            const platform::PopupMenu& list = boundControl<platform::PopupMenu>(window, binding);
            if (list.listIndex() >= 0) values.setValue(key, list.text());
            break;
        }
        // Nothing to store: the captions come from the record titles, and the logo's path is saved
        // by its own text row.
        case Form::Caption:
        case Form::Logo:
            break;
    }
}

}  // namespace

const std::vector<SettingBinding>& settingBindings() {
    // Built on first use and shared afterwards; the caption titles are still read afresh, through
    // their pointers.
    static const std::vector<SettingBinding> table = buildBindings();
    return table;
}

void screenloadprefs() {
    settings& window = settings::instance();
    for (const SettingBinding& binding : settingBindings()) load(window, binding);
}

// Reads the window's fields, not the dictionary, and gives the message for the first text that
// fails in table order, or no value when none does. For one field the number of days is tested
// first, then the length, then the least value.
std::optional<QString> unkeptValue() {
    const settings& window = settings::instance();
    for (const SettingBinding& binding : settingBindings()) {
        // Passwords, counters and the data location are edit fields too, but are not tested here.
        if (binding.form != Form::Text) continue;
        const QString text = boundControl<platform::EditField>(window, binding).text();
        if (const auto days = std::find_if(std::begin(kNumbersOfDays), std::end(kNumbersOfDays),
                                           [&](const NumberOfDays& field) { return field.key == binding.key; });
            days != std::end(kNumbersOfDays) && !isNumberOfDays(text)) {
            return QStringLiteral("\"%1\" is not a number of days. Please type the %2 as a number, such as 30.")
                .arg(text, days->caption);
        }
        if (!init::fitsSettingsRecord(binding.key, text)) {
            return QStringLiteral(
                       "The text \"%1...\" is too long for the settings file, which keeps 255 bytes of "
                       "it. Please shorten it.")
                .arg(text.left(40));
        }
        // A key without a record, or whose record sets no minimum, has no lower limit. A number
        // equal to the minimum passes.
        const auto record = std::find_if(init::settingsRecords().cbegin(), init::settingsRecords().cend(),
                                         [&](const init::SettingsRecord& row) { return row.key == binding.key; });
        // An empty field stands for the default, which the setting's readers take for it too.
        if (record != init::settingsRecords().cend() && record->minimum && !text.trimmed().isEmpty() &&
            platform::leadingInteger(text) < *record->minimum) {
            return QStringLiteral("%1 is below the least this setting takes, %2.").arg(text).arg(*record->minimum);
        }
    }
    return std::nullopt;
}

// Makes no checks like those of unkeptValue, so a caller that wants to refuse a text has to ask
// there first. Besides filling the dictionary, it changes the next-ID globals through the counter
// rows.
void screensaveprefs() {
    settings& window = settings::instance();
    for (const SettingBinding& binding : settingBindings()) store(window, binding);
}

}  // namespace ambrel::ui
