#include "Desktop.h"

#include "Controls.h"
#include "RoadTest.h"

#include "support/WaitFor.h"

#include <QBuffer>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyleHints>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <vector>

namespace ambrel::e2e {

using namespace Qt::StringLiterals;

namespace {

// A window can go between the moment it is listed or pinged and the moment it is asked about (a
// busy window at the end of its work): the question then fails and the caller sees it. Xlib's own
// handler would end the whole test for it; other errors still go to that handler.
XErrorHandler xlibHandler = nullptr;
int passOverVanishedWindows(Display* x, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch) return 0;
    return xlibHandler != nullptr ? xlibHandler(x, error) : 0;
}
[[maybe_unused]] const bool kVanishedWindowsPassedOver = [] {
    xlibHandler = XSetErrorHandler(passOverVanishedWindows);
    return true;
}();

// Sends the window a window manager's ping (_NET_WM_PING) and waits for its answer: the ping
// waits in the program's queue behind every event sent to the window before it, and the program
// answers it only when its event loop comes to it. False when the window does not answer pings or
// gives no answer in time.
bool ping(Display* x, Window window, long stamp, int milliseconds) {
    const Atom protocols = XInternAtom(x, "WM_PROTOCOLS", False);
    const Atom pingAtom = XInternAtom(x, "_NET_WM_PING", False);
    Atom* offered = nullptr;
    int count = 0;
    bool answers = false;
    if (XGetWMProtocols(x, window, &offered, &count) != 0) {
        for (int i = 0; i < count; ++i) answers = answers || offered[i] == pingAtom;
        XFree(offered);
    }
    if (!answers) return false;
    const Window root = DefaultRootWindow(x);
    // The answer goes to the root window, to the clients that watch its structure.
    XSelectInput(x, root, StructureNotifyMask);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(pingAtom);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = long(window);
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds) {
        while (XPending(x) > 0) {
            XEvent answer;
            XNextEvent(x, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                answer.xclient.data.l[0] == long(pingAtom) && answer.xclient.data.l[1] == stamp) {
                return true;
            }
        }
        pollfd connection{.fd = ConnectionNumber(x), .events = POLLIN, .revents = 0};
        poll(&connection, 1, 100);
        // A window destroyed meanwhile (a busy window at the end of its work) answers nothing more.
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(x, window, &attributes) == 0) return false;
    }
    return false;
}

// The window that has the keyboard, as the window manager says (0 when none has it).
Window activeWindow(Display* x) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    Window active = 0;
    const Atom activeAtom = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
    if (XGetWindowProperty(x, DefaultRootWindow(x), activeAtom, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr && format == 32 && items == 1) {
        active = *reinterpret_cast<const Window*>(data);
    }
    if (data != nullptr) XFree(data);
    return active;
}

// Until the window has handled what was sent to it. Twice: the program answers a ping as it reads
// its events, before it hands the input read with it to its windows, so that only the second
// answer comes after the handlers of that input have run. Generous: a program on a loaded machine
// may take long over a step, and a step that never ends shows in what the road looks at next.
void waitUntilHandledBy(Display* x, Window window) {
    static long stamp = 0;
    if (window != 0 && ping(x, window, ++stamp, 30000)) ping(x, window, ++stamp, 30000);
}

// Asks the window manager for the frame that it would give a window of the road's own, and waits
// for its answer. The request waits in its queue behind whatever the program asked of it before (a
// window to map and frame, the keyboard to give to it), so that once it is answered the window
// manager has done all of that. False when no answer came in time.
bool waitForTheWindowManager(Display* x, int milliseconds) {
    const Window root = DefaultRootWindow(x);
    const Atom request = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const Window probe = XCreateWindow(x, root, -10, -10, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWEventMask, &attributes);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = probe;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(x, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x);
    bool answered = false;
    QElapsedTimer waited;
    waited.start();
    while (!answered && waited.elapsed() < milliseconds) {
        while (!answered && XPending(x) > 0) {
            XEvent seen;
            XNextEvent(x, &seen);
            answered = seen.type == PropertyNotify && seen.xproperty.window == probe && seen.xproperty.atom == extents;
        }
        if (answered) break;
        pollfd connection{.fd = ConnectionNumber(x), .events = POLLIN, .revents = 0};
        poll(&connection, 1, 100);
    }
    XDestroyWindow(x, probe);
    XSync(x, False);
    return answered;
}

