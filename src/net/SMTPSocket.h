#pragma once

#include <QObject>
#include <QString>

namespace ambrel::net {

// A mail client's settings. The program sends no mail; the window only carries one.
class SMTPSocket : public QObject {
    Q_OBJECT

public:
    explicit SMTPSocket(QObject* parent = nullptr) : QObject(parent) {}

    QString address;
    int port = 0;
};

}  // namespace ambrel::net
