#pragma once

#include <QString>
#include <QStringList>

#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

class QPainter;

// Control events and how a window's handler methods are bound to them. A handler is a method of
// the window (or any callable) with the event's own arguments; an array's handler takes the
// member's index first. Binding checks the signature when it compiles:
//
//   on<Event::KeyDown>(&Main::userid_KeyDown)      // bool userid_KeyDown(const QString& key)
//   on<Event::MouseUp>(&Main::Box2_MouseUp)        // void Box2_MouseUp(int index, int x, int y)
//   on("DateMade", &Main::CalBlock1_DateMade)      // an event of a custom kind: () or (int index)
namespace ambrel::platform {

class Window;

// The index of a control that belongs to no array.
inline constexpr int kNoIndex = INT_MIN;

enum class Event {
    Open,                     // () after the window has created every control, before the window's Open
    Action,                   // () buttons, check boxes; (const QString& row) contextual menus
    Change,                   // () page panels, pop-up menus, list selection
    TextChange,               // () edit fields, whoever changed the text
    ValueChanged,             // () scroll bars
    GotFocus,                 // ()
    LostFocus,                // ()
    KeyDown,                  // bool (const QString& key): true consumes the key
    KeyUp,                    // (const QString& key)
    MouseDown,                // bool (int x, int y): true takes the click, so MouseDrag and MouseUp follow
    MouseDrag,                // (int x, int y) while the button is held after a taken MouseDown
    MouseUp,                  // (int x, int y) after a taken MouseDown
    MouseMove,                // (int x, int y) without a button
    MouseEnter,               // ()
    MouseExit,                // ()
    DoubleClick,              // ()
    Paint,                    // (QPainter& g); g.window() is the area: 0, 0, width, height
    CellBackgroundPaint,      // bool (QPainter& g, int row, int column): true when it painted the background
    CellTextPaint,            // bool (QPainter& g, int row, int column, int x, int y): true when it drew the text
    CellAction,               // (int row, int column) an edited cell was left, or a check box cell toggled
    HeaderPressed,            // bool (int column): true keeps the list from sorting by that column
    ConstructContextualMenu,  // bool (QStringList& rows, int x, int y): true shows the rows
    ContextualMenuAction,     // bool (const QString& row)
};

std::string_view eventName(Event event);

// Key codes of the keys that have no character of their own, as handlers receive them (one
// character in the key text).
namespace key {
inline constexpr char16_t Home = 1, Enter = 3, End = 4, Help = 5, Backspace = 8, Tab = 9, LineFeed = 10, PageUp = 11,
                          PageDown = 12, Return = 13, Escape = 27, Left = 28, Right = 29, Up = 30, Down = 31,
                          Delete = 127;
}
inline int keyCode(const QString& key) { return key.isEmpty() ? 0 : key.at(0).unicode(); }

// What a control hands to the handler; each event reads its own fields.
struct EventArgs {
    int index = kNoIndex;
    QString text;  // key, menu row
    int x = 0, y = 0;
    int row = -1, column = -1;
    QPainter* painter = nullptr;
    QStringList* rows = nullptr;
};

// One event of one control bound to a handler.
struct EventBinding {
    std::string_view event;
    std::function<bool(Window&, EventArgs&)> call;
    // Whether the handler belongs to this window's class; checked when the control is created.
    bool (*fitsWindow)(const Window&) = nullptr;
    // The name that `call` looks its handler up by, where it finds it by name; empty for a
    // handler bound directly.
    std::string handler;
};

namespace events_detail {

template <class... T>
struct Types {};

// The arguments each event hands over, as a list of types and a getter.
template <Event E>
struct Traits {
    using Args = Types<>;
    static auto get(EventArgs&) { return std::tuple<>(); }
    static constexpr bool optionalArgs = false;
};
#define AMBREL_EVENT_ARGS(E, TYPES, ...)                                                 \
    template <>                                                                          \
    struct Traits<Event::E> {                                                            \
        using Args = Types<TYPES>;                                                       \
        static auto get([[maybe_unused]] EventArgs& a) { return std::tie(__VA_ARGS__); } \
        static constexpr bool optionalArgs = false;                                      \
    };
#define AMBREL_COMMA ,
AMBREL_EVENT_ARGS(KeyDown, const QString&, a.text)
AMBREL_EVENT_ARGS(KeyUp, const QString&, a.text)
AMBREL_EVENT_ARGS(MouseDown, int AMBREL_COMMA int, a.x, a.y)
AMBREL_EVENT_ARGS(MouseDrag, int AMBREL_COMMA int, a.x, a.y)
AMBREL_EVENT_ARGS(MouseUp, int AMBREL_COMMA int, a.x, a.y)
AMBREL_EVENT_ARGS(MouseMove, int AMBREL_COMMA int, a.x, a.y)
AMBREL_EVENT_ARGS(Paint, QPainter&, *a.painter)
AMBREL_EVENT_ARGS(CellBackgroundPaint, QPainter& AMBREL_COMMA int AMBREL_COMMA int, *a.painter, a.row, a.column)
AMBREL_EVENT_ARGS(CellTextPaint, QPainter& AMBREL_COMMA int AMBREL_COMMA int AMBREL_COMMA int AMBREL_COMMA int,
                  *a.painter, a.row, a.column, a.x, a.y)
AMBREL_EVENT_ARGS(CellAction, int AMBREL_COMMA int, a.row, a.column)
AMBREL_EVENT_ARGS(HeaderPressed, int, a.column)
AMBREL_EVENT_ARGS(ConstructContextualMenu, QStringList& AMBREL_COMMA int AMBREL_COMMA int, *a.rows, a.x, a.y)
AMBREL_EVENT_ARGS(ContextualMenuAction, const QString&, a.text)
#undef AMBREL_EVENT_ARGS
#undef AMBREL_COMMA
// Buttons' Action has no argument; a contextual menu's Action hands over the chosen row.
template <>
struct Traits<Event::Action> {
    using Args = Types<const QString&>;
    static auto get(EventArgs& a) { return std::tie(a.text); }
    static constexpr bool optionalArgs = true;
};

template <class F>
struct Member {
    using Window = void;
};
template <class R, class W, class... A>
struct Member<R (W::*)(A...)> {
    using Window = W;
};

template <class F, class W, class... A>
constexpr bool invocable() {
    if constexpr (std::is_member_function_pointer_v<F>) {
        return std::is_invocable_v<F, W&, A...>;
    } else {
        return std::is_invocable_v<F, A...>;
    }
}

template <class W, class F, class... A>
bool invoke(F& f, Window& window, A&&... args) {
    auto call = [&]() -> decltype(auto) {
        if constexpr (std::is_member_function_pointer_v<F>) {
            return std::invoke(f, static_cast<W&>(window), std::forward<A>(args)...);
        } else {
            return std::invoke(f, std::forward<A>(args)...);
        }
    };
    if constexpr (std::is_convertible_v<decltype(call()), bool>) {
        return static_cast<bool>(call());
    } else {
        call();
        return false;
    }
}

template <class F, class W, class Tr, class... A>
bool dispatch(F& f, Window& window, EventArgs& a, Types<A...>) {
    if constexpr (invocable<F, W, int, A...>()) {
        return std::apply([&](auto&&... x) { return invoke<W>(f, window, a.index, x...); }, Tr::get(a));
    } else if constexpr (invocable<F, W, A...>()) {
        return std::apply([&](auto&&... x) { return invoke<W>(f, window, x...); }, Tr::get(a));
    } else if constexpr (Tr::optionalArgs && invocable<F, W, int>()) {
        return invoke<W>(f, window, a.index);
    } else if constexpr (Tr::optionalArgs && invocable<F, W>()) {
        return invoke<W>(f, window);
    } else {
        static_assert(sizeof(F) == 0, "The handler's parameters do not fit the event (see Event)");
        return false;
    }
}

template <class F, class Tr>
EventBinding bind(std::string_view name, F f) {
    using W = typename Member<F>::Window;
    EventBinding binding;
    binding.event = name;
    if constexpr (std::is_member_function_pointer_v<F>) {
        binding.call = [f](Window& window, EventArgs& a) mutable {
            return dispatch<F, W, Tr>(f, window, a, typename Tr::Args());
        };
        binding.fitsWindow = [](const Window& window) { return dynamic_cast<const W*>(&window) != nullptr; };
    } else {
        binding.call = [f](Window& window, EventArgs& a) mutable {
            return dispatch<F, void, Tr>(f, window, a, typename Tr::Args());
        };
    }
    return binding;
}

}  // namespace events_detail

// Binds a handler to one of the platform's events.
template <Event E, class F>
EventBinding on(F handler) {
    return events_detail::bind<F, events_detail::Traits<E>>(eventName(E), std::move(handler));
}

// Binds a handler to an event that a custom control kind raises by name (no arguments besides the
// index). The name must outlive the binding: a string literal.
template <class F>
EventBinding on(std::string_view customEvent, F handler) {
    return events_detail::bind<F, events_detail::Traits<Event::Open>>(customEvent, std::move(handler));
}

}  // namespace ambrel::platform