// After a step, until its effects have come: the window (the one that has the keyboard, where none
// is named) has handled it, and the window manager has done what the program asked of it
// meanwhile; and while the keyboard has gone to another window since (a window shown or closed),
// the same for that one: what it does as it gets the keyboard, or as the window that it uncovers
// is painted again.
void waitUntilHandled(const QString& display, Window window = 0) {
    Display* x = XOpenDisplay(display.toLocal8Bit().constData());
    if (x == nullptr) return;
    // The window may close meanwhile: what it no longer answers is no failure of the road's.
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window handling = window != 0 ? window : activeWindow(x);
    for (int handled = 0; handled < 10; ++handled) {
        const Window before = activeWindow(x);
        waitUntilHandledBy(x, handling);
        // The window manager answers at once unless it is gone: a road without one is told.
        EXPECT_TRUE(waitForTheWindowManager(x, 10000)) << "the window manager did not answer";
        handling = activeWindow(x);
        if (handling == before) break;
    }
    XSync(x, False);
    XSetErrorHandler(previous);
    XCloseDisplay(x);
}

// Every file of a folder, its subfolders' too, copied into another.
void copyFiles(const QString& from, const QString& to) {
    if (!QFileInfo(from).isDir()) return;
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        EXPECT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        EXPECT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
}

}  // namespace

bool waitUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    int pause = 10;
    while (!done()) {
        if (waited.elapsed() >= milliseconds) return false;
        QEventLoop loop;
        QTimer::singleShot(pause, &loop, &QEventLoop::quit);
        loop.exec();
        pause = std::min(pause * 2, 200);
    }
    return true;
}

bool hasEnded(QProcess& program, int milliseconds) {
    return program.state() == QProcess::NotRunning || program.waitForFinished(milliseconds);
}

QStringList queryDatabase(const QString& home, const QString& database, const QString& statement) {
    QStringList result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"road"_s);
        db.setDatabaseName(QDir(home).filePath(database + u".amb"_s));
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        EXPECT_TRUE(db.open()) << database.toStdString();
        QSqlQuery rows(db);
        EXPECT_TRUE(rows.exec(statement)) << statement.toStdString();
        while (rows.next()) {
            QStringList values;
            for (int column = 0; column < rows.record().count(); ++column) values << rows.value(column).toString();
            result << values.join(u'|');
        }
    }
    QSqlDatabase::removeDatabase(u"road"_s);
    return result;
}

Desktop::Desktop(QString pictures)
    : display_(qEnvironmentVariable("AMBREL_TEST_DESKTOP")), pictures_(std::move(pictures)) {
    QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER));
}

void Desktop::start(QProcess& program, const QString& home, const QStringList& extra) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : extra) environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    environment.insert(u"DISPLAY"_s, display_);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"AMBREL_HOME"_s, home);
    // Off the tests' session bus (a bus that is not there): the scripting tests that run
    // meanwhile own its service name, and the program goes on without it.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + QDir(home).filePath(u"no-bus"_s));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(AMBREL_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
}

