#pragma once

#include "platform/Result.h"
#include "plugin/PluginApi.h"

#include <QString>
#include <QStringList>

namespace ambrel::labelcodes {

// Loads the plug-in "labelcodes" from a folder once, lets its entry register its methods, class
// extension and controls (LabelcodesTable keeps them by declaration string), and checks that every
// method the program binds was registered. The program then calls the plug-in through the
// wrappers of Labelcodes.h; the window side makes its controls control kinds (app/PluginControls.h).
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

private:
    bool loaded_ = false;
};

}  // namespace ambrel::labelcodes
