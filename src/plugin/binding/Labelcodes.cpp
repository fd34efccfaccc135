/*
 * Calls the plug-in's methods through typed C++ wrappers. Each named method is looked up in the
 * shared LabelcodesTable by its declaration text, cast to the function type the wrapper expects,
 * and called with byte strings wrapped in LabelcodesString objects that live on the wrapper's
 * stack. Returned strings pass through takeString, which frees them. The library calls and the
 * controls use the same table but other lookups. A method that is not found gives an empty or zero
 * result instead of an error, so missingDeclarations is the way to detect it.
 */
#include "plugin/binding/Labelcodes.h"

#include "plugin/PluginDeclarations.h"
#include "plugin/binding/HostString.h"
#include "plugin/binding/LabelcodesTable.h"

#include <QFile>

namespace ambrel::labelcodes {

namespace {

// The declarations that boundDeclarations and missingDeclarations report on. The wrappers do not
// consult this list: one whose declaration is left out still works, but its absence from the table
// goes unreported.
constexpr const char* kBound[] = {
    declaration::CreateWidthString,
    declaration::FaxDecode,
    declaration::Draw_RectXOR,
    declaration::SetFract_Enable,
    declaration::Get_Ports,
    declaration::Delay_It,
    declaration::Print_Port,
    declaration::Print_USB,
    declaration::PCXEncode,
    declaration::Barcode_EAN13,
    declaration::Barcode_EAN8,
    declaration::Barcode_ITF,
    declaration::Barcode_Code39,
    declaration::Barcode_Code128,
    declaration::Barcode_ISBN,
    declaration::Barcode_Code93,
    declaration::Barcode_RoyalMail,
    declaration::Barcode_Postnet,
    declaration::Barcode_KIX,
    declaration::Barcode_UPCa,
    declaration::Barcode_DYNIXCodabar,
    declaration::Barcode_ISSN,
    declaration::Barcode_ISMN,
    declaration::Barcode_Codabar,
    declaration::Barcode_Plessey,
    declaration::Barcode_ITFNoCheck,
    declaration::Barcode_EAN128,
    declaration::EAN128Encode,
    declaration::Open_Drawer,
    declaration::Get_Printers,
    declaration::Address,
    declaration::MakeRed,
    declaration::ColorComponent,
};

// The compiler cannot check that F fits the declaration in text, because the cast accepts any
// function type. A wrong pairing compiles and then calls the method with the wrong arguments, so
// change the two together. The result has to be tested for nullptr before the call.
template <class F>
F bound(const char* text) {
    return reinterpret_cast<F>(LabelcodesTable::instance().method(QString::fromLatin1(text)));
}

// The argument object belongs to this function and ends with it, while the returned object is
// deleted by takeString. A method must therefore return a separately allocated string, not the one
// it was given.
QByteArray barcode(const char* text, const QByteArray& data, int size, int height, int bwrs, int hu) {
    const auto function = bound<LabelcodesBarcodeFunction>(text);
    if (function == nullptr) return {};
    LabelcodesString in{data};
    return takeString(function(&in, size, height, bwrs, hu));
}

// An empty result can mean a missing method, a null string or an empty one; the three look the
// same to the caller.
QByteArray stringMethod(const char* text, const QByteArray& argument) {
    const auto function = bound<LabelcodesStringFunction>(text);
    if (function == nullptr) return {};
    LabelcodesString in{argument};
    return takeString(function(&in));
}

QByteArray noArgumentMethod(const char* text) {
    const auto function = bound<LabelcodesNoArgumentStringFunction>(text);
    return function == nullptr ? QByteArray() : takeString(function());
}

// A caller cannot tell the 0 for a missing method from a 0 that the method itself returned.
int integerMethod(const char* text, int value) {
    const auto function = bound<LabelcodesIntegerFunction>(text);
    return function == nullptr ? 0 : function(value);
}

}  // namespace

QStringList boundDeclarations() {
    QStringList declarations;
    for (const char* text : kBound) declarations.append(QString::fromLatin1(text));
    return declarations;
}

// Looks every declaration up afresh on each call, so the answer follows the present state of the
// table.
QStringList missingDeclarations() {
    QStringList missing;
    for (const QString& text : boundDeclarations()) {
        if (LabelcodesTable::instance().method(text) == nullptr) missing.append(text);
    }
    return missing;
}

// This and setCurrentGraphics go straight to the shared table, without a declaration, and so have
// no entry in kBound.
bool fractionalWidths() { return LabelcodesTable::instance().fractionalWidths(); }
void setCurrentGraphics(QPainter* painter) { LabelcodesTable::instance().setCurrentGraphics(painter); }

QByteArray CreateWidthString(const QByteArray& barMainCode) {
    return stringMethod(declaration::CreateWidthString, barMainCode);
}

int FaxDecode(QPainter* graphicsObject, const QString& faxFile, const QByteArray& scale, int options) {
    const auto function = bound<LabelcodesFaxFunction>(declaration::FaxDecode);
    if (function == nullptr) return 0;
    // The string object holds bytes, so the path is first converted to the encoding Qt uses for
    // file names on the platform.
    LabelcodesString file{QFile::encodeName(faxFile)};
    LabelcodesString factor{scale};
    return function(graphicsObject, &file, &factor, options);
}

int Draw_RectXOR(int offx, int offy, int offx3, int offy3, int offx2, int offy2, int x, int y, int w, int h) {
    const auto function = bound<LabelcodesRectXorFunction>(declaration::Draw_RectXOR);
    return function == nullptr ? 0 : function(offx, offy, offx3, offy3, offx2, offy2, x, y, w, h);
}

int SetFract_Enable(int onoff) { return integerMethod(declaration::SetFract_Enable, onoff); }
QByteArray Get_Ports() { return noArgumentMethod(declaration::Get_Ports); }
int Delay_It(int tim) { return integerMethod(declaration::Delay_It, tim); }

int Print_Port(const QByteArray& textOut) {
    const auto function = bound<LabelcodesStringIntegerFunction>(declaration::Print_Port);
    LabelcodesString in{textOut};
    return function == nullptr ? 0 : function(&in);
}

// len is passed on as given and not derived from textOut, so the caller has to choose it to suit
// the data.
int Print_USB(const QByteArray& textOut, int len) {
    const auto function = bound<LabelcodesStringLengthIntegerFunction>(declaration::Print_USB);
    LabelcodesString in{textOut};
    return function == nullptr ? 0 : function(&in, len);
}

QByteArray PCXEncode(const QByteArray& textOut, int len) {
    const auto function = bound<LabelcodesStringLengthFunction>(declaration::PCXEncode);
    if (function == nullptr) return {};
    LabelcodesString in{textOut};
    return takeString(function(&in, len));
}

// The one name serves as both the wrapper and its constant in declaration, so the two must be
// spelled alike. The arguments run size, then height; both are int, so swapping them would compile
// unnoticed.
#define LABELCODES_BARCODE_WRAPPER(name)                                                     \
    QByteArray name(const QByteArray& barMainCode, int size, int height, int bwrs, int hu) { \
        return barcode(declaration::name, barMainCode, size, height, bwrs, hu);              \
    }
LABELCODES_BARCODE_WRAPPER(Barcode_EAN13)
LABELCODES_BARCODE_WRAPPER(Barcode_EAN8)
LABELCODES_BARCODE_WRAPPER(Barcode_ITF)
LABELCODES_BARCODE_WRAPPER(Barcode_Code39)
LABELCODES_BARCODE_WRAPPER(Barcode_Code128)
LABELCODES_BARCODE_WRAPPER(Barcode_ISBN)
LABELCODES_BARCODE_WRAPPER(Barcode_Code93)
LABELCODES_BARCODE_WRAPPER(Barcode_RoyalMail)
LABELCODES_BARCODE_WRAPPER(Barcode_Postnet)
LABELCODES_BARCODE_WRAPPER(Barcode_KIX)
LABELCODES_BARCODE_WRAPPER(Barcode_UPCa)
LABELCODES_BARCODE_WRAPPER(Barcode_DYNIXCodabar)
LABELCODES_BARCODE_WRAPPER(Barcode_ISSN)
LABELCODES_BARCODE_WRAPPER(Barcode_ISMN)
LABELCODES_BARCODE_WRAPPER(Barcode_Codabar)
LABELCODES_BARCODE_WRAPPER(Barcode_Plessey)
LABELCODES_BARCODE_WRAPPER(Barcode_ITFNoCheck)
LABELCODES_BARCODE_WRAPPER(Barcode_EAN128)
#undef LABELCODES_BARCODE_WRAPPER

QByteArray EAN128Encode(const QByteArray& textOut) { return stringMethod(declaration::EAN128Encode, textOut); }
QByteArray Open_Drawer(const QByteArray& textOut) { return stringMethod(declaration::Open_Drawer, textOut); }
QByteArray Get_Printers() { return noArgumentMethod(declaration::Get_Printers); }

namespace {

// The settings keep only the pointer to addOn, so that object must outlive them; both callers hold
// it in a local declared before the settings. The flag check is turned round into noCheck: true
// gives 0, false gives 1.
LabelcodesSymbolSettings settingsOf(const LibrarySymbol& symbol, const LabelcodesString* addOn) {
    return {
        .code = symbol.code,
        .variation = symbol.variation,
        .size = symbol.size,
        .height = symbol.height,
        .hu = symbol.hu,
        .noCheck = symbol.check ? 0 : 1,
        .ratio = symbol.ratio,
        .windows1252 = symbol.windows1252 ? 1 : 0,
        .addOn = addOn,
    };
}

}  // namespace

// Reaches the library through its own table of functions, not a declaration, so
// missingDeclarations says nothing about it. Both the library and its symbol entry may be null,
// and either case gives an empty result.
QByteArray LibraryBarcode(const QByteArray& data, const LibrarySymbol& symbol) {
    const LabelcodesLibrary* library = LabelcodesTable::instance().library();
    if (library == nullptr || library->symbol == nullptr) return {};
    LabelcodesString in{data};
    LabelcodesString addOn{symbol.addOn};
    const LabelcodesSymbolSettings settings = settingsOf(symbol, &addOn);
    return takeString(library->symbol(&in, &settings));
}

// Tests the sizeFor entry separately from symbol, since a library may offer one without the other;
// 0 means it could not be asked.
int LibrarySize(const QByteArray& data, const LibrarySymbol& symbol, double millimetres, bool withMargins) {
    const LabelcodesLibrary* library = LabelcodesTable::instance().library();
    if (library == nullptr || library->sizeFor == nullptr) return 0;
    LabelcodesString in{data};
    LabelcodesString addOn{symbol.addOn};
    const LabelcodesSymbolSettings settings = settingsOf(symbol, &addOn);
    return library->sizeFor(&in, &settings, millimetres, withMargins ? 1 : 0);
}

qint64 Address(const QByteArray& block, int offset) {
    const auto function = bound<LabelcodesAddressFunction>(declaration::Address);
    if (function == nullptr) return 0;
    // constData does not detach, so the method sees the very bytes that block holds, not a copy.
    // The const_cast is there only because the structure takes a plain char pointer; a write
    // through it would also change every QByteArray sharing those bytes.
    const LabelcodesMemoryBlock memory{const_cast<char*>(block.constData()), block.size()};
    return function(&memory, offset);
}

// With no result to return, a missing method simply leaves the widget as it is.
void MakeRed(QWidget* box) {
    if (const auto function = bound<LabelcodesControlProcedure>(declaration::MakeRed)) function(box);
}

int ColorComponent(QWidget* box, int v) {
    const auto function = bound<LabelcodesControlIntegerFunction>(declaration::ColorComponent);
    return function == nullptr ? 0 : function(box, v);
}

// Returns nullptr both for a name the table does not know and for a class without a create
// function, so callers must test the result.
QWidget* createControl(const QString& name, QWidget* parent) {
    const ControlClass* control = LabelcodesTable::instance().control(name);
    if (control == nullptr || control->create == nullptr) return nullptr;
    // The cast is not checked at run time, so create must really deliver a QWidget.
    return static_cast<QWidget*>(control->create(parent));
}

}  // namespace ambrel::labelcodes
