#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// The road's own desktop (Xvfb with openbox, started for it by own-desktop.sh), driven through the X
// server as an operator drives it: xdotool's clicks and keys, and screenshots into
// build/pictures/<name>-NN-<step>.png.
namespace ambrel::e2e {

// Waits until `done` holds, looking again soon after a step and less often the longer it takes (each
// look costs the machine), while the test's own events are handled; false after `milliseconds`.
// Generous limits: the machine is shared with every other test that runs meanwhile.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 60000);

// Whether the program has ended, or ends within `milliseconds` (a wait that handled the test's events
// may have seen it end already).
bool hasEnded(QProcess& program, int milliseconds = 60000);

// A query on one of the program's database files in its application folder; the rows, each as its
// values joined by "|".
QStringList queryDatabase(const QString& home, const QString& database, const QString& statement);
// The files that the program's first set-up copies beside the databases (the layouts among them),
// from the program's folder into an application folder.
void copyShippedFolders(const QString& home);

class Desktop {
public:
    // The display of AMBREL_TEST_DESKTOP (empty when the road runs without own-desktop.sh); the
    // pictures' names begin with `pictures`.
    explicit Desktop(QString pictures);
    const QString& display() const { return display_; }

    // Starts the real program in its own application folder, with these environment variables
    // ("NAME=value") besides the desktop's.
    void start(QProcess& program, const QString& home, const QStringList& environment = {}) const;

    // A tool of the X server's (xdotool, xprop) run on this desktop; what it printed.
    QString run(const QString& tool, const QStringList& arguments) const;
    QString xdotool(const QStringList& arguments) const { return run(QStringLiteral("xdotool"), arguments); }
    // The program's windows on screen, as "id name": every copy's, or one process's.
    QList<std::pair<QString, QString>> windows(qint64 pid = 0) const;
    QStringList windowNames(qint64 pid = 0) const;
    // Waits until a window of that name is on screen; its id. Generous: the machine is shared
    // with every other test that runs meanwhile.
    std::optional<QString> waitForWindow(const QString& name, int milliseconds = 60000, qint64 pid = 0) const;
    bool waitUntilGone(const QString& id, int milliseconds = 10000) const;

    void click(const QString& window, QPoint at) const;
    void keys(const QStringList& keys) const;
    void type(const QString& text) const;
    // The window given the keyboard, as the window manager gives it; whether it has it (a window
    // under a modal one gives way to that one).
    bool activate(const QString& window) const;
    // After a step: until the window that has the keyboard has handled it and the window manager has
    // done what the program asked of it meanwhile (a window shown, the keyboard given to it).
    static void settle();
    // The same for the program of that window, whichever window has the keyboard: until it has done
    // what it was doing and the window manager has shown what it asked for.
    void settle(const QString& window) const;

    // The whole screen, as build/pictures/<name>-NN-<step>.png.
    void screenshot(const QString& step);
    // The whole screen as it is now.
    QImage grab() const;
    // How tesseract takes the text: as a page whose blocks it finds itself, or as one block of
    // lines (a list's rows, whose columns it would otherwise take for blocks and may leave out).
    enum class Layout { Page, Block };
    // The text that a window shows, as tesseract reads it from the screen (enlarged three times
    // and in grey, which it reads best); `area` in the window's coordinates, the whole window
    // when empty.
    QString read(const QString& window, const QRect& area = {}, Layout layout = Layout::Page) const;

    // Where a window stands with the frame the window manager gave it, and the screen's available
    // area.
    struct Placement {
        QRect frame;
        QRect area;
        int titleBar = 0;
    };
    Placement placement(const QString& window) const;
    // The window's own area on the screen, without the frame.
    QRect clientArea(const QString& window) const;
    // Whether the window is one of the program's busy windows (by their size, from their tables),
    // which come and go by themselves and wait for no one.
    bool isBusyWindow(const QString& window) const { return clientArea(window).size() == QSize(408, 88); }
    // The program's windows, bottom to top, as the window manager stacks them.
    QStringList stacking() const;
    bool above(const QString& upper, const QString& lower) const;

private:
    QString display_;
    QString pictures_;
    int shots_ = 0;
    // Where and when the last click was made.
    struct Click {
        QString window;
        QPoint at;
        QElapsedTimer made;
    };
    mutable Click lastClick_;
};

}  // namespace ambrel::e2e
