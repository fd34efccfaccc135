#pragma once

#include "platform/widgets/Control.h"

#include <functional>
#include <vector>

class QTabBar;

namespace ambrel::platform {

// A stack of pages of which one shows: a page panel switched by code, or a tab panel whose tabs
// switch it too (its text gives the tab captions, joined by CR). Value counts pages from 0 and
// Change follows every switch to another page. A row whose parent is the panel names its page
// (ControlSpec::page). Settings: "PanelCount", "Value" (int).
class PagePanel : public Control {
public:
    enum class Switch { ByCode, ByTabs };

    PagePanel(QWidget* parent, Switch switchedBy);

    QWidget* container(int page) override;
    int value() const { return value_; }
    // Shows the page, unless the switch guard keeps the page in view (value() tells).
    void setValue(int page);
    // Asked before every switch to another page, with that page: false keeps the page in view, and
    // no Change follows.
    void setSwitchGuard(std::function<bool(int page)> guard) { guard_ = std::move(guard); }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    void setPageCount(int count);
    QString caption(int page) const;
    void setCaption(int page, const QString& caption);

    QString text() const override;
    void setText(const QString& captions) override;
    bool applySetting(std::string_view key, const SettingValue& value) override;

    // Keeps the pages over the panel's area (below the tabs).
    void layoutPages();

private:
    void showPage(int page);

    QTabBar* tabs_ = nullptr;
    std::vector<QWidget*> pages_;
    int value_ = 0;
    std::function<bool(int)> guard_;
};

}  // namespace ambrel::platform
