/*
 * Registers a factory for each control class of this library, so that a window table can ask for
 * one by the name in its kind field.
 */
#include "ui/common/CommonControls.h"

#include "platform/widgets/ControlKinds.h"
#include "ui/common/CalBlock.h"
#include "ui/common/HTMLViewer.h"
#include "ui/common/RectBox.h"
#include "ui/common/crect.h"
#include "ui/common/findbox.h"

namespace ambrel::ui {

void registerCommonControls() {
    using platform::ControlSpec;
    // The name must match the tables' spelling. The factories pass on only the parent and leave
    // the ControlSpec unread; a CalBlock, for instance, receives its colours later through
    // applySetting().
    platform::registerControlKind("CalBlock", [](QWidget* parent, const ControlSpec&) { return new CalBlock(parent); });
    platform::registerControlKind("RectBox", [](QWidget* parent, const ControlSpec&) { return new RectBox(parent); });
    platform::registerControlKind("crect", [](QWidget* parent, const ControlSpec&) { return new crect(parent); });
    platform::registerControlKind("findbox", [](QWidget* parent, const ControlSpec&) { return new findbox(parent); });
    platform::registerControlKind("HTMLViewer",
                                  [](QWidget* parent, const ControlSpec&) { return new HTMLViewer(parent); });
}

}  // namespace ambrel::ui
