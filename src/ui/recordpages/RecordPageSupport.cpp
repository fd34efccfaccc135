#include "ui/recordpages/RecordPageSupport.h"

#include "data/RecordStoreSupport.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/PagePanel.h"
#include "ui/main/main.h"

namespace ambrel::ui::recordpages {

namespace {

const platform::Control* find(const main& window, QStringView name, int index) {
    return index == platform::kNoIndex ? window.control(name) : window.control(name, index);
}

}  // namespace

std::optional<RecordKind> kindOfPage(int page) {
    switch (page) {
        case main::ItemPage:
            return RecordKind::Item;
        case main::UserPage:
            return RecordKind::User;
        case main::LocationPage:
            return RecordKind::Location;
        default:
            return std::nullopt;
    }
}

std::optional<RecordKind> kindShown(const main& window) { return kindOfPage(window.TabPanel1().value()); }

QString controlText(const main& window, QStringView name, int index) {
    const platform::Control* found = find(window, name, index);
    return found != nullptr ? found->text() : QString();
}

void setControlText(main& window, QStringView name, int index, const QString& text) {
    if (auto* found = const_cast<platform::Control*>(find(window, name, index))) found->setText(text);
}

void setControlShown(main& window, QStringView name, int index, bool shown) {
    if (auto* found = const_cast<platform::Control*>(find(window, name, index))) found->setVisible(shown);
}

bool controlShown(const main& window, QStringView name, int index) {
    const platform::Control* found = find(window, name, index);
    return found != nullptr && found->visible();
}

QString titleOf(RecordKind kind) { return datastore::detail::title(datastore::recordKind(kind)); }

bool labelEditing(const main& window, RecordKind kind) {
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
