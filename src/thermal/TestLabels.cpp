#include "thermal/TestLabels.h"

#include "platform/Text.h"
#include "thermal/Command.h"
#include "thermal/PrinterLanguage.h"

namespace ambrel::thermal {

namespace {

QByteArray line(Command& command) {
    command << kCr;
    return command.take();
}

// The DPL samples with a company line and a barcode: STX "L" runs straight into the heat command.
QByteArrayList dplSample(QByteArrayView company, QByteArrayView number, QByteArrayView third) {
    return {QByteArray("\x02L"),
            line(Command() << "H13"),
            line(Command() << "PC"),
            line(Command() << "1911A0600700070" << company),
            line(Command() << "1a3200000250040" << number),
            line(Command() << "1911A0500100060" << third),
            line(Command() << "Q0001"),
            line(Command() << 'E')};
}

}  // namespace

QByteArrayList testLabel(const QString& make) {
    QByteArrayList commands;
    if (const PrinterLanguage* language = languageOf(make)) {
        for (const QByteArrayView command : language->testLabel) commands << command.toByteArray();
    }
    return commands;
}

QByteArrayList barcodeLabel(const parselabels::ThermalSettings& s, const QString& barcode1, const QString& barcode2,
                            const QString& copies) {
    return {line(Command() << "^Q" << s.FeedLength << ',' << s.Gap),
            line(Command() << "^W" << s.width1),
            line(Command() << "^H" << s.density),
            line(Command() << "^S" << s.prspeed),
            line(Command() << (platform::sameText(s.type, u"Direct Thermal") ? "^AD" : "^AT")),
            line(Command() << "^P" << copies),
            line(Command() << "^O0"),
            line(Command() << "^D0"),
            line(Command() << "^R0"),
            line(Command() << "^L"),
            line(Command() << "BQ,36,24,2,4,60,0,1," << FieldData{barcode1}),
            line(Command() << "BQ,180,132,2,4,60,0,1," << FieldData{barcode2}),
            line(Command() << 'E')};
}

QByteArrayList dplSampleOne() { return dplSample("Orvandel Sample Company", "0999", "Asset ID: 0999"); }

QByteArrayList dplSampleTwo() {
    return {line(Command() << kStx << 'L'), line(Command() << "H07"), line(Command() << "D11"),
            line(Command() << "191100801000025Hello"), line(Command() << 'E')};
}

QByteArrayList dplSampleHeader() { return dplSample("Orvandel", "0000", "Test Header"); }

}  // namespace ambrel::thermal
