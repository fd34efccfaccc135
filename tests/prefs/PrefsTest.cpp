/*
 * Gives the preferences tests a fresh state, cheap password hashing and hooks that record their
 * calls, and undoes the shared settings before the base fixture is torn down.
 */
#include "prefs/PrefsTest.h"

#include "platform/PString.h"
#include "prefs/PasswordHash.h"
#include "prefs/PrefsState.h"
#include "prefs/SettingsHooks.h"

namespace ambrel::testing {

void PrefsTest::SetUp() {
    AppTest::SetUp();
    init::resetPrefsState();
    init::PasswordHash::setIterationsForTests(1000);
    init::settingsHooks().setdatanames = [this](const QString& personality) { personalities_ << personality; };
    init::settingsHooks().downloadquenby = [this] { ++downloads_; };
    init::settingsHooks().setLabelLayoutName = [this](const QString& path) { layouts_ << path; };
}

void PrefsTest::TearDown() {
    init::PasswordHash::setIterationsForTests(std::nullopt);
    init::resetPrefsState();
    AppTest::TearDown();
}

init::MainWindowState& PrefsTest::window() { return init::mainWindowHolder(); }

QByteArray PrefsTest::records(const QStringList& texts) {
    QByteArray out;
    for (const QString& text : texts) platform::appendPString(out, text);
    return out;
}

QStringList PrefsTest::recordsOf(const QByteArray& bytes) {
    QStringList out;
    platform::PStringReader reader(bytes);
    while (auto record = reader.next()) out << *record;
    return out;
}

// Each record is a length byte followed by that many bytes: for lengths 3 and 2, n = 1 returns the
// first 4 bytes. The unsigned cast keeps lengths above 127 from turning negative, and asking for
// too many records returns all the bytes.
QByteArray PrefsTest::firstRecords(const QByteArray& bytes, int n) {
    qsizetype at = 0;
    for (int i = 0; i < n && at < bytes.size(); ++i) at += 1 + static_cast<unsigned char>(bytes[at]);
    return bytes.left(at);
}

}  // namespace ambrel::testing
