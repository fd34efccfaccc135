/*
 * Keeps what a plug-in registers and serves the callbacks it is given. The constructor wires two C
 * structs of function pointers: the host, through which the plug-in makes and reads strings and
 * reaches drawing state, and the registrar, whose callbacks file methods, controls and the library
 * here. Callbacks that touch the table get it back from the context pointer. Methods from every
 * source share one hash; those of class extensions and controls have the class name and a dot in
 * front of the key.
 */
#include "plugin/binding/LabelcodesTable.h"

#include "plugin/binding/HostString.h"

namespace ambrel::labelcodes {

namespace {

LabelcodesTable& tableOf(void* context) { return *static_cast<LabelcodesTable*>(context); }

// Null bytes or a size of zero or less still give a new string object, an empty one, not null.
LabelcodesString* newString(void*, const char* bytes, int64_t size) {
    auto* string = new LabelcodesString;
    if (bytes != nullptr && size > 0) string->bytes = QByteArray(bytes, static_cast<qsizetype>(size));
    return string;
}

// The pointer leads into the string's own buffer, so it holds only while that string exists
// unchanged.
const char* stringBytes(void*, const LabelcodesString* string) {
    return string == nullptr ? nullptr : string->bytes.constData();
}

int64_t stringSize(void*, const LabelcodesString* string) { return string == nullptr ? 0 : string->bytes.size(); }

QString text(const char* ascii) { return QString::fromLatin1(ascii); }

}  // namespace

LabelcodesTable& LabelcodesTable::instance() {
    static LabelcodesTable table;
    return table;
}

LabelcodesTable::LabelcodesTable() {
    host_.context = this;
    host_.newString = &newString;
    host_.stringBytes = &stringBytes;
    host_.stringSize = &stringSize;
    host_.setFractionalWidths = [](void* context, int32_t on) { tableOf(context).fractionalWidths_ = on != 0; };
    host_.currentGraphics = [](void* context) -> void* { return tableOf(context).currentGraphics_; };

    registrar_.version = LABELCODES_INTERFACE_VERSION;
    registrar_.host = &host_;
    registrar_.context = this;
    registrar_.registerMethod = [](void* context, const LabelcodesMethod* method) {
        if (method != nullptr && method->declaration != nullptr) {
            tableOf(context).addMethod(text(method->declaration), method->function);
        }
    };
    registrar_.registerClassExtension = [](void* context, const char* className, const LabelcodesMethod* methods,
                                           int32_t count) {
        for (int32_t i = 0; methods != nullptr && className != nullptr && i < count; ++i) {
            if (methods[i].declaration == nullptr) continue;
            tableOf(context).addMethod(text(className) + u'.' + text(methods[i].declaration), methods[i].function);
        }
    };
    registrar_.registerControl = [](void* context, const LabelcodesControl* control) {
        if (control != nullptr && control->name != nullptr) tableOf(context).addControl(*control);
    };
    registrar_.registerLibrary = [](void* context, const LabelcodesLibrary* library) {
        // Only the pointer is kept, so the plug-in's struct must outlive its use here. A later
        // call replaces it.
        tableOf(context).library_ = library;
    };
}

const LabelcodesRegistrar& LabelcodesTable::registrar() { return registrar_; }

// The result points into the hash, so it must not be held across addControl or clear.
const ControlClass* LabelcodesTable::control(const QString& name) const {
    const auto found = controls_.constFind(name);
    return found == controls_.constEnd() ? nullptr : &found.value();
}

// A declaration registered twice keeps its first place in the order but takes the latest function.
void LabelcodesTable::addMethod(const QString& declaration, LabelcodesFunction function) {
    if (!methods_.contains(declaration)) order_.append(declaration);
    methods_.insert(declaration, function);
}

void LabelcodesTable::addControl(const LabelcodesControl& control) {
    ControlClass added;
    added.name = text(control.name);
    added.create = control.create;
    for (int32_t i = 0; control.properties != nullptr && i < control.propertyCount; ++i) {
        added.properties.append(text(control.properties[i].name) + u' ' + text(control.properties[i].typeName));
    }
    for (int32_t i = 0; control.events != nullptr && i < control.eventCount; ++i) {
        added.events.append(text(control.events[i]));
    }
    for (int32_t i = 0; control.methods != nullptr && i < control.methodCount; ++i) {
        addMethod(added.name + u'.' + text(control.methods[i].declaration), control.methods[i].function);
    }
    // A second control of the same name replaces this entry, yet methods that only the first one
    // declared stay in the method hash.
    controls_.insert(added.name, added);
}

// The host and registrar structs stay wired, so the registrar can be handed out again straight
// after.
void LabelcodesTable::clear() {
    methods_.clear();
    order_.clear();
    controls_.clear();
    library_ = nullptr;
    fractionalWidths_ = false;
    currentGraphics_ = nullptr;
}

}  // namespace ambrel::labelcodes
