#pragma once

#include "details/LookupClient.h"
#include "ui/main/LookupCommands.h"

namespace ambrel::ui {

// The item page as the internet item lookup fills it: the item fields, the changed mark and the
// picture canvas Canvas8.
class ItemLookupScreen final : public datastore::LookupScreen {
public:
    QString itemId() const override;
    void setItemField(int field, const QString& text) override;
    void markChanged() override;
    void showPicture(const QImage& picture) override;
};

// The lookup client's events: the service's challenge answered with the "webuser" and "webpass"
// settings (only for the lookup service's own host, once per request), a failed connection told
// to the operator with the busy window closed, a received page left to the request's caller.
class LookupEvents final : public LookupCommands {
public:
    bool TCPSocket1_AuthenticationRequired(MainWindow& window, const QString& realm, const QUrl& page, QString& name,
                                           QString& password) override;
    void TCPSocket1_Error(MainWindow& window, int code) override;
};

}  // namespace ambrel::ui
