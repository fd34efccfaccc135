#pragma once

namespace ambrel::desk {

// The view that the desk has of a window of another subsystem: the one that window installed, or a
// stand-in while there is none.
template <class Interface, class StandIn>
class Installed {
public:
    static Interface& get() {
        static StandIn standIn;
        return current_ != nullptr ? *current_ : standIn;
    }
    static void set(Interface* view) { current_ = view; }

private:
    static inline Interface* current_ = nullptr;
};

}  // namespace ambrel::desk
