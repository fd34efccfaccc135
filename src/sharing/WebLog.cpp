/*
 * Writes the web server's failures to the program's log and builds the 500 and 503 answers that go
 * with them. Only the unsent-file lines are held back by time; every call of loggedFailureAnswer()
 * is logged.
 */
#include "sharing/WebLog.h"

#include "platform/Application.h"
#include "sharing/WebPages.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <memory>

namespace ambrel::sharing {

namespace {

constexpr qint64 kUnsentLineMilliseconds = 60000;

}  // namespace

WebLog::WebLog(std::function<qint64()> clock) : clock_(std::move(clock)) {
    if (!clock_) {
        // The timer starts at the first reading, which is about 0. That is why -1, not 0, marks
        // that no line was logged yet.
        clock_ = [started = std::make_shared<QElapsedTimer>()] {
            if (!started->isValid()) started->start();
            return started->elapsed();
        };
    }
}

void WebLog::logUnsent(const QString& name, const QString& cause) {
    const qint64 now = clock_();
    // A line held back does not move lastUnsent_, so steady failures still give a line each
    // minute: after one at 0, 59999 is dropped and 60000 is logged.
    if (lastUnsent_ >= 0 && now - lastUnsent_ < kUnsentLineMilliseconds) return;
    lastUnsent_ = now;
    platform::logFailure(u"Web booking server", QStringLiteral("%1 could not be sent: %2").arg(name, cause));
}

QByteArray WebLog::loggedUnavailableAnswer(const QString& name, const QString& cause) {
    logUnsent(name, cause);
    return statusAnswer(503, "<p>The file cannot be sent just now. Please try again in a moment.</p>");
}

QByteArray WebLog::loggedFailureAnswer(bool booking, const QString& cause) {
    const QString reference =
        QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(0x1000000), 6, 16, QChar(u'0'));
    platform::logFailure(u"Web booking server", QStringLiteral("reference %1: %2").arg(reference, cause));
    const QByteArray what = booking ? "The booking could not be made." : "The request could not be answered.";
    return statusAnswer(500, "<p>" + what + "<br>Reference: " + reference.toUtf8() + "</p>");
}

}  // namespace ambrel::sharing
