#pragma once

#include <QString>

namespace ambrel::init {

// What the settings file keeps of the main window: two serial-number properties, the captions of
// the record fields (the Fieldlabel array), the two print-margin boxes, the window's position and
// the search box's find setting. The main window implements it; until it is installed an
// in-memory holder stands in, so that the files load and save without a window.
class MainWindowSettings {
public:
    virtual ~MainWindowSettings();

    virtual QString currentuserserialnum() const = 0;
    virtual void setCurrentuserserialnum(const QString& text) = 0;
    virtual QString currentitemserialnum() const = 0;
    virtual void setCurrentitemserialnum(const QString& text) = 0;

    // Fieldlabel members 0-26, 75-92 and 119-125.
    virtual QString fieldlabel(int member) const = 0;
    virtual void setFieldlabel(int member, const QString& caption) = 0;
    // Margins member 0 (top) and 1 (left).
    virtual QString margin(int member) const = 0;
    virtual void setMargin(int member, const QString& text) = 0;

    virtual int left() const = 0;
    virtual void setLeft(int left) = 0;
    virtual int top() const = 0;
    virtual void setTop(int top) = 0;

    // Kept in the file but set by nothing; the window holds 0.
    virtual int itemorder() const = 0;
    virtual int userorder() const = 0;

    // 10 x record type (1 items, 2 users, 3 locations) + match kind (0 containing, 1 equal to,
    // 2 starting with).
    virtual int findctrl() const = 0;
    virtual void setFindctrl(int findctrl) = 0;
};

// The main window's settings in force: the installed window, or the in-memory holder.
MainWindowSettings& mainWindowSettings();
void setMainWindowSettings(MainWindowSettings* window);  // not owned; nullptr: the holder again

}  // namespace ambrel::init
