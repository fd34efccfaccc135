#include "ui/main/MainWindowFixture.h"

#include "app/PluginLoader.h"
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
    const platform::Status plugin = app::PluginLoader::instance().load(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(plugin.ok()) << plugin.reason().toStdString();
    MainHandlers::clear();
    MainServices::reset();
}

void MainWindowFixture::TearDown() {
    // Deleting, rather than closing, keeps the program from quitting.
    delete main::existingInstance();
    MainHandlers::clear();
    MainServices::reset();
    AppTest::TearDown();
}

int MainWindowFixture::pageOf(const platform::Control& control) {
    auto& pages = window().TabPanel1();
    for (int page = 0; page < pages.pageCount(); ++page) {
        if (pages.container(page)->isAncestorOf(control.widget())) return page;
    }
    return -1;
}

}  // namespace ambrel::ui
