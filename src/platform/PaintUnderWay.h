#pragma once

// A window's paint under way. While one runs no dialog opens (its nested event loop would run
// while the window's painter is still active, and the window system ends the program when the
// paint finishes) and the event loop is not pumped: the responder refuses and logs every message,
// question, file dialog, menu and modal window asked for meanwhile. A paint draws what it can; what
// it has to tell is told from the event loop afterwards.
namespace ambrel::platform {

class PaintUnderWay {
public:
    PaintUnderWay();
    ~PaintUnderWay();
    PaintUnderWay(const PaintUnderWay&) = delete;
    PaintUnderWay& operator=(const PaintUnderWay&) = delete;

    // Whether a paint runs now (paints may nest: a control painted inside another's).
    static bool active();
};

}  // namespace ambrel::platform
