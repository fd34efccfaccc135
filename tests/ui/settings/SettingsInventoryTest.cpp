// The settings window's controls: every array member and single control in place on its page, the
// page titles, and the one table that binds settings to controls.
#include "ui/settings/SettingsFixture.h"

#include "platform/widgets/CheckBox.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/StaticText.h"
#include "prefs/SettingsRecords.h"
#include "ui/settings/SettingsBindings.h"

#include <QSet>

namespace ambrel::ui::test {
namespace {

using platform::kNoIndex;

using SettingsInventoryTest = SettingsFixture;

// The page of prefpanel that holds a control, or -1 for one on no page.
int pageOf(settings& w, const platform::Control& control) {
    // isAncestorOf() looks through every level of nesting, so a control inside a panel on a page
    // counts as being on that page.
    for (int page = 0; page < settings::kPageCount; ++page) {
        if (w.prefpanel().container(page)->isAncestorOf(control.widget())) return page;
    }
    return -1;
}

// Looks up each expected control by name, then compares totals, so the test fails both when a
// control is missing and when the window gains one that is not listed here.
TEST_F(SettingsInventoryTest, EveryArrayMemberAndSingleControlIsThere) {
    settings& w = window();
    struct Array {
        const char16_t* name;
        QList<int> members;
    };
    // Both ends are included: range(0, 9) gives ten members.
    const auto range = [](int first, int last) {
        QList<int> members;
        for (int i = first; i <= last; ++i) members << i;
        return members;
    };
    // The gaps in the index ranges are part of the expectation. The sizes are 35, 57, 33, 39, 10,
    // 21, 1 and 6, which add up to the 202 checked below.
    const Array arrays[] = {
        {u"Box2", range(0, 9) + QList<int>{11, 12} + range(15, 37)},
        {u"screentext", range(0, 43) + range(68, 73) + range(75, 79) + QList<int>{82, 94}},
        {u"mainprefs", range(0, 32)},
        {u"Fieldlabel1", range(0, 38)},
        {u"prefpop", range(0, 9)},
        {u"CompanyInfo", range(0, 20)},
        {u"PrefsCheckBox", {0}},
        {u"ClearPassword", range(0, 5)},
    };
    int members = 0;
    for (const Array& array : arrays) {
        for (const int index : array.members) {
            EXPECT_NE(w.control(QString::fromUtf16(array.name), index), nullptr)
                << QString::fromUtf16(array.name).toStdString() << " " << index;
        }
        members += int(array.members.size());
    }
    // The holes in the Box2 numbering must give null rather than some neighbouring control.
    for (const int missing : {10, 13, 14}) EXPECT_EQ(w.control(u"Box2", missing), nullptr);
    // Other code fetches some captions under another letter case.
    EXPECT_EQ(w.control(u"ScreenText", 75), w.control(u"screentext", 75));
    EXPECT_EQ(members, 202);

    const char* singles[] = {
        "prefpanel",       "bookingsettings", "PagePanel1",   "PagePanel2",      "PopupMenu11",    "PopupMenu12",
        "PopupMenu10",     "serialdigits",    "itemprefix",   "itemserialstart", "itemsuffix",     "userprefix",
        "userserialstart", "usersuffix",      "dispnumpre",   "dispnumbody",     "locprefix",      "locserialstart",
        "locsuffix",       "CheckBox16",      "CheckBox13",   "despatchnote",    "despatchnote1",  "CheckBox1",
        "CheckBox19",      "CheckBox9",       "CheckBox4",    "CheckBox5",       "CheckBox3",      "CheckBox8",
        "CheckBox17",      "CheckBox18",      "CheckBox7",    "CheckBox20",      "CheckBox6",      "CheckBox12",
        "CheckBox14",      "CheckBox15",      "CheckBox10",   "CheckBox11",      "CheckBox2",      "CheckBox1f",
        "Canvas1",         "NavMenu",         "ipsharelabel", "ipsharestatus",   "ipshareallowed",
    };
    for (const char* name : singles) EXPECT_NE(w.control(QString::fromLatin1(name)), nullptr) << name;
    // Guards the list itself: a name dropped from it would otherwise go unnoticed by the loop
    // above.
    EXPECT_EQ(std::size(singles), 47u);
    // The 202 array members and 47 single controls make 249. A control added to the window has to
    // be listed above, with its count and this total raised to match.
    EXPECT_EQ(w.controls().size(), 249u);
}

TEST_F(SettingsInventoryTest, ControlsThatOtherCodeReachesStandOnTheirPages) {
    settings& w = window();
    struct Placed {
        const char* name;
        int index;
        int page;  // -1: on no page
        QRect bounds;
        bool visible;
    };
    // Bounds are left, top, width and height. The visible column is the control's own flag and
    // does not depend on which page is in front: it is true for controls on several different
    // pages.
    const Placed placed[] = {
        {"PopupMenu11", kNoIndex, settings::DatabasePage, {351, 134, 115, 20}, true},
        {"mainprefs", 11, settings::DatabasePage, {650, 188, 100, 22}, false},
        {"mainprefs", 16, settings::DatabasePage, {650, 243, 100, 22}, false},
        {"mainprefs", 17, settings::DatabasePage, {353, 204, 100, 22}, true},
        {"mainprefs", 21, settings::DatabasePage, {354, 320, 100, 22}, true},
        {"screentext", 75, settings::DatabasePage, {221, 207, 120, 15}, true},
        {"CheckBox20", kNoIndex, settings::DefaultSettingsPage, {548, 320, 193, 20}, true},
        {"CheckBox14", kNoIndex, settings::InternetPage, {433, 323, 163, 20}, false},
        {"mainprefs", 32, settings::InternetPage, {520, 202, 275, 18}, true},  // the lookup service
        {"prefpop", 5, settings::MobilePage, {327, 182, 141, 19}, true},
        {"Canvas1", kNoIndex, settings::OrganisationPage, {529, 166, 235, 221}, true},
        {"CompanyInfo", 14, settings::OrganisationPage, {190, 281, 237, 115}, true},
        {"CompanyInfo", 20, -1, {864, 122, 155, 18}, true},
        {"mainprefs", 10, -1, {877, 330, 270, 16}, false},
        {"CheckBox2", kNoIndex, -1, {176, 447, 152, 20}, false},
        {"Box2", 26, settings::DatabasePage, {653, 367, 130, 16}, true},
        {"Box2", 28, -1, {20, 273, 126, 16}, true},  // the Open event shows it in normal use
    };
    for (const Placed& row : placed) {
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.index));
        const QString name = QString::fromLatin1(row.name);
        // Single controls and array members are found through different overloads, and kNoIndex
        // marks the rows that need the one without an index.
        platform::Control* control = row.index == kNoIndex ? w.control(name) : w.control(name, row.index);
        // Must be fatal, since the checks after it dereference the pointer. It ends the whole
        // test, so later rows are not tried.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(pageOf(w, *control), row.page);
        EXPECT_EQ(control->bounds(), row.bounds);
        EXPECT_EQ(control->visible(), row.visible);
    }
    // The window is a fixed 813 by 493 dialog without a title; what lies beyond x 813 is never seen.
    EXPECT_EQ(w.contentSize(), QSize(813, 493));
    EXPECT_EQ(w.windowTitle(), QString());
    // The left edge expected above is 864, past the 813 of the content width, so this member lies
    // wholly outside the window although its visible flag is set.
    EXPECT_TRUE(w.CompanyInfo(20).left() > w.contentSize().width());
    // Password fields mask what is typed, and take at most 30 characters.
    for (int member = 3; member <= 8; ++member) {
        EXPECT_TRUE(w.mainprefs(member).password()) << member;
        EXPECT_EQ(w.mainprefs(member).limitText(), 30) << member;
    }
    // Members 16 and 26 are masked too, but lie outside the range above and have no length limit
    // checked here.
    EXPECT_TRUE(w.mainprefs(16).password());
    EXPECT_TRUE(w.mainprefs(26).password());
    EXPECT_EQ(w.mainprefs(24).limitText(), 255);
    EXPECT_EQ(w.mainprefs(32).limitText(), 255);
}

