#pragma once

#include "platform/Application.h"
#include "platform/MemorySecretStore.h"
#include "platform/Result.h"
#include "platform/ScriptedResponder.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ambrel::testing {

// The fixture of every test that touches files, dialogs or the clock: a fresh temporary
// application folder, a scripted responder, a fixed clock (16 December 2026, 10:00), the en_GB
// locale, an empty in-memory keyring and fresh module state. A prompt that the test did not
// script fails the test.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString& relative) const;  // inside the application folder
    void setNow(const QDateTime& moment);
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;

    QTemporaryDir folder_;
    platform::ScriptedResponder responder_;
    platform::MemorySecretStore secrets_;
    QDateTime now_;
    // Tests that script on purpose fewer answers than prompts turn the end check off.
    bool checkUnexpectedPrompts_ = true;
};

// The window edge's handling of an outcome: its messages reach the responder, and the outcome comes
// back for the test to check.
inline platform::Status told(const platform::Status& outcome) {
    platform::tell(outcome);
    return outcome;
}
template <class T>
platform::Result<T> told(platform::Result<T> outcome) {
    platform::tell(outcome.status());
    return outcome;
}

}  // namespace ambrel::testing

// The statement must end the program: it throws the quit request and never goes on.
#define EXPECT_QUITS(statement) EXPECT_THROW(statement, ::ambrel::platform::QuitRequest)
