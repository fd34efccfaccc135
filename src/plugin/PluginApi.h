#pragma once

// The interface between the program and the plug-in "labelcodes". It is plain C, so that the two
// binaries share no C++ object layout: the plug-in exports one entry, which the program calls with
// a registrar; the plug-in hands over each of its methods by its declaration string, its class
// extension, its control and its barcode library.
//
// Strings cross as the program's string objects (one byte per character, any byte allowed): the
// plug-in reads them and makes new ones through the host's functions, and every string a method
// returns is a new one that the caller owns. Numbers cross as 32-bit signed integers. A graphics
// object and a control are the program's QPainter and QWidget, passed as opaque pointers.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LABELCODES_INTERFACE_VERSION 2
#define LABELCODES_ENTRY_NAME "labelcodes_register"

typedef struct LabelcodesString LabelcodesString;  // the program's string object, opaque here

// What the program offers the plug-in.
typedef struct LabelcodesHost {
    void* context;
    LabelcodesString* (*newString)(void* context, const char* bytes, int64_t size);
    const char* (*stringBytes)(void* context, const LabelcodesString* string);  // NULL string: empty
    int64_t (*stringSize)(void* context, const LabelcodesString* string);
    // The switch between whole-pixel and fractional glyph widths for the text the program draws.
    void (*setFractionalWidths)(void* context, int32_t on);
    // The graphics object the program draws on at the moment, or NULL.
    void* (*currentGraphics)(void* context);
} LabelcodesHost;

// A method's address; the program casts it to the function type its declaration names (below).
typedef void (*LabelcodesFunction)(void);

typedef struct LabelcodesMethod {
    const char* declaration;
    LabelcodesFunction function;
} LabelcodesMethod;

typedef struct LabelcodesProperty {
    const char* name;
    const char* typeName;  // "Color", "Integer", "String"
} LabelcodesProperty;

// A control class: the program makes instances through `create` (a QWidget* with the given parent,
// owned by that parent); its properties and events are the widget's properties and signals of the
// same names; its methods take the control as their first argument.
typedef struct LabelcodesControl {
    const char* name;
    void* (*create)(void* parent);
    const LabelcodesProperty* properties;
    int32_t propertyCount;
    const char* const* events;  // declarations
    int32_t eventCount;
    const LabelcodesMethod* methods;
    int32_t methodCount;
} LabelcodesControl;

// A memory block of the program: its bytes and its size (0 when the size is not known).
typedef struct LabelcodesMemoryBlock {
    void* data;
    int64_t size;
} LabelcodesMemoryBlock;

// The barcode library behind the methods: any symbology by its number, with the settings that
// each method fixes for its own symbology.
typedef struct LabelcodesSymbolSettings {
    int32_t code;       // the symbology number
    int32_t variation;  // its variant
    int32_t size;       // as the methods' size, height and hu
    int32_t height;
    int32_t hu;
    int32_t noCheck;                // 1: no check character where a symbology may go without one
    int32_t ratio;                  // the wide-to-narrow setting of the two-width symbologies
    int32_t windows1252;            // 1: the result in Windows-1252 rather than Mac Roman
    const LabelcodesString* addOn;  // the digits of an EAN/UPC add-on, or NULL
} LabelcodesSymbolSettings;

// The bar-font string of the data; the empty string for a number that names no symbology.
typedef LabelcodesString* (*LabelcodesSymbolFunction)(const LabelcodesString* data,
                                                      const LabelcodesSymbolSettings* settings);
// The size setting at which the symbol is `millimetres` wide, with (1) or without (0) its light
// margins; 0 when there is nothing to measure.
typedef int32_t (*LabelcodesSymbolSizeFunction)(const LabelcodesString* data, const LabelcodesSymbolSettings* settings,
                                                double millimetres, int32_t withMargins);

typedef struct LabelcodesLibrary {
    LabelcodesSymbolFunction symbol;
    LabelcodesSymbolSizeFunction sizeFor;
} LabelcodesLibrary;

typedef struct LabelcodesRegistrar {
    int32_t version;             // LABELCODES_INTERFACE_VERSION of the program
    const LabelcodesHost* host;  // lives as long as the plug-in is loaded
    void* context;
    void (*registerMethod)(void* context, const LabelcodesMethod* method);
    // Methods added to a class of the program; their functions take the object first.
    void (*registerClassExtension)(void* context, const char* className, const LabelcodesMethod* methods,
                                   int32_t count);
    void (*registerControl)(void* context, const LabelcodesControl* control);
    void (*registerLibrary)(void* context, const LabelcodesLibrary* library);
} LabelcodesRegistrar;

// The entry: registers everything and returns the number of global methods registered, or a
// negative number when the registrar is unusable (missing, or of another interface version).
typedef int32_t (*LabelcodesEntryFunction)(const LabelcodesRegistrar* registrar);

// The function types behind the declarations.
typedef LabelcodesString* (*LabelcodesBarcodeFunction)(const LabelcodesString* barMainCode, int32_t size,
                                                       int32_t height, int32_t bwrs, int32_t hu);
typedef LabelcodesString* (*LabelcodesStringFunction)(const LabelcodesString* text);
typedef LabelcodesString* (*LabelcodesStringLengthFunction)(const LabelcodesString* text, int32_t length);
typedef LabelcodesString* (*LabelcodesNoArgumentStringFunction)(void);
typedef int32_t (*LabelcodesIntegerFunction)(int32_t value);
typedef int32_t (*LabelcodesStringIntegerFunction)(const LabelcodesString* text);
typedef int32_t (*LabelcodesStringLengthIntegerFunction)(const LabelcodesString* text, int32_t length);
typedef int32_t (*LabelcodesFaxFunction)(void* graphics, const LabelcodesString* faxFile, const LabelcodesString* scale,
                                         int32_t options);
typedef int32_t (*LabelcodesRectXorFunction)(int32_t offx, int32_t offy, int32_t offx3, int32_t offy3, int32_t offx2,
                                             int32_t offy2, int32_t x, int32_t y, int32_t w, int32_t h);
typedef void (*LabelcodesControlProcedure)(void* control);
typedef int32_t (*LabelcodesControlIntegerFunction)(void* control, int32_t value);
// A memory address needs 64 bits.
typedef int64_t (*LabelcodesAddressFunction)(const LabelcodesMemoryBlock* block, int32_t offset);

#ifdef __cplusplus
}
#endif