TEST_F(SettingsInventoryTest, EachPageShowsItsTitle) {
    settings& w = window();
    struct Title {
        int page;
        const char* name;
        int index;
        const char* text;
    };
    // An index means something only together with its array name: screentext 30 titles page 0,
    // while Fieldlabel1 30 titles page 9.
    const Title titles[] = {
        {0, "screentext", 30, "Serial Number Preferences"},
        {1, "Fieldlabel1", 23, "Default Settings"},
        {2, "Fieldlabel1", 22, "Your Organisation Information"},
        {3, "Fieldlabel1", 6, "Access Passwords"},
        {4, "Fieldlabel1", 3, "Personalities"},
        {5, "Fieldlabel1", 1, "Mobile Settings"},
        {6, "Fieldlabel1", 0, "Database Settings"},
        {7, "screentext", 34, "Welcome To Ambrel"},
        {8, "screentext", 0, "Ambrel Is Setup"},
        {9, "Fieldlabel1", 30, "Internet Settings"},
    };
    // Finding the text is not enough: pageOf() also ties each title to its page, so two titles
    // swapped between pages would fail even though both exist. All ten share one look, bold at
    // size 18.
    for (const Title& title : titles) {
        platform::Control* control = w.control(QString::fromLatin1(title.name), title.index);
        ASSERT_NE(control, nullptr) << title.text;
        EXPECT_EQ(pageOf(w, *control), title.page) << title.text;
        EXPECT_EQ(control->text(), QString::fromLatin1(title.text));
        EXPECT_EQ(control->textSize(), 18) << title.text;
        EXPECT_TRUE(control->bold()) << title.text;
    }
    // The empty caption of the personalities page stays empty.
    EXPECT_EQ(w.Fieldlabel1(24).text(), QString());
}

