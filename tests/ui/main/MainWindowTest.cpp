#include "ui/main/MainWindowFixture.h"

#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"

namespace ambrel::ui {
namespace {

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, Builds) {
    ASSERT_TRUE(window().buildStatus().ok()) << window().buildStatus().reason().toStdString();
    EXPECT_EQ(window().Toplabel().text(), QStringLiteral("Menu"));
}

}  // namespace
}  // namespace ambrel::ui
