#pragma once

#include "platform/widgets/Window.h"

#include <QPointer>

#include <stdexcept>

namespace ambrel::platform {

// A window class's tables could not be built (a programming fault, or a control kind whose library
// did not load); its text is the reason. The event boundary shows it to the operator.
class WindowBuildError : public std::runtime_error {
public:
    explicit WindowBuildError(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

// The one implicit instance of a window class: created on first use (attributes, controls, then
// Open, and shown when visible at creation), the same one on every later use, and a new one
// (Open again) on the first use after it closed. The instance is known before Open runs, so that
// Open may reach it through here. So "closing a closed window" creates one and closes it.
namespace instance_detail {
template <class T>
QPointer<T>& slot() {
    static QPointer<T> current;
    return current;
}
}  // namespace instance_detail

template <class T>
T& instance() {
    QPointer<T>& current = instance_detail::slot<T>();
    if (current.isNull() || current->isClosed()) {
        Result<T*> made = Window::build<T>();
        if (!made) throw WindowBuildError(made.reason());
        current = *made;
        current->raiseOpen();
    }
    return *current;
}

// The live instance, without making one; nullptr when there is none.
template <class T>
T* existingInstance() {
    T* current = instance_detail::slot<T>().data();
    return current != nullptr && !current->isClosed() ? current : nullptr;
}

}  // namespace ambrel::platform
