/*
 * Turns the calls of one print into printer commands: openport picks the language and opens the
 * output, the label calls hand their data to that language's functions, closeport finishes the
 * output and tells what went wrong, and sendfileprinter passes the result on. state_ ties these
 * together: it exists from a successful openport to closeport, and without it the label calls
 * write nothing. print takes finished commands down the same road with no state_.
 */
#include "thermal/ThermalDriver.h"

#include "platform/Application.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "prefs/PrefsFolder.h"
#include "thermal/LanguageWriters.h"
#include "thermal/PrintQueue.h"

namespace ambrel::thermal {

ThermalDriver::ThermalDriver(SpoolOutput::Pause pause) : output_(std::move(pause)) {}

bool ThermalDriver::toLog(const parselabels::ThermalSettings& settings) {
    return platform::sameText(settings.logit, u"Log ('Printlog')");
}

QString ThermalDriver::spoolPath() {
    init::preffolder();
    return init::preffile(QStringLiteral("spool"));
}

QString ThermalDriver::logPath() { return platform::appPath(u"Printlog"); }

platform::Status ThermalDriver::openOutput(const parselabels::ThermalSettings& settings) {
    state_.reset();
    unsendable_.clear();
    label_ = 0;
    settings_ = settings;
    // Kept for sendfileprinter, which is given a queue name but no settings.
    logging_ = toLog(settings);
    return output_.open(logging_ ? SpoolOutput::Place::Log : SpoolOutput::Place::Spool,
                        logging_ ? logPath() : spoolPath(), platform::leadingNumber(settings.Pauselength));
}

platform::Status ThermalDriver::openport(const parselabels::ThermalSettings& settings) {
    // A make of no known language would write nothing and be sent as printed.
    const platform::Result<const PrinterLanguage*> language = knownLanguageOf(settings.make);
    // Returning before openOutput leaves the spool file of an earlier print as it was, not
    // truncated.
    if (!language) return language.status();
    const platform::Status opened = openOutput(settings);
    if (opened) state_.emplace(settings_, **language);
    // Kept apart from state_, since unsendable can be asked after closeport has ended it.
    languageName_ = (*language)->name.toString();
    return opened;
}

platform::Status ThermalDriver::closeport() {
    // Copied before the reset destroys it. The output is closed even for a refused print, and a
    // write failure is told in preference to the refusal.
    const QString refused = state_ ? state_->refused : QString();
    state_.reset();
    const platform::Status closed = output_.close();
    if (!closed) return closed;
    if (!refused.isEmpty()) return platform::Status::failure(refused);
    return closed;
}

// closeport must have run: its flush brings the last buffered commands to the spool file or to the
// bytes held for the log.
platform::Status ThermalDriver::sendfileprinter(const QString& queue) {
    if (logging_) return output_.appendToLog();
    return sendToQueue(spoolPath(), queue);
}

void ThermalDriver::labelStart(const parselabels::ThermalLabelStart& start) {
    label_ = start.number;
    if (state_) state_->language.start(*state_, start, output_);
}

void ThermalDriver::text(const parselabels::ThermalText& text) {
    if (!state_) return;
    noteUnsendable(text.text);
    state_->language.text(*state_, text, output_);
}

void ThermalDriver::noteUnsendable(QStringView text) {
    const Characters set = state_->language.characters;
    for (qsizetype at = 0; at < text.size();) {
        const char32_t c = nextCharacter(text, at);
        // Control characters are left out of every field, as they would end its command.
        if (c < 32 || holds(set, c)) continue;
        // Comparing with the last entry is enough while a label's fields come together. If label 3
        // holds "ŁaŁ" and the language lacks only Ł, one entry results: 3 with a single Ł.
        if (unsendable_.empty() || unsendable_.back().first != label_)
            unsendable_.emplace_back(label_, QList<char32_t>());
        QList<char32_t>& kept = unsendable_.back().second;
        if (!kept.contains(c)) kept.append(c);
    }
}

QString ThermalDriver::unsendable() const {
    if (unsendable_.empty()) return {};
    // Enough to see what goes wrong, and no box taller than the screen.
    constexpr std::size_t kMostLabels = 10;
    QStringList lines{
        QStringLiteral("The thermal printer's language %1 cannot send these characters; they would print as \"?\":")
            .arg(languageName_)};
    for (std::size_t i = 0; i < unsendable_.size() && i < kMostLabels; ++i) {
        QStringList characters;
        for (const char32_t c : unsendable_[i].second) {
            // A surrogate without its pair shows as the replacement character.
            characters << (QChar::isSurrogate(c) ? QString(QChar::ReplacementCharacter) : QString::fromUcs4(&c, 1));
        }
        lines << QStringLiteral("Label %1: %2").arg(unsendable_[i].first).arg(characters.join(u' '));
    }
    // With 12 labels affected, ten are listed and this line counts the other 2.
    if (unsendable_.size() > kMostLabels)
        lines << QStringLiteral("and %1 more labels").arg(unsendable_.size() - kMostLabels);
    return lines.join(u'\n');
}

void ThermalDriver::refuse(const QString& why) {
    // The first reason stands. Later label calls still write, and closeport turns the reason into
    // the failure of the print.
    if (state_ && state_->refused.isEmpty()) state_->refused = why;
}

void ThermalDriver::barcode(const parselabels::ThermalBarcode& barcode) {
    if (!state_) return;
    // Without its code the printer would print the data as text, or take no barcode at all.
    if (writers::codeOf(*state_, barcode).isEmpty()) {
        return refuse(QStringLiteral("The thermal printer language %1 has no code for the barcode type \"%2\".")
                          .arg(state_->language.name, barcode.symbology));
    }
    // Comes after the check above, so a refused barcode adds nothing to the list of unsendable
    // characters.
    noteUnsendable(barcode.data);
    state_->language.barcode(*state_, barcode, output_);
}

void ThermalDriver::picture(const parselabels::ThermalPicture& picture) {
    if (!state_) return;
    if (state_->language.picture == nullptr) {
        return refuse(QStringLiteral("The thermal printer language %1 of the make \"%2\" takes no label pictures.")
                          .arg(state_->language.name, settings_.make));
    }
    state_->language.picture(*state_, picture, output_);
}

void ThermalDriver::labelEnd(const parselabels::ThermalLabelEnd& end) {
    if (state_) state_->language.end(*state_, end, output_);
}

platform::Status ThermalDriver::print(const parselabels::ThermalSettings& settings, const QByteArrayList& commands) {
    // Checked before openOutput, which would empty the spool file.
    if (commands.isEmpty()) return platform::Status::failure(QStringLiteral("There is nothing to print."));
    if (platform::Status opened = openOutput(settings); !opened) return opened;
    for (const QByteArray& command : commands) output_.write(command);
    // openOutput has cleared state_, so closeport can fail here only because of the output; if it
    // does, nothing is sent.
    if (platform::Status closed = closeport(); !closed) return closed;
    return sendfileprinter(settings.gport);
}

}  // namespace ambrel::thermal
