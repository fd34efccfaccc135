#include "ui/main/MainWindowFixture.h"

#include "platform/widgets/ControlKinds.h"
#include "platform/widgets/PagePanel.h"
#include "ui/StandInBox.h"
#include "ui/common/CommonControls.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainRows.h"
#include "ui/main/MainServices.h"

#include <QWidget>

namespace ambrel::ui {

void MainWindowFixture::SetUp() {
    AppTest::SetUp();
    registerCommonControls();
    test::useStandInBox();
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
