/*
 * Builds labels that need no layout as lists of byte arrays, where an element is one write for
 * ThermalDriver::print and so the unit after which its output pauses. testLabel copies the
 * commands from the language table of the make, while the EZ and DPL labels are put together here
 * with Command, testLine ending their commands with CR.
 */
#include "thermal/TestLabels.h"

#include "platform/Text.h"
#include "thermal/Command.h"
#include "thermal/PrinterLanguage.h"

namespace ambrel::thermal {

namespace {

QByteArray testLine(Command& command) {
    command << kCr;
    // The bytes are taken out while the caller's temporary Command still lives, which is until the
    // end of the full expression.
    return command.take();
}

// The DPL samples with a company line and a barcode: STX "L" runs straight into the heat command.
QByteArrayList dplSample(QByteArrayView company, QByteArrayView number, QByteArrayView third) {
    // The escape ends before L, which is no hex digit, so this element is the two bytes 02 and 4C,
    // with no CR.
    return {QByteArray("\x02L"),
            testLine(Command() << "H13"),
            testLine(Command() << "PC"),
            testLine(Command() << "1911A0600700070" << company),
            testLine(Command() << "1a3200000250040" << number),
            testLine(Command() << "1911A0500100060" << third),
            testLine(Command() << "Q0001"),
            testLine(Command() << 'E')};
}

}  // namespace

platform::Result<QByteArrayList> testLabel(const QString& make) {
    const platform::Result<const PrinterLanguage*> language = knownLanguageOf(make);
    if (!language) return language.status();
    if ((*language)->testLabel.empty()) {
        return platform::Result<QByteArrayList>::failure(
            platform::Code::Refused,
            QStringLiteral("There is no test label in %1, the printer language of the thermal printer make \"%2\".")
                .arg((*language)->name, make));
    }
    QByteArrayList commands;
    for (const QByteArrayView command : (*language)->testLabel) commands << command.toByteArray();
    return commands;
}

QByteArrayList barcodeLabel(const parselabels::ThermalSettings& s, const QString& barcode1, const QString& barcode2,
                            const QString& copies) {
    // A length of 50 and a gap of 2 give ^Q50,2 and CR. For the mode further down, a type other
    // than Direct Thermal, be it Ignore or empty, gives ^AT.
    return {testLine(Command() << "^Q" << s.FeedLength << ',' << s.Gap),
            testLine(Command() << "^W" << s.width1),
            testLine(Command() << "^H" << s.density),
            testLine(Command() << "^S" << s.prspeed),
            testLine(Command() << (platform::sameText(s.type, u"Direct Thermal") ? "^AD" : "^AT")),
            testLine(Command() << "^P" << copies),
            testLine(Command() << "^O0"),
            testLine(Command() << "^D0"),
            testLine(Command() << "^R0"),
            testLine(Command() << "^L"),
            testLine(Command() << "BQ,36,24,2,4,60,0,1," << FieldData{barcode1}),
            testLine(Command() << "BQ,180,132,2,4,60,0,1," << FieldData{barcode2}),
            testLine(Command() << 'E')};
}

QByteArrayList dplSampleOne() { return dplSample("Orvandel Sample Company", "0999", "Asset ID: 0999"); }

QByteArrayList dplSampleTwo() {
    // Unlike in dplSample, STX and L end with CR here.
    return {testLine(Command() << kStx << 'L'), testLine(Command() << "H07"), testLine(Command() << "D11"),
            testLine(Command() << "191100801000025Hello"), testLine(Command() << 'E')};
}

QByteArrayList dplSampleHeader() { return dplSample("Orvandel", "0000", "Test Header"); }

}  // namespace ambrel::thermal
