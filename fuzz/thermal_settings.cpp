// The thermal printer settings file: whatever a file holds, what a damaged one gives is at most its
// 30 lines and a whole one reads as it always did; its values read, written and read again are the
// same, the file written has its 30 lines, and the settings it gives drive every
// printer language's label start, texts, barcodes, picture and end without fault.
#include "FuzzSupport.h"

#include "thermal/PrinterLanguage.h"
#include "thermal/ThermalPrefs.h"

#include <QImage>
#include <QStringList>

using namespace ambrel;

namespace {

class Discard : public thermal::CommandWriter {
public:
    void write(QByteArrayView command) override { written += command.size(); }
    qsizetype written = 0;
};

// The settings of the file's lines, by the controls that the lines and the settings share.
parselabels::ThermalSettings settingsOf(const QStringList& values) {
    parselabels::ThermalSettings settings;
    const std::span<const thermal::PrefsLine> lines = thermal::prefsLines();
    for (qsizetype line = 0; line < values.size(); ++line) {
        for (const thermal::SettingControl& control : thermal::settingControls()) {
            if (control.control == lines[std::size_t(line)].name) settings.*control.setting = values.at(line);
        }
    }
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startApplication();
    const QByteArray bytes = fuzzing::bytes(data, size);
    // What a damaged file gives is what a whole reading of it begins with, line by line, and a
    // whole file reads as it always did.
    const thermal::PrefsFile inspected = thermal::inspectPrefs(bytes);
    fuzzing::check(inspected.values.size() <= thermal::kPrefsLines, "at most 30 values are taken",
                   QString::number(inspected.values.size()));
    if (inspected.damage.isEmpty()) {
        fuzzing::check(inspected.values == thermal::readPrefs(bytes), "a whole file reads as before", QString());
    }
    const QStringList values = thermal::readPrefs(bytes);
    fuzzing::check(values.size() <= thermal::kPrefsLines, "at most 30 values are read", QString::number(values.size()));
    const QByteArray written = thermal::writePrefs(values);
    fuzzing::check(written.count('\n') == thermal::kPrefsLines, "the file written has 30 lines", QString());
    const QStringList again = thermal::readPrefs(written);
    fuzzing::check(again.mid(0, values.size()) == values, "the values read again are the same",
                   values.join(u'|') + QStringLiteral(" became ") + again.join(u'|'));

    parselabels::ThermalSettings settings = settingsOf(values);
    QImage picture(16, 4, QImage::Format_Mono);
    picture.fill(1);
    for (const thermal::PrinterLanguage& language : thermal::languages()) {
        settings.make = language.makes.front().toString();
        thermal::LabelState state(settings, language);
        Discard out;
        language.start(state, {.width = settings.width1, .length = settings.FeedLength}, out);
        language.text(state, {.x = 10, .y = 40, .size = 12, .text = settings.gport, .scale = 4.16}, out);
        language.barcode(state,
                         {.x = 10,
                          .y = 60,
                          .height = settings.Gap,
                          .narrow = 2,
                          .symbology = settings.type,
                          .readable = true,
                          .data = settings.adjust},
                         out);
        if (language.picture != nullptr) language.picture(state, {.label = picture}, out);
        language.end(state, {.copies = settings.copies}, out);
        fuzzing::check(out.written > 0, "every language writes a label", QString(language.name.toString()));
    }
    return 0;
}
