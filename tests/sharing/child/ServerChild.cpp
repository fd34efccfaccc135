// The two sharing servers as the program sets them up, in a process of their own whose open-files
// limit is the one a desktop session gives (soft and hard alike, so that raising it gains nothing),
// for tests that attack them from many loopback addresses without sharing the servers' descriptors.
// Commands on standard input, one a line, each answered on standard output:
//   held     "held <web> <share> <descriptors>": the connections each server holds, and the
//            descriptors the process holds in all
//   exhaust  opens files until none can be opened: "exhausted <files>"
//   free     closes them again: "freed"
//   window   shows a window, runs a thread with its own event loop and counts the items, as the
//            operator's next action would: "window ok" or "window failed <why>"
// The log goes to standard error.
//
//   sharing_server_child <application folder> <open files limit> <silence allowed in ms>
#include "EmbeddedDatabases.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "net/DescriptorBudget.h"
#include "net/OpenFiles.h"
#include "net/ServerSocket.h"
#include "platform/Application.h"
#include "sharing/ShareAccess.h"
#include "sharing/ShareConnection.h"
#include "sharing/SqlShare.h"
#include "sharing/WebConnection.h"
#include "sharing/WebFolder.h"
#include "sharing/WebLog.h"
#include "sharing/WebPages.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSocketNotifier>
#include <QThread>

#include <sys/resource.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace ambrel;

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

bool makeDatabases(const QString& folder) {
    if (!bench::makeEmbeddedDatabases(folder)) return false;
    // A hundred items of 2,000 characters each: a share answer of 200 KB for slow readers.
    databaseutils::OpenDatabase db(init::itemsbase);
    if (!db) return false;
    for (int i = 0; i < 100; ++i) {
        if (!databaseutils::datasqlexecute(*db,
                                           QStringLiteral("insert into items (itemfield0, itemfield1) values (?, ?)"),
                                           {QStringLiteral("I%1").arg(i, 3, 10, QChar(u'0')), QString(2000, u'x')}))
            return false;
    }
    db.close();
    return true;
}

QString window() {
    QLabel label(QStringLiteral("Ambrel"));
    label.resize(200, 50);
    label.show();
    if (label.grab().isNull()) return QStringLiteral("no picture of the window");
    // A thread with an event loop of its own needs a wake-up of its own (GLib makes it from
    // descriptors): the road that ended the program when none was left.
    QThread thread;
    auto* inThread = new QObject;
    inThread->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, inThread, &QObject::deleteLater);
    thread.start();
    QMetaObject::invokeMethod(
        inThread, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
    if (!thread.wait(10000)) return QStringLiteral("the thread did not run");
    databaseutils::OpenDatabase db(init::itemsbase);
    if (!db) return QStringLiteral("the items cannot be opened: ") + db.status().reason();
    auto records = databaseutils::datasqlselect(*db, QStringLiteral("select count(*) from items"));
    const QString count = records ? records->idxField(1)->stringValue() : QString();
    if (records) records->close();
    db.close();
    return count == u"100" ? QString() : QStringLiteral("the items counted %1").arg(count);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const rlimit limit{.rlim_cur = rlim_t(std::atoi(argv[2])), .rlim_max = rlim_t(std::atoi(argv[2]))};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 3;
    // As the program starts; the hard limit leaves nothing to gain.
    net::raiseOpenFilesLimit();
    QApplication application(argc, argv);
    // As the program: a window that closes is never the end by itself (the one "window" shows
    // would end the process a moment after its answer).
    QApplication::setQuitOnLastWindowClosed(false);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int idle = std::atoi(argv[3]);
    platform::setAppFolderForTests(folder);
    if (!makeDatabases(folder + QStringLiteral("/data"))) return 4;

    // As the main window and the program's sharing connections set them up.
    const auto descriptors = std::make_shared<net::DescriptorBudget>();
    net::ServerSocket web(nullptr, descriptors);
    net::ServerSocket share(nullptr, descriptors);
    sharing::ShareGate gate;
    const auto log = std::make_shared<sharing::WebLog>();
    for (net::ServerSocket* server : {&web, &share}) {
        server->minimumSocketsAvailable = 1;
        server->maximumSocketsConnected = 1000;
    }
    web.busyReply = sharing::statusAnswer(503);
    share.busyReply = QString::fromUtf16(sharing::kShareBusyReply).toUtf8();
    const auto results = std::make_shared<sharing::BookingResults>();
    web.onAddSocket([idle, log, results] {
        return new sharing::WebConnection(
            {.folder = sharing::webFolder(), .time = {.idleMilliseconds = idle}, .log = log, .results = results});
    });
    share.onAddSocket([idle] { return new sharing::ShareConnection({.time = {.idleMilliseconds = idle}}); });
    share.onCheckPeer([&gate](const QHostAddress& peer) { return gate.refusal(peer); });
    if (!web.listen().ok() || !share.listen().ok()) return 5;

    std::vector<int> files;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char bytes[256];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(bytes, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command == "held") {
                say(QStringLiteral("held %1 %2 %3")
                        .arg(web.connectedCount())
                        .arg(share.connectedCount())
                        .arg(net::openFilesInUse().value_or(-1)));
            } else if (command == "exhaust") {
                for (int file = ::open("/dev/null", O_RDONLY | O_CLOEXEC); file >= 0;
                     file = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
                    files.push_back(file);
                say(QStringLiteral("exhausted %1").arg(files.size()));
            } else if (command == "free") {
                for (const int file : files) ::close(file);
                files.clear();
                say(QStringLiteral("freed"));
            } else if (command == "window") {
                const QString failed = window();
                say(failed.isEmpty() ? QStringLiteral("window ok") : QStringLiteral("window failed ") + failed);
            }
        }
    });
    say(QStringLiteral("ready %1 %2").arg(web.listeningPort()).arg(share.listeningPort()));
    return QApplication::exec();
}
