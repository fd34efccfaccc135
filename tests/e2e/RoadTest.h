#pragma once

#include "Desktop.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ambrel::e2e {

// A road of the shipped program on the test desktop: the desktop (its pictures' names begin with
// `pictures`), an application folder of the road's own and the program, which is ended when the
// road ends while it still runs.
class RoadTest : public ::testing::Test {
protected:
    explicit RoadTest(QString pictures) : desktop_(std::move(pictures)) {}
    void SetUp() override;
    void TearDown() override;

    Desktop desktop_;
    QTemporaryDir home_;
    QProcess program_;
};

}  // namespace ambrel::e2e
