#pragma once

#include "platform/Result.h"

#include <QHash>
#include <QString>

namespace ambrel::app {

// Loads the plug-in "labelcodes" from the program's folder and keeps the methods and controls it
// registers, by their declaration strings.
class PluginLoader {
public:
    static PluginLoader& instance();

    platform::Status load(const QString& folder);
    bool loaded() const { return loaded_; }

    // The method registered under this declaration string, or nullptr.
    void (*method(const QString& declaration) const)();
    void* (*controlFactory(const QString& name) const)(void*);
    QStringList declarations() const { return methods_.keys(); }

    void addMethod(const QString& declaration, void (*function)());
    void addControl(const QString& name, void* (*factory)(void*));

private:
    bool loaded_ = false;
    QHash<QString, void (*)()> methods_;
    QHash<QString, void* (*)(void*)> controls_;
};

}  // namespace ambrel::app
