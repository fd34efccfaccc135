#pragma once

#include <QString>
#include <QUrl>

namespace ambrel::ui {

class MainWindow;

// The handlers of the lookup client TCPSocket1's events. Every default does nothing.
class LookupCommands {
public:
    virtual ~LookupCommands() = default;

    // The server of a page asks for credentials (true: they are supplied).
    virtual bool TCPSocket1_AuthenticationRequired(MainWindow&, const QString& /*realm*/, const QUrl& /*page*/,
                                                   QString& /*name*/, QString& /*password*/) {
        return false;
    }
    // No connection could be made.
    virtual void TCPSocket1_Error(MainWindow&, int /*code*/) {}
    virtual void TCPSocket1_PageReceived(MainWindow&, const QString& /*url*/, int /*status*/,
                                         const QString& /*headers*/, const QString& /*content*/) {}
};

}  // namespace ambrel::ui
