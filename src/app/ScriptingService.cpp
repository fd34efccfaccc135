/*
 * Puts the program's scripting requests on the D-Bus session bus and passes each one to the App
 * object. Registration has to succeed before another program can call HandleEvent, which hands
 * back the handler's verdict and reply text.
 */
#include "app/ScriptingService.h"

#include "app/App.h"
#include "platform/Application.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>

namespace ambrel::app {

ScriptingService::ScriptingService(QObject* parent) : QObject(parent) {}

platform::Status ScriptingService::registerOnSessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return platform::Status::failure(QStringLiteral("There is no session bus: ") + bus.lastError().message());
    }
    if (!bus.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAllSlots)) {
        return platform::Status::failure(bus.lastError().message());
    }
    // The name is claimed last, so a sender that finds it also finds the object behind it. If the
    // claim fails, the object is withdrawn again and nothing stays half registered.
    if (!bus.registerService(QString::fromLatin1(kServiceName))) {
        bus.unregisterObject(QString::fromLatin1(kObjectPath));
        return platform::Status::failure(bus.lastError().message());
    }
    return platform::Status::success();
}

bool ScriptingService::HandleEvent(const QString& eventClass, const QString& eventId, const QString& parameter,
                                   QString& reply) {
    ScriptReply answered;
    // Until the handler assigns it, answered means not handled with an empty reply.
    platform::runHandler([&] { answered = App::instance().Event_HandleAppleEvent(eventClass, eventId, parameter); });
    reply = answered.reply;
    return answered.handled;
}

}  // namespace ambrel::app
