/*
 * Brings the labelcodes plug-in into the program and gives access to what it registers. load()
 * opens the library, lets its entry fill the shared LabelcodesTable, checks that no needed method
 * is missing and then makes the plug-in's controls available as control kinds. The lookups only
 * read that table, so load() has to come first; the loader itself remembers just whether a load
 * succeeded.
 */
#include "app/PluginLoader.h"

#include "platform/widgets/ControlKinds.h"
#include "platform/widgets/ForeignControl.h"
#include "plugin/binding/Labelcodes.h"
#include "plugin/binding/LabelcodesTable.h"

#include <QDir>
#include <QLibrary>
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
    // The enabled state is tested again on release, so a control that its own MouseDown handler
    // disabled gets no MouseUp.
    void mouseUp(QPoint position) override {
        if (widget()->isEnabled()) ForeignControl::mouseUp(position);
    }
};

}  // namespace

PluginLoader& PluginLoader::instance() {
    static PluginLoader loader;
    return loader;
}

// Returns at once after an earlier success. A failed attempt leaves loaded_ false, so a later call
// goes through all the steps again.
platform::Status PluginLoader::load(const QString& folder) {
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
    auto& table = labelcodes::LabelcodesTable::instance();
    // Removes entries left by an earlier attempt, which could otherwise hide a method this library
    // lacks.
    table.clear();
    // A negative answer is a refusal; whatever was registered before it is cleared again.
    if (entry(&table.registrar()) < 0) {
        table.clear();
        return platform::Status::failure(QStringLiteral("The plug-in labelcodes refused to register"));
    }
    const QStringList missing = labelcodes::missingDeclarations();
    if (!missing.isEmpty()) {
        return platform::Status::failure(QStringLiteral("The plug-in labelcodes lacks these methods: ") +
                                         missing.join(QStringLiteral("; ")));
    }
    // Set only after the method check, so load() registers the control kinds once.
    loaded_ = true;
    registerControlKinds();
    return platform::Status::success();
}

LabelcodesFunction PluginLoader::method(const QString& declaration) const {
    return labelcodes::LabelcodesTable::instance().method(declaration);
}

QStringList PluginLoader::declarations() const { return labelcodes::LabelcodesTable::instance().declarations(); }

// Returns the plug-in's creating function, or nullptr for an unknown name or a control without
// one.
void* (*PluginLoader::controlFactory(const QString& name) const)(void*) {
    const labelcodes::ControlClass* control = labelcodes::LabelcodesTable::instance().control(name);
    return control == nullptr ? nullptr : control->create;
}

void PluginLoader::registerControlKinds() const {
    const auto& table = labelcodes::LabelcodesTable::instance();
    for (const QString& name : table.controlNames()) {
        // The names come from the same table, so each lookup finds its entry.
        const auto create = table.control(name)->create;
        if (create == nullptr) continue;
        const QByteArray kind = name.toLatin1();
        platform::registerControlKind(std::string_view(kind.constData(), std::size_t(kind.size())),
                                      [create](QWidget* parent, const platform::ControlSpec&) -> platform::Control* {
                                          // The plug-in returns a bare void*, so the pointer it
                                          // gives must have been a QWidget* for this cast to hold.
                                          auto* widget = static_cast<QWidget*>(create(parent));
                                          return widget == nullptr ? nullptr : new PluginControl(widget);
                                      });
    }
}

}  // namespace ambrel::app
