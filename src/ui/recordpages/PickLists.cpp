/*
 * Links the arrows of the item page to value lists, to the value-list editor and to the location
 * picker. A pressed arrow stores its list number in popuplistchoice, the menu is filled from that
 * number, and the menu's action uses the same number to find the receiving field. The number must
 * therefore be set before the menu is filled and stay unchanged until a value is chosen.
 * enableparts decides which arrows can be pressed at all.
 */
#include "ui/recordpages/PickLists.h"

#include "core/EditRight.h"
#include "platform/Text.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/ChoiceWindow.h"
#include "ui/common/ListWindow.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowState.h"
#include "ui/recordpages/RecordPageSupport.h"
#include "ui/recordpages/SaveOnLeave.h"
#include "ui/recordpages/ValueLists.h"

#include <tuple>

namespace ambrel::ui::recordpages {

namespace {

constexpr int kValueLists = 15;
// Value lists 1 to 15 belong to arrows 0 to 14, so the location arrow takes the next index, 15.
constexpr int kLocationArrow = 15;

// The field that receives a value of list N.
int receivingField(int list) {
    // Lists 1 to 6 fill the field of their own number. Lists 7 and 8 are exceptions, and from 9 on
    // the field is ten higher: list 9 fills field 19 and list 15 fills field 25.
    if (list == 7) return 16;
    if (list == 8) return 36;
    if (list >= 9) return list + 10;
    return list;
}

void openLocationPicker(bool show) {
    ListWindow& picker = ListWindow::instance();
    picker.datalist = QStringLiteral("ambrelloc");
    picker.getlocationlist();
    if (show) picker.show();
}

void arrowPressed(MainWindow& window, int index) {
    // Tested first because this arrow has no value list, and index + 1 would give 16, past the
    // last list.
    if (index == kLocationArrow) {
        openLocationPicker(true);
        return;
    }
    if (labelEditing(window, RecordKind::Item)) {
        openValueListEditor(window, index);
        return;
    }
    // Choosing a value changes the record: only for an operator who may change records.
    if (!init::checkEditRight()) return;
    // Arrow 3 opens list 4. The number is stored before the fill, which reads it.
    pickListState(window).popuplistchoice = index + 1;
    window.popupdatafillitems();
    if (auto* menu = window.control<platform::ContextualMenu>(u"popupdata")) std::ignore = menu->popup();
    markChanged(window, RecordKind::Item);
}

void valueChosen(MainWindow& window, const QString& value) {
    const int list = pickListState(window).popuplistchoice;
    // The number is 0 until an arrow has opened a list, and then no field is touched.
    if (list < 1 || list > kValueLists) return;
    if (platform::EditField* field = window.Itemfield(receivingField(list))) field->setText(value);
}

}  // namespace

PickListState& pickListState(const MainWindow& window) { return windowState<PickListState>(window); }

void openValueListEditor(MainWindow& window, int arrowIndex) {
    const platform::Control* arrow = window.control(u"PopupArrow1", arrowIndex);
    // A hidden arrow has no list to edit.
    if (arrow == nullptr || !arrow->visible()) return;
    ChoiceWindow& editor = ChoiceWindow::instance();
    editor.listchoice = arrowIndex + 1;
    // Puts the editor's top left corner at the arrow's top right, converted from window to screen
    // coordinates.
    editor.move(window.mapToGlobal(QPoint(arrow->left() + arrow->width(), arrow->top())));
    editor.populatelist();
    editor.show();
}

void enableparts(MainWindow& window) {
    const bool editing = labelEditing(window, RecordKind::Item);
    // Lists are offered only to an operator who may change records.
    const bool offered = init::mayEdit();
    // The caption's first three letters are enough to recognise the preview, in which an arrow
    // shows even without a list behind it.
    const bool preview = window.Toplabel().text().left(3) == u"Pre";
    for (int list = 1; list <= kValueLists; ++list) {
        // Label editing shows all fifteen arrows, so that a list that does not exist yet can be
        // opened in the editor.
        const bool shown = editing || (offered && (valueListExists(list) || preview));
        setControlShown(window, u"PopupArrow1", list - 1, shown);
    }
    setControlShown(window, u"PopupArrow1", kLocationArrow, true);
}

void popupdatafillitems(MainWindow& window) {
    const int list = pickListState(window).popuplistchoice;
    if (list <= 0) return;
    // The text passed along is that of field list - 1, not of the field that receives the value:
    // list 4 reads field 3 and fills field 4.
    const std::optional<QStringList> rows = valueListRows(list, controlText(window, u"Itemfield", list - 1));
    auto* menu = window.control<platform::ContextualMenu>(u"popupdata");
    // A list that cannot be read leaves the menu's earlier rows.
    if (!rows || menu == nullptr) return;
    menu->deleteAllRows();
    for (const QString& row : *rows) menu->addRow(row);
}

void registerPickListHandlers() {
    MainHandlers::set("PopupArrow1_MouseDown", [](MainWindow& window, platform::EventArgs& args) {
        arrowPressed(window, args.index);
        return false;
    });
    MainHandlers::set("PopupArrow2_MouseDown", [](MainWindow&, platform::EventArgs&) { return true; });
    MainHandlers::set("PopupArrow2_MouseUp", [](MainWindow& window, platform::EventArgs&) {
        // A new or changed item is written before it is moved.
        if (!init::checkEditRight() || !window.leaveRecord()) return false;
        openLocationPicker(true);
        return false;
    });
    MainHandlers::set("popupdata_Action", [](MainWindow& window, platform::EventArgs& args) {
        valueChosen(window, args.text);
        return false;
    });
    MainHandlers::set("itemcover_MouseDown", [](MainWindow&, platform::EventArgs&) { return true; });
}

}  // namespace ambrel::ui::recordpages
