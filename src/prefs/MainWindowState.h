#pragma once

#include "prefs/MainWindowSettings.h"

#include <QHash>

namespace ambrel::init {

// The main window's settings held in memory: what stands in for the window until it exists,
// and what the tests look at.
class MainWindowState final : public MainWindowSettings {
public:
    QString currentuserserialnum() const override { return currentuserserialnum_; }
    void setCurrentuserserialnum(const QString& text) override { currentuserserialnum_ = text; }
    QString currentitemserialnum() const override { return currentitemserialnum_; }
    void setCurrentitemserialnum(const QString& text) override { currentitemserialnum_ = text; }

    QString fieldlabel(int member) const override { return fieldlabels_.value(member); }
    void setFieldlabel(int member, const QString& caption) override { fieldlabels_.insert(member, caption); }
    QString margin(int member) const override { return margins_.value(member); }
    void setMargin(int member, const QString& text) override { margins_.insert(member, text); }

    int left() const override { return left_; }
    void setLeft(int left) override { left_ = left; }
    int top() const override { return top_; }
    void setTop(int top) override { top_ = top; }

    int itemorder() const override { return 0; }
    int userorder() const override { return 0; }

    int findctrl() const override { return findctrl_; }
    void setFindctrl(int findctrl) override { findctrl_ = findctrl; }

    void clear() { *this = MainWindowState(); }

private:
    QString currentuserserialnum_;
    QString currentitemserialnum_;
    QHash<int, QString> fieldlabels_;
    QHash<int, QString> margins_;
    int left_ = 0;
    int top_ = 0;
    int findctrl_ = 0;
};

// The holder that stands in while no window is installed.
MainWindowState& mainWindowHolder();

}  // namespace ambrel::init
