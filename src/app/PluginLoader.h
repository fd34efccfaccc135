#pragma once

#include "platform/Result.h"
#include "plugin/PluginApi.h"

#include <QString>
#include <QStringList>

namespace ambrel::app {

// Loads the plug-in "labelcodes" from the program's folder once, lets its entry register its
// methods, class extension and controls (ambrel::labelcodes::LabelcodesTable keeps them by
// declaration string), and checks that every method the program binds was registered. The
// program then calls the plug-in through the wrappers of plugin/binding/Labelcodes.h.
class PluginLoader {
public:
    static PluginLoader& instance();
    PluginLoader() = default;

    // A failure carries the message the operator sees; the program goes on without barcodes.
    platform::Status load(const QString& folder);
    bool loaded() const { return loaded_; }

    // The method registered under this declaration string, or nullptr.
    LabelcodesFunction method(const QString& declaration) const;
    QStringList declarations() const;
    void* (*controlFactory(const QString& name) const)(void*);

    // Makes the plug-in's controls ("Box") control kinds of the same names for window tables; a
    // successful load does it. Their settings become the widgets' properties, and a click on an
    // enabled one is always taken: its MouseDown handler's answer is not asked, MouseUp follows.
    void registerControlKinds() const;

private:
    bool loaded_ = false;
};

}  // namespace ambrel::app
