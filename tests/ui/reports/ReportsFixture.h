#pragma once

#include "app/ShellFixture.h"
#include "ui/main/MainWindow.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <deque>

class QWidget;

namespace ambrel::ui::test {

// The scripted responder of the tests, with pop-up menus answered by the text of the row to
// choose (an empty text dismisses the menu).
class MenuResponder final : public platform::Responder {
public:
    explicit MenuResponder(platform::ScriptedResponder& scripted) : scripted_(scripted) {}
    void choose(const QString& row) { rows_.push_back(row); }

    void message(const QString& text) override { scripted_.message(text); }
    platform::Answer ask(const QString& text, const platform::QuestionOptions& options) override {
        return scripted_.ask(text, options);
    }
    QString openFile(const platform::FileDialogOptions& options) override { return scripted_.openFile(options); }
    QString saveFile(const platform::FileDialogOptions& options) override { return scripted_.saveFile(options); }
    QString chooseFolder(const platform::FileDialogOptions& options) override {
        return scripted_.chooseFolder(options);
    }
    int popupMenu(const QStringList& items, const QPoint& at) override;
    void runModal(QObject* window) override { scripted_.runModal(window); }
    bool printDialog(QPrinter& printer) override { return scripted_.printDialog(printer); }
    bool pageSetupDialog(QPrinter& printer) override { return scripted_.pageSetupDialog(printer); }
    void refusedWhilePainting(const QString& prompt) override { scripted_.refusedWhilePainting(prompt); }

private:
    platform::ScriptedResponder& scripted_;
    std::deque<QString> rows_;
};

// The program as its entry assembles it, started on an embedded installation with three items;
// the tests reach its reports page as the operator does.
class ReportsFixture : public app::test::ShellFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    ui::MainWindow& window() { return mainWindow(); }

    // A layout file in LabelTemplates (lines joined by CR, each ended by one).
    void writeLayout(const QString& relative, const QStringList& lines);
    QByteArray layout(const QString& relative) { return readFile(QStringLiteral("LabelTemplates/") + relative); }
    static QByteArray expected(const QString& name);

    // A rollover button (Box4, Box3) pressed and released with the mouse.
    void press(QStringView array, int index);
    // A Box4 menu button of the reports page pressed, and the row of its menu chosen.
    void fromMenu(int box4, const QString& row);
    // The reports page with the layout of the group chosen, as the operator chooses them.
    void chooseLayout(const QString& group, const QString& title);

    // Mouse gestures on the canvas, in its coordinates.
    QWidget& canvas();
    void click(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier);
    void drag(QPoint from, QPoint to);

    // Saves a picture of a window for looking at into the build's picture folder.
    static void savePicture(QWidget& widget, const QString& name);

    MenuResponder menus_{responder_};
};

// A label layout of 100 by 40 mm, two across and four down, 5 mm from the page's corner: a bold
// name, a barcode of the ID and a stock line, under a title and a count directive.
QStringList shelfLayout();

}  // namespace ambrel::ui::test
