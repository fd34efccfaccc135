// The plug-in's one exported entry: it registers the thirty methods by their declaration strings,
// the Address method of the program's memory blocks, the Box control and the barcode library. Each
// method here only turns the C arguments into the encoder library's and back.

#include "plugin/BarFont.h"
#include "plugin/BarcodeMethods.h"
#include "plugin/Code128Encoder.h"
#include "plugin/FaxPicture.h"
#include "plugin/PluginApi.h"
#include "plugin/PluginDeclarations.h"
#include "plugin/PrinterFunctions.h"
#include "plugin/RectXor.h"
#include "plugin/SymbolLibrary.h"
#include "plugin/box/Box.h"

#include <QFile>
#include <QPainter>

namespace {

using namespace ambrel::barcodes;
namespace declaration = ambrel::labelcodes::declaration;

// Set by labelcodes_register and used below without a null test, so no method that handles strings
// or drawing state may run before registration. Only the pointer is kept: the host struct must
// last as long as the methods are called.
const LabelcodesHost* host = nullptr;

// Copies the host's bytes, so the result no longer depends on the host string. A null handle, a
// null buffer and a size of zero or less all give an empty array. The length is explicit, so zero
// bytes within the data survive.
QByteArray bytesOf(const LabelcodesString* string) {
    if (string == nullptr) return {};
    const char* bytes = host->stringBytes(host->context, string);
    const int64_t size = host->stringSize(host->context, string);
    return bytes == nullptr || size <= 0 ? QByteArray() : QByteArray(bytes, static_cast<qsizetype>(size));
}

// The host allocates the result, so the plug-in never creates a LabelcodesString itself and needs
// no knowledge of its layout.
LabelcodesString* stringOf(const QByteArray& bytes) {
    return host->newString(host->context, bytes.constData(), bytes.size());
}

// The C signature has no room for the symbology, so it is a template argument: each instance, such
// as barcode<Symbology::Ean13>, is a separate function with its own address that can stand in
// kMethods.
template <Symbology symbology>
LabelcodesString* barcode(const LabelcodesString* data, int32_t size, int32_t height, int32_t bwrs, int32_t hu) {
    return stringOf(BarcodeMethods::barcode(symbology, bytesOf(data), size, height, bwrs, hu));
}

LabelcodesString* createWidthString(const LabelcodesString* barMainCode) {
    return stringOf(BarFont::createWidthString(bytesOf(barMainCode)));
}

// The graphics handle must have been a QPainter pointer when it became void*, as the cast back
// checks nothing. The file name comes as bytes in the system's file name encoding, which
// decodeName turns into a QString.
int32_t faxDecode(void* graphics, const LabelcodesString* faxFile, const LabelcodesString* scale, int32_t options) {
    return FaxPicture::decodeFile(static_cast<QPainter*>(graphics), QFile::decodeName(bytesOf(faxFile)), bytesOf(scale),
                                  options);
}

int32_t drawRectXor(int32_t offx, int32_t offy, int32_t offx3, int32_t offy3, int32_t offx2, int32_t offy2, int32_t x,
                    int32_t y, int32_t w, int32_t h) {
    // Drawn on the graphics object the program draws on at the moment; without one, nothing.
    if (auto* painter = static_cast<QPainter*>(host->currentGraphics(host->context))) {
        // The braces fill by position, with the offx3 pair before the offx2 pair as in the
        // parameter list. Sorting them by number would swap two offsets without a compile error.
        RectXor::flash(*painter, {offx, offy, offx3, offy3, offx2, offy2, x, y, w, h});
    }
    return 0;
}

// The switch is stored by the host, not here; the plug-in only reduces onoff to 1 or 0. The
// returned 0 says nothing about the new state.
int32_t setFractEnable(int32_t onoff) {
    host->setFractionalWidths(host->context, PrinterFunctions::fractionalWidthsOn(onoff) ? 1 : 0);
    return 0;
}

LabelcodesString* getPorts() { return stringOf(PrinterFunctions::ports()); }
LabelcodesString* getPrinters() { return stringOf(PrinterFunctions::printers()); }

int32_t delayIt(int32_t ticks) {
    PrinterFunctions::delayTicks(ticks);
    return 0;
}

// The printer ports send nothing and the drawer opens nothing.
int32_t printPort(const LabelcodesString*) { return 0; }
int32_t printUsb(const LabelcodesString*, int32_t) { return 0; }
// Answers with a new empty host string, not a null handle.
LabelcodesString* openDrawer(const LabelcodesString*) { return stringOf({}); }

LabelcodesString* pcxEncode(const LabelcodesString* textOut, int32_t length) {
    return stringOf(PrinterFunctions::pcxEncode(bytesOf(textOut), length));
}

LabelcodesString* ean128Encode(const LabelcodesString* textOut) {
    return stringOf(Code128Encoder::ean128Encode(bytesOf(textOut)));
}

// Each integer flag is compared with one exact value: hu 1 turns the human option on while hu 2
// leaves it off, and noCheck 1 turns the check off while 0 or 2 leaves it on. The settings must
// not be null; both callers test that first. The symbol's code is not part of the options and is
// passed beside them.
SymbolOptions optionsOf(const LabelcodesSymbolSettings* settings) {
    return {
        .height = settings->height,
        .size = settings->size,
        .human = settings->hu == 1,
        .check = settings->noCheck != 1,
        .ratio = settings->ratio,
        .variation = settings->variation,
        .addOn = bytesOf(settings->addOn),
        .windows1252 = settings->windows1252 == 1,
    };
}

LabelcodesString* librarySymbol(const LabelcodesString* data, const LabelcodesSymbolSettings* settings) {
    if (settings == nullptr) return stringOf({});
    return stringOf(SymbolLibrary::encode(settings->code, bytesOf(data), optionsOf(settings)));
}

// Any nonzero withMargins counts as true, unlike the flags in optionsOf, which need exactly 1.
int32_t librarySize(const LabelcodesString* data, const LabelcodesSymbolSettings* settings, double millimetres,
                    int32_t withMargins) {
    if (settings == nullptr) return 0;
    return SymbolLibrary::sizeFor(settings->code, bytesOf(data), optionsOf(settings), millimetres, withMargins != 0);
}

// Has static storage because the host keeps the pointer it is given instead of a copy.
const LabelcodesLibrary kLibrary = {&librarySymbol, &librarySize};

// A null block answers 0 before its data and size are read.
int64_t address(const LabelcodesMemoryBlock* block, int32_t offset) {
    if (block == nullptr) return 0;
    return PrinterFunctions::address(block->data, block->size, offset);
}

// The parent must be a QWidget pointer. Through Qt's parent ownership it deletes the Box; without
// a parent the caller has to.
void* createBox(void* parent) { return new Box(static_cast<QWidget*>(parent)); }
// The handle must come from createBox, since static_cast does not check that the widget is a Box.
void boxMakeRed(void* control) {
    if (control != nullptr) static_cast<Box*>(static_cast<QWidget*>(control))->MakeRed();
}
// A null control gives 0, which is also the answer for any component of a black fill, so 0 does
// not signal an error.
int32_t boxColorComponent(void* control, int32_t v) {
    return control == nullptr ? 0 : static_cast<Box*>(static_cast<QWidget*>(control))->ColorComponent(v);
}

// F is spelled out at each use, so the compiler checks the function against the named signature
// before the cast erases it. The caller must cast back to that same type, as a call through a
// different one is undefined.
template <class F>
LabelcodesFunction fn(F function) {
    return reinterpret_cast<LabelcodesFunction>(function);
}

// In this order; the declarations are matched byte for byte by the program.
const LabelcodesMethod kMethods[] = {
    {declaration::CreateWidthString, fn<LabelcodesStringFunction>(&createWidthString)},
    {declaration::FaxDecode, fn<LabelcodesFaxFunction>(&faxDecode)},
    {declaration::Draw_RectXOR, fn<LabelcodesRectXorFunction>(&drawRectXor)},
    {declaration::SetFract_Enable, fn<LabelcodesIntegerFunction>(&setFractEnable)},
    {declaration::Get_Ports, fn<LabelcodesNoArgumentStringFunction>(&getPorts)},
    {declaration::Delay_It, fn<LabelcodesIntegerFunction>(&delayIt)},
    {declaration::Print_Port, fn<LabelcodesStringIntegerFunction>(&printPort)},
    {declaration::Print_USB, fn<LabelcodesStringLengthIntegerFunction>(&printUsb)},
    {declaration::PCXEncode, fn<LabelcodesStringLengthFunction>(&pcxEncode)},
    {declaration::Barcode_EAN13, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::Ean13>)},
    {declaration::Barcode_EAN8, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::Ean8>)},
    {declaration::Barcode_ITF, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::Itf>)},
    {declaration::Barcode_Code39, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::Code39>)},
    {declaration::Barcode_Code128, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::Code128>)},
    {declaration::Barcode_ISBN, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::Isbn>)},
    {declaration::Barcode_Code93, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::Code93>)},
    {declaration::Barcode_RoyalMail, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::RoyalMail>)},
    {declaration::Barcode_Postnet, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::Postnet>)},
    {declaration::Barcode_KIX, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::Kix>)},
    {declaration::Barcode_UPCa, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::UpcA>)},
    {declaration::Barcode_DYNIXCodabar, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::LibraryCodabar>)},
    {declaration::Barcode_ISSN, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::Issn>)},
    {declaration::Barcode_ISMN, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::Ismn>)},
    {declaration::Barcode_Codabar, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::Codabar>)},
    {declaration::Barcode_Plessey, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::Plessey>)},
    {declaration::Barcode_ITFNoCheck, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::ItfNoCheck>)},
    {declaration::Barcode_EAN128, fn<LabelcodesBarcodeFunction>(&barcode<Symbology::Ean128>)},
    {declaration::EAN128Encode, fn<LabelcodesStringFunction>(&ean128Encode)},
    {declaration::Open_Drawer, fn<LabelcodesStringFunction>(&openDrawer)},
    {declaration::Get_Printers, fn<LabelcodesNoArgumentStringFunction>(&getPrinters)},
};

