#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QPainter;
class QWidget;

// The plug-in's methods as the program calls them: thin wrappers of the same names that call the
// function registered under each declaration string and pass arguments and results unchanged.
// Strings are byte strings (one byte per character). A method the plug-in did not register
// returns an empty string or 0, so that the program never calls through a missing entry.
namespace ambrel::labelcodes {

// The declarations the program binds; `missingDeclarations` lists those the loaded plug-in lacks.
QStringList boundDeclarations();
QStringList missingDeclarations();

// Whether fractional glyph widths are on for barcode text (SetFract_Enable switches it).
bool fractionalWidths();
// The painter that Draw_RectXOR flashes its marker on; nullptr for none.
void setCurrentGraphics(QPainter* painter);

QByteArray CreateWidthString(const QByteArray& barMainCode);
int FaxDecode(QPainter* graphicsObject, const QString& faxFile, const QByteArray& scale, int options);
int Draw_RectXOR(int offx, int offy, int offx3, int offy3, int offx2, int offy2, int x, int y, int w, int h);
int SetFract_Enable(int onoff);
QByteArray Get_Ports();
int Delay_It(int tim);
int Print_Port(const QByteArray& textOut);
int Print_USB(const QByteArray& textOut, int len);
QByteArray PCXEncode(const QByteArray& textOut, int len);
QByteArray Barcode_EAN13(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_EAN8(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_ITF(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_Code39(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_Code128(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_ISBN(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_Code93(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_RoyalMail(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_Postnet(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_KIX(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_UPCa(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_DYNIXCodabar(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_ISSN(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_ISMN(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_Codabar(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_Plessey(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_ITFNoCheck(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray Barcode_EAN128(const QByteArray& barMainCode, int size, int height, int bwrs, int hu);
QByteArray EAN128Encode(const QByteArray& textOut);
QByteArray Open_Drawer(const QByteArray& textOut);
QByteArray Get_Printers();

// The barcode library behind the methods, which nothing in the program reaches: any symbology by
// its number and variant. Without a registered library, the empty string and 0.
struct LibrarySymbol {
    int code = 0;
    int variation = 0;
    int size = 100;
    int height = 26;
    int hu = 1;
    bool check = true;
    int ratio = 5;
    QByteArray addOn;
    bool windows1252 = false;
};
QByteArray LibraryBarcode(const QByteArray& data, const LibrarySymbol& symbol);
int LibrarySize(const QByteArray& data, const LibrarySymbol& symbol, double millimetres, bool withMargins);

// The address `offset` bytes into the block, 0 outside it.
qint64 Address(const QByteArray& block, int offset);

// The methods of a Box control made by the plug-in.
void MakeRed(QWidget* box);
int ColorComponent(QWidget* box, int v);

// A new control of a class the plug-in registered ("Box"), owned by its parent; nullptr when the
// plug-in has no such class.
QWidget* createControl(const QString& name, QWidget* parent);

}  // namespace ambrel::labelcodes
