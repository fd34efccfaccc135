/*
 * Gives a test a clean start and finds controls in the window by name or by place. Setup registers
 * the control kinds and loads the plug-in before the window is first built, then empties the
 * handlers and services; teardown deletes the window before it empties them again. The lookups go
 * through window(), so the first of them may build the window.
 */
#include "ui/main/MainWindowFixture.h"

#include "app/PluginControls.h"
#include "platform/widgets/PagePanel.h"
#include "ui/common/CommonControls.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainServices.h"

#include <QCoreApplication>
#include <QWidget>

namespace ambrel::ui {

void MainWindowFixture::SetUp() {
    AppTest::SetUp();
    registerCommonControls();
    // The plug-in's buttons, as the program loads them.
    const platform::Status plugin = app::loadPlugin(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(plugin.ok()) << plugin.reason().toStdString();
    MainHandlers::clear();
    MainServices::reset();
}

void MainWindowFixture::TearDown() {
    // Deleting, rather than closing, keeps the program from quitting.
    delete MainWindow::existingInstance();
    MainHandlers::clear();
    MainServices::reset();
    AppTest::TearDown();
}

// A control inside nested panels still gets its outer page, since ancestry is tested at any depth.
int MainWindowFixture::pageOf(const platform::Control& control) {
    auto& pages = window().TabPanel1();
    for (int page = 0; page < pages.pageCount(); ++page) {
        if (pages.container(page)->isAncestorOf(control.widget())) return page;
    }
    return -1;
}

QString MainWindowFixture::parentOf(const platform::Control& control) {
    const QWidget* parent = control.widget()->parentWidget();
    if (parent == window().content()) return QStringLiteral("window");
    for (platform::Control* other : window().controls()) {
        // A plain control gives "Search", an array member "Box2(4)"; the second page of a panel
        // adds ":1".
        const QString name = other->index() == platform::kNoIndex
                                 ? other->name()
                                 : QStringLiteral("%1(%2)").arg(other->name()).arg(other->index());
        if (other->widget() == parent) return name;
        if (auto* panel = dynamic_cast<platform::PagePanel*>(other)) {
            for (int page = 0; page < panel->pageCount(); ++page) {
                if (panel->container(page) == parent) return QStringLiteral("%1:%2").arg(name).arg(page);
            }
        }
    }
    // Reached when the parent widget belongs to no control of the window.
    return QStringLiteral("?");
}

platform::Control* MainWindowFixture::find(const char* name, int index) {
    const QString text = QString::fromLatin1(name);
    return index == platform::kNoIndex ? window().control(text) : window().control(text, index);
}

}  // namespace ambrel::ui
