/*
 * Gives each event the name under which its binding is stored: on<E>() in the header puts the
 * result into EventBinding::event. That field is a view that owns nothing, so the names have to be
 * string literals, which last as long as the program.
 */
#include "platform/widgets/Events.h"

namespace ambrel::platform {

std::string_view eventName(Event event) {
    // With no default case, a compiler can warn when a new Event has no name here.
    switch (event) {
        case Event::Open:
            return "Open";
        case Event::Action:
            return "Action";
        case Event::Change:
            return "Change";
        case Event::TextChange:
            return "TextChange";
        case Event::ValueChanged:
            return "ValueChanged";
        case Event::GotFocus:
            return "GotFocus";
        case Event::LostFocus:
            return "LostFocus";
        case Event::KeyDown:
            return "KeyDown";
        case Event::KeyUp:
            return "KeyUp";
        case Event::MouseDown:
            return "MouseDown";
        case Event::MouseDrag:
            return "MouseDrag";
        case Event::MouseUp:
            return "MouseUp";
        case Event::MouseMove:
            return "MouseMove";
        case Event::MouseEnter:
            return "MouseEnter";
        case Event::MouseExit:
            return "MouseExit";
        case Event::DoubleClick:
            return "DoubleClick";
        case Event::Paint:
            return "Paint";
        case Event::CellBackgroundPaint:
            return "CellBackgroundPaint";
        case Event::CellTextPaint:
            return "CellTextPaint";
        case Event::CellAction:
            return "CellAction";
        case Event::HeaderPressed:
            return "HeaderPressed";
        case Event::ConstructContextualMenu:
            return "ConstructContextualMenu";
        case Event::ContextualMenuAction:
            return "ContextualMenuAction";
    }
    // Reached just by a value outside the enumerators, cast from a number, and gives an empty
    // view.
    return {};
}

}  // namespace ambrel::platform
