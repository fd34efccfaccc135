#pragma once

#include "labels/LabelServices.h"
#include "thermal/PrinterLanguage.h"
#include "thermal/SpoolOutput.h"

#include <QByteArrayList>
#include <QList>

#include <optional>
#include <utility>
#include <vector>

namespace ambrel::thermal {

// The thermal printer driver: a print's labels become the commands of the printer language of
// the settings' make, which go to the spool file "spool" of the preferences folder, or to the
// print log "Printlog" beside the program when the settings send them there; the spool file then
// goes to the print queue. A make of no known language is refused before anything is written, and
// a label that the language cannot print (a barcode type without its code, a picture) is refused at
// the end of the print, so that nothing is sent.
class ThermalDriver : public parselabels::ThermalPrinter {
public:
    explicit ThermalDriver(SpoolOutput::Pause pause = {});

    platform::Status openport(const parselabels::ThermalSettings& settings) override;
    platform::Status closeport() override;
    platform::Status sendfileprinter(const QString& queue) override;
    QString unsendable() const override;
    // The command writers call it before they write; the driver shows no progress.
    void progresson() {}

    void labelStart(const parselabels::ThermalLabelStart& start) override;
    void text(const parselabels::ThermalText& text) override;
    void barcode(const parselabels::ThermalBarcode& barcode) override;
    void picture(const parselabels::ThermalPicture& picture) override;
    void labelEnd(const parselabels::ThermalLabelEnd& end) override;

    // A print of whole commands (a test or sample label), whatever the make: the output opened, the
    // commands written one a write, closed and sent, as a print of labels. No commands: refused.
    platform::Status print(const parselabels::ThermalSettings& settings, const QByteArrayList& commands);

    // Whether the settings send the commands to the print log instead of a printer.
    static bool toLog(const parselabels::ThermalSettings& settings);
    static QString spoolPath();
    static QString logPath();

private:
    platform::Status openOutput(const parselabels::ThermalSettings& settings);
    // The first label of the print that cannot be printed: told when the port closes.
    void refuse(const QString& why);
    // The characters of a text or barcode that the language cannot send, kept for its label.
    void noteUnsendable(QStringView text);

    SpoolOutput output_;
    parselabels::ThermalSettings settings_;
    std::optional<LabelState> state_;  // while a print runs, for a make of a known language
    bool logging_ = false;
    // The characters that the language could not send, by the number of their label, in order;
    // kept from the print's start until the next.
    QString languageName_;
    int label_ = 0;
    std::vector<std::pair<int, QList<char32_t>>> unsendable_;
};

}  // namespace ambrel::thermal
