#include "ui/common/ListWindowHost.h"

namespace ambrel::ui {

namespace {

ListWindowHost*& installed() {
    static ListWindowHost* host = nullptr;
    return host;
}

}  // namespace

ListWindowHost::~ListWindowHost() = default;

ListWindowHost* listWindowHost() { return installed(); }

void setListWindowHost(ListWindowHost* host) { installed() = host; }

}  // namespace ambrel::ui
