/*
 * Turns a chosen search target and a typed text into a call of desk::dbsearch. The find menu
 * stores its choice as a number in findctrl and shows the row's text as the caption. Return in the
 * search box first leaves the record on screen, then resets the stored record positions and calls
 * window.dofind. The search reads findctrl and the text back from the window, so findctrl must
 * hold one of the menu's numbers before anything is searched.
 */
#include "ui/recordpages/Find.h"

#include "core/Init.h"
#include "data/records/RecordStore.h"
#include "desk/RecordDesk.h"
#include "import/Importstuff.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/ProgramLogo.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"
#include "ui/recordpages/RecordPageSupport.h"

#include <QPainter>
#include <QTimer>

#include <array>
#include <tuple>

namespace ambrel::ui::recordpages {

namespace {

struct FindTarget {
    int findctrl;
    RecordKind kind;
    QStringView match;
};
// The tens digit stands for the kind and the units digit for the way of matching. dofind recovers
// the kind by arithmetic, so a new row must keep to this numbering.
constexpr std::array<FindTarget, 9> kTargets = {{
    {10, RecordKind::Item, u"'s Containing"},
    {11, RecordKind::Item, u"'s Equal To"},
    {12, RecordKind::Item, u"'s Starting"},
    {20, RecordKind::User, u"'s Containing"},
    {21, RecordKind::User, u"'s Equal To"},
    {22, RecordKind::User, u"'s Starting"},
    {30, RecordKind::Location, u"'s Containing"},
    {31, RecordKind::Location, u"'s Equal To"},
    {32, RecordKind::Location, u"'s Starting"},
}};

// Built from the titles in force at the moment it is needed.
QString rowText(const FindTarget& target) {
    return QStringLiteral("Find ") + titleOf(target.kind) + target.match.toString();
}

void paintFindButton(MainWindow& window, QPainter& g) {
    const platform::Control* button = window.control(u"Canvas2");
    const int width = button != nullptr ? button->width() : 21;
    const int height = button != nullptr ? button->height() : 20;
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(240, 240, 240));
    // Twice as wide as the button: only its rounded left end shows, its right edge meets the box.
    g.drawRoundedRect(QRectF(0, 0, width * 2, height), 7.5, 7.5);
    const QImage magnifier = magnifierPicture();
    if (!magnifier.isNull()) g.drawImage(QPoint(4, 5), magnifier);
}

// The rows are rebuilt at every press because the titles in them can change. The result of popup
// is dropped: the choice arrives through Contextualfind_Action.
void openFindMenu(MainWindow& window) {
    auto* menu = window.control<platform::ContextualMenu>(u"Contextualfind");
    if (menu == nullptr) return;
    menu->deleteAllRows();
    for (const FindTarget& target : kTargets) menu->addRow(rowText(target));
    std::ignore = menu->popup();
}

// The menu hands back only the row's text, so the target is found by building each row again and
// comparing. This works as long as the titles are the same as when the menu was filled.
void chooseTarget(MainWindow& window, const QString& chosen) {
    for (const FindTarget& target : kTargets) {
        if (platform::sameText(chosen, rowText(target))) {
            recordPageState(window).findctrl = target.findctrl;
            break;
        }
    }
    window.findtext().setText(chosen);
    window.Search().setText(QString());
    window.Search().setFocus();
}

bool searchKey(MainWindow& window, const QString& key) {
    const int code = platform::keyCode(key);
    if (code != platform::key::Return && code != platform::key::LineFeed && code != platform::key::Enter) return false;
    // A record that cannot be left stops the search, with its positions untouched. The key still
    // counts as handled.
    if (kindShown(window) && !window.leaveRecord()) return true;
    recordPageState(window).currentitem = 0;
    recordPageState(window).currentperson = 0;
    recordPageState(window).currentlocation = 0;
    importstuff::currentstartrecord = 0;
    window.dofind();
    return true;
}

}  // namespace

void dofind(MainWindow& window) {
    if (window.Search().text().isEmpty()) {
        platform::responder().message(QStringLiteral("Please enter something to search for"));
        return;
    }
    // For example 21 gives 2, hence RecordKind value 1, the user kind. This relies on RecordKind
    // starting with item, user, location in that order. Values below 10 or from 40 up are ignored
    // without a message.
    const int tens = recordPageState(window).findctrl / 10;
    if (recordPageState(window).findctrl < 10 || tens > 3) return;
    const RecordKind kind = static_cast<RecordKind>(tens - 1);
    const datastore::RecordKindRow& row = datastore::recordKind(kind);
    // Read through the pointer at each search, so records added or deleted since the last one are
    // counted.
    if (*row.count < 1) {
        platform::responder().message(QStringLiteral("Cannot search: No ") + titleOf(kind) +
                                      QStringLiteral("s on record"));
        return;
    }
    desk::dbsearch(row.table);
}

void registerFindHandlers() {
    MainHandlers::set("Canvas2_Paint", [](MainWindow& window, platform::EventArgs& args) {
        if (args.painter != nullptr) paintFindButton(window, *args.painter);
        return false;
    });
    MainHandlers::set("Canvas2_MouseDown", [](MainWindow& window, platform::EventArgs&) {
        openFindMenu(window);
        return false;
    });
    // The caption over the search field names what it searches; pressing it does nothing.
    MainHandlers::set("findtext_MouseDown", [](MainWindow&, platform::EventArgs&) { return false; });
    MainHandlers::set("Contextualfind_Action", [](MainWindow& window, platform::EventArgs& args) {
        chooseTarget(window, args.text);
        return false;
    });
    // Selects the whole text so that typing replaces it. Passing the window as the timer's context
    // drops the call if the window is destroyed first.
    MainHandlers::set("Search_GotFocus", [](MainWindow& window, platform::EventArgs&) {
        // After the field's own focus handling, which places the cursor.
        QTimer::singleShot(0, &window, [&window] { window.Search().setSelection(0, 32767); });
        return false;
    });
    MainHandlers::set("Search_KeyDown",
                      [](MainWindow& window, platform::EventArgs& args) { return searchKey(window, args.text); });
}

}  // namespace ambrel::ui::recordpages
