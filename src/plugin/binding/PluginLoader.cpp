/*
 * Brings the plug-in into the process and answers lookups from the table it filled. Loading has a
 * fixed order: open the library, resolve its entry, empty the table, let the entry fill it, then
 * compare it with the declarations the program binds. The lookups hold no data of their own and
 * read LabelcodesTable.
 */
#include "plugin/binding/PluginLoader.h"

#include "plugin/binding/Labelcodes.h"
#include "plugin/binding/LabelcodesTable.h"

#include <QDir>
#include <QLibrary>

namespace ambrel::labelcodes {

PluginLoader& PluginLoader::instance() {
    static PluginLoader loader;
    return loader;
}

platform::Status PluginLoader::load(const QString& folder) {
    // After a success a repeat call returns at once, whatever folder it names; after a failure the
    // whole sequence runs again.
    if (loaded_) return platform::Status::success();
    // Kept loaded for the life of the program: the registered functions live in it.
    QLibrary library(QDir(folder).filePath(QStringLiteral("labelcodes")));
    if (!library.load()) {
        return platform::Status::failure(QStringLiteral("The plug-in labelcodes could not be loaded: ") +
                                         library.errorString());
    }
    const auto entry = reinterpret_cast<LabelcodesEntryFunction>(library.resolve(LABELCODES_ENTRY_NAME));
    if (entry == nullptr) {
        return platform::Status::failure(QStringLiteral("The plug-in labelcodes has no entry ") +
                                         QStringLiteral(LABELCODES_ENTRY_NAME));
    }
    auto& table = LabelcodesTable::instance();
    table.clear();
    // Only a negative result is a refusal. The second clear then drops whatever the entry had
    // registered before giving up.
    if (entry(&table.registrar()) < 0) {
        table.clear();
        return platform::Status::failure(QStringLiteral("The plug-in labelcodes refused to register"));
    }
    const QStringList missing = missingDeclarations();
    if (!missing.isEmpty()) {
        return platform::Status::failure(QStringLiteral("The plug-in labelcodes lacks these methods: ") +
                                         missing.join(QStringLiteral("; ")));
    }
    loaded_ = true;
    return platform::Status::success();
}

LabelcodesFunction PluginLoader::method(const QString& declaration) const {
    return LabelcodesTable::instance().method(declaration);
}

QStringList PluginLoader::declarations() const { return LabelcodesTable::instance().declarations(); }

// Returns a plain function pointer that takes the parent as void*, or nullptr for an unknown name.
void* (*PluginLoader::controlFactory(const QString& name) const)(void*) {
    const ControlClass* control = LabelcodesTable::instance().control(name);
    return control == nullptr ? nullptr : control->create;
}

}  // namespace ambrel::labelcodes
