#include "ui/main/MainHandlers.h"

#include <map>
#include <string>

namespace ambrel::ui {

namespace {

std::map<std::string, MainHandlers::Handler, std::less<>>& handlers() {
    static std::map<std::string, MainHandlers::Handler, std::less<>> registered;
    return registered;
}

}  // namespace

void MainHandlers::set(std::string_view name, Handler handler) {
    if (handler) {
        handlers().insert_or_assign(std::string(name), std::move(handler));
    } else if (const auto found = handlers().find(name); found != handlers().end()) {
        handlers().erase(found);
    }
}

bool MainHandlers::has(std::string_view name) { return handlers().find(name) != handlers().end(); }

bool MainHandlers::call(std::string_view name, main& window, platform::EventArgs& args) {
    const auto found = handlers().find(name);
    if (found == handlers().end()) return false;
    // A copy: the handler may replace itself.
    const Handler handler = found->second;
    return handler(window, args);
}

void MainHandlers::clear() { handlers().clear(); }

}  // namespace ambrel::ui
