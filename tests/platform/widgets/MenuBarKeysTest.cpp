// The menu bar's keys and a focused text field whose own bindings claim keys (on X11 a line edit
// claims Ctrl+U, which empties it, and Ctrl+K): the menu's keys reach the menu, but the standard
// editing keys stay the field's.
#include "platform/widgets/Window.h"
#include "support/AppTest.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace ambrel::platform {
namespace {

using namespace Qt::StringLiterals;

// A field that claims every Control key before the shortcuts see it, as the X11 bindings of a line
// edit claim theirs.
class ClaimingField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->modifiers().testFlag(Qt::ControlModifier)) {
            event->accept();
            return true;
        }
        return QLineEdit::event(event);
    }
};

using MenuBarKeys = testing::AppTest;

TEST_F(MenuBarKeys, TheMenusKeysActOverAFieldsOwnBindingsButTheEditingKeys) {
    Window window({.name = "keys", .title = "Keys", .width = 300, .height = 100});
    auto* bar = new QMenuBar();
    QMenu* menu = bar->addMenu(u"Navigation"_s);
    struct Row {
        const char* name;
        QKeySequence item;  // the menu item's shortcut
        QKeyCombination pressed;
        bool reachesTheMenu;
    };
    const Row rows[] = {
        {"a menu key", QKeySequence(Qt::CTRL | Qt::Key_U), Qt::CTRL | Qt::Key_U, true},
        {"another menu key", QKeySequence(u"Ctrl+."_s), Qt::CTRL | Qt::Key_Period, true},
        {"copy", QKeySequence::Copy, Qt::CTRL | Qt::Key_C, false},
        {"paste", QKeySequence::Paste, Qt::CTRL | Qt::Key_V, false},
        {"select all", QKeySequence(Qt::CTRL | Qt::Key_A), Qt::CTRL | Qt::Key_A, false},
    };
    std::vector<QAction*> items;
    for (const Row& row : rows) items.push_back(menu->addAction(QString::fromLatin1(row.name), row.item));
    window.setMenuBar(bar);
    auto* field = new ClaimingField(window.content());
    field->setGeometry(10, 10, 200, 20);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        int chosen = 0;
        const auto connection = QObject::connect(items[i], &QAction::triggered, [&chosen] { ++chosen; });
        QTest::keyClick(field, rows[i].pressed.key(), rows[i].pressed.keyboardModifiers());
        EXPECT_EQ(chosen, rows[i].reachesTheMenu ? 1 : 0);
        QObject::disconnect(connection);
    }
}

}  // namespace
}  // namespace ambrel::platform
