#include "app/PluginControls.h"

#include "platform/widgets/ControlKinds.h"
#include "platform/widgets/ForeignControl.h"
#include "plugin/binding/LabelcodesTable.h"
#include "plugin/binding/PluginLoader.h"

#include <QWidget>

namespace ambrel::app {

namespace {

// A control of the plug-in. Like a button, it takes every click while it is enabled, whatever the
// window's MouseDown handler answers, so that MouseUp (the button's action) always follows; a
// disabled one raises neither.
class PluginControl : public platform::ForeignControl {
public:
    using ForeignControl::ForeignControl;

protected:
    bool mouseDown(QPoint position) override {
        if (!widget()->isEnabled()) return false;
        ForeignControl::mouseDown(position);
        return true;
    }
    void mouseUp(QPoint position) override {
        if (widget()->isEnabled()) ForeignControl::mouseUp(position);
    }
};

void registerControlKinds() {
    const auto& table = labelcodes::LabelcodesTable::instance();
    for (const QString& name : table.controlNames()) {
        const auto create = table.control(name)->create;
        if (create == nullptr) continue;
        const QByteArray kind = name.toLatin1();
        platform::registerControlKind(std::string_view(kind.constData(), std::size_t(kind.size())),
                                      [create](QWidget* parent, const platform::ControlSpec&) -> platform::Control* {
                                          auto* widget = static_cast<QWidget*>(create(parent));
                                          return widget == nullptr ? nullptr : new PluginControl(widget);
                                      });
    }
}

}  // namespace

platform::Status loadPlugin(const QString& folder) {
    static bool registered = false;
    const platform::Status loaded = labelcodes::PluginLoader::instance().load(folder);
    if (loaded && !registered) {
        registerControlKinds();
        registered = true;
    }
    return loaded;
}

}  // namespace ambrel::app
