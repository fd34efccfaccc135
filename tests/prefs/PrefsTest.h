#pragma once

#include "prefs/MainWindowState.h"

#include "support/AppTest.h"

#include <QByteArray>
#include <QStringList>

namespace ambrel::testing {

// AppTest with the preference store's own state fresh: the in-memory main window, calls into
// other subsystems that record what they were asked, and quick password hashing.
class PrefsTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    init::MainWindowState& window();

    // Length-prefixed records, and back.
    static QByteArray records(const QStringList& texts);
    static QStringList recordsOf(const QByteArray& bytes);
    // The first n records of a file, byte for byte.
    static QByteArray firstRecords(const QByteArray& bytes, int n);

    QStringList personalities_;  // calls of the setdatanames hook
    int downloads_ = 0;          // calls of the downloadquenby hook
    QStringList layouts_;        // calls of the setLabelLayoutName hook
};

}  // namespace ambrel::testing
