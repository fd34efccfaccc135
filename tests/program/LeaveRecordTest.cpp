// An edit on a record page is never lost on the way out: every row of the menu bar (by its
// shortcut where it has one), every button of the item page and every row of the menus those
// buttons open, run on an item whose Model the operator has just typed, either leaves the edit
// stored or leaves it on screen, on the item's own page, still to be saved.
#include "program/ProgramFixture.h"

#include "app/Menu.h"
#include "app/ShellDatabase.h"
#include "core/Init.h"
#include "platform/Application.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "ui/UiTestHelpers.h"
#include "ui/main/MainRecordScreen.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QTest>

#include <optional>
#include <set>

namespace ambrel::program::test {
namespace {

using namespace Qt::StringLiterals;

const QString kEdit = u"Edited Model"_s;

class LeaveRecordTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        if (HasFatalFailure()) return;
        // Questions are answered No and file dialogs cancelled: a command that asks does not go on.
        checkUnexpectedPrompts_ = false;
        startInstalled();
        addTwoItemsAUserAndALocation(u"Old Model"_s);
    }

    // Item A100 opened from its register and a new Model typed into it, the cursor still there.
    void openAndEdit() {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        openFromTheRegister(u"A100"_s);
        typeInto(window().Itemfield(3), kEdit);
        ASSERT_EQ(ui::recordPageState(window()).update, 1);
    }

    QString storedModel() {
        return app::test::rowsOf(init::itemsbase, u"select itemfield3 from items where itemfield0 = 'A100'"_s).value(0);
    }

    // The edit is in the database, or still on the item's page to be saved by the next leave.
    void expectKept(const QString& where) {
        if (storedModel() == kEdit) return;
        const bool onScreen = window().TabPanel1().value() == ui::MainWindow::ItemPage &&
                              window().Itemfield(0)->text() == u"A100"_s && window().Itemfield(3)->text() == kEdit &&
                              ui::recordPageState(window()).update == 1;
        if (!onScreen) lost_.push_back(where.toStdString());
    }

    std::vector<std::string> lost_;
};

TEST_F(LeaveRecordTest, EveryCommandLeavesTheEditStoredOrStillOnItsPage) {
    int commands = 0;
    const auto run = [&](const QString& where, const std::function<void()>& command) {
        SCOPED_TRACE(where.toStdString());
        app::test::execute(init::itemsbase, u"update items set itemfield3 = 'Old Model'"_s);
        // Paste adds nothing to the edit.
        QApplication::clipboard()->clear();
        startAfresh([this] { openAndEdit(); });
        if (HasFatalFailure()) return;
        ++commands;
        platform::runHandler(command);
        expectKept(where);
    };

    // The menu bar: by the shortcut from the field being typed in, or chosen where it has none.
    QStringList names;
    for (const QAction* item : app::Menu::bar().findChildren<QAction*>()) {
        if (!item->isSeparator() && item->menu() == nullptr && !item->objectName().isEmpty())
            names << item->objectName();
    }
    for (const QString& name : names) {
        run(u"menu "_s + name, [&] {
            QAction* item = app::Menu::item(name);
            if (item->shortcut().isEmpty()) {
                item->trigger();
            } else {
                QTest::keySequence(QApplication::focusWidget(), item->shortcut());
            }
        });
    }

    // The item page's buttons, and every row of the menus they open.
    static const std::set<QString> buttonKinds = {u"Box"_s, u"PushButton"_s, u"BevelButton"_s, u"findbox"_s};
    startAfresh([this] { openAndEdit(); });
    std::vector<std::pair<QString, int>> buttons;
    for (const platform::Control* control : window().controls()) {
        if (buttonKinds.count(control->kind()) != 0 && control->widget() != nullptr && control->widget()->isVisible() &&
            control->enabled() && control->height() > 3) {
            buttons.emplace_back(control->name(), control->index());
        }
    }
    for (const auto& [name, index] : buttons) {
        const QString where = name + u' ' + QString::number(index);
        std::optional<QStringList> menu;
        run(where, [&, name = name, index = index] {
            const std::size_t asked = responder_.prompts().size();
            ui::test::click(*window().control(name, index)->widget(), 3, 3);
            for (std::size_t p = asked; p < responder_.prompts().size(); ++p) {
                if (responder_.prompts()[p].kind == platform::ScriptedResponder::Prompt::Kind::PopupMenu) {
                    menu = responder_.prompts()[p].text.split(u'\n');
                    break;
                }
            }
        });
        if (!menu) continue;
        for (int row = 0; row < menu->size(); ++row) {
            const QString text = menu->at(row);
            if (text.isEmpty() || text == u"-"_s || text.startsWith(u'(')) continue;
            run(where + u" > "_s + text, [&, name = name, index = index] {
                responder_.chooseMenuItem(row);
                ui::test::click(*window().control(name, index)->widget(), 3, 3);
            });
        }
    }
    EXPECT_GT(commands, 60);
    platform::resetQuitForTests();
    for (const std::string& where : lost_) ADD_FAILURE() << "the edit is lost: " << where;
}

}  // namespace
}  // namespace ambrel::program::test