// Every binding names a setting of the settings file or of the access-password file and a control of
// the window of the kind its form needs; and no control is bound twice.
TEST_F(SettingsInventoryTest, TheBindingTableNamesSettingsOfTheFilesAndControlsOfTheWindow) {
    settings& w = window();
    QSet<QString> fileKeys;
    // Records without a key are left out; otherwise an empty string would be in the set and a
    // binding with an empty key would pass the check below.
    for (const init::SettingsRecord& record : init::settingsRecords()) {
        if (!record.key.isEmpty()) fileKeys << record.key;
    }
    // These keys are added by hand to those taken from the records. A binding to a key found in
    // neither place fails the test, so a new key outside the records has to be added here.
    for (const char* level : {"enablepass", "fullaccess", "reportsadmin", "editing", "reports", "editimport",
                              "readonlyp", "datalocation"}) {
        fileKeys << QString::fromLatin1(level);
    }
    QSet<QString> boundControls;
    int keys = 0;
    for (const SettingBinding& binding : settingBindings()) {
        // The name is built from pointer and length, so it does not rely on a terminating null.
        const QString name = QString::fromUtf8(binding.control.data(), qsizetype(binding.control.size()));
        SCOPED_TRACE(name.toStdString() + " " + std::to_string(binding.index) + " " + binding.key.toStdString());
        platform::Control* control = binding.index == kNoIndex ? w.control(name) : w.control(name, binding.index);
        ASSERT_NE(control, nullptr);
        switch (binding.form) {
            case BindingForm::Caption:
            case BindingForm::Logo:
                // Continues the loop over bindings, not just the switch: captions and logos need
                // only an existing control. They skip the key and duplicate checks and are not
                // counted, so a control may have such a binding besides the one for its setting.
                continue;
            case BindingForm::Check:
            case BindingForm::AccessSwitch:
                EXPECT_NE(dynamic_cast<platform::CheckBox*>(control), nullptr);
                break;
            case BindingForm::Position:
            case BindingForm::RowText:
            case BindingForm::Printer:
            case BindingForm::LookupField:
            case BindingForm::HandheldPort:
                EXPECT_NE(dynamic_cast<platform::PopupMenu*>(control), nullptr);
                break;
            // Every form not named above must sit on an edit field. A new form for another kind of
            // control needs its own case, or its bindings fail here.
            default:
                EXPECT_NE(dynamic_cast<platform::EditField*>(control), nullptr);
        }
        EXPECT_TRUE(fileKeys.contains(binding.key));
        // The id joins name and index, as in "mainprefs 11"; a single control gets the number of
        // kNoIndex as its index. The lookups at the end of the test must spell ids the same way,
        // because a differently built string would never be found and those checks would pass
        // without testing anything.
        const QString id = name + u' ' + QString::number(binding.index);
        EXPECT_FALSE(boundControls.contains(id));
        boundControls << id;
        ++keys;
    }
    // The 66 single settings and the 21 organisation details.
    EXPECT_EQ(keys, 87);
    // What no setting backs: the database page (its own set-up applies it), the picture size, the
    // spare field, the ISBN conversion switch, the return slip and the first handheld's port list.
    for (const int member : {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 28, 31}) {
        EXPECT_FALSE(boundControls.contains(QStringLiteral("mainprefs %1").arg(member))) << member;
    }
    // These are single controls, so their ids end in the number of kNoIndex rather than a member
    // index.
    for (const char* name : {"CheckBox20", "CheckBox1f", "PopupMenu10", "PopupMenu11"}) {
        EXPECT_FALSE(boundControls.contains(QString::fromLatin1(name) + u' ' + QString::number(kNoIndex))) << name;
    }
}

}  // namespace
}  // namespace ambrel::ui::test
