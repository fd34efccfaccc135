#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the program writes to its log (Qt's message handler) while the capture lives.
namespace ambrel::testing {

class LogCapture {
public:
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::take)) { kept().clear(); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const { return kept(); }

private:
    static QStringList& kept() {
        static QStringList lines;
        return lines;
    }
    static void take(QtMsgType, const QMessageLogContext&, const QString& message) { kept() << message; }

    QtMessageHandler previous_;
};

}  // namespace ambrel::testing
