/*
 * Keeps one registry of handler functions by name, shared by all callers, and checks names against
 * those the control tables and components can raise. Setting and calling reject an unknown name by
 * throwing, while has and known just answer false.
 */
#include "ui/main/MainHandlers.h"

#include "ui/main/MainTables.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace ambrel::ui {

namespace {

// Created on first use, so registration during static start-up works. The transparent std::less<>
// lets find take a string_view without building a string.
std::map<std::string, MainHandlers::Handler, std::less<>>& handlers() {
    static std::map<std::string, MainHandlers::Handler, std::less<>> registered;
    return registered;
}

// Every handler name that something of the window raises.
const std::set<std::string, std::less<>>& knownNames() {
    // Collected once from the tables and then fixed; names shared by many controls collapse into
    // one entry.
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> found{std::string(MainHandlers::kTimer1Action),
                                                 std::string(MainHandlers::kServersockDataAvailable),
                                                 std::string(MainHandlers::kServersockConnected)};
        for (const Rows& group : mainControlGroups()) {
            for (const platform::ControlSpec& row : group) {
                for (const platform::EventBinding& binding : row.events) {
                    // Skipping empty names keeps the empty string unknown.
                    if (!binding.handler.empty()) found.insert(binding.handler);
                }
            }
        }
        return found;
    }();
    return names;
}

void requireKnown(std::string_view name) {
    if (!MainHandlers::known(name)) {
        throw std::invalid_argument("No control or component of the main window raises the handler " +
                                    std::string(name));
    }
}

}  // namespace

bool MainHandlers::known(std::string_view name) { return knownNames().contains(name); }

void MainHandlers::set(std::string_view name, Handler handler) {
    requireKnown(name);
    if (handler) {
        handlers().insert_or_assign(std::string(name), std::move(handler));
    } else if (const auto found = handlers().find(name); found != handlers().end()) {
        handlers().erase(found);
    }
}

bool MainHandlers::has(std::string_view name) { return handlers().find(name) != handlers().end(); }

// False means either that no handler is registered or that the handler did not consume the event.
bool MainHandlers::call(std::string_view name, MainWindow& window, platform::EventArgs& args) {
    requireKnown(name);
    const auto found = handlers().find(name);
    if (found == handlers().end()) return false;
    // A copy: the handler may replace itself.
    const Handler handler = found->second;
    return handler(window, args);
}

void MainHandlers::clear() { handlers().clear(); }

}  // namespace ambrel::ui
