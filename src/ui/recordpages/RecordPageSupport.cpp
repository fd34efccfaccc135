/*
 * Gives the record pages one way to reach the window's controls by name and to map pages to record
 * kinds. The reading and setting helpers go through one lookup and accept a name the window lacks:
 * reads then give an empty text or false, and sets do nothing.
 */
#include "ui/recordpages/RecordPageSupport.h"

#include "data/records/RecordStoreSupport.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/PagePanel.h"
#include "ui/main/MainWindow.h"

namespace ambrel::ui::recordpages {

namespace {

// kNoIndex picks the control that has the name alone; another index picks one member of a group
// sharing the name. The result is null when there is none, which each caller checks.
const platform::Control* find(const MainWindow& window, QStringView name, int index) {
    return index == platform::kNoIndex ? window.control(name) : window.control(name, index);
}

}  // namespace

std::optional<RecordKind> kindOfPage(int page) {
    switch (page) {
        case MainWindow::ItemPage:
            return RecordKind::Item;
        case MainWindow::UserPage:
            return RecordKind::User;
        case MainWindow::LocationPage:
            return RecordKind::Location;
        default:
            return std::nullopt;
    }
}

std::optional<RecordKind> kindShown(const MainWindow& window) { return kindOfPage(window.TabPanel1().value()); }

QString controlText(const MainWindow& window, QStringView name, int index) {
    const platform::Control* found = find(window, name, index);
    return found != nullptr ? found->text() : QString();
}

void setControlText(MainWindow& window, QStringView name, int index, const QString& text) {
    // Casting const away is sound here because the window itself was passed in as non-const; the
    // lookup is const only to serve the readers too.
    if (auto* found = const_cast<platform::Control*>(find(window, name, index))) found->setText(text);
}

void setControlShown(MainWindow& window, QStringView name, int index, bool shown) {
    if (auto* found = const_cast<platform::Control*>(find(window, name, index))) found->setVisible(shown);
}

bool controlShown(const MainWindow& window, QStringView name, int index) {
    const platform::Control* found = find(window, name, index);
    return found != nullptr && found->visible();
}

QString titleOf(RecordKind kind) { return datastore::detail::title(datastore::recordKind(kind)); }

// A banner that is absent counts as hidden, so the page is then taken to hold a record, and
// updateornot may write it.
bool labelEditing(const MainWindow& window, RecordKind kind) {
    switch (kind) {
        case RecordKind::Item:
            return controlShown(window, u"itemlabels");
        case RecordKind::User:
            return controlShown(window, u"userlabels");
        case RecordKind::Location:
            break;
    }
    return controlShown(window, u"locationlabels");
}

}  // namespace ambrel::ui::recordpages
