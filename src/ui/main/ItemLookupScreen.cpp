/*
 * Gives the internet item lookup its access to the item page and answers its client's events.
 * ItemLookupScreen asks for the main window anew at each call and passes over a control that is
 * missing. LookupEvents supplies the stored log-on or reports a failed connection.
 */
#include "ui/main/ItemLookupScreen.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/BusyMessage.h"
#include "details/ItemLookup.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/EditField.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

#include <QWidget>

namespace ambrel::ui {

QString ItemLookupScreen::itemId() const {
    const platform::EditField* field = MainWindow::instance().Itemfield(0);
    return field != nullptr ? field->text() : QString();
}

void ItemLookupScreen::setItemField(int field, const QString& text) {
    if (platform::EditField* member = MainWindow::instance().Itemfield(field)) member->setText(text);
}

void ItemLookupScreen::markChanged() { recordPageState(MainWindow::instance()).update = 1; }

void ItemLookupScreen::showPicture(const QImage& picture) {
    // Stored before the repaint, because repaint() paints at once and not at some later event.
    datastore::CurrentPicture = picture;
    if (platform::Control* canvas = MainWindow::instance().control(u"Canvas8")) canvas->widget()->repaint();
}

bool LookupEvents::TCPSocket1_AuthenticationRequired(MainWindow&, const QString&, const QUrl& page, QString& name,
                                                     QString& password) {
    // The log-on is the lookup service's: no other host, however it was reached, gets it.
    const QUrl service(datastore::lookupService());
    // A URL that names no port counts as port 80, so a service given without a port matches a page
    // on port 80 but not one on 8080.
    if (!platform::sameText(page.host(), service.host()) || page.port(80) != service.port(80)) return false;
    name = init::prefsdictionary.text(QStringLiteral("webuser"));
    password = init::prefsdictionary.text(QStringLiteral("webpass"));
    return true;
}

void LookupEvents::TCPSocket1_Error(MainWindow&, int) {
    platform::responder().message(
        QStringLiteral("An error occurred while connecting please check your internet connection"));
    databaseutils::busyMessage().close();
}

}  // namespace ambrel::ui
