#include <QGuiApplication>

#include <gtest/gtest.h>

// The engine's tests: pictures and fonts, no widgets.
int main(int argc, char** argv) {
    // Tests never open a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
