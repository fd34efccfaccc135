#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace ambrel::platform {

// The one provider of an interface that the composition root (or a test) installed, or a stand-in
// while there is none. A provider given as a plain pointer is not owned: whoever installs it keeps
// it alive until it is taken out again with nullptr. A shared one is kept by the holder as well.
template <class Interface, class StandIn = void>
class Installed {
public:
    // The installed provider, or the stand-in (made on first need: some stand-ins reach the system).
    static Interface& get() requires(!std::is_void_v<StandIn>) {
        if (Interface* provider = installed()) return *provider;
        static StandIn standIn;
        return standIn;
    }
    // The installed provider, or the stand-in that the caller keeps.
    static Interface& get(Interface& standIn) {
        Interface* provider = installed();
        return provider != nullptr ? *provider : standIn;
    }
    // The installed provider; nullptr while there is none.
    static Interface* installed() { return current().get(); }
    static const std::shared_ptr<Interface>& shared() { return current(); }

    static void set(Interface* provider) {
        current() = std::shared_ptr<Interface>(std::shared_ptr<Interface>(), provider);
    }
    static void set(std::shared_ptr<Interface> provider) { current() = std::move(provider); }
    static void set(std::nullptr_t) { current().reset(); }

private:
    static std::shared_ptr<Interface>& current() {
        static std::shared_ptr<Interface> provider;
        return provider;
    }
};

}  // namespace ambrel::platform