QString Desktop::run(const QString& program, const QStringList& arguments) const {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, display_);
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    EXPECT_TRUE(tool.waitForFinished(20000)) << arguments.join(u' ').toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QList<std::pair<QString, QString>> Desktop::windows(qint64 pid) const {
    QList<std::pair<QString, QString>> shown;
    Display* x = XOpenDisplay(display_.toLocal8Bit().constData());
    if (x == nullptr) return shown;
    // A window may close while it is looked at.
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Atom pidAtom = XInternAtom(x, "_NET_WM_PID", False);
    const Atom nameAtom = XInternAtom(x, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    const auto property = [x](Window window, Atom name, Atom type) {
        QByteArray value;
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, window, name, 0, 4096, False, type, &actual, &format, &items, &after, &data) ==
                Success &&
            data != nullptr && actual == type) {
            value = QByteArray(reinterpret_cast<const char*>(data),
                               qsizetype(items) * (format == 32 ? qsizetype(sizeof(long)) : format / 8));
        }
        if (data != nullptr) XFree(data);
        return value;
    };
    const auto ours = [&](Window window) {
        if (pid != 0) {
            const QByteArray value = property(window, pidAtom, XA_CARDINAL);
            return value.size() >= qsizetype(sizeof(long)) && *reinterpret_cast<const long*>(value.constData()) == pid;
        }
        XClassHint hint{};
        if (XGetClassHint(x, window, &hint) == 0) return false;
        const bool ambrel = hint.res_class != nullptr && QByteArray(hint.res_class).toLower().contains("ambrel");
        if (hint.res_name != nullptr) XFree(hint.res_name);
        if (hint.res_class != nullptr) XFree(hint.res_class);
        return ambrel;
    };
    const auto add = [&](Window window) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(x, window, &attributes) == 0 || attributes.map_state != IsViewable || !ours(window))
            return;
        QByteArray name = property(window, nameAtom, utf8);
        if (name.isEmpty()) name = property(window, XA_WM_NAME, XA_STRING);
        // A process's own windows include the ones that frame nothing.
        if (pid == 0 || !name.isEmpty()) shown.append({QString::number(window), QString::fromUtf8(name)});
    };
    // The windows that the window manager frames, bottom to top, then those that stand on their own
    // (pop-up menus and lists): every viewable window of the program's, as xdotool's search finds them.
    const QByteArray managed =
        property(DefaultRootWindow(x), XInternAtom(x, "_NET_CLIENT_LIST_STACKING", False), XA_WINDOW);
    for (qsizetype at = 0; at + qsizetype(sizeof(Window)) <= managed.size(); at += qsizetype(sizeof(Window))) {
        add(*reinterpret_cast<const Window*>(managed.constData() + at));
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(x, children[i], &attributes) != 0 && attributes.override_redirect)
                add(children[i]);
        }
    }
    if (children != nullptr) XFree(children);
    XSetErrorHandler(previous);
    XCloseDisplay(x);
    return shown;
}

QStringList Desktop::windowNames(qint64 pid) const {
    QStringList names;
    for (const auto& [id, name] : windows(pid)) names << name;
    names.sort();
    return names;
}

std::optional<QString> Desktop::waitForWindow(const QString& name, int milliseconds, qint64 pid) const {
    std::optional<QString> found;
    waitUntil(
        [&] {
            for (const auto& [id, shownName] : windows(pid)) {
                if (!found && shownName == name) found = id;
            }
            return found.has_value();
        },
        milliseconds);
    return found;
}

bool Desktop::waitUntilGone(const QString& id, int milliseconds) const {
    return waitUntil(
        [&] {
            bool there = false;
            for (const auto& [shownId, name] : windows()) there = there || shownId == id;
            return !there;
        },
        milliseconds);
}

void Desktop::click(const QString& window, QPoint at) const {
    // A click at the place of the one before, within the double-click time, would make the two a
    // double click: the program is given that time to tell them apart.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (lastClick_.window == window && (lastClick_.at - at).manhattanLength() <= 10 && lastClick_.made.isValid() &&
        lastClick_.made.elapsed() <= interval) {
        QThread::msleep(static_cast<unsigned long>(interval + 50 - lastClick_.made.elapsed()));
    }
    lastClick_ = {.window = window, .at = at, .made = {}};
    xdotool(
        {u"mousemove"_s, u"--window"_s, window, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"1"_s});
    lastClick_.made.start();
    settle();
}

void Desktop::keys(const QStringList& keys) const {
    // Each key is pressed and released in turn, however briefly: the desktop repeats no keys, and
    // the program reads the keys in the order they came whenever it comes to them.
    xdotool(QStringList{u"key"_s, u"--delay"_s, u"20"_s} + keys);
    settle();
}

