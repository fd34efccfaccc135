#pragma once

#include "plugin/PluginApi.h"

#include <QHash>
#include <QString>
#include <QStringList>

class QPainter;

namespace ambrel::labelcodes {

// A control class the plug-in registered.
struct ControlClass {
    QString name;
    void* (*create)(void* parent) = nullptr;
    QStringList properties;  // "Text String", in the plug-in's order
    QStringList events;      // declarations
};

// What the plug-in registered, by declaration string: its global methods ("Barcode_EAN13(…) as
// String"), the methods it adds to the program's classes ("MemoryBlock.Address(…) as Integer") and
// the methods of its controls ("Box.MakeRed"). Also the state the plug-in's host functions keep.
class LabelcodesTable {
public:
    static LabelcodesTable& instance();

    // The registrar handed to the plug-in's entry; it fills this table.
    const LabelcodesRegistrar& registrar();

    LabelcodesFunction method(const QString& declaration) const { return methods_.value(declaration, nullptr); }
    QStringList declarations() const { return order_; }  // in the order they were registered
    const ControlClass* control(const QString& name) const;
    QStringList controlNames() const { return controls_.keys(); }

    // The barcode library the plug-in registered, or nullptr.
    const LabelcodesLibrary* library() const { return library_; }

    // Fractional glyph widths for barcode text, switched by SetFract_Enable.
    bool fractionalWidths() const { return fractionalWidths_; }
    // The painter that Draw_RectXOR draws on; nullptr when none.
    void setCurrentGraphics(QPainter* painter) { currentGraphics_ = painter; }

    void addMethod(const QString& declaration, LabelcodesFunction function);
    void addControl(const LabelcodesControl& control);
    void clear();

private:
    LabelcodesTable();

    LabelcodesHost host_{};
    LabelcodesRegistrar registrar_{};
    QHash<QString, LabelcodesFunction> methods_;
    QStringList order_;
    QHash<QString, ControlClass> controls_;
    const LabelcodesLibrary* library_ = nullptr;
    bool fractionalWidths_ = false;
    QPainter* currentGraphics_ = nullptr;
};

}  // namespace ambrel::labelcodes
