/*
 * Keeps the two slots through which lookups reach the HTTP client and the item page; nothing here
 * deletes an installed object, and a getter gives nullptr while its slot is empty.
 */
#include "details/LookupClient.h"

#include "platform/Installed.h"

namespace ambrel::datastore {

namespace {
using InstalledLookupClient = platform::Installed<LookupClient>;
using InstalledLookupScreen = platform::Installed<LookupScreen>;
}  // namespace

LookupClient::~LookupClient() = default;
LookupScreen::~LookupScreen() = default;

LookupClient* lookupClient() { return InstalledLookupClient::installed(); }
void setLookupClient(LookupClient* client) { InstalledLookupClient::set(client); }
LookupScreen* lookupScreen() { return InstalledLookupScreen::installed(); }
void setLookupScreen(LookupScreen* screen) { InstalledLookupScreen::set(screen); }

}  // namespace ambrel::datastore