const LabelcodesMethod kMemoryBlockMethods[] = {
    {declaration::MemoryBlockAddress, fn<LabelcodesAddressFunction>(&address)},
};

// The names repeat Box's Q_PROPERTY names letter for letter. Nothing ties the two together at
// compile time, so a rename in Box has to be made here too.
const LabelcodesProperty kBoxProperties[] = {
    {"BackColor", "Color"},  {"ForeColor", "Color"},  {"Popup", "Integer"}, {"Line", "Integer"},
    {"LineSize", "Integer"}, {"Rollover", "Integer"}, {"Text", "String"},
};

// Plain text that follows the names and parameters of Box's signals; the compiler does not compare
// them. MouseDown is a void signal, so the Boolean it declares is not carried back.
const char* const kBoxEvents[] = {
    "Action(Red As Integer)",
    "MouseDown(X As Integer,Y As Integer) as Boolean",
    "MouseUp(X As Integer,Y As Integer)",
};

// These take the control as their first argument, so they cannot be called like the global
// methods.
const LabelcodesMethod kBoxMethods[] = {
    {declaration::BoxMakeRed, fn<LabelcodesControlProcedure>(&boxMakeRed)},
    {declaration::BoxColorComponent, fn<LabelcodesControlIntegerFunction>(&boxColorComponent)},
};

