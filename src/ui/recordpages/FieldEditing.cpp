/*
 * Handles typing, focus and menus in the item, user and location fields of the record pages. Key
 * presses mark the record changed and move the cursor along a set path; text changes rebuild the
 * summary lines in the copycat labels from the fields; leaving a field may capitalise it. Users
 * and locations share the Userfield array, split at index 75, so handlers work out the record kind
 * from the index. registerFieldHandlers() ties these functions to the events by name, and
 * capitaliseFieldInUse() covers the field that still has the cursor.
 */
#include "ui/recordpages/FieldEditing.h"

#include "core/EditRight.h"
#include "core/Init.h"
#include "data/records/RecordStore.h"
#include "data/schema/ItemColumns.h"
#include "desk/RecordDesk.h"
#include "platform/Text.h"
#include "platform/widgets/EditField.h"
#include "ui/main/Creditdebit.h"
#include "ui/main/ItemDetailLists.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/recordpages/PickLists.h"
#include "ui/recordpages/RecordPageSupport.h"
#include "ui/recordpages/SaveOnLeave.h"

#include <QMetaObject>
#include <QWidget>

#include <algorithm>

namespace ambrel::ui::recordpages {

namespace {

// Userfield indices from here on are location fields; subtracting this gives the location's
// column, so 77 is column 2.
constexpr int kFirstLocationField = 75;
constexpr int kBalanceField = 24;

bool isReturn(int code) { return code == platform::key::Return || code == platform::key::Enter; }

// Focus refused: the operator may not change records, so no field may hold the cursor.
void refuseFocusWhenReadOnly(platform::Control* field) {
    // Runs after the field has received focus and takes it away again.
    if (field != nullptr && !init::mayEdit()) field->widget()->clearFocus();
}

// Leaving a field capitalises each word unless the text is all capitals already. Capitals put on a
// text as it was loaded or saved are the page's, not the operator's: no change to save.
void capitalise(platform::Control* field, RecordKind kind, int column) {
    if (field == nullptr || !init::prefsdictionary.boolean(QStringLiteral("autocap"))) return;
    const QString text = field->text();
    // Also ends here for text without any lower-case letters, such as an empty field or a plain
    // number.
    if (text == text.toUpper()) return;
    const QString capitalised = platform::titleCase(text);
    field->setText(capitalised);
    // Given the text before and after, so the new capitals can be told from the operator's own
    // typing.
    datastore::reshown(kind, column, text, capitalised);
}

void focusField(MainWindow& window, bool items, int index) {
    platform::EditField* field = items ? window.Itemfield(index) : window.Userfield(index);
    // Past the last field the focus stays where it is.
    if (field != nullptr) field->setFocus();
}

QString itemText(const MainWindow& window, int index) { return controlText(window, u"Itemfield", index); }

// The status line ends in IN or NEW: the item is in, so no due date or holder is shown.
bool statusIsIn(const MainWindow& window) {
    // Reads the finished label, not the field: "Status - This Item is IN" ends in IN. The wording
    // set for field 7 must therefore keep the status at the very end.
    const QString status = controlText(window, u"copycat", 9);
    return platform::sameText(status.right(2), u"IN") || platform::sameText(status.right(3), u"NEW");
}

// Fields 9 and 12 look at the status line as it stands at that moment, so field 7 has to be filled
// before them for the due date and holder to be shown or hidden correctly. Pairs such as 10 and 11
// rebuild the whole line from both fields, so either may change first.
void itemTextChanged(MainWindow& window, int index) {
    const QString text = itemText(window, index);
    switch (index) {
        case 7:
            setControlText(window, u"copycat", 9,
                           QStringLiteral("Status - This ") + init::data1title + QStringLiteral(" is ") + text);
            break;
        case 9:
            setControlText(window, u"copycat", 6,
                           statusIsIn(window) ? QString() : QStringLiteral("Due Back - ") + text);
            break;
        case 10:
        case 11:
            setControlText(window, u"copycat", 1,
                           QStringLiteral("Booked on - ") + itemText(window, 10) + u'@' + itemText(window, 11));
            break;
        case 12:
            setControlText(
                window, u"copycat", 7,
                statusIsIn(window) ? QString() : titleOf(RecordKind::User) + QStringLiteral(" ID - ") + text);
            break;
        case 13:
        case 14:
            setControlText(window, u"copycat", 8,
                           QStringLiteral("Last updated - ") + itemText(window, 13) + QStringLiteral(" @ ") +
                               itemText(window, 14));
            break;
        case 33:
        case 34:
            calcdepreciation(window);
            break;
        // A case label like the numbers above, so this position must differ from all of them or
        // the switch will not compile.
        case databaseutils::kItemLocation.position:
            setControlText(window, u"copycat", 10, QStringLiteral("Location - ") + text);
            break;
        default:
            break;
    }
}

// The field after each on Return, where it is not simply the next one.
int nextItemField(int index) {
    // From 6 the cursor goes to 16, then 36, then 19; 25 leads back to 1.
    switch (index) {
        case 6:
            return 16;
        case 16:
        case databaseutils::kItemStock.position:
            return 36;
        case 36:
            return 19;
        case 25:
            return 1;
        default:
            return index + 1;
    }
}

// Returns true when the key has been dealt with here and false to let the field have it. The
// record is marked changed before the key is looked at.
bool itemKey(MainWindow& window, int index, const QString& key) {
    markChanged(window, RecordKind::Item);
    const int code = platform::keyCode(key);
    if (isReturn(code)) {
        // A negative preference counts as field 0. This test comes before the others, so in the
        // lookup field Return always goes to index + 1, even from 6, which otherwise leads to 16,
        // and even from the notes in 8. The lookup itself runs only when "autollookup" is on.
        if (index == std::max(0, init::prefsdictionary.integer(QStringLiteral("ilookupfield")))) {
            if (init::prefsdictionary.boolean(QStringLiteral("autollookup"))) {
                MainServices::current().records->ilookup(window, itemText(window, index));
            }
            focusField(window, true, index + 1);
            return true;
        }
        // The older notes take the line break.
        if (index == 8) return false;
        focusField(window, true, nextItemField(index));
        return true;
    }
    // Fields 1 to 7 open lists 0 to 6. Field 16 shares the list of field 7, so it also opens list
    // 6.
    if (code == platform::key::Escape && ((index >= 1 && index <= 7) || index == 16)) {
        openValueListEditor(window, (index == 16 ? 7 : index) - 1);
    }
    return false;
}

void itemMenu(int index, QStringList& rows) {
    rows << QStringLiteral("Copy") << QStringLiteral("Paste");
    // Cloning is offered on field 0 alone, and itemMenuChoice() checks the index again.
    if (index == 0) {
        rows << QStringLiteral("-")
             << QStringLiteral("Clone ") + titleOf(RecordKind::Item) + QStringLiteral(" With Next Serial Number");
    }
}

void itemMenuChoice(MainWindow& window, int index, const QString& chosen) {
    platform::EditField* field = window.Itemfield(index);
    if (field == nullptr) return;
    if (chosen == u"Copy" || chosen == u"Paste") {
        // Calls the widget's slot by name, so the code need not know which Qt edit class is behind
        // the field.
        QMetaObject::invokeMethod(field->widget(), chosen == u"Copy" ? "copy" : "paste");
        return;
    }
    // The caption shows the title in title case; the stored title may be written otherwise.
    if (index == 0 &&
        platform::sameText(chosen,
                           QStringLiteral("Clone ") + init::data1title + QStringLiteral(" With Next Serial Number")) &&
        init::checkEditRight()) {
        // Reached only after the caption matches and the edit right is granted; the right is
        // tested last, so other choices do not trigger that check.
        desk::cloneitemonscreen();
    }
}

void userTextChanged(MainWindow& window, int index) {
    // Only the date and time of the last update feed a label. copycat9 is a control of its own,
    // not index 9 of copycat.
    if (index != 21 && index != 22) return;
    setControlText(window, u"copycat9", platform::kNoIndex,
                   QStringLiteral("Last updated ") + controlText(window, u"Userfield", 21) + QStringLiteral(" @ ") +
                       controlText(window, u"Userfield", 22));
}

bool userKey(MainWindow& window, int index, const QString& key) {
    markChanged(window, index >= kFirstLocationField ? RecordKind::Location : RecordKind::User);
    // The balance changes only through the money box.
    if (index == kBalanceField) return true;
    const int code = platform::keyCode(key);
    if (code != platform::key::Return && code != platform::key::Tab) return false;
    if (index == 20) {
        // The notes take Return as a line break; Tab goes back to the title.
        if (code == platform::key::Return) return false;
        focusField(window, false, 1);
        return true;
    }
    // Skips 6 and 7 after field 5, and 10 after field 9. Location fields simply go to the next
    // index.
    focusField(window, false, index == 5 ? 8 : index == 9 ? 11 : index + 1);
    return true;
}

void balanceClicked(MainWindow& window) {
    // The right is checked before the money box opens, so without it the click changes nothing.
    if (!init::checkEditRight()) return;
    openCreditdebit(window);
}

}  // namespace

// For use while the cursor is still in a field: that field has not had its LostFocus, so its
// capitals would otherwise be missing. Walks the kind's columns, maps each to its control index
// and stops at the one with focus; with none focused it does nothing.
void capitaliseFieldInUse(MainWindow& window, RecordKind kind) {
    const datastore::RecordKindRow& row = datastore::recordKind(kind);
    for (int column = 0; column < row.names.size(); ++column) {
        platform::Control* field = window.control(row.fields, row.field(column));
        if (field != nullptr && field->hasFocus()) return capitalise(field, kind, column);
    }
}

void registerFieldHandlers() {
    MainHandlers::set("Itemfield_GotFocus", [](MainWindow& window, platform::EventArgs& args) {
        refuseFocusWhenReadOnly(window.Itemfield(args.index));
        return false;
    });
    MainHandlers::set("Itemfield_LostFocus", [](MainWindow& window, platform::EventArgs& args) {
        // For items the control index is also the column, so no offset is needed.
        capitalise(window.Itemfield(args.index), RecordKind::Item, args.index);
        return false;
    });
    MainHandlers::set("Itemfield_TextChange", [](MainWindow& window, platform::EventArgs& args) {
        itemTextChanged(window, args.index);
        return false;
    });
    MainHandlers::set("Itemfield_KeyDown", [](MainWindow& window, platform::EventArgs& args) {
        return itemKey(window, args.index, args.text);
    });
    MainHandlers::set("Itemfield_ConstructContextualMenu", [](MainWindow&, platform::EventArgs& args) {
        // The rows pointer can be null, in which case no menu entries are added.
        if (args.rows != nullptr) itemMenu(args.index, *args.rows);
        return true;
    });
    MainHandlers::set("Itemfield_ContextualMenuAction", [](MainWindow& window, platform::EventArgs& args) {
        itemMenuChoice(window, args.index, args.text);
        return true;
    });

    MainHandlers::set("Userfield_GotFocus", [](MainWindow& window, platform::EventArgs& args) {
        refuseFocusWhenReadOnly(window.Userfield(args.index));
        return false;
    });
    MainHandlers::set("Userfield_LostFocus", [](MainWindow& window, platform::EventArgs& args) {
        // The kind and the column must be shifted together: index 75 is column 0 of a location,
        // while 20 is column 20 of a user.
        const bool location = args.index >= kFirstLocationField;
        capitalise(window.Userfield(args.index), location ? RecordKind::Location : RecordKind::User,
                   location ? args.index - kFirstLocationField : args.index);
        return false;
    });
    MainHandlers::set("Userfield_TextChange", [](MainWindow& window, platform::EventArgs& args) {
        userTextChanged(window, args.index);
        return false;
    });
    MainHandlers::set("Userfield_KeyDown", [](MainWindow& window, platform::EventArgs& args) {
        return userKey(window, args.index, args.text);
    });
    // Takes the press on the balance field alone; the release below then opens the money box.
    // Other fields return false and keep their normal mouse behaviour.
    MainHandlers::set("Userfield_MouseDown",
                      [](MainWindow&, platform::EventArgs& args) { return args.index == kBalanceField; });
    MainHandlers::set("Userfield_MouseUp", [](MainWindow& window, platform::EventArgs& args) {
        if (args.index == kBalanceField) balanceClicked(window);
        return false;
    });
}

}  // namespace ambrel::ui::recordpages
