/*
 * Builds the settings window from its control tables and passes each control's events to the
 * module that handles them. The constructor adds the controls, onOpen then loads the stored
 * values, and later events arrive at the handlers below. The accessors turn a lookup by name and
 * index into a reference and throw when the control is missing. Two flags steer much of the
 * behaviour: init::firsttime selects wizard or normal use, and datastore::startingup marks values
 * that are being loaded, not entered. What remains here is mostly which buttons show on which
 * page, and the logo backdrop.
 */
#include "ui/settings/settings.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "platform/Responder.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/common/ProgramLogo.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/DatabasePage.h"
#include "ui/settings/HandheldPorts.h"
#include "ui/settings/ListPopups.h"
#include "ui/settings/OrganisationLogo.h"
#include "ui/settings/Personalities.h"
#include "ui/settings/SerialNumbers.h"
#include "ui/settings/SettingsBindings.h"
#include "ui/settings/SettingsButtons.h"
#include "ui/settings/SettingsRows.h"
#include "ui/settings/SharingSwitches.h"

#include <QPainter>

namespace ambrel::ui {

namespace {

const platform::WindowSpec kAttributes = {
    .name = "settings",
    .width = 813,
    .height = 493,
    .frame = platform::FrameKind::Sheet,
    .placement = platform::Placement::ParentWindow,
    .background = platform::Rgb{255, 255, 255},
};

// The page column, OK and Cancel: hidden during the first run (with "Other Options" and
// "Internet Settings"), shown otherwise.
constexpr int kNormalUseButtons[] = {0, 1, 23, 18, 20, 16, 17, 19, 21, 28, 29, 30};
// The first run hides these two; normal use leaves them as they were built, whereas the list above
// is set both ways.
constexpr int kFirstRunOnlyHidden[] = {3, 2};

// Where the product logo stands on the welcome and finish pages.
constexpr QPoint kBannerAt{476, 132};

// Turns a null lookup into an exception, so that the accessors can return references and callers
// need no test. The index serves only the message.
template <class T>
T& existing(T* control, QStringView name, int index = platform::kNoIndex) {
    // Every control named here is in the window's tables; only a window whose build failed lacks one.
    if (control == nullptr) {
        throw platform::WindowBuildError(
            QStringLiteral("The settings window has no control %1 %2").arg(name).arg(index));
    }
    return *control;
}

}  // namespace

settings::settings() : Window(kAttributes) {
    for (const auto& group : settingsrows::controlGroups()) {
        // Stops at the first group that fails. The object still exists but lacks the remaining
        // controls, and an accessor asked for one of them throws.
        if (!addControls(group).ok()) return;
    }
}

settings::~settings() = default;

settings& settings::instance() { return platform::instance<settings>(); }

settings* settings::existingInstance() { return platform::existingInstance<settings>(); }

// Controls.
platform::PagePanel& settings::prefpanel() const {
    return existing(control<platform::PagePanel>(u"prefpanel"), u"prefpanel");
}
platform::PagePanel& settings::subPanel(QStringView name) const {
    return existing(control<platform::PagePanel>(name), name);
}
platform::PopupMenu& settings::PopupMenu11() const {
    return existing(control<platform::PopupMenu>(u"PopupMenu11"), u"PopupMenu11");
}
platform::PopupMenu& settings::PopupMenu12() const {
    return existing(control<platform::PopupMenu>(u"PopupMenu12"), u"PopupMenu12");
}
platform::PopupMenu& settings::PopupMenu10() const {
    return existing(control<platform::PopupMenu>(u"PopupMenu10"), u"PopupMenu10");
}
platform::ContextualMenu& settings::NavMenu() const {
    return existing(control<platform::ContextualMenu>(u"NavMenu"), u"NavMenu");
}
platform::Canvas& settings::Canvas1() const { return existing(control<platform::Canvas>(u"Canvas1"), u"Canvas1"); }
platform::EditField& settings::field(QStringView name) const {
    return existing(control<platform::EditField>(name), name);
}
platform::CheckBox& settings::checkBox(QStringView name) const {
    return existing(control<platform::CheckBox>(name), name);
}
platform::Control& settings::Box2(int index) const { return existing(control(u"Box2", index), u"Box2", index); }
platform::EditField& settings::mainprefs(int index) const {
    return existing(control<platform::EditField>(u"mainprefs", index), u"mainprefs", index);
}
platform::StaticText& settings::screentext(int index) const {
    return existing(control<platform::StaticText>(u"screentext", index), u"screentext", index);
}
platform::StaticText& settings::Fieldlabel1(int index) const {
    return existing(control<platform::StaticText>(u"Fieldlabel1", index), u"Fieldlabel1", index);
}
platform::PopupMenu& settings::prefpop(int index) const {
    return existing(control<platform::PopupMenu>(u"prefpop", index), u"prefpop", index);
}
platform::EditField& settings::CompanyInfo(int index) const {
    return existing(control<platform::EditField>(u"CompanyInfo", index), u"CompanyInfo", index);
}
platform::CheckBox& settings::PrefsCheckBox(int index) const {
    return existing(control<platform::CheckBox>(u"PrefsCheckBox", index), u"PrefsCheckBox", index);
}

platform::CheckBox& settings::ClearPassword(int level) const {
    return existing(control<platform::CheckBox>(u"ClearPassword", level), u"ClearPassword", level);
}

// The window's Open event, after every control's own.
void settings::onOpen() {
    const bool firstRun = init::firsttime;
    for (const int index : kNormalUseButtons) Box2(index).setVisible(!firstRun);
    if (firstRun) {
        for (const int index : kFirstRunOnlyHidden) Box2(index).setVisible(false);
    }
    update();

    // Loading sets controls whose handlers must not take the loaded values for the operator's.
    const bool startingUp = datastore::startingup;
    // The old value is kept and put back, not simply cleared: the window can open while the
    // program itself is starting, and the flag must then stay set.
    datastore::startingup = true;
    portload();
    screenloadprefs();
    datastore::startingup = startingUp;
    // A field loaded blank raises no change of its own.
    showShareAllowed(*this);

    // The flag has its earlier value again here. During program start the method ends, so no port
    // is selected and no reader connected yet.
    if (datastore::startingup) return;
    const QString tarrow = init::prefsdictionary.text(QStringLiteral("tarrow"));
    // A stored text that names no port is passed over, and field 10 keeps what loading put there.
    if (handheld::namesPort(tarrow)) mainprefs(10).setText(tarrow);
    // Selected again with the flag clear, so that the reader on the stored port is connected.
    handheld::selectPort(*this, init::prefsdictionary.text(QStringLiteral("quenby")));
}

void settings::showBanner() {
    // The product logo beside the texts of the welcome and finish pages; a clean window elsewhere.
    const int page = prefpanel().value();
    const QImage logo = programLogo();
    if ((page != WelcomePage && page != FinishPage) || logo.isNull()) {
        setBackdrop(QImage());
        return;
    }
    // As large as the window's content and transparent, so that kBannerAt counts from the
    // content's top left corner and only the logo covers the background.
    QImage banner(contentSize(), QImage::Format_ARGB32_Premultiplied);
    banner.fill(Qt::transparent);
    QPainter painter(&banner);
    painter.drawImage(kBannerAt, logo);
    // Painting has to end before the image is handed over, so that no painter still holds it.
    painter.end();
    setBackdrop(banner);
}

// Buttons.
bool settings::Box2_MouseDown(int index, int, int) { return buttons::pressed(*this, index); }
void settings::Box2_MouseUp(int index, int, int) { buttons::released(*this, index); }

// Sets the buttons for the page now shown. Box2(24) is Next and Box2(25) is Back. On the database
// page, for example, the first run shows neither, while normal use hides Back alone.
void settings::prefpanel_Change() {
    const bool firstRun = init::firsttime;
    platform::Control& next = Box2(24);
    platform::Control& back = Box2(25);
    // Both are shown first, because the page before may have hidden them; the cases below then
    // only need to hide.
    next.setVisible(true);
    back.setVisible(true);
    if (firstRun) Box2(0).setVisible(false);
    switch (prefpanel().value()) {
        case FinishPage:
            next.setVisible(false);
            // onOpen hid this button for the first run; the finish page brings it back so that the
            // wizard can be closed.
            if (firstRun) Box2(1).setVisible(true);
            break;
        case WelcomePage:
        case DatabasePage:
            // In the first run these pages are left by their own buttons, such as "Setup Ambrel"
            // or "Setup Databases", so Next would offer a way round them.
            if (firstRun) next.setVisible(false);
            back.setVisible(false);
            break;
        case MobilePage:
            // The topic after this page's is the database topic (6, then 7). Normal use ends the
            // round of pages here, while the wizard goes on to the database set-up.
            if (!firstRun) next.setVisible(false);
            break;
        default:
            break;
    }
    // Reads the page from prefpanel, so it also clears the logo when a page without one is
    // reached.
    showBanner();
    update();
}

// The database page.
void settings::PopupMenu11_Open() { databasepage::fillBackEnds(*this); }
void settings::PopupMenu11_Change() { databasepage::arrange(*this); }

bool settings::mainprefs_KeyDown(int index, const QString&) {
    // Field 2 takes its value from a popup list alone. True holds the key back from the field;
    // other fields get false and accept typing.
    if (index != 2) return false;
    platform::responder().message(QStringLiteral("You cannot type into this field select from the popup list"));
    return true;
}

// The serial-number page.
void settings::serialdigits_LostFocus() { serialnumbers::leaveWidth(); }
// The negation is needed because widthKey answers whether the key may be typed, while true from a
// KeyDown handler holds it back.
bool settings::serialdigits_KeyDown(const QString& key) { return !serialnumbers::widthKey(key); }
void settings::itemprefix_LostFocus() { serialnumbers::copyPart(*this, u"itemprefix"); }
// The copy runs before the pressed key reaches the field, so it cannot include that key: when B
// follows A, the field still reads A. LostFocus copies again and picks up the last key. The other
// prefixes and suffixes work in the same way.
bool settings::itemprefix_KeyDown(const QString&) {
    serialnumbers::copyPart(*this, u"itemprefix");
    return false;
}
// The start numbers are handled on leaving the field alone, since a half-typed number is not yet
// the one meant; their KeyDown handlers just let the key through.
void settings::itemserialstart_LostFocus() { serialnumbers::leaveCounter(*this, u"itemserialstart"); }
void settings::itemsuffix_LostFocus() { serialnumbers::copyPart(*this, u"itemsuffix"); }
bool settings::itemsuffix_KeyDown(const QString&) {
    serialnumbers::copyPart(*this, u"itemsuffix");
    return false;
}
void settings::userprefix_LostFocus() { serialnumbers::copyPart(*this, u"userprefix"); }
bool settings::userprefix_KeyDown(const QString&) {
    serialnumbers::copyPart(*this, u"userprefix");
    return false;
}
void settings::userserialstart_LostFocus() { serialnumbers::leaveCounter(*this, u"userserialstart"); }
// The user and location suffixes are also copied on entering the field; the item suffix is not.
void settings::usersuffix_GotFocus() { serialnumbers::copyPart(*this, u"usersuffix"); }
void settings::usersuffix_LostFocus() { serialnumbers::copyPart(*this, u"usersuffix"); }
bool settings::usersuffix_KeyDown(const QString&) {
    serialnumbers::copyPart(*this, u"usersuffix");
    return false;
}
void settings::locprefix_LostFocus() { serialnumbers::copyPart(*this, u"locprefix"); }
bool settings::locprefix_KeyDown(const QString&) {
    serialnumbers::copyPart(*this, u"locprefix");
    return false;
}
void settings::locserialstart_LostFocus() { serialnumbers::leaveCounter(*this, u"locserialstart"); }
void settings::locsuffix_GotFocus() { serialnumbers::copyPart(*this, u"locsuffix"); }
void settings::locsuffix_LostFocus() { serialnumbers::copyPart(*this, u"locsuffix"); }
bool settings::locsuffix_KeyDown(const QString&) {
    serialnumbers::copyPart(*this, u"locsuffix");
    return false;
}

// The sharing switches.
void settings::CheckBox10_Action() { switchSharing(*this, u"CheckBox10", MainWindow::instance().mserversocket()); }
// Each box must stay paired with its own server, CheckBox10 with mserversocket and CheckBox11 with
// mServerSocket2; swapped, a tick would start the other service.
void settings::CheckBox11_Action() { switchSharing(*this, u"CheckBox11", MainWindow::instance().mServerSocket2()); }
// Runs at each change, so the text below the field follows the typing. A change that comes before
// the status text exists is ignored there, which is why onOpen calls it once more.
void settings::ipshareallowed_TextChange() { showShareAllowed(*this); }

// The lists.
void settings::prefpop_Open(int index) { listpopups::fill(*this, index); }
void settings::prefpop_Change(int index) { listpopups::changed(*this, index); }

// The organisation logo.
void settings::Canvas1_MouseUp(int, int) { logo::choose(*this); }
void settings::Canvas1_Paint(QPainter& g) { logo::paint(*this, g); }

// The handheld readers.
void settings::PopupMenu12_Change() { handheld::readerTypeChanged(*this); }
void settings::PopupMenu12_Open() { handheld::fillReaderTypes(*this); }
void settings::PopupMenu10_Change() { handheld::firstModelPortChosen(*this); }

// The menu of "Personality" and "Other Options".
void settings::NavMenu_Action(const QString& row) {
    // Both menus share this one control, and a row's text does not tell which list it came from.
    // navlistchoice must therefore be set before the menu is used; with 0 the choice does nothing.
    if (navlistchoice == buttons::PersonalityMenu) {
        personalities::apply(*this, row);
    } else if (navlistchoice == buttons::OtherOptionsMenu) {
        personalities::runOtherOption(*this, row);
    }
}

// Methods.
void settings::readpersonalities() {
    // Rows are appended, so without this a second call would list every name twice. navlistchoice
    // is not touched here; whoever shows the menu has to set it to the personalities.
    NavMenu().deleteAllRows();
    for (const QString& name : personalities::personalityNames()) NavMenu().addRow(name);
}
void settings::portload() { handheld::portload(*this); }
void settings::setlabeltemplates(const QString&) { personalities::setlabeltemplates(); }

}  // namespace ambrel::ui
