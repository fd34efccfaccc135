#include "platform/widgets/DialogResponder.h"

#include "platform/Application.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ambrel::platform {

namespace {

QWidget* activeWindow() { return QApplication::activeWindow(); }

QString startFolder(const FileDialogOptions& options) {
    return options.folder.isEmpty() ? appFolder() : options.folder;
}

// Ends a nested loop when the window closes or hides; it lives as long as the loop, so that a
// window shown modally again is not watched by the loop before.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QWidget* window, QEventLoop* loop) : loop_(loop) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close) loop_->quit();
        return false;
    }

private:
    QEventLoop* loop_;
};

// The window manager writes the box's title in its title bar, beside its buttons; a box narrower
// than that cuts the title. The box is made wide enough for the title in a bold face and room for
// four title-bar buttons: a little wider than needed costs nothing.
void fitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const QString title = box.windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : box.windowTitle();
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const int buttons = 4 * std::max(box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box), 20);
    const int needed = QFontMetrics(bold).horizontalAdvance(title) + buttons + 2 * grid->spacing();
    // The box takes its width from its layout's least width whenever it lays itself out.
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  std::max(grid->columnCount(), 1));
}

}  // namespace

void DialogResponder::message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, activeWindow());
    fitTitle(box);
    box.exec();
    rethrowPendingQuit();
}

Answer DialogResponder::ask(const QString& text, const QuestionOptions& options) {
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::NoButton, activeWindow());
    QPushButton* yes = box.addButton(options.yes, QMessageBox::YesRole);
    QPushButton* no = box.addButton(options.no, QMessageBox::NoRole);
    QPushButton* cancel = options.cancel.isEmpty() ? nullptr : box.addButton(options.cancel, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel != nullptr ? cancel : no);
    fitTitle(box);
    box.exec();
    rethrowPendingQuit();
    if (box.clickedButton() == yes) return Answer::Yes;
    if (cancel != nullptr && box.clickedButton() == cancel) return Answer::Cancel;
    return Answer::No;
}

QString DialogResponder::openFile(const FileDialogOptions& options) {
    QString path = QFileDialog::getOpenFileName(activeWindow(), options.title, startFolder(options), options.filter);
    rethrowPendingQuit();
    return path;
}

QString DialogResponder::saveFile(const FileDialogOptions& options) {
    const QString start = QDir(startFolder(options)).filePath(options.suggestedName);
    QString path = QFileDialog::getSaveFileName(activeWindow(), options.title, start, options.filter);
    rethrowPendingQuit();
    return path;
}

QString DialogResponder::chooseFolder(const FileDialogOptions& options) {
    QString path = QFileDialog::getExistingDirectory(activeWindow(), options.title, startFolder(options));
    rethrowPendingQuit();
    return path;
}

int DialogResponder::popupMenu(const QStringList& items, const QPoint& globalPosition) {
    QMenu menu(activeWindow());
    QList<QAction*> actions;
    for (const QString& item : items) {
        actions << (item == u"-" ? menu.addSeparator() : menu.addAction(item));
    }
    QAction* chosen = menu.exec(globalPosition);
    rethrowPendingQuit();
    return chosen != nullptr ? static_cast<int>(actions.indexOf(chosen)) : -1;
}

void DialogResponder::runModal(QObject* object) {
    QPointer<QWidget> window = qobject_cast<QWidget*>(object);
    if (window.isNull()) return;
    // Modality takes effect only when the window is shown anew; a window visible since its
    // creation is hidden first, before anything watches for its hiding.
    if (window->isVisible() && window->windowModality() != Qt::ApplicationModal) window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    CloseWatcher watcher(window, &loop);
    window->show();
    window->raise();
    window->activateWindow();
    if (window->isVisible()) loop.exec();
    rethrowPendingQuit();
}

bool DialogResponder::printDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    rethrowPendingQuit();
    return accepted;
}

bool DialogResponder::pageSetupDialog(QPrinter& printer) {
    QPageSetupDialog dialog(&printer);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    rethrowPendingQuit();
    return accepted;
}

}  // namespace ambrel::platform
