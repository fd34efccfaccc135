// The program's side: the plug-in loads from the program's folder, registers its methods by their
// declaration strings, and every bound method passes bytes through unchanged.

#include "plugin/BarcodeMethods.h"
#include "plugin/SymbolLibrary.h"
#include "plugin/binding/Labelcodes.h"
#include "plugin/binding/LabelcodesTable.h"
#include "plugin/binding/PluginLoader.h"

#include <QCoreApplication>
#include <QImage>
#include <QLibrary>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace ambrel::labelcodes {
namespace {

using barcodes::BarcodeMethods;
using barcodes::Symbology;

// The preprocessor pastes this literal behind a method name, and the compiler joins the two. The
// eighteen barcode methods share it, so a changed letter or blank here changes eighteen expected
// entries.
#define ARGUMENTS "(BarMainCode as String,size as integer,height as integer,bwrs as integer,hu as integer) as String"

// The method table, byte for byte and in order: letter case and blanks matter.
const char* const kDeclarations[] = {
    "CreateWidthString(BarMainCode as String) as String",
    "FaxDecode(graphicsObject as Graphics, FaxFile as String, Scale as String, Options as Integer) as Integer",
    "Draw_RectXOR(offx as integer,offy as integer,offx3 as integer,offy3 as integer,offx2 as integer,offy2 as "
    "integer,x as integer,y as integer,w as integer,h as integer) as Integer",
    "SetFract_Enable(onoff as integer) as Integer",
    "Get_Ports() as String",
    "Delay_It(tim as integer) as Integer",
    "Print_Port(TextOut as String) as Integer",
    "Print_USB(TextOut as String,len as integer) as Integer",
    "PCXEncode(TextOut as String,len as integer) as String",
    "Barcode_EAN13" ARGUMENTS,
    "Barcode_EAN8" ARGUMENTS,
    "Barcode_ITF" ARGUMENTS,
    "Barcode_Code39" ARGUMENTS,
    "Barcode_Code128" ARGUMENTS,
    "Barcode_ISBN" ARGUMENTS,
    "Barcode_Code93" ARGUMENTS,
    "Barcode_RoyalMail" ARGUMENTS,
    "Barcode_Postnet" ARGUMENTS,
    "Barcode_KIX" ARGUMENTS,
    "Barcode_UPCa" ARGUMENTS,
    "Barcode_DYNIXCodabar" ARGUMENTS,
    "Barcode_ISSN" ARGUMENTS,
    "Barcode_ISMN" ARGUMENTS,
    "Barcode_Codabar" ARGUMENTS,
    "Barcode_Plessey" ARGUMENTS,
    "Barcode_ITFNoCheck" ARGUMENTS,
    "Barcode_EAN128" ARGUMENTS,
    "EAN128Encode(TextOut as String) as String",
    "Open_Drawer (TextOut as String) as String",
    "Get_Printers() as String",
};

// The tests of this suite share one loaded plug-in and the process-wide LabelcodesTable, so a
// setting that one test changes through the plug-in is still changed for the next.
class PluginLoad : public ::testing::Test {
protected:
    // GoogleTest calls this once before the suite's first test. The plug-in must lie in the folder
    // of the test program itself.
    static void SetUpTestSuite() {
        const auto status = labelcodes::PluginLoader::instance().load(QCoreApplication::applicationDirPath());
        ASSERT_TRUE(status.ok()) << status.reason().toStdString();
    }
};

TEST_F(PluginLoad, RegistersTheMethodTableByDeclaration) {
    QStringList globals = LabelcodesTable::instance().declarations();
    // The methods of MemoryBlock and Box sit in the same table but are not in kDeclarations. They
    // are taken out here and some are looked up by their full declaration further down.
    globals.removeIf([](const QString& d) { return d.startsWith(u"MemoryBlock.") || d.startsWith(u"Box."); });
    QStringList expected;
    for (const char* declaration : kDeclarations) expected.append(QString::fromLatin1(declaration));
    // Comparing whole lists also catches a changed order, a duplicate or an extra method, which
    // single lookups would miss.
    EXPECT_EQ(globals, expected);
    EXPECT_TRUE(missingDeclarations().isEmpty()) << missingDeclarations().join(u'\n').toStdString();
    for (const QString& declaration :
         {QStringLiteral("MemoryBlock.Address(offset as Integer) as Integer"), QStringLiteral("Box.MakeRed"),
          QStringLiteral("Box.ColorComponent(v as integer) as integer")}) {
        EXPECT_NE(LabelcodesTable::instance().method(declaration), nullptr) << declaration.toStdString();
    }
}

TEST_F(PluginLoad, PassesBytesThroughUnchanged) {
    // Every barcode method through the plug-in gives what the encoder library gives, bytes 128 to
    // 255 included.
    using Method = QByteArray (*)(const QByteArray&, int, int, int, int);
    const std::pair<Symbology, Method> methods[] = {
        {Symbology::Ean13, &Barcode_EAN13},
        {Symbology::Ean8, &Barcode_EAN8},
        {Symbology::Itf, &Barcode_ITF},
        {Symbology::Code39, &Barcode_Code39},
        {Symbology::Code128, &Barcode_Code128},
        {Symbology::Isbn, &Barcode_ISBN},
        {Symbology::Code93, &Barcode_Code93},
        {Symbology::RoyalMail, &Barcode_RoyalMail},
        {Symbology::Postnet, &Barcode_Postnet},
        {Symbology::Kix, &Barcode_KIX},
        {Symbology::UpcA, &Barcode_UPCa},
        {Symbology::LibraryCodabar, &Barcode_DYNIXCodabar},
        {Symbology::Issn, &Barcode_ISSN},
        {Symbology::Ismn, &Barcode_ISMN},
        {Symbology::Codabar, &Barcode_Codabar},
        {Symbology::Plessey, &Barcode_Plessey},
        {Symbology::ItfNoCheck, &Barcode_ITFNoCheck},
        {Symbology::Ean128, &Barcode_EAN128},
    };
    const QByteArray digits = "0123456789012";
    // Bytes 233 and 134 lie outside ASCII, so a detour through Unicode text on the way to the
    // encoder could change them.
    const QByteArray highBytes = QByteArrayLiteral("A1234567890123\xe9") + char(134) + "99";
    for (const auto& [symbology, method] : methods) {
        SCOPED_TRACE(std::string(BarcodeMethods::method(symbology).name));
        const QByteArray bound = method(digits, 120, 30, 0, 1);
        // Without this check, two empty results would compare equal and the next line would prove
        // nothing.
        EXPECT_FALSE(bound.isEmpty());
        EXPECT_EQ(bound, BarcodeMethods::barcode(symbology, digits, 120, 30, 0, 1));
        // Emptiness is not checked for this data: what counts is that both sides answer alike,
        // even where a symbology makes nothing of these characters.
        EXPECT_EQ(method(highBytes, 120, 30, 0, 1), BarcodeMethods::barcode(symbology, highBytes, 120, 30, 0, 1));
    }
    // The three bytes before the CR become widths: 1, then 0xff, which is -1 as a signed byte,
    // then 4. The CR and the bytes after it, the text row, come back unchanged.
    const QByteArray barFont = QByteArrayLiteral("\xbe;\xd0\r\xee\xff");
    EXPECT_EQ(CreateWidthString(barFont), QByteArrayLiteral("\x01\xff\x04\r\xee\xff"));
    // The brackets are dropped and a byte 0x92 parts "10AB" from "211". The expected literal is
    // split because a hex escape takes in every hex digit that follows: "\x8610AB" would be a
    // single escape.
    EXPECT_EQ(EAN128Encode("(10)AB(21)1"), QByteArrayLiteral("\x88\x86"
                                                             "10AB\x92"
                                                             "211"));
    // A PCX run holds at most 63 bytes, and its count byte is 0xc0 plus the length. 70 equal bytes
    // therefore become 63 (0xff) and 7 (0xc7), each count followed by the value 0xc8.
    EXPECT_EQ(PCXEncode(QByteArray(70, '\xc8'), 70), QByteArrayLiteral("\xff\xc8\xc7\xc8"));
}

// The barcode library crosses the entry beside the methods: each of its symbologies, and each
// setting, gives through the plug-in what the library gives.
TEST_F(PluginLoad, RegistersTheBarcodeLibrary) {
    using barcodes::SymbolLibrary;
    ASSERT_NE(LabelcodesTable::instance().library(), nullptr);
    const QByteArray data = "501234567890";
    for (const barcodes::SymbolForm& form : SymbolLibrary::forms()) {
        SCOPED_TRACE(std::string(form.name));
        EXPECT_EQ(LibraryBarcode(data, {.code = form.code, .variation = form.variation, .size = 120, .height = 30}),
                  SymbolLibrary::encode(form.code, data, {.height = 30, .size = 120, .variation = form.variation}));
    }
    // One setting written twice: as the plug-in's LibrarySymbol and as the library's own
    // SymbolOptions. What a row leaves out takes the defaults of both structures, so these have to
    // agree as well.
    struct Row {
        const char* name;
        LibrarySymbol symbol;
        barcodes::SymbolOptions options;
    };
    const Row rows[] = {
        {"no check", {.code = 6, .check = false}, {.check = false}},
        {"ratio", {.code = 4, .ratio = 3}, {.ratio = 3}},
        {"add-on", {.code = 0, .addOn = "12"}, {.addOn = "12"}},
        {"Windows-1252", {.code = 0, .windows1252 = true}, {.windows1252 = true}},
        {"no text", {.code = 0, .hu = 2}, {.human = false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray bound = LibraryBarcode(data, row.symbol);
        EXPECT_FALSE(bound.isEmpty());
        EXPECT_EQ(bound, SymbolLibrary::encode(row.symbol.code, data, row.options));
        // The setting must also alter the barcode of this data; otherwise a row would pass even if
        // both sides ignored it.
        EXPECT_NE(bound, LibraryBarcode(data, {.code = row.symbol.code}));
    }
    EXPECT_TRUE(LibraryBarcode(data, {.code = 18}).isEmpty());
    EXPECT_EQ(LibrarySize(data, {.code = 0}, 74.58, true), 200);
    EXPECT_EQ(LibrarySize(data, {.code = 0}, 31.35, false), 100);
}

TEST_F(PluginLoad, SmallFunctionsAnswer) {
    EXPECT_EQ(Get_Ports(), "Hello");
    EXPECT_EQ(Get_Printers(), "No Printers");
    EXPECT_EQ(Print_Port("text"), 0);
    EXPECT_EQ(Print_USB("text", 4), 0);
    EXPECT_EQ(Open_Drawer("text"), QByteArray());
    EXPECT_EQ(Delay_It(1), 0);
    EXPECT_EQ(SetFract_Enable(1), 0);
    EXPECT_TRUE(fractionalWidths());
    // 256 is not zero, but its low byte is, and it has to switch the setting off. The call answers
    // 0 either way, so the state is read through fractionalWidths(). This also leaves the setting
    // off for later tests.
    EXPECT_EQ(SetFract_Enable(256), 0);
    EXPECT_FALSE(fractionalWidths());

    const QByteArray block(16, '\0');
    // constData() does not detach, so base remains the address of the block's own storage.
    const auto base = static_cast<qint64>(reinterpret_cast<std::intptr_t>(block.constData()));
    // An offset equal to the size, one past the last byte, is still accepted; 17 and -1 fall
    // outside the range 0 to 16 and give 0.
    EXPECT_EQ(Address(block, 16), base + 16);
    EXPECT_EQ(Address(block, 17), 0);
    EXPECT_EQ(Address(block, -1), 0);

    EXPECT_EQ(FaxDecode(nullptr, QStringLiteral("/nonexistent/page.g3"), "1", 1), -1);

    // The XOR marker draws on the program's current painter and leaves it as it was.
    EXPECT_EQ(Draw_RectXOR(0, 0, 0, 0, 40, 40, 5, 5, 20, 20), 0);
    QImage page(50, 50, QImage::Format_RGB32);
    page.fill(Qt::white);
    // The two images share their pixels until page is written to; page then gets its own copy and
    // this one stays white.
    const QImage before = page;
    QPainter painter(&page);
    setCurrentGraphics(&painter);
    EXPECT_EQ(Draw_RectXOR(0, 0, 0, 0, 40, 40, 5, 5, 20, 20), 0);
    // The painter lives on this test's stack, so the pointer is taken back before it can dangle.
    setCurrentGraphics(nullptr);
    painter.end();
    EXPECT_EQ(page, before);
}

TEST_F(PluginLoad, MakesBoxControlsWithTheirPropertiesEventsAndMethods) {
    const ControlClass* box = LabelcodesTable::instance().control(QStringLiteral("Box"));
    ASSERT_NE(box, nullptr);
    // Joining the list lets one comparison cover names, types and order.
    EXPECT_EQ(box->properties.join(u'|'), QStringLiteral("BackColor Color|ForeColor Color|Popup Integer|"
                                                         "Line Integer|LineSize Integer|Rollover Integer|Text String"));
    EXPECT_EQ(box->events.join(u'|'), QStringLiteral("Action(Red As Integer)|MouseDown(X As Integer,Y As Integer) as "
                                                     "Boolean|MouseUp(X As Integer,Y As Integer)"));

    QWidget window;
    // The window becomes the Qt parent and deletes the control with itself, so the test does not.
    QWidget* control = createControl(QStringLiteral("Box"), &window);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), &window);
    // The window builder sets properties and connects events by name.
    for (const char* property : {"BackColor", "ForeColor", "Popup", "Line", "LineSize", "Rollover", "Text"}) {
        // setProperty on an unknown name would quietly add a dynamic property, so the names are
        // looked up among the declared ones.
        EXPECT_GE(control->metaObject()->indexOfProperty(property), 0) << property;
    }
    EXPECT_TRUE(control->setProperty("Text", QStringLiteral("Book Out")));
    EXPECT_TRUE(control->setProperty("BackColor", QColor(1, 2, 3)));
    EXPECT_EQ(ColorComponent(control, 0), 1);
    // Component 0 is red; 5 is no component of its own and answers with blue, the 3 of (1, 2, 3).
    EXPECT_EQ(ColorComponent(control, 5), 3);
    // The spy has to exist before MakeRed, as it records only signals sent after its creation. A
    // signature that does not match the control's signal leaves it invalid.
    QSignalSpy actions(control, SIGNAL(Action(int)));
    ASSERT_TRUE(actions.isValid());
    EXPECT_TRUE(QSignalSpy(control, SIGNAL(MouseDown(int, int))).isValid());
    EXPECT_TRUE(QSignalSpy(control, SIGNAL(MouseUp(int, int))).isValid());
    MakeRed(control);
    // Checked without running the event loop, so Action must be sent during the MakeRed call. It
    // is an ASSERT because the next line reads the first entry.
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0][0].toInt(), 255);
    EXPECT_EQ(createControl(QStringLiteral("NoSuchControl"), &window), nullptr);
}

