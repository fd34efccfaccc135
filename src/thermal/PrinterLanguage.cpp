/*
 * Holds the table of printer command languages and the small readings that the language writers
 * share. A make selects a row; a LabelState is built from that row and the settings, and the row's
 * function pointers then write the label with it. The writers call back for numbers, line ends,
 * symbology codes and copy counts, and codeOf goes through the row in the state to pick its
 * column. The tables are constant and live as long as the program, so the pointers and views
 * handed out stay valid.
 */
#include "thermal/PrinterLanguage.h"

#include "platform/Numbers.h"
#include "platform/Text.h"
#include "thermal/Conversions.h"
#include "thermal/LanguageWriters.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Members left out of a row keep their defaults: Latin-1 characters, an empty otherSpeed, an empty
// reset. The rotations stand in the order 0, 90, 180, 270, so a text turned by 90 degrees gets "3"
// in the EZ row but "4" in the DPL row. The initialisers must follow the order in which the struct
// declares its members.
const PrinterLanguage kLanguages[] = {
    {.name = u"EZ",
     .makes = kEzMakes,
     .speeds = {"1", "1", "2", "2", "3", "3", "3", "3", "3", "3", "3", "3", "3", "3", "3"},
     .otherSpeed = "3",
     .rotations = {"0", "3", "2", "1"},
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
     .speeds = {"C", "C", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O"},
     .rotations = {"1", "4", "3", "2"},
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
     .speeds = {"0", "1", "2", "2", "3", "3", "4", "4", "5", "5", "6", "6", "6", "6", "6"},
     .rotations = {"0", "3", "2", "1"},
     .readableCodes = CodeColumn::Epl,
     .bareCodes = CodeColumn::Epl,
     .characters = Characters::Windows1252,
     .start = &epl::start,
     .text = &epl::text,
     .barcode = &epl::barcode,
     .end = &epl::end,
     .picture = nullptr,
     .testLabel = kEplTest},
    {.name = u"IPL",
     .makes = kIplMakes,
     .speeds = {},
     .rotations = {"", "f3;", "f2;", "f1;"},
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
     .speeds = {"2", "2", "2", "3", "3", "4", "4", "5", "5", "6", "6", "6", "8", "8", "8"},
     .rotations = {"N", "R", "I", "B"},
     .readableCodes = CodeColumn::Zpl,
     .bareCodes = CodeColumn::Zpl,
     .characters = Characters::Utf8,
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
    // One cell for each CodeColumn value, in the order of that enum, because symbologyCode uses
    // the column's number as the index. Cells left out are empty, which callers see as no code.
    std::array<QByteArrayView, 6> codes;
};
constexpr CodeRow kCodes[] = {
    {{u"CODE39", u"Code 39"}, {"A", "A", "a", "3", "c0;", "^B3"}},
    {{u"CODE93"}, {"P", "O", "o", "9", "c1;", "^BA"}},
    {{u"COD128", u"Code 128"}, {"Q", "E", "e", "1", "c6;", "^BC"}},
    {{u"EAN 128"}, {"Q2"}},
    {{u"EAN_13", u"Ean 13"}, {"E", "F", "f", "E30", "c7,0,2;", "^BE"}},
    {{u"EAN__8", u"EAN 8"}, {"B", "G", "g", "E80", "c7,0,1;", "^B8"}},
    {{u"ITF_14"}, {"N", "D", "d", "2", "c2;", "^B2"}},
    {{u"UPC_12", u"UPCa"}, {"H", "B", "b", "UA0", "c7,0,3;", "^BU"}},
};

}  // namespace

// Each member is worked out from the settings, the speed from the language row as well, and none
// from another member. A sensing text that matches none of the three names becomes Stock::Other.
// Peeling and cutting need a number above 0, so an empty text, "0" and "-1" all leave them off.
// The gap, feed length and width go in untrimmed, unlike the texts after them; a default font of
// "A0" gives the font "A".
PrintSetup::PrintSetup(const parselabels::ThermalSettings& s, const PrinterLanguage& language)
    : stock(platform::sameText(s.sensing, u"Plain Paper") ? Stock::PlainPaper
            : platform::sameText(s.sensing, u"Gap")       ? Stock::Gap
            : platform::sameText(s.sensing, u"Mark")      ? Stock::Mark
                                                          : Stock::Other),
      continuous(platform::sameText(s.DMsens, u"Continuous paper")),
      directThermal(platform::sameText(s.type, u"Direct Thermal")),
      thermalTransfer(platform::sameText(s.type, u"Thermal Transfer")),
      rotated(platform::sameText(s.orientation, u"Rotated")),
      peeling(writers::numberOf(s.peeler) > 0),
      cutting(writers::numberOf(s.cutter) > 0),
      adjust(writers::numberOf(s.adjust)),
      gapLength(writers::numberOf(s.Gap)),
      density(commandBytes(convertlength(s.density, 2))),
      speed(commandBytes(convertspeed(&language, s.prspeed))),
      gap(commandBytes(s.Gap)),
      feedLength(commandBytes(s.FeedLength)),
      width(commandBytes(s.width1)),
      peeler(commandBytes(s.peeler.trimmed())),
      cutter(commandBytes(s.cutter.trimmed())),
      densityText(commandBytes(s.density.trimmed())),
      copies(commandBytes(s.copies.trimmed())),
      mediaDarkness(commandBytes(s.medadj.trimmed())),
      font(s.defaultfont.trimmed().isEmpty() ? QByteArray("0") : commandBytes(s.defaultfont.trimmed().left(1))) {}

// The row is kept by reference and must outlive the state, as the rows of the table do. The
// function dotsPerInch is named with its namespace because the member of the same name would hide
// it here.
LabelState::LabelState(const parselabels::ThermalSettings& printSettings, const PrinterLanguage& printLanguage)
    : language(printLanguage),
      setup(printSettings, printLanguage),
      dotsPerInch(thermal::dotsPerInch(printSettings.resolution)) {}

// The first row that lists the make wins, so a make entered under two languages would always go to
// the earlier one.
const PrinterLanguage* languageOf(QStringView make) {
    for (const PrinterLanguage& language : kLanguages) {
        for (const QStringView name : language.makes) {
            if (platform::sameText(name, make)) return &language;
        }
    }
    return nullptr;
}

platform::Result<const PrinterLanguage*> knownLanguageOf(QStringView make) {
    if (const PrinterLanguage* language = languageOf(make)) return language;
    return platform::Result<const PrinterLanguage*>::failure(
        platform::Code::Refused,
        QStringLiteral("No printer language is known for the thermal printer make \"%1\".").arg(make));
}

std::span<const PrinterLanguage> languages() { return kLanguages; }

// A row can be found and still give an empty code: "EAN 128" in the Zpl column meets its row,
// whose cell there is empty. Callers cannot tell that from an unknown name.
QByteArrayView symbologyCode(QStringView typeName, CodeColumn column) {
    for (const CodeRow& row : kCodes) {
        // Unused name slots are empty and must be passed over; otherwise a barcode without a type
        // would match the spare slot of the first row and get the code of CODE39.
        for (const QStringView name : row.names) {
            // Texts the same but for letter case are as long (letters fold one for one).
            if (!name.isEmpty() && name.size() == typeName.size() && platform::sameText(name, typeName)) {
                return row.codes[std::size_t(column)];
            }
        }
    }
    return {};
}

namespace writers {

// Takes the number at the start of the text and ignores what follows it: "12.5 mm" collects the
// digits 125 with one decimal place, and 125 / 10 gives 12.5.
double numberOf(QStringView text) {
    // The usual setting, whole digits with perhaps a fraction, read here: its digits as a whole
    // number below 2^53 divided by a power of ten up to 10^15, both exact doubles, round once, to
    // the double nearest the decimal, as the full reading does. Anything else takes that reading.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char16_t* at = text.utf16();
    const char16_t* const end = at + text.size();
    while (at != end && (*at == u' ' || *at == u'\t')) ++at;
    const bool negative = at != end && *at == u'-';
    if (negative) ++at;
    const auto digit = [&end](const char16_t* p) { return p != end && *p >= u'0' && *p <= u'9'; };
    // Without a digit here, only a point or a plus sign can still begin a number, as in "-.5"; the
    // full reading then gets the whole text, sign included. An empty text, a lone "-" or "mm"
    // gives 0.
    if (!digit(at)) return at == end || (*at != u'.' && *at != u'+') ? 0.0 : platform::leadingNumber(text);
    std::uint64_t digits = 0;
    int count = 0;
    int places = 0;
    // A very long run of digits may wrap this unsigned sum, which is well defined and does no
    // harm: the count sends such a text to the full reading before the sum is used.
    for (; digit(at); ++at, ++count) digits = digits * 10 + (*at - u'0');
    if (at != end && *at == u'.') {
        ++at;
        if (!digit(at)) return platform::leadingNumber(text);
        for (; digit(at); ++at, ++count, ++places) digits = digits * 10 + (*at - u'0');
    }
    // Fifteen digits at most keep the sum below 2^53 and the places within the table of powers. An
    // exponent, as in "1e3", would change the value, so it is left to the full reading.
    if (count > 15 || (at != end && (*at == u'e' || *at == u'E'))) return platform::leadingNumber(text);
    const double value = static_cast<double>(digits) / kPowersOfTen[places];
    return negative ? -value : value;
}

qsizetype lineEnd(QStringView text) {
    const char16_t* const begin = text.utf16();
    const char16_t* at = begin;
    const char16_t* const end = at + text.size();
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    // The CRs among eight characters, one bit pair each.
    const auto found = [&cr](const char16_t* from) {
        // The load may start at any character, so it must be the unaligned one. The mask has one
        // bit a byte, two a character: a CR at index 3 sets bits 6 and 7, and 6 trailing zeros
        // halved give 3 again.
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), cr)));
    };
    // Only a text of at least eight characters may enter, since the last load starts eight before
    // the end and would otherwise begin ahead of the text.
    if (end - at >= 8) {
        for (; end - at >= 8; at += 8) {
            if (const unsigned bits = found(at)) return at - begin + std::countr_zero(bits) / 2;
        }
        // The last few as the last eight, of which those before them have no CR.
        const unsigned bits = found(end - 8);
        // With 11 characters the loop has covered 0 to 7 and this load covers 3 to 10. A CR at 9
        // is the load's index 6, so the result is 11 - 8 + 6 = 9.
        return bits ? end - 8 - begin + std::countr_zero(bits) / 2 : -1;
    }
#endif
    // Reached by texts shorter than eight characters, and by every text where SSE2 is not built
    // in.
    for (; at != end; ++at) {
        if (*at == u'\r') return at - begin;
    }
    return -1;
}

// The count is clamped while still a double, before it becomes an int, so "99999999999" gives 9999
// instead of overflowing. Fractions are dropped: "2.9" asks for 2 copies.
int copiesOf(const QString& copies) {
    const double count = std::floor(numberOf(copies));
    return platform::wholeNumber(std::clamp(count, 1.0, 9999.0));
}

// The readable flag changes the code only for DPL, where CODE39 gives "A" with text and "a"
// without; the other rows name one column for both.
QByteArrayView codeOf(const LabelState& state, const ThermalBarcode& barcode) {
    return symbologyCode(barcode.symbology, barcode.readable ? state.language.readableCodes : state.language.bareCodes);
}

int wideBar(int narrow) { return narrow == 3 ? 5 : narrow * 2; }

// A foot at 100 with size 30 and scale 1.5 gives 100 - 45 = 55; a foot at 20 would give -25 and is
// held at 0.
double textTop(const ThermalText& text) { return std::max(0.0, text.y - text.size * text.scale); }

}  // namespace writers

}  // namespace ambrel::thermal