void Desktop::type(const QString& text) const {
    // A character that the desktop's keyboard lacks is typed through a key that xdotool binds to it
    // for that character and binds to the next one after the delay: the program has to have read
    // the key by then. The keyboard's own characters queue in order however fast they come.
    const bool onTheKeyboard =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    // After "--", a text that begins with "-" is typed rather than read as an option.
    xdotool({u"type"_s, u"--delay"_s, onTheKeyboard ? u"8"_s : u"40"_s, u"--"_s, text});
    settle();
}

bool Desktop::activate(const QString& window) const {
    Display* x = XOpenDisplay(display_.toLocal8Bit().constData());
    if (x == nullptr) return false;
    const Window wanted = window.toULong();
    if (activeWindow(x) != wanted) {
        // As a pager asks for it, which the window manager grants whatever the focus was given to;
        // a window under a modal one of its program's gives way to that one, as it does for an
        // operator's click.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = wanted;
        event.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(x);
        // Twice: the window manager tells which window is active once it has seen the keyboard go.
        waitForTheWindowManager(x, 10000);
        waitForTheWindowManager(x, 10000);
    }
    const bool active = activeWindow(x) == wanted;
    XCloseDisplay(x);
    settle();
    return active;
}

void Desktop::settle() { waitUntilHandled(qEnvironmentVariable("AMBREL_TEST_DESKTOP")); }

void Desktop::settle(const QString& window) const { waitUntilHandled(display_, window.toULong()); }

QImage Desktop::grab() const {
    Display* x = XOpenDisplay(display_.toLocal8Bit().constData());
    if (x == nullptr) return {};
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, root, &attributes);
    XImage* pixels = XGetImage(x, root, 0, 0, static_cast<unsigned>(attributes.width),
                               static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    QImage picture;
    if (pixels != nullptr) {
        picture = QImage(attributes.width, attributes.height, QImage::Format_RGB32);
        // The desktop's 24-bit pixels as the machine holds them are a QImage's line as it stands.
        const bool asQt = pixels->bits_per_pixel == 32 && pixels->byte_order == LSBFirst &&
                          pixels->red_mask == 0xFF0000 && pixels->green_mask == 0xFF00 && pixels->blue_mask == 0xFF;
        for (int y = 0; y < attributes.height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            if (asQt) {
                const auto* read =
                    reinterpret_cast<const quint32*>(pixels->data + qsizetype(y) * pixels->bytes_per_line);
                for (int px = 0; px < attributes.width; ++px) line[px] = 0xFF000000u | read[px];
            } else {
                for (int px = 0; px < attributes.width; ++px) line[px] = 0xFF000000u | XGetPixel(pixels, px, y);
            }
        }
        XDestroyImage(pixels);
    }
    XCloseDisplay(x);
    return picture;
}

Desktop::Placement Desktop::placement(const QString& id) const {
    Placement placed;
    Display* x = XOpenDisplay(display_.toLocal8Bit().constData());
    if (x == nullptr) return placed;
    const Window root = DefaultRootWindow(x);
    const Window window = id.toULong();
    const auto longs = [x](Window of, const char* name, int count) {
        std::vector<long> values;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom atom = XInternAtom(x, name, True);
        if (atom != None &&
            XGetWindowProperty(x, of, atom, 0, count, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
                Success &&
            data != nullptr && format == 32 && items >= static_cast<unsigned long>(count)) {
            const auto* read = reinterpret_cast<const long*>(data);
            values.assign(read, read + count);
        }
        if (data != nullptr) XFree(data);
        return values;
    };
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, window, &attributes);
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(x, window, root, 0, 0, &left, &top, &child);
    const std::vector<long> frame = longs(window, "_NET_FRAME_EXTENTS", 4);  // left, right, top, bottom
    const long l = frame.empty() ? 0 : frame[0], r = frame.empty() ? 0 : frame[1];
    const long t = frame.empty() ? 0 : frame[2], b = frame.empty() ? 0 : frame[3];
    placed.frame = QRect(left - int(l), top - int(t), attributes.width + int(l + r), attributes.height + int(t + b));
    placed.titleBar = int(t);
    const std::vector<long> area = longs(root, "_NET_WORKAREA", 4);
    XWindowAttributes screen{};
    XGetWindowAttributes(x, root, &screen);
    placed.area = area.empty() ? QRect(0, 0, screen.width, screen.height)
                               : QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
    XCloseDisplay(x);
    return placed;
}

