#pragma once

#include "platform/widgets/Window.h"

#include <QImage>
#include <QString>

class QPainter;

namespace ambrel::platform {
class Canvas;
class CheckBox;
class ContextualMenu;
class EditField;
class PagePanel;
class PopupMenu;
class StaticText;
}  // namespace ambrel::platform

namespace ambrel::ui {

// The settings window: every setting the operator edits, on the ten pages of prefpanel, with the
// page buttons down its left edge and Back, Next, Cancel and OK at its bottom right. On the first
// run it is the set-up wizard that leads from the welcome page through the database set-up to the
// finish page. It is modeless and single: instance() makes it on first use and each opening loads
// every control from the settings again (screenloadprefs). Other code reaches its controls by
// name and index, so names and indices are part of its interface.
class settings : public platform::Window {
public:
    // Pages of prefpanel.
    enum Page {
        SerialNumbersPage = 0,
        DefaultSettingsPage = 1,
        OrganisationPage = 2,
        PasswordsPage = 3,
        PersonalitiesPage = 4,
        MobilePage = 5,
        DatabasePage = 6,
        WelcomePage = 7,
        FinishPage = 8,
        InternetPage = 9,
    };
    static constexpr int kPageCount = 10;

    settings();
    ~settings() override;

    // The one instance: made (controls, then Open) on first use, the same one afterwards.
    static settings& instance();
    static settings* existingInstance();

    // Which list NavMenu holds: 12 the personalities, 3 the Other Options commands, 0 none yet.
    int navlistchoice = 0;
    // The organisation logo that Canvas1 shows; null for none.
    QImage logopicture;

    // Controls that other code uses most; every other one through control(name[, index]).
    platform::PagePanel& prefpanel() const;
    platform::PagePanel& subPanel(QStringView name) const;  // bookingsettings, PagePanel1, PagePanel2
    platform::PopupMenu& PopupMenu11() const;
    platform::PopupMenu& PopupMenu12() const;
    platform::PopupMenu& PopupMenu10() const;
    platform::ContextualMenu& NavMenu() const;
    platform::Canvas& Canvas1() const;
    platform::EditField& field(QStringView name) const;    // a single edit field
    platform::CheckBox& checkBox(QStringView name) const;  // a single check box
    platform::Control& Box2(int index) const;
    platform::EditField& mainprefs(int index) const;
    platform::StaticText& screentext(int index) const;
    platform::StaticText& Fieldlabel1(int index) const;
    platform::PopupMenu& prefpop(int index) const;
    platform::EditField& CompanyInfo(int index) const;
    platform::CheckBox& PrefsCheckBox(int index) const;
    platform::CheckBox& ClearPassword(int level) const;

    // Control handlers.
    bool Box2_MouseDown(int index, int x, int y);
    void Box2_MouseUp(int index, int x, int y);
    void prefpanel_Change();
    void PopupMenu11_Open();
    void PopupMenu11_Change();
    bool mainprefs_KeyDown(int index, const QString& key);
    void serialdigits_LostFocus();
    void serialdigits_TextChange() {}
    bool serialdigits_KeyDown(const QString& key);
    void itemprefix_LostFocus();
    bool itemprefix_KeyDown(const QString& key);
    void itemprefix_TextChange() {}
    void itemserialstart_LostFocus();
    bool itemserialstart_KeyDown(const QString&) { return false; }
    void itemsuffix_LostFocus();
    bool itemsuffix_KeyDown(const QString& key);
    void itemsuffix_TextChange() {}
    void userprefix_LostFocus();
    bool userprefix_KeyDown(const QString& key);
    void userprefix_TextChange() {}
    void userserialstart_LostFocus();
    bool userserialstart_KeyDown(const QString&) { return false; }
    void usersuffix_GotFocus();
    void usersuffix_LostFocus();
    bool usersuffix_KeyDown(const QString& key);
    void usersuffix_TextChange() {}
    void locprefix_LostFocus();
    bool locprefix_KeyDown(const QString& key);
    void locprefix_TextChange() {}
    void locserialstart_LostFocus();
    bool locserialstart_KeyDown(const QString&) { return false; }
    void locsuffix_GotFocus();
    void locsuffix_LostFocus();
    bool locsuffix_KeyDown(const QString& key);
    void locsuffix_TextChange() {}
    void CheckBox10_Action();
    void CheckBox11_Action();
    void ipshareallowed_TextChange();
    void prefpop_Open(int index);
    void prefpop_Change(int index);
    void CheckBox3_Action() {}
    bool Canvas1_MouseDown(int, int) { return true; }
    void Canvas1_MouseUp(int x, int y);
    void Canvas1_Paint(QPainter& g);
    void Canvas1_Open() {}
    void PopupMenu12_Change();
    void PopupMenu12_Open();
    void NavMenu_Action(const QString& row);
    void PopupMenu10_Change();

    // Methods.
    void readpersonalities();
    void portload();
    void setlabeltemplates(const QString& personality);

protected:
    void onOpen() override;

private:
    void showBanner();
};

}  // namespace ambrel::ui
