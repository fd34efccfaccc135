// No silent commands: every row of the menu bar, every button on every page of the main window and
// every row of the menus those buttons open, in the program as its entry assembles it, does
// something the operator can see (a page, a title, a field, a window, a box, a file) or says that
// it is not available in this version. A command that changes nothing reached no provider.
#include "program/ProgramFixture.h"

#include "app/App.h"
#include "app/Menu.h"
#include "core/Init.h"
#include "net/ServerSocket.h"
#include "platform/Application.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/UiTestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace ambrel::program::test {
namespace {

using namespace Qt::StringLiterals;

class CommandWalkTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        if (HasFatalFailure()) return;
        // Questions are answered No and file dialogs cancelled: the walk looks at what shows.
        checkUnexpectedPrompts_ = false;
        startInstalled();
        addTwoItemsAUserAndALocation();
    }

    // What the operator can see: the main window's controls, the windows on screen, the boxes
    // asked for so far, the application folder's files and the clipboard.
    QString seen() {
        QString state = QString::number(window().TabPanel1().value());
        for (const platform::Control* control : window().controls()) {
            state += u'\n' + control->name() + QString::number(control->index()) + u':' +
                     (control->widget() != nullptr && control->widget()->isVisible() ? u"v"_s : u"h"_s) +
                     (control->enabled() ? u"e"_s : u"d"_s) + u':' + control->text() +
                     (control->hasFocus() ? u"*"_s : QString());
            if (const auto* list = dynamic_cast<const platform::ListBox*>(control)) {
                state += u" rows "_s + QString::number(list->rowCount());
            }
        }
        // Menus are counted apart: a row must do more than the menu it stands in.
        const auto boxes = std::count_if(responder_.prompts().begin(), responder_.prompts().end(), [](const auto& p) {
            return p.kind != platform::ScriptedResponder::Prompt::Kind::PopupMenu;
        });
        state += u'\n' + shownWindows().join(u',') + u'\n' + QString::number(boxes);
        QDirIterator files(path(QString()), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo file(files.next());
            state += u'\n' + file.filePath() + u' ' + QString::number(file.size()) + u' ' +
                     QString::number(file.lastModified().toMSecsSinceEpoch());
        }
        return state + u'\n' + QApplication::clipboard()->text();
    }

    void enter(const std::function<void()>& context) { startAfresh(context); }

    // Runs the action and reports whether anything the operator sees changed (a quit counts).
    bool changes(const std::function<void()>& action) {
        const QString before = seen();
        platform::runHandler(action);
        return platform::quitRequested() || seen() != before;
    }

    int walkButtons(std::size_t first, std::size_t end);

    std::vector<std::string> silent_;
};

struct Page {
    const char* name;
    std::function<void(ui::MainWindow&)> open;
};

const std::vector<Page>& pages() {
    static const std::vector<Page> list = {
        {"home", nullptr},
        {"booking", [](ui::MainWindow& w) { w.dobuttons(0); }},
        {"overdue list", [](ui::MainWindow& w) { w.dobuttons(1); }},
        {"item register", [](ui::MainWindow& w) { w.dobuttons(3); }},
        {"user register", [](ui::MainWindow& w) { w.dobuttons(5); }},
        {"location register", [](ui::MainWindow& w) { w.dobuttons(12); }},
        {"new item", [](ui::MainWindow& w) { w.dobuttons(4); }},
        {"new user", [](ui::MainWindow& w) { w.dobuttons(6); }},
        {"reports", [](ui::MainWindow& w) { w.dobuttons(8); }},
        {"import", [](ui::MainWindow& w) { w.dobuttons(9); }},
        {"set location", [](ui::MainWindow& w) { w.dobuttons(14); }},
    };
    return list;
}

// Rows and buttons that change nothing on purpose where the walk meets them, with the reason.
bool allowedSilent(const QString& where) {
    static const QStringList reasons = {
        // A command that leads to the page already on show shows it as it is.
        u"home: Box2 4"_s,
        u"menu NavigationGotoMainMenu"_s,
        u"booking: Box2 0 > Book Items In/Out to Users"_s,
        u"set location: Box2 0 > Set An Items Location"_s,
        u"set location: Box2 10 > Set An Items Location"_s,
        u"item register: Box2 2 > Item List"_s,
        u"user register: Box2 1 > User List"_s,
        u"location register: Box2 10 > Location List"_s,
        u"overdue list: Box2 2 > Overdue Items"_s,
        u"reports: Box2 3"_s,
        u"new item: Box5 4"_s,  // the Details tab, on show already
        // A picture's Remove with no picture on the record: nothing to remove.
        u"new item: Box2 11"_s,
        u"new user: Box2 13"_s,
        // The item's location with none set: the item page stays.
        u"new item: Box2 7"_s,
    };
    return reasons.contains(where);
}