QRect Desktop::clientArea(const QString& id) const {
    Display* x = XOpenDisplay(display_.toLocal8Bit().constData());
    if (x == nullptr) return {};
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, id.toULong(), &attributes);
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(x, id.toULong(), DefaultRootWindow(x), 0, 0, &left, &top, &child);
    XCloseDisplay(x);
    return {left, top, attributes.width, attributes.height};
}

QStringList Desktop::stacking() const {
    QStringList ids;
    Display* x = XOpenDisplay(display_.toLocal8Bit().constData());
    if (x == nullptr) return ids;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom stackingAtom = XInternAtom(x, "_NET_CLIENT_LIST_STACKING", False);
    if (XGetWindowProperty(x, DefaultRootWindow(x), stackingAtom, 0, 4096, False, XA_WINDOW, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* windows = reinterpret_cast<const Window*>(data);
        for (unsigned long i = 0; i < items; ++i) ids << QString::number(windows[i]);
    }
    if (data != nullptr) XFree(data);
    XCloseDisplay(x);
    return ids;
}

bool Desktop::above(const QString& upper, const QString& lower) const {
    const QStringList order = stacking();
    return order.contains(upper) && order.contains(lower) && order.indexOf(upper) > order.indexOf(lower);
}

void Desktop::screenshot(const QString& step) {
    const QImage picture = grab();
    ASSERT_FALSE(picture.isNull());
    ++shots_;
    const QString file = QDir(QStringLiteral(AMBREL_PICTURE_FOLDER))
                             .filePath(u"%1-%2-%3.png"_s.arg(pictures_).arg(shots_, 2, 10, QChar(u'0')).arg(step));
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

QString Desktop::read(const QString& window, const QRect& area, Layout layout) const {
    const QRect client = clientArea(window);
    const QRect part = area.isEmpty() ? client : area.translated(client.topLeft()).intersected(client);
    const QImage shown = grab().copy(part);
    const QImage enlarged = shown.scaled(shown.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_Grayscale8);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    enlarged.save(&buffer, "PNG");
    QProcess tesseract;
    // One thread: its threads spin while they wait for each other, and beside the other tests one
    // reading took over a minute of a busy machine's time.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"OMP_THREAD_LIMIT"_s, u"1"_s);
    tesseract.setProcessEnvironment(environment);
    const QString segmentation = layout == Layout::Block ? u"6"_s : u"3"_s;
    tesseract.start(u"tesseract"_s, {u"stdin"_s, u"stdout"_s, u"--psm"_s, segmentation});
    tesseract.write(png);
    tesseract.closeWriteChannel();
    EXPECT_TRUE(tesseract.waitForFinished(60000));
    return QString::fromUtf8(tesseract.readAllStandardOutput());
}

bool RoadTest::toTheImportsLastStep(const QString& main, const QString& file) {
    desktop_.keys({u"ctrl+m"_s});
    desktop_.click(main, controls::kImport);
    desktop_.keys({u"Down"_s, u"Return"_s});
    desktop_.click(main, controls::kChooseFile);
    const std::optional<QString> chooser = waitForAnother(main);
    if (!chooser) return false;
    desktop_.type(file);
    desktop_.keys({u"Return"_s});
    EXPECT_TRUE(desktop_.waitUntilGone(*chooser));
    desktop_.activate(main);
    desktop_.click(main, controls::kStep1Next);
    desktop_.click(main, controls::kStep2Next);
    return true;
}

void copyShippedFolders(const QString& home) {
    const QDir program = QFileInfo(QStringLiteral(AMBREL_PROGRAM)).dir();
    for (const QString& folder : {u"LabelTemplates"_s, u"DataList"_s, u"Personalities"_s, u"help"_s}) {
        copyFiles(program.filePath(folder), QDir(home).filePath(folder));
    }
}

void RoadTest::copyShippedFolders() { e2e::copyShippedFolders(home_.path()); }

void RoadTest::install() {
    copyShippedFolders();
    EXPECT_TRUE(QDir(home_.path()).mkpath(u"Preferences"_s));
    QFile connection(QDir(home_.path()).filePath(u"Preferences/AMdbase.prf"_s));
    EXPECT_TRUE(connection.open(QIODevice::WriteOnly));
    connection.write("\n0\n");  // the host, then back end 0 with the default names
    connection.close();
}

QString RoadTest::startInstalled(const QStringList& environment) {
    install();
    return startAgain(environment);
}

QString RoadTest::startPrepared(const QStringList& environment) {
    copyShippedFolders();
    return startAgain(environment);
}

QString RoadTest::startAgain(const QStringList& environment) {
    using controls::kMain;
    desktop_.start(program_, home_.path(), environment);
    const std::optional<QString> main = desktop_.waitForWindow(kMain, 60000, program_.processId());
    if (!main) {
        ADD_FAILURE() << program_.readAll().toStdString();
        return {};
    }
    closeOffers(*main);
    return *main;
}

void RoadTest::closeOffers(const QString& main) {
    const Started start = meetTheStart([this](const QString& id, const QString&) {
        desktop_.activate(id);
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(desktop_.waitUntilGone(id));
        return Met::Answered;
    });
    EXPECT_TRUE(start.over) << desktop_.windowNames(program_.processId()).join(u", ").toStdString();
    EXPECT_EQ(start.main, main);
    EXPECT_EQ(others(main).size(), 0);
    desktop_.activate(main);
}

RoadTest::Started RoadTest::meetTheStart(const std::function<Met(const QString&, const QString&)>& meet,
                                         int milliseconds) {
    Started start;
    bool closed = false;
    int quiet = 0;
    QString seen;  // a window of the program's, once one has come
    start.over = waitUntil(
        [&] {
            if (program_.state() == QProcess::NotRunning) return true;
            // What the program does until it shows its next window or waits for the operator.
            if (!seen.isEmpty()) desktop_.settle(seen);
            QList<std::pair<QString, QString>> shown;
            for (const auto& [id, name] : desktop_.windows(program_.processId())) {
                // The main window at its full width.
                if (name == controls::kMain && desktop_.placement(id).frame.width() >= 900) {
                    start.main = id;
                } else if (!start.staying.contains(id)) {
                    shown.append({id, name});
                }
            }
            seen = !start.main.isEmpty() ? start.main : shown.isEmpty() ? QString() : shown[0].first;
            if (shown.isEmpty()) {
                // Twice: a step of the start that pumps its events answers a look early (the
                // getting-started page itself pumps as it opens).
                return !start.main.isEmpty() && closed && ++quiet >= 2;
            }
            quiet = 0;
            for (const auto& [id, name] : shown) {
                if (name == u"Getting Started") {
                    desktop_.click(id, controls::kStartedClose);
                    EXPECT_TRUE(desktop_.waitUntilGone(id));
                    closed = true;
                } else if (!desktop_.isBusyWindow(id) && meet(id, name) == Met::Stays) {
                    start.staying << id;
                }
            }
            return false;
        },
        milliseconds);
    return start;
}

QStringList RoadTest::settingsRecords() const {
    QStringList records;
    for (const QByteArray& record : settingsRecords(read(u"Preferences/AMPrefs.prf"_s))) {
        records << QString::fromUtf8(record);
    }
    return records;
}

void RoadTest::writeSettingsRecords(const QStringList& records) const {
    QByteArray bytes;
    for (const QString& record : records) {
        const QByteArray text = record.toUtf8();
        bytes.append(char(text.size())).append(text);
    }
    QFile file(QDir(home_.path()).filePath(u"Preferences/AMPrefs.prf"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray RoadTest::printToFile(const QString& pdf, const QString& step) {
    const std::optional<QString> dialog = desktop_.waitForWindow(u"Print"_s, 30000, program_.processId());
    EXPECT_TRUE(dialog) << desktop_.windowNames(program_.processId()).join(u", ").toStdString();
    if (!dialog) return {};
    desktop_.activate(*dialog);
    // The printer list's last row is the PDF file; then the file's field, two stops on.
    desktop_.keys({u"alt+n"_s, u"End"_s, u"Tab"_s, u"Tab"_s, u"ctrl+a"_s});
    desktop_.type(pdf);
    desktop_.screenshot(step);
    desktop_.keys({u"Return"_s});
    return waitForFile(pdf, [](const QByteArray& bytes) { return bytes.contains("%%EOF"); });
}

QByteArray RoadTest::waitForFile(const QString& file, const std::function<bool(const QByteArray&)>& done) {
    QElapsedTimer timer;
    timer.start();
    QByteArray bytes;
    while (timer.elapsed() < 60000) {
        QFile read(file);
        if (read.open(QIODevice::ReadOnly)) bytes = read.readAll();
        if (done(bytes)) return bytes;
        QThread::msleep(300);
    }
    return bytes;
}

QString RoadTest::pdfText(const QByteArray& bytes) {
    QProcess tool;
    tool.start(u"pdftotext"_s, {u"-"_s, u"-"_s});
    tool.write(bytes);
    tool.closeWriteChannel();
    EXPECT_TRUE(tool.waitForFinished(30000));
    return QString::fromUtf8(tool.readAllStandardOutput());
}

std::optional<QString> RoadTest::openSettings(const QString& main) {
    desktop_.activate(main);
    desktop_.keys({u"ctrl+period"_s});
    return waitForAnother(main);
}

QList<QByteArray> RoadTest::settingsRecords(const QByteArray& bytes) {
    QList<QByteArray> out;
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = static_cast<unsigned char>(bytes[at]);
        out << bytes.mid(at + 1, length);
        at += 1 + length;
    }
    return out;
}

void RoadTest::copyFolder(const QString& from, const QString& to) { copyFiles(from, to); }

QList<std::pair<QString, QString>> RoadTest::others(const QString& main, const QStringList& known) {
    QList<std::pair<QString, QString>> found;
    for (const auto& window : desktop_.windows(program_.processId())) {
        if (window.first != main && !known.contains(window.first)) found << window;
    }
    return found;
}

std::optional<QString> RoadTest::waitForAnother(const QString& main, const QStringList& known, int milliseconds) {
    std::optional<QString> found;
    waitUntil(
        [&] {
            const auto shown = others(main, known);
            if (!shown.isEmpty()) found = shown.first().first;
            return found.has_value();
        },
        milliseconds);
    return found;
}

std::optional<QString> RoadTest::waitForMessage(const QString& main, const QStringList& known, int milliseconds) {
    std::optional<QString> found;
    waitUntil(
        [&] {
            for (const auto& [id, name] : others(main, known)) {
                if (!found && !desktop_.isBusyWindow(id)) found = id;
            }
            return found.has_value();
        },
        milliseconds);
    return found;
}

bool RoadTest::nothingMoreComes(const QString& main, const QStringList& known, std::chrono::milliseconds allowed) {
    desktop_.settle(main);
    return ambrel::testing::doesNotHappenWithin([&] { return !others(main, known).isEmpty(); }, allowed);
}

QString RoadTest::file(const QString& name) const { return QDir(home_.path()).filePath(name); }

QByteArray RoadTest::read(const QString& name) const {
    QFile in(file(name));
    if (!in.open(QIODevice::ReadOnly)) return {};
    return in.readAll();
}

void RoadTest::write(const QString& name, const QByteArray& bytes) const {
    QFile out(file(name));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    out.write(bytes);
}

QStringList RoadTest::sql(const QString& database, const QString& statement) const {
    return queryDatabase(home_.path(), database, statement);
}

void RoadTest::quit() {
    desktop_.keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));
    EXPECT_EQ(program_.exitCode(), 0);
}

void RoadTest::SetUp() {
    ASSERT_FALSE(desktop_.display().isEmpty())
        << "AMBREL_TEST_DESKTOP is not set: CTest runs each road on a desktop of its own "
           "(tests/e2e/own-desktop.sh)";
    ASSERT_TRUE(home_.isValid());
}

void RoadTest::TearDown() {
    if (program_.state() == QProcess::NotRunning) return;
    program_.kill();
    ambrel::e2e::hasEnded(program_, 5000);
}

}  // namespace ambrel::e2e
