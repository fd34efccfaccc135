/*
 * Points the platform layer's process-wide hooks at objects the fixture owns, and detaches them
 * after the test. A hook that SetUp ties to a member has to be cleared in TearDown, before that
 * member is destroyed. The file helpers resolve their names through path(), so they work in the
 * same temporary folder.
 */
#include "support/AppTest.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "core/ModuleState.h"
#include "platform/Application.h"
#include "platform/AtomicWriter.h"
#include "platform/Dates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace ambrel::testing {

void AppTest::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    platform::setAppFolderForTests(folder_.path());
    platform::setResponder(&responder_);
    platform::setSecretStore(&secrets_);
    platform::resetQuitForTests();
    platform::AtomicWriter::setFailAfterBytesForTests(std::nullopt);
    platform::setDateLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    now_ = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
    // The lambda reads now_ at each call, so setNow() moves the clock without installing it again.
    platform::setClock([this] { return now_; });
    ::ambrel::resetModuleState();
}

void AppTest::TearDown() {
    if (checkUnexpectedPrompts_) {
        // EXPECT, unlike ASSERT, does not return on failure, so the resets below still run.
        EXPECT_TRUE(responder_.unexpected().isEmpty())
            << "Prompts the test did not answer: " << responder_.unexpected().join(u"; ").toStdString();
    }
    platform::setResponder(nullptr);
    platform::setSecretStore(nullptr);
    platform::setClock({});
    platform::setDateLocale(std::nullopt);
    platform::AtomicWriter::setFailAfterBytesForTests(std::nullopt);
    platform::setAppFolderForTests({});
}

QString AppTest::path(const QString& relative) const { return QDir(folder_.path()).filePath(relative); }

void AppTest::setNow(const QDateTime& moment) { now_ = moment; }

void AppTest::writeFile(const QString& relative, const QByteArray& bytes) const {
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    // A failed open ends only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << full.toStdString();
    file.write(bytes);
}

QByteArray AppTest::readFile(const QString& relative) const {
    QFile file(path(relative));
    // A file that cannot be opened and an empty one give the same empty array.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace ambrel::testing
