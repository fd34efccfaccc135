/*
 * Keeps a stack of page widgets of equal size and shows the one whose index is `value_`, with a
 * tab bar above them when tabs do the switching. A clicked tab and a call from code both go
 * through `setValue`, which asks the guard, shows the page and raises Change. `showPage` is the
 * silent step beneath it, used also by settings and by shrinking the page count. Resizing the
 * panel lays the pages out again.
 */
#include "platform/widgets/PagePanel.h"

#include "platform/widgets/WidgetHelpers.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QWidget>

namespace ambrel::platform {

namespace {

class PanelWidget : public QWidget {
public:
    explicit PanelWidget(QWidget* parent) : QWidget(parent) {}
    PagePanel* panel = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        // A resize that arrives before the `PagePanel` constructor has set `panel` is ignored.
        if (panel != nullptr) panel->layoutPages();
    }
};

}  // namespace

// The tab bar must exist before `setPageCount(1)`, which gives a page its tab only when there is a
// bar.
PagePanel::PagePanel(QWidget* parent, Switch switchedBy) : Control(new PanelWidget(parent)) {
    static_cast<PanelWidget*>(widget())->panel = this;
    if (switchedBy == Switch::ByTabs) {
        tabs_ = new QTabBar(widget());
        tabs_->setDrawBase(true);
        connect(tabs_, &QTabBar::currentChanged, this, [this](int page) { setValue(page); });
    }
    setPageCount(1);
}

QWidget* PagePanel::container(int page) {
    if (page < 0 || page >= pageCount()) return nullptr;
    layoutPages();
    return pages_[static_cast<std::size_t>(page)];
}

void PagePanel::layoutPages() {
    // Pages are placed by hand, not by a layout, so that their positions hold at once while the
    // window is being built (the builder converts window coordinates through them).
    int top = 0;
    if (tabs_ != nullptr) {
        top = tabs_->sizeHint().height();
        tabs_->setGeometry(0, 0, widget()->width(), top);
    }
    for (QWidget* page : pages_) page->setGeometry(0, top, widget()->width(), std::max(0, widget()->height() - top));
}

// At least one page remains, so 0 or a negative count gives 1. New pages start hidden unless their
// index is `value_`, which is how the very first page comes to show.
void PagePanel::setPageCount(int count) {
    count = std::max(1, count);
    while (pageCount() < count) {
        auto* page = new QWidget(widget());
        if (pageCount() != value_) page->hide();
        pages_.push_back(page);
        if (tabs_ != nullptr && tabs_->count() < pageCount()) {
            const QSignalBlocker quiet(tabs_);
            tabs_->addTab(QString());
        }
    }
    while (pageCount() > count) {
        delete pages_.back();
        pages_.pop_back();
        if (tabs_ != nullptr) {
            // Removing the selected tab makes the bar select another and signal it; unblocked,
            // that would run `setValue` with its guard and Change.
            const QSignalBlocker quiet(tabs_);
            tabs_->removeTab(tabs_->count() - 1);
        }
    }
    // With page 3 of 4 in view, a count of 2 shows page 1, without asking the guard or raising
    // Change.
    if (value_ >= count) showPage(count - 1);
    layoutPages();
}

void PagePanel::showPage(int page) {
    for (int i = 0; i < pageCount(); ++i) pages_[static_cast<std::size_t>(i)]->setVisible(i == page);
    value_ = page;
    if (tabs_ != nullptr && tabs_->currentIndex() != page) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(page);
    }
}

void PagePanel::setValue(int page) {
    if (page < 0 || page >= pageCount() || page == value_) return;
    if (guard_ && !guard_(page)) {
        // A tab that was clicked shows the page in view again.
        if (tabs_ != nullptr && tabs_->currentIndex() != value_) {
            // The bar has already moved to the clicked tab when its signal arrives, so a refusal
            // has to move it back, quietly.
            const QSignalBlocker quiet(tabs_);
            tabs_->setCurrentIndex(value_);
        }
        return;
    }
    changing([&] {
        // The page is switched before Change is raised, so a handler reads the new `value()`.
        showPage(page);
        raise(Event::Change);
    });
}

QString PagePanel::caption(int page) const {
    return tabs_ != nullptr ? tabs_->tabText(page).replace(QStringLiteral("&&"), QStringLiteral("&")) : QString();
}

// The tab bar takes a single ampersand as a shortcut mark, so "R&D" is stored as "R&&D" and
// `caption` turns it back.
void PagePanel::setCaption(int page, const QString& caption) {
    if (tabs_ != nullptr) tabs_->setTabText(page, QString(caption).replace(u'&', QStringLiteral("&&")));
}

QString PagePanel::text() const {
    QStringList captions;
    for (int page = 0; page < pageCount(); ++page) captions << caption(page);
    return captions.join(u'\r');
}

void PagePanel::setText(const QString& captions) {
    if (tabs_ == nullptr) return;
    const QStringList list = displayLines(captions).split(u'\n');
    // Three captions on a panel of two pages add a page; fewer captions than pages leave the
    // remaining tabs as they were.
    if (list.size() > pageCount()) setPageCount(static_cast<int>(list.size()));
    for (int page = 0; page < list.size(); ++page) setCaption(page, list.at(page));
}

bool PagePanel::applySetting(std::string_view key, const SettingValue& value) {
    const int* number = asInt(value);
    if (number == nullptr) return false;
    if (key == "PanelCount") {
        setPageCount(*number);
    } else if (key == "Value") {
        // A page outside the range is ignored yet still counts as handled, so a larger
        // "PanelCount" has to be applied first.
        if (*number >= 0 && *number < pageCount()) showPage(*number);
    } else {
        return false;
    }
    return true;
}

}  // namespace ambrel::platform
