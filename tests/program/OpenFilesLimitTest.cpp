// The program as a desktop session starts it, with the open-files soft limit of 1,024 or less under
// a higher hard limit: it raises the soft limit to the hard limit before anything else, so that
// the sharing servers' connections and its own databases and files fit.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "support/WaitFor.h"

namespace ambrel::program::test {
namespace {

using namespace Qt::StringLiterals;

// The soft and hard "Max open files" of a running process.
std::pair<qint64, qint64> openFiles(qint64 pid) {
    QFile limits(u"/proc/%1/limits"_s.arg(pid));
    if (!limits.open(QIODevice::ReadOnly)) return {-1, -1};
    const QRegularExpressionMatch found =
        QRegularExpression(u"Max open files\\s+(\\d+)\\s+(\\d+)"_s).match(QString::fromLatin1(limits.readAll()));
    return found.hasMatch() ? std::pair{found.captured(1).toLongLong(), found.captured(2).toLongLong()}
                            : std::pair<qint64, qint64>{-1, -1};
}

TEST(OpenFilesLimitTest, TheProgramRaisesItsOpenFilesLimitToTheHardLimitAtStart) {
    rlimit own{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &own), 0);
    if (own.rlim_max <= 256) GTEST_SKIP() << "the hard limit leaves nothing to raise";
    const QTemporaryDir home;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"AMBREL_HOME"_s, home.path());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + QDir(home.path()).filePath(u"no-bus"_s));
    program.setProcessEnvironment(environment);
    // As a desktop session starts it: a soft limit well under the hard one.
    program.setChildProcessModifier([] {
        rlimit session{};
        getrlimit(RLIMIT_NOFILE, &session);
        session.rlim_cur = std::min<rlim_t>(256, session.rlim_max);
        setrlimit(RLIMIT_NOFILE, &session);
    });
    program.start(QCoreApplication::applicationDirPath() + u"/ambrelapp"_s, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const qint64 pid = program.processId();
    std::pair<qint64, qint64> limit;
    EXPECT_TRUE(ambrel::testing::waitFor([&] {
        limit = openFiles(pid);
        return limit.first == limit.second || program.state() == QProcess::NotRunning;
    }));
    EXPECT_EQ(limit.second, qint64(own.rlim_max));
    EXPECT_EQ(limit.first, limit.second);
    program.kill();
    program.waitForFinished(10000);
}

}  // namespace
}  // namespace ambrel::program::test
