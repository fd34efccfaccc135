#pragma once

#include "platform/Result.h"

#include <QObject>
#include <QString>

namespace ambrel::app {

// The scripting interface on the session bus: service "org.ambrel.Ambrel", object "/Ambrel",
// interface "org.ambrel.Scripting", one method HandleEvent(class, ID, parameter) that answers
// whether the event was handled and the reply text (empty when there is none).
class ScriptingService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.ambrel.Scripting")

public:
    static constexpr const char* kServiceName = "org.ambrel.Ambrel";
    static constexpr const char* kObjectPath = "/Ambrel";

    explicit ScriptingService(QObject* parent = nullptr);

    // Registers on the session bus; a failure says why (no bus, or the name taken by another
    // running copy of the program).
    platform::Status registerOnSessionBus();

public Q_SLOTS:
    bool HandleEvent(const QString& eventClass, const QString& eventId, const QString& parameter, QString& reply);
};

}  // namespace ambrel::app
