#include "app/PluginLoader.h"

#include "plugin/PluginApi.h"

#include <QDir>
#include <QLibrary>

namespace ambrel::app {

namespace {

void registerMethod(void* context, const char* declaration, void (*function)()) {
    static_cast<PluginLoader*>(context)->addMethod(QString::fromUtf8(declaration), function);
}

void registerControl(void* context, const char* name, void* (*factory)(void*)) {
    static_cast<PluginLoader*>(context)->addControl(QString::fromUtf8(name), factory);
}

}  // namespace

PluginLoader& PluginLoader::instance() {
    static PluginLoader loader;
    return loader;
}

platform::Status PluginLoader::load(const QString& folder) {
    if (loaded_) return platform::Status::success();
    // Kept loaded for the life of the program: the registered functions live in it.
    auto* library = new QLibrary(QDir(folder).filePath(QStringLiteral("labelcodes")));
    if (!library->load()) {
        const QString reason = library->errorString();
        delete library;
        return platform::Status::failure(QStringLiteral("The plug-in labelcodes could not be loaded: ") + reason);
    }
    auto entry = reinterpret_cast<LabelcodesEntryFunction>(library->resolve(LABELCODES_ENTRY_NAME));
    if (entry == nullptr) {
        return platform::Status::failure(QStringLiteral("The plug-in labelcodes has no entry ") +
                                         QStringLiteral(LABELCODES_ENTRY_NAME));
    }
    const LabelcodesRegistrar registrar{this, &registerMethod, &registerControl};
    if (entry(&registrar) < 0) return platform::Status::failure(QStringLiteral("The plug-in labelcodes refused to register"));
    loaded_ = true;
    return platform::Status::success();
}

void (*PluginLoader::method(const QString& declaration) const)() { return methods_.value(declaration, nullptr); }

void* (*PluginLoader::controlFactory(const QString& name) const)(void*) { return controls_.value(name, nullptr); }

void PluginLoader::addMethod(const QString& declaration, void (*function)()) { methods_.insert(declaration, function); }

void PluginLoader::addControl(const QString& name, void* (*factory)(void*)) { controls_.insert(name, factory); }

}  // namespace ambrel::app
