#include "app/UserLevels.h"

#include "app/Menu.h"
#include "core/Init.h"
#include "ui/main/MainWindow.h"

#include <QAction>

#include <array>

namespace ambrel::init {

namespace {

struct Member {
    const char16_t* array;
    int index;
};

// What each group of controls is, the menu item that leads where its buttons do, and the levels
// that keep it shown.
struct Group {
    std::array<Member, 3> members;
    std::array<bool, 6> shownAt;  // levels 0 to 5
    const char16_t* menuItem = nullptr;
};

const std::array<Group, 5> kGroups = {{
    {{{{u"Box2", 5}, {u"Box3", 5}, {u"ScreenText", 33}}},
     {true, false, false, false, false, false},
     u"NavigationPreferences"},                                                                      // preferences
    {{{{u"Box2", 6}, {u"Box3", 6}, {u"ScreenText", 35}}}, {true, true, false, false, true, false}},  // import
    {{{{u"Box2", 3}, {u"Box3", 3}, {u"ScreenText", 34}}},
     {true, true, false, true, true, false},
     u"NavigationReports"},                                                                     // reports
    {{{{u"Box4", 0}, {nullptr, 0}, {nullptr, 0}}}, {true, true, false, false, false, false}},   // layout menu
    {{{{u"Box2", 11}, {u"Box2", 13}, {u"Box2", 14}}}, {true, true, true, false, true, false}},  // pictures
}};

}  // namespace

void setuserlevel(ui::MainWindow& window) {
    const int level = static_cast<int>(userlevel);
    const bool readOnly = userlevel == UserLevel::Reports || userlevel == UserLevel::ReadOnly;
    prefsdictionary.setValue(QStringLiteral("readonly"), readOnly);
    for (const Group& group : kGroups) {
        // A level outside 0 to 5 leaves the base state: all shown but the layout menu.
        const bool shown =
            level >= 0 && level < 6 ? group.shownAt[static_cast<std::size_t>(level)] : &group != &kGroups[3];
        for (const Member& member : group.members) {
            if (member.array == nullptr) continue;
            if (platform::Control* control = window.control(QStringView(member.array), member.index)) {
                control->setVisible(shown);
            }
        }
        // A hidden item's shortcut does nothing either, so the menu reaches no more than the buttons.
        if (group.menuItem != nullptr) {
            if (QAction* item = app::Menu::item(QStringView(group.menuItem))) item->setVisible(shown);
        }
    }
}

}  // namespace ambrel::init
