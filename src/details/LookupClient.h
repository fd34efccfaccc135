#pragma once

#include "net/HTTPSocket.h"

#include <QImage>
#include <QString>

// What the internet item lookup needs of the program around it: an HTTP client, and the item page
// when a lookup fills the item on screen. The main window provides both and installs them.
namespace ambrel::datastore {

class LookupClient {
public:
    // How a request ended; a failed one has been told by the client's error handler.
    using Answer = net::HttpReply;
    using Outcome = net::HttpReply::Outcome;

    virtual ~LookupClient();
    // The proxy as the "webproxy" setting writes it: host, ":" and port; empty for none.
    virtual void setProxy(const QString& setting) = 0;
    virtual Answer getPage(const QString& url, int timeoutSeconds) = 0;
    // A POST with an empty body.
    virtual Answer postPage(const QString& url, int timeoutSeconds) = 0;
};

// The item page on screen, as a lookup in screen mode fills it.
class LookupScreen {
public:
    virtual ~LookupScreen();
    // The ID of the item on screen.
    virtual QString itemId() const = 0;
    virtual void setItemField(int field, const QString& text) = 0;
    // The record on screen is to be saved when it is left.
    virtual void markChanged() = 0;
    // The picture of the item on screen, shown at once; a null picture shows none.
    virtual void showPicture(const QImage& picture) = 0;
};

// The installed ones, or nullptr (not owned).
LookupClient* lookupClient();
void setLookupClient(LookupClient* client);
LookupScreen* lookupScreen();
void setLookupScreen(LookupScreen* screen);

}  // namespace ambrel::datastore
