#include "thermal/PrinterLanguage.h"

#include "platform/Numbers.h"
#include "platform/Text.h"
#include "thermal/Conversions.h"
#include "thermal/LanguageWriters.h"

#include <algorithm>
#include <cmath>

namespace ambrel::thermal {

namespace {

constexpr QStringView kEzMakes[] = {u"C.ITOH EZ Series", u"GODEX EZ Series", u"Orvandel"};
constexpr QStringView kDplMakes[] = {u"DataMax"};
constexpr QStringView kEplMakes[] = {u"Eltron", u"Intermec C4"};
constexpr QStringView kIplMakes[] = {u"Intermec IPL"};
constexpr QStringView kZplMakes[] = {u"Zebra"};

// The connection test labels: fixed, whatever the settings hold.
constexpr QByteArrayView kEzTest[] = {"^O0\r",
                                      "^D0\r",
                                      "^S2\r",
                                      "^H12\r",
                                      "^R12\r",
                                      "^L\r",
                                      "AC,10,50,1,1,10,0,CONNECTION WITH\r",
                                      "AC,10,100,1,1,10,0,PRINTER ESTABLISHED\r",
                                      "E\r"};
constexpr QByteArrayView kDplTest[] = {"\x02L\rH07\rD11\r191100801000025CONNECTION ESTABLISHED\rE\r"};
constexpr QByteArrayView kEplTest[] = {"N\n", "A10,50,0,4,1,1,N,\"CONNECTION WITH\"\n",
                                       "A10,100,0,4,1,1,N,\"PRINTER ESTABLISHED\"\n",
                                       "B10,150,0,1,3,7,200,B,\"123456\"\n", "P1\n"};
constexpr QByteArrayView kZplTest[] = {"^XA^CFD\n", "^FO10,50^FDCONNECTION WITH^FS\n",
                                       "^FO10,100^FDPRINTER ESTABLISHED^FS\n", "^XZ\n"};

const PrinterLanguage kLanguages[] = {
    {.name = u"EZ",
     .makes = kEzMakes,
     .speeds = {u"1", u"1", u"2", u"2", u"3", u"3", u"3", u"3", u"3", u"3", u"3", u"3", u"3", u"3", u"3"},
     .otherSpeed = u"3",
     .rotations = {u"0", u"3", u"2", u"1"},
     .readableCodes = CodeColumn::Ez,
     .bareCodes = CodeColumn::Ez,
     .start = &ez::start,
     .text = &ez::text,
     .barcode = &ez::barcode,
     .end = &ez::end,
     .picture = &ez::picture,
     .testLabel = kEzTest},
    {.name = u"DPL",
     .makes = kDplMakes,
     .speeds = {u"C", u"C", u"C", u"D", u"E", u"F", u"G", u"H", u"I", u"J", u"K", u"L", u"M", u"N", u"O"},
     .rotations = {u"1", u"4", u"3", u"2"},
     .readableCodes = CodeColumn::DplReadable,
     .bareCodes = CodeColumn::DplBare,
     .start = &dpl::start,
     .text = &dpl::text,
     .barcode = &dpl::barcode,
     .end = &dpl::end,
     .picture = nullptr,
     .testLabel = kDplTest,
     .reset = "\x01#\r"},
    {.name = u"EPL",
     .makes = kEplMakes,
     .speeds = {u"0", u"1", u"2", u"2", u"3", u"3", u"4", u"4", u"5", u"5", u"6", u"6", u"6", u"6", u"6"},
     .rotations = {u"0", u"3", u"2", u"1"},
     .readableCodes = CodeColumn::Epl,
     .bareCodes = CodeColumn::Epl,
     .start = &epl::start,
     .text = &epl::text,
     .barcode = &epl::barcode,
     .end = &epl::end,
     .picture = nullptr,
     .testLabel = kEplTest},
    {.name = u"IPL",
     .makes = kIplMakes,
     .speeds = {},
     .rotations = {u"", u"f3;", u"f2;", u"f1;"},
     .readableCodes = CodeColumn::Ipl,
     .bareCodes = CodeColumn::Ipl,
     .start = &ipl::start,
     .text = &ipl::text,
     .barcode = &ipl::barcode,
     .end = &ipl::end,
     .picture = nullptr,
     .testLabel = {}},
    {.name = u"ZPL",
     .makes = kZplMakes,
     .speeds = {u"2", u"2", u"2", u"3", u"3", u"4", u"4", u"5", u"5", u"6", u"6", u"6", u"8", u"8", u"8"},
     .rotations = {u"N", u"R", u"I", u"B"},
     .readableCodes = CodeColumn::Zpl,
     .bareCodes = CodeColumn::Zpl,
     .start = &zpl::start,
     .text = &zpl::text,
     .barcode = &zpl::barcode,
     .end = &zpl::end,
     .picture = nullptr,
     .testLabel = kZplTest},
};

// The symbology codes: the printers' own type names and the layouts' names of the same
// symbology select one row; the columns follow CodeColumn. "EAN 128" has a code only where the
// printer's Code 128 command takes GS1 data prepared for it.
struct CodeRow {
    std::array<QStringView, 3> names;
    std::array<QStringView, 6> codes;
};
constexpr CodeRow kCodes[] = {
    {{u"CODE39", u"Code 39"}, {u"A", u"A", u"a", u"3", u"c0;", u"^B3"}},
    {{u"CODE93"}, {u"P", u"O", u"o", u"9", u"c1;", u"^BA"}},
    {{u"COD128", u"Code 128"}, {u"Q", u"E", u"e", u"1", u"c6;", u"^BC"}},
    {{u"EAN 128"}, {u"Q2"}},
    {{u"EAN_13", u"Ean 13"}, {u"E", u"F", u"f", u"E30", u"c7,0,2;", u"^BE"}},
    {{u"EAN__8", u"EAN 8"}, {u"B", u"G", u"g", u"E80", u"c7,0,1;", u"^B8"}},
    {{u"ITF_14"}, {u"N", u"D", u"d", u"2", u"c2;", u"^B2"}},
    {{u"UPC_12", u"UPCa"}, {u"H", u"B", u"b", u"UA0", u"c7,0,3;", u"^BU"}},
};

}  // namespace

LabelState::LabelState(const parselabels::ThermalSettings& printSettings, const PrinterLanguage& printLanguage)
    : settings(printSettings), language(printLanguage), dotsPerInch(thermal::dotsPerInch(printSettings.resolution)) {}

const PrinterLanguage* languageOf(QStringView make) {
    for (const PrinterLanguage& language : kLanguages) {
        for (const QStringView name : language.makes) {
            if (platform::sameText(name, make)) return &language;
        }
    }
    return nullptr;
}

std::span<const PrinterLanguage> languages() { return kLanguages; }

QStringView symbologyCode(QStringView typeName, CodeColumn column) {
    for (const CodeRow& row : kCodes) {
        for (const QStringView name : row.names) {
            if (!name.isEmpty() && platform::sameText(name, typeName)) return row.codes[std::size_t(column)];
        }
    }
    return {};
}

namespace writers {

double numberOf(QStringView text) { return platform::leadingNumber(text); }

QString rotationText(int degrees) { return QString::number(degrees); }

int copiesOf(const QString& copies) {
    const double count = std::floor(numberOf(copies));
    return platform::wholeNumber(std::clamp(count, 1.0, 9999.0));
}

QStringView codeOf(const LabelState& state, const ThermalBarcode& barcode) {
    return symbologyCode(barcode.symbology, barcode.readable ? state.language.readableCodes : state.language.bareCodes);
}

int wideBar(int narrow) { return narrow == 3 ? 5 : narrow * 2; }

double textTop(const ThermalText& text) { return std::max(0.0, text.y - text.size * text.scale); }

}  // namespace writers

}  // namespace ambrel::thermal
