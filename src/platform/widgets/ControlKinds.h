#pragma once

#include "platform/Result.h"
#include "platform/widgets/ControlSpec.h"

#include <functional>
#include <string_view>

class QWidget;

// The control kinds that window tables may name. The platform registers its own (kinds:: in
// ControlSpec.h); other libraries add theirs at start-up, before the first window that uses them
// is built:
//
//   registerControlKind("RectBox", [](QWidget* parent, const ControlSpec&) { return new RectBox(parent); });
//
// A kind that no library registered fails the window's build with its name, so that a missing
// plug-in shows as a message rather than a crash.
namespace ambrel::platform {

class Control;

// Makes a control whose widget is a child of parent; the row is there for kinds that choose their
// widget by it (single- or multi-line edit fields). The control belongs to its widget.
using ControlFactory = std::function<Control*(QWidget* parent, const ControlSpec& row)>;
// Makes a widget of another binary (the barcode plug-in's Box, through its C registrar). The
// table's settings become the widget's Qt properties (Rgb as QColor, texts as QString), the
// uniform text is its "Text" property, and its mouse, key and focus events reach the handlers.
using WidgetFactory = std::function<QWidget*(QWidget* parent)>;

// A later registration of a name replaces the earlier one.
void registerControlKind(std::string_view kind, ControlFactory factory);
void registerWidgetKind(std::string_view kind, WidgetFactory factory);
bool isControlKindRegistered(std::string_view kind);

// The builder's way in: a new control of the kind, or why there is none.
Result<Control*> createControl(std::string_view kind, QWidget* parent, const ControlSpec& row);

}  // namespace ambrel::platform