TEST_F(CommandWalkTest, EveryMenuRowDoesSomethingTheOperatorSees) {
    // The page each command needs to act on; the home page for the others.
    const std::map<QString, std::function<void()>> contexts = {
        {u"SearchShowNextSetOfRecords"_s,
         [this] {
             // The first of the two items, from a new one: there is a next record to show.
             window().dobuttons(4);
             window().buttonitems(0);
             window().buttonitems(0);
         }},
        {u"SearchShowPreviousSetOfRecords"_s, [this] { window().dobuttons(4); }},
        {u"SearchSearchforitemoninternet"_s, [this] { window().dobuttons(4); }},
        {u"FilePrint"_s,
         [this] {
             window().dobuttons(4);
             window().buttonitems(0);
         }},
        {u"FilePrintToThermalPrinter"_s, [this] { window().dobuttons(8); }},
    };
    // By name: each step starts the program afresh, and its menu bar with it.
    QStringList names;
    for (const QAction* item : app::Menu::bar().findChildren<QAction*>()) {
        const QString name = item->objectName();
        if (item->isSeparator() || item->menu() != nullptr || name.isEmpty() || name == u"fileQuit") continue;
        names << name;
    }
    std::set<QString> walked;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        walked.insert(name);
        const auto context = contexts.find(name);
        enter(context != contexts.end() ? context->second : std::function<void()>());
        QAction* item = app::Menu::item(name);
        ASSERT_NE(item, nullptr);
        if (name.startsWith(u"Edit")) {
            // The text commands act on the field that has the focus, with text selected.
            QApplication::clipboard()->setText(u"pasted"_s);
            platform::EditField& field = window().Search();
            field.setText(u"some text"_s);
            window().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
            field.setFocus();
            field.selectAll();
        }
        if (!changes([&] { item->trigger(); }) && !allowedSilent(u"menu "_s + name)) {
            silent_.push_back("menu " + name.toStdString());
        }
    }
    EXPECT_GE(walked.size(), 25u);
    // Quit, last: the program ends.
    enter({});
    EXPECT_TRUE(changes([] { app::Menu::item(u"fileQuit")->trigger(); }));
    platform::resetQuitForTests();
    for (const std::string& where : silent_) ADD_FAILURE() << "changes nothing: " << where;
}

// Every button shown on the pages from `first` up to `end` of pages(), and every row of the menus
// they open; the buttons walked.
int CommandWalkTest::walkButtons(std::size_t first, std::size_t end) {
    static const std::set<QString> buttonKinds = {u"Box"_s, u"PushButton"_s, u"BevelButton"_s, u"findbox"_s};
    int buttons = 0;
    for (std::size_t at = first; at < end; ++at) {
        const Page& page = pages()[at];
        const auto open = [&] {
            if (page.open) page.open(window());
        };
        enter(open);
        std::vector<std::pair<QString, int>> shown;
        for (const platform::Control* control : window().controls()) {
            // A rule drawn with a button control (a pixel high) is no button.
            if (buttonKinds.count(control->kind()) != 0 && control->widget() != nullptr &&
                control->widget()->isVisible() && control->enabled() && control->height() > 3) {
                shown.emplace_back(control->name(), control->index());
            }
        }
        for (const auto& [name, index] : shown) {
            const QString where = QString::fromLatin1(page.name) + u": "_s + name + u' ' + QString::number(index);
            SCOPED_TRACE(where.toStdString());
            ++buttons;
            enter(open);
            platform::Control* button = window().control(name, index);
            EXPECT_NE(button, nullptr);
            if (button == nullptr) return buttons;
            // A click whose menu is dismissed: the menu itself is what the operator sees.
            const std::size_t asked = responder_.prompts().size();
            const bool changed = changes([&] { ui::test::click(*button->widget(), 3, 3); });
            std::optional<QStringList> menu;
            for (std::size_t p = asked; p < responder_.prompts().size(); ++p) {
                if (responder_.prompts()[p].kind == platform::ScriptedResponder::Prompt::Kind::PopupMenu) {
                    menu = responder_.prompts()[p].text.split(u'\n');
                    break;
                }
            }
            if (!changed && !menu && !allowedSilent(where)) silent_.push_back(where.toStdString());
            if (!menu) continue;
            for (int row = 0; row < menu->size(); ++row) {
                const QString text = menu->at(row);
                if (text.isEmpty() || text == u"-"_s || text.startsWith(u'(')) continue;
                const QString rowWhere = where + u" > "_s + text;
                SCOPED_TRACE(rowWhere.toStdString());
                enter(open);
                platform::Control* again = window().control(name, index);
                responder_.chooseMenuItem(row);
                if (!changes([&] { ui::test::click(*again->widget(), 3, 3); }) && !allowedSilent(rowWhere)) {
                    silent_.push_back(rowWhere.toStdString());
                }
            }
        }
    }
    platform::resetQuitForTests();
    for (const std::string& where : silent_) ADD_FAILURE() << "changes nothing: " << where;
    return buttons;
}

// The walk in two halves, each a test of its own, so that the two run side by side.
constexpr std::size_t kFirstRecordPage = 5;

TEST_F(CommandWalkTest, EveryButtonAndEveryRowOfItsMenuOnTheHomeBookingAndRegisterPagesDoesSomethingTheOperatorSees) {
    ASSERT_EQ(pages()[kFirstRecordPage - 1].name, std::string_view("user register"));
    EXPECT_GT(walkButtons(0, kFirstRecordPage), 25);
}

TEST_F(CommandWalkTest,
       EveryButtonAndEveryRowOfItsMenuOnTheLocationRecordReportAndImportPagesDoesSomethingTheOperatorSees) {
    EXPECT_GT(walkButtons(kFirstRecordPage, pages().size()), 25);
}

}  // namespace
}  // namespace ambrel::program::test