TEST(PluginLoader, ReportsAMissingPlugIn) {
    QTemporaryDir empty;
    // A loader of its own, not instance(), so the failed load does not touch the one the other
    // tests use.
    labelcodes::PluginLoader loader;
    const auto status = loader.load(empty.path());
    EXPECT_FALSE(status.ok());
    // Only the start of the message is fixed; the rest may vary.
    EXPECT_TRUE(status.reason().startsWith(u"The plug-in labelcodes could not be loaded"))
        << status.reason().toStdString();
}

TEST(PluginLoader, PlugInRefusesAnUnusableRegistrar) {
    // Resolves the entry function directly, past PluginLoader, so that the test can hand it
    // registrars of its own making. QLibrary adds the platform's file name prefix and suffix.
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/labelcodes"));
    const auto entry = reinterpret_cast<LabelcodesEntryFunction>(library.resolve(LABELCODES_ENTRY_NAME));
    ASSERT_NE(entry, nullptr) << library.errorString().toStdString();
    EXPECT_LT(entry(nullptr), 0);
    // A copy of the table's real registrar in which nothing but the version differs, so a refusal
    // can only come from the version.
    LabelcodesRegistrar otherVersion = LabelcodesTable::instance().registrar();
    otherVersion.version = LABELCODES_INTERFACE_VERSION + 1;
    EXPECT_LT(entry(&otherVersion), 0);
}

}  // namespace
}  // namespace ambrel::labelcodes
