/*
 * Turns the kind name of a table row into a control on a parent widget, through one map from names
 * to factories. The map fills itself with the platform's kinds on its first use, and registrations
 * add entries or replace them. Factories that make a bare widget are wrapped to answer like the
 * others, with a ForeignControl around the widget. createControl runs the factory found under a
 * name and turns an unknown name or a null result into a failure that quotes the kind.
 */
#include "platform/widgets/ControlKinds.h"

#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ForeignControl.h"
#include "platform/widgets/GroupBox.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/ScrollBar.h"
#include "platform/widgets/Shape.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WidgetHelpers.h"

#include <QWidget>

#include <map>
#include <string>

namespace ambrel::platform {

namespace {

using Registry = std::map<std::string, ControlFactory, std::less<>>;

// The edit field takes multiline from the row because its widget class is settled at construction.
// The scroll bar gets its direction from the row's sizes: 200 by 16 passes true, while 16 by 200
// or a square passes false.
Registry builtIns() {
    using Row = const ControlSpec&;
    return {
        {std::string(kinds::Canvas), [](QWidget* parent, Row) { return new Canvas(parent); }},
        {std::string(kinds::StaticText), [](QWidget* parent, Row) { return new StaticText(parent); }},
        {std::string(kinds::EditField), [](QWidget* parent, Row row) { return new EditField(parent, row.multiline); }},
        {std::string(kinds::PushButton), [](QWidget* parent, Row) { return new Button(parent, Button::Style::Push); }},
        {std::string(kinds::BevelButton),
         [](QWidget* parent, Row) { return new Button(parent, Button::Style::Bevel); }},
        {std::string(kinds::CheckBox), [](QWidget* parent, Row) { return new CheckBox(parent); }},
        {std::string(kinds::PopupMenu), [](QWidget* parent, Row) { return new PopupMenu(parent); }},
        {std::string(kinds::ListBox), [](QWidget* parent, Row) { return new ListBox(parent); }},
        {std::string(kinds::PagePanel),
         [](QWidget* parent, Row) { return new PagePanel(parent, PagePanel::Switch::ByCode); }},
        {std::string(kinds::TabPanel),
         [](QWidget* parent, Row) { return new PagePanel(parent, PagePanel::Switch::ByTabs); }},
        {std::string(kinds::Rectangle), [](QWidget* parent, Row) { return new Shape(parent, Shape::Form::Rectangle); }},
        {std::string(kinds::RoundRectangle),
         [](QWidget* parent, Row) { return new Shape(parent, Shape::Form::RoundRectangle); }},
        {std::string(kinds::Separator), [](QWidget* parent, Row) { return new Shape(parent, Shape::Form::Separator); }},
        {std::string(kinds::PopupArrow),
         [](QWidget* parent, Row) { return new Shape(parent, Shape::Form::PopupArrow); }},
        {std::string(kinds::ScrollBar),
         [](QWidget* parent, Row row) { return new ScrollBar(parent, row.width > row.height); }},
        {std::string(kinds::ProgressBar), [](QWidget* parent, Row) { return new ProgressBar(parent); }},
        {std::string(kinds::ContextualMenu), [](QWidget* parent, Row) { return new ContextualMenu(parent); }},
        {std::string(kinds::GroupBox), [](QWidget* parent, Row) { return new GroupBox(parent); }},
        {std::string(kinds::Placard), [](QWidget* parent, Row) { return new Shape(parent, Shape::Form::Placard); }},
    };
}

// The local static is built on the first call, so a registration from another file's static
// initializer finds a complete map whatever the initialization order. The platform's kinds are in
// it before any registration, which lets a library replace one of them.
Registry& registry() {
    static Registry kinds = builtIns();
    return kinds;
}

}  // namespace

void registerControlKind(std::string_view kind, ControlFactory factory) {
    // Plain insert would keep the first factory when a name comes twice.
    registry().insert_or_assign(std::string(kind), std::move(factory));
}

void registerWidgetKind(std::string_view kind, WidgetFactory factory) {
    registerControlKind(kind, [factory = std::move(factory)](QWidget* parent, const ControlSpec&) -> Control* {
        QWidget* made = factory(parent);
        // The null goes on unwrapped, so that createControl can report it as a kind that made no
        // control.
        if (made == nullptr) return nullptr;
        // A factory may have left its widget without a parent or under another one; this gives it
        // the container and owner that ControlFactory promises.
        if (made->parentWidget() != parent) made->setParent(parent);
        return new ForeignControl(made);
    });
}

bool isControlKindRegistered(std::string_view kind) { return registry().find(kind) != registry().end(); }

Result<Control*> createControl(std::string_view kind, QWidget* parent, const ControlSpec& row) {
    // The match is exact, case included: the platform's list box is found as "Listbox", the value
    // of its constant, not as the constant is spelled.
    const auto found = registry().find(kind);
    if (found == registry().end()) {
        return Result<Control*>::failure(
            QStringLiteral("no library registered the control kind \"%1\"").arg(toQString(kind)));
    }
    Control* made = found->second(parent, row);
    if (made == nullptr) {
        return Result<Control*>::failure(QStringLiteral("the kind \"%1\" made no control").arg(toQString(kind)));
    }
    return made;
}

}  // namespace ambrel::platform
