/*
 * Keeps a shared host pointer, so that the list window can reach the main window without knowing
 * its class.
 */
#include "ui/common/ListWindowHost.h"

#include "platform/Installed.h"

namespace ambrel::ui {

namespace {
using InstalledListHost = platform::Installed<ListWindowHost>;
}  // namespace

ListWindowHost::~ListWindowHost() = default;

ListWindowHost* listWindowHost() { return InstalledListHost::installed(); }

void setListWindowHost(ListWindowHost* host) { InstalledListHost::set(host); }

}  // namespace ambrel::ui
