#include "details/LookupClient.h"

namespace ambrel::datastore {

namespace {
LookupClient* installedClient = nullptr;
LookupScreen* installedScreen = nullptr;
}  // namespace

LookupClient::~LookupClient() = default;
LookupScreen::~LookupScreen() = default;

LookupClient* lookupClient() { return installedClient; }
void setLookupClient(LookupClient* client) { installedClient = client; }
LookupScreen* lookupScreen() { return installedScreen; }
void setLookupScreen(LookupScreen* screen) { installedScreen = screen; }

}  // namespace ambrel::datastore
