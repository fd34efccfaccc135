#pragma once

#include "app/ShellFixture.h"
#include "data/TestBackends.h"
#include "ui/main/MainWindow.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <QKeyCombination>

#include <functional>
#include <memory>

class QWidget;

namespace ambrel::platform {
class Control;
}

namespace ambrel::program::test {

// The program as its entry assembles it, over a fresh application folder, started on the first-run
// road or on an embedded installation. Pop-up menus without a queued choice are dismissed.
class ProgramFixture : public app::test::ShellFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    ui::MainWindow& window() { return mainWindow(); }
    // The first start: no connection file, the settings window on its welcome page.
    void startFirstRun();
    // A start on the normal road over embedded databases, without the getting-started window.
    void startInstalled();
    // The same over databases of the test's own on the tests' MariaDB server, made as the set-up
    // makes them and dropped at the end.
    void startOnMariaDb();
    // A rollover button (Box2, Box3, Box4) of the main window pressed and released with the mouse.
    void press(QStringView array, int index);
    // The keys pressed where the operator's cursor is.
    static void press(QKeyCombination keys);
    // The field's text replaced as typed: Ctrl+A, then the text key by key.
    static void typeInto(platform::Control* field, const QString& text);
    // Items A100 ("Cordless drill") and A200 ("Hand saw"), in, with the given Model (none when
    // null), user U1 and location L1.
    static void addTwoItemsAUserAndALocation(const QVariant& model = {});
    // The Item Register, and the item opened from it as a double click on its row opens it.
    void openFromTheRegister(const QString& id);
    // A fresh start of the program on its installation, then the context's steps: no step inherits
    // what the one before left (a window, a record being added, a quit).
    void startAfresh(const std::function<void()>& context);
    // The top-level windows on screen, by class name.
    static QStringList shownWindows();

    std::unique_ptr<testing::MariaDb> server_;

private:
    void install();
    QStringList serverDatabases_;
};

}  // namespace ambrel::program::test
