#pragma once

namespace ambrel::ui {
class settings;
}

// The window's buttons, all members of Box2: a press opens the menus of "Personality" and
// "Other Options"; a release runs the one action of the member's index.
namespace ambrel::ui::buttons {

// ui::settings::navlistchoice: the Box2 member whose menu NavMenu holds.
enum Menu : int { OtherOptionsMenu = 3, PersonalityMenu = 12 };

// Box2_MouseDown. False after opening a menu and for the presses it ignores (on the welcome page,
// and on the database page while the databases still have to be set up).
bool pressed(settings& window, int index);
// Box2_MouseUp.
void released(settings& window, int index);

// The topic Next and Back go to from a topic; nothing (-1) where Next finishes or Back stays.
int nextTopic(int topic);
int backTopic(int topic);

}  // namespace ambrel::ui::buttons
