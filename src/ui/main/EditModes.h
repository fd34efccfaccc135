#pragma once

#include <QStringView>

#include <array>

namespace ambrel::ui {

class MainWindow;

// The main window's edit modes: three caption modes, in which the item, user or location page's
// field captions are renamed in place, and the default-list mode of the record list page. A mode
// is on exactly while its banner across the foot of its page is visible; nothing else records it.
namespace editmodes {

// The banners, in the order in which leaving the modes checks them.
inline constexpr std::array<QStringView, 4> kBanners = {u"userlabels", u"itemlabels", u"locationlabels", u"listlabels"};

bool bannerShown(const MainWindow& window, QStringView banner);
// Whether the field caption of that Fieldlabel member can be renamed now: in the user and location
// caption modes, and in the item caption mode outside the detail panel's captions (29 to 100).
bool captionReacts(const MainWindow& window, int index);

// Writes the settings file (which keeps the field captions); a failure is shown with its cause.
void saveSettings();
// Leaves every mode that is on: the settings written once per visible banner, the banner hidden,
// and with the list banner its "Set List" button.
void leaveEditModes(MainWindow& window);

// The handlers of the banners, of the caption highlight and of renaming a caption in place.
void registerHandlers();

}  // namespace editmodes

}  // namespace ambrel::ui
