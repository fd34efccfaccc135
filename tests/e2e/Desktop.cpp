#include "Desktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ambrel::e2e {

using namespace Qt::StringLiterals;

Desktop::Desktop(QString pictures)
    : display_(qEnvironmentVariable("AMBREL_TEST_DESKTOP")), pictures_(std::move(pictures)) {
    QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER));
}

void Desktop::start(QProcess& program, const QString& home) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
    QStringList search{u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"Ambrel"_s};
    if (pid != 0) search = QStringList{u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid)};
    QList<std::pair<QString, QString>> shown;
    for (const QString& id : xdotool(search).split(u'\n')) {
        if (id.isEmpty()) continue;
        const QString name = xdotool({u"getwindowname"_s, id});
        // A process's own search also finds the windows that frame nothing.
        if (pid != 0 && name.isEmpty()) continue;
        shown.append({id, name});
    }
    return shown;
}

QStringList Desktop::windowNames(qint64 pid) const {
    QStringList names;
    for (const auto& [id, name] : windows(pid)) names << name;
    names.sort();
    return names;
}

std::optional<QString> Desktop::waitForWindow(const QString& name, int milliseconds, qint64 pid) const {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        for (const auto& [id, shownName] : windows(pid)) {
            if (shownName == name) return id;
        }
        QThread::msleep(200);
    }
    return std::nullopt;
}

bool Desktop::waitUntilGone(const QString& id, int milliseconds) const {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        bool there = false;
        for (const auto& [shownId, name] : windows()) there = there || shownId == id;
        if (!there) return true;
        QThread::msleep(200);
    }
    return false;
}

void Desktop::click(const QString& window, QPoint at) const {
    xdotool(
        {u"mousemove"_s, u"--window"_s, window, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"1"_s});
    settle();
}

void Desktop::keys(const QStringList& keys) const {
    xdotool(QStringList{u"key"_s, u"--delay"_s, u"80"_s} + keys);
    settle();
}

void Desktop::type(const QString& text) const {
    xdotool({u"type"_s, u"--delay"_s, u"40"_s, text});
    settle();
}

void Desktop::activate(const QString& window) const {
    xdotool({u"windowactivate"_s, u"--sync"_s, window});
    settle();
}

void Desktop::settle() { QThread::msleep(600); }

void Desktop::screenshot(const QString& step) {
    Display* x = XOpenDisplay(display_.toLocal8Bit().constData());
    ASSERT_NE(x, nullptr);
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attributes;
    XGetWindowAttributes(x, root, &attributes);
    XImage* pixels = XGetImage(x, root, 0, 0, static_cast<unsigned>(attributes.width),
                               static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    ASSERT_NE(pixels, nullptr);
    QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int px = 0; px < attributes.width; ++px) line[px] = 0xFF000000u | XGetPixel(pixels, px, y);
    }
    XDestroyImage(pixels);
    XCloseDisplay(x);
    ++shots_;
    const QString file = QDir(QStringLiteral(AMBREL_PICTURE_FOLDER))
                             .filePath(u"%1-%2-%3.png"_s.arg(pictures_).arg(shots_, 2, 10, QChar(u'0')).arg(step));
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

}  // namespace ambrel::e2e
