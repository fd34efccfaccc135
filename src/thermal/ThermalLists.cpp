/*
 * Holds the fixed choices of the thermal printer window in one table, looked up by control name.
 * The texts are also data for other code: ThermalPrefs checks the lines of a damaged settings file
 * against them, and ThermalDriver and barcodeLabel compare settings with "Log ('Printlog')" and
 * "Direct Thermal". Rewording such a row means changing those comparisons too.
 */
#include "thermal/ThermalLists.h"

#include <vector>

namespace ambrel::thermal {

namespace {

using namespace Qt::StringLiterals;

// Both ends are included: numbers(5, 8) gives 5, 6, 7 and 8. A first above last gives no rows.
QStringList numbers(int first, int last) {
    QStringList rows;
    for (int n = first; n <= last; ++n) rows << QString::number(n);
    return rows;
}

std::vector<ListRows> buildRows() {
    QStringList fonts;
    for (char16_t c = u'A'; c <= u'Z'; ++c) fonts << QString(QChar(c));
    fonts << numbers(0, 9);
    // Where a choice is given, it is one of the list's own rows.
    return {
        {u"prspeed",
         {u"1"_s, u"1.5"_s, u"2"_s, u"2.5"_s, u"3"_s, u"3.5"_s, u"4"_s, u"4.5"_s, u"5"_s, u"5.5"_s, u"6"_s, u"6.5"_s,
          u"7"_s, u"7.5"_s, u"8"_s},
         u"3"_s},
        {u"sensing", {u"Plain Paper"_s, u"Gap"_s, u"Mark"_s}, u"Gap"_s},
        {u"type", {u"Direct Thermal"_s, u"Thermal Transfer"_s, u"Ignore"_s}, u"Thermal Transfer"_s},
        {u"cutter", numbers(0, 100), u"0"_s},
        {u"peeler", numbers(0, 100), u"0"_s},
        {u"density", numbers(0, 20), u"13"_s},
        {u"orientation", {u"Normal"_s, u"Rotated"_s}, u"Normal"_s},
        {u"resolution", {u"152.4"_s, u"203"_s, u"289.56"_s, u"300"_s, u"304.8"_s, u"400"_s, u"406"_s}, u"300"_s},
        {u"DMsens", {u"Continuous paper"_s, u"Edge sensing"_s}, u"Edge sensing"_s},
        {u"Gap", numbers(1, 10), u"2"_s},
        {u"logit", {u"Printer"_s, u"Log ('Printlog')"_s}, u"Printer"_s},
        {u"speed",
         {u"300"_s, u"600"_s, u"1200"_s, u"1800"_s, u"2400"_s, u"3600"_s, u"4800"_s, u"7200"_s, u"9600"_s, u"14400"_s,
          u"19200"_s, u"28800"_s, u"38400"_s, u"57600"_s, u"115200"_s, u"230400"_s, u"460800"_s},
         u"115200"_s},
        {u"bits", numbers(5, 8), u"8"_s},
        {u"parity", {u"None"_s, u"Odd"_s, u"Even"_s}, u"None"_s},
        {u"stop", {u"1 Stop Bit"_s, u"1.5 Stop Bits"_s, u"2 Stop Bits"_s}, u"1 Stop Bit"_s},
        {u"make", {u"Orvandel"_s}, u"Orvandel"_s},
        {u"defaultfont", fonts, QString()},
        {u"medadj", numbers(-30, 30), QString()},
        {u"Pauselength", numbers(0, 10) + QStringList{u"15"_s, u"20"_s, u"25"_s, u"30"_s}, u"0"_s},
    };
}

}  // namespace

std::span<const ListRows> listRows() {
    // Made at the first call and not changed after, so the spans and the pointers from listRowsOf
    // stay valid.
    static const std::vector<ListRows> rows = buildRows();
    return rows;
}

const ListRows* listRowsOf(QStringView control) {
    for (const ListRows& rows : listRows()) {
        if (rows.control == control) return &rows;
    }
    // For "port", which has no entry, ThermalPrefs takes this to mean that a queue may have any
    // name.
    return nullptr;
}

}  // namespace ambrel::thermal
