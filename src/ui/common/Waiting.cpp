/*
 * Builds the busy window in its progress form and hands out the shared instance.
 */
#include "ui/common/Waiting.h"

#include "platform/widgets/WindowInstance.h"

namespace ambrel::ui {

Waiting::Waiting() : BusyWindow(BusyKind::Progress) {}

Waiting& Waiting::instance() { return platform::instance<Waiting>(); }

}  // namespace ambrel::ui
