#include "app/PluginLoader.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(PluginLoad, ProgramFindsThePluginBesideIt) {
    // The tests are built into the same folder as the program and its plug-in.
    const auto status = ambrel::app::PluginLoader::instance().load(QCoreApplication::applicationDirPath());
    EXPECT_TRUE(status.ok()) << status.reason().toStdString();
}

}  // namespace