// Each array is followed by its own std::size count, so an added entry is registered without a
// number to update.
const LabelcodesControl kBox = {
    "Box",          &createBox,
    kBoxProperties, int32_t(std::size(kBoxProperties)),
    kBoxEvents,     int32_t(std::size(kBoxEvents)),
    kBoxMethods,    int32_t(std::size(kBoxMethods)),
};

}  // namespace

// Tests the registrar for null before reading it, and the version before the callbacks, as those
// fields are only meaningful under the same interface version. A mismatch or a missing callback
// returns -1 with nothing registered; otherwise the result is the number of global methods, 30
// with the table above. C linkage keeps the exported name unmangled, so it can be resolved by
// name.
extern "C" __attribute__((visibility("default"))) int32_t labelcodes_register(const LabelcodesRegistrar* registrar) {
    if (registrar == nullptr || registrar->version != LABELCODES_INTERFACE_VERSION || registrar->host == nullptr ||
        registrar->registerMethod == nullptr || registrar->registerClassExtension == nullptr ||
        registrar->registerControl == nullptr || registrar->registerLibrary == nullptr) {
        return -1;
    }
    // Set before the first registration call, so that a method is usable from the moment the host
    // learns of it.
    host = registrar->host;
    registrar->registerClassExtension(registrar->context, "MemoryBlock", kMemoryBlockMethods,
                                      int32_t(std::size(kMemoryBlockMethods)));
    // The loop variable is a reference, so the address passed is that of the entry in kMethods. A
    // copy would be gone after each pass.
    for (const LabelcodesMethod& method : kMethods) registrar->registerMethod(registrar->context, &method);
    registrar->registerControl(registrar->context, &kBox);
    registrar->registerLibrary(registrar->context, &kLibrary);
    return int32_t(std::size(kMethods));
}
