/*
 * Runs the window that prints labels on a thermal printer and edits that printer's settings. The
 * controls themselves hold the settings: opening the window fills the lists, then writes the
 * stored values over their defaults. From then on settings() gathers the controls' texts for a
 * print, and prefsValues() gathers them for the settings file. Label prints go to the label
 * engine, while test and sample labels go through the window's own driver. The buttons that print,
 * close or compact the window save the settings first, and closing saves them as well.
 */
#include "ui/thermal/ThermalWin.h"

#include "labels/LabelServices.h"
#include "labels/ThermalRoad.h"
#include "platform/Numbers.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/Shape.h"
#include "platform/widgets/WindowInstance.h"
#include "thermal/PrintQueue.h"
#include "thermal/PrinterLanguage.h"
#include "thermal/TestLabels.h"
#include "thermal/ThermalLists.h"
#include "thermal/ThermalPrefs.h"
#include "ui/thermal/ComboBox.h"

#include <QGuiApplication>
#include <QScreen>

namespace ambrel::ui {

namespace {

using platform::Event;

// The height here stands only until onOpen() sets the compact one.
const platform::WindowSpec kAttributes = {
    .name = "ThermalWin",
    .title = "Orvandel Thermal Printing",
    .width = ThermalWin::kWidth,
    .height = 471,
    .frame = platform::FrameKind::Sheet,
    .placement = platform::Placement::ParentWindow,
    .background = platform::Rgb{255, 255, 255},
};

const QString kOnlyMake = QStringLiteral("Orvandel");

}  // namespace

ThermalWin::ThermalWin() : Window(kAttributes) { std::ignore = addControls(thermalWinRows()); }

ComboBox& ThermalWin::list(QStringView name) const { return need<ComboBox>(name); }

// The order matters: the lists need their rows before loadthermprefs() chooses among them, and
// filling them later would put the default rows back over the stored values.
void ThermalWin::onOpen() {
    fillLists();
    fillPorts();
    need<platform::PagePanel>(u"TabPanel1").setValue(0);
    setHeight(kCompactHeight);
    loadthermprefs();
}

void ThermalWin::onClose() { std::ignore = savethermsettings(); }

void ThermalWin::fillLists() {
    for (const thermal::ListRows& rows : thermal::listRows()) {
        ComboBox& box = list(rows.control);
        for (const QString& row : rows.rows) box.addRow(row);
        // The chosen text must match its row exactly, since indexOf() gives -1 for a text that is
        // not among the rows.
        if (!rows.chosen.isEmpty()) box.setListIndex(int(rows.rows.indexOf(rows.chosen)));
    }
}

void ThermalWin::fillPorts() {
    ComboBox& port = list(u"port");
    const platform::Result<QStringList> queues = thermal::printQueues();
    if (!queues) {
        tell(queues.status());
        return;
    }
    for (const QString& queue : *queues) port.addRow(queue);
    // The first queue is only a default; a stored queue replaces it when the settings are loaded.
    if (port.rowCount() > 0) port.setListIndex(0);
}

// Three outcomes are told apart: an unreadable file leaves the controls at their defaults and ends
// here, a missing file only sets the preferred position, and a file that was read is applied to
// the controls.
void ThermalWin::loadthermprefs() {
    const platform::Result<std::optional<thermal::PrefsFile>> file = thermal::loadPrefs(thermal::prefsPath());
    // A damaged file is told before what its values lead to.
    platform::tell(file.status());
    if (!file) return;
    if (!file->has_value()) {
        // On a 1920 by 1080 screen this gives 1820 and 980. Without a screen the substitute size
        // gives 397 and 473, the window's own width and expanded height.
        const QSize screen = QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->size()
                                                                         : QSize(kWidth + 100, kExpandedHeight + 100);
        prefposx = screen.width() - 100;
        prefposy = screen.height() - 100;
    } else {
        applyPrefs((*file)->values);
        // A printer that is reset whenever its settings are loaded.
        if (const thermal::PrinterLanguage* language = thermal::languageOf(list(u"make").text());
            language != nullptr && !language->reset.isEmpty()) {
            // This must follow applyPrefs(), because printCommands() takes the queue and the other
            // settings from the controls.
            printCommands({language->reset.toByteArray()});
        }
    }
    setpops(list(u"make").text());
}

// Values are matched to their meaning by position alone. A file with fewer lines leaves the
// remaining controls as they are, and lines beyond the known ones are ignored.
void ThermalWin::applyPrefs(const QStringList& values) {
    const std::span<const thermal::PrefsLine> lines = thermal::prefsLines();
    for (qsizetype line = 0; line < values.size() && line < qsizetype(lines.size()); ++line) {
        const QString& value = values.at(line);
        const thermal::PrefsLine& meaning = lines[std::size_t(line)];
        switch (meaning.form) {
            case thermal::LineForm::List: {
                // An empty line leaves the list as it is.
                if (value.isEmpty()) break;
                ComboBox& box = list(meaning.name);
                box.choose(value);
                // A box that takes only its rows keeps what it shows for any other value.
                if (!box.editable() && !platform::sameText(box.text(), value)) {
                    tell(platform::Status::failure(
                        QStringLiteral("The %1 \"%2\" of the thermal printer settings is not one that the window "
                                       "offers; it is %3 until another is chosen.")
                            .arg(meaning.caption.toString().toLower(), value, box.text())));
                }
                // A stored queue that the system no longer lists stays the queue; the print tells.
                if (meaning.name == u"port" && box.listIndex() < 0) {
                    tell(platform::Status::failure(
                        QStringLiteral("The print queue \"%1\" of the thermal printer settings is not one of this "
                                       "system's print queues. Choose a queue before printing.")
                            .arg(value)));
                }
                break;
            }
            case thermal::LineForm::Field:
                // Unlike a list, a field takes an empty line too and is cleared by it.
                need(meaning.name).setText(value);
                break;
            case thermal::LineForm::Integer: {
                // Only the names tested below take the number. A new Integer line needs its own
                // test here and in prefsValues(), which otherwise saves it as 0.
                const int number = platform::wholeNumber(double(platform::leadingInteger(value)));
                if (meaning.name == u"prefposx") prefposx = number;
                if (meaning.name == u"prefposy") prefposy = number;
                if (meaning.name == u"top") topb_ = number;
                if (meaning.name == u"left") leftb_ = number;
                break;
            }
            case thermal::LineForm::Blank:
            case thermal::LineForm::Zero:
                break;
        }
    }
}

// Walks the same table as applyPrefs(), so the value written at a position is read back with the
// same meaning. Blank and Zero lines must be written as well: without them each later value would
// move up and land in the wrong control.
QStringList ThermalWin::prefsValues() const {
    QStringList values;
    for (const thermal::PrefsLine& line : thermal::prefsLines()) {
        switch (line.form) {
            case thermal::LineForm::List:
            case thermal::LineForm::Field:
                values << need(line.name).text();
                break;
            case thermal::LineForm::Integer: {
                int number = 0;
                if (line.name == u"prefposx") number = prefposx;
                if (line.name == u"prefposy") number = prefposy;
                // The position saved is where the window stands at the moment of saving.
                if (line.name == u"top") number = y();
                if (line.name == u"left") number = x();
                values << QString::number(number);
                break;
            }
            case thermal::LineForm::Blank:
                values << QString();
                break;
            case thermal::LineForm::Zero:
                values << QStringLiteral("0");
                break;
        }
    }
    return values;
}

platform::Status ThermalWin::savethermsettings() {
    const platform::Status saved = thermal::savePrefs(thermal::prefsPath(), prefsValues());
    // A save that keeps failing for one cause is told once.
    if (!saved && saved.reason() != lastTold_) {
        // Printing saves twice and closing saves again, so one unwritable file would otherwise
        // bring up the same message several times. Only the last reason is remembered: causes A,
        // A, B, A are told as A, B, A. A successful save does not clear it.
        lastTold_ = saved.reason();
        platform::responder().message(saved.reason());
    }
    return saved;
}

parselabels::ThermalSettings ThermalWin::settings() const {
    parselabels::ThermalSettings settings;
    for (const thermal::SettingControl& row : thermal::settingControls()) {
        // A negative index means a control that is alone under its name; otherwise the index picks
        // one of several, as with the two labelnum fields (0 for the first label, 1 for the last).
        const platform::Control& source = row.index < 0 ? need(row.control) : need(row.control, row.index);
        settings.*row.setting = source.text();
    }
    return settings;
}

void ThermalWin::tell(const platform::Status& outcome) {
    // Notices too (a record's copies held to their bound); a print the operator declined says no more.
    platform::tell(outcome);
}

// The settings are gathered afresh for each print, so changes not yet saved already count.
void ThermalWin::printCommands(const QByteArrayList& commands) { tell(samples_.print(settings(), commands)); }

void ThermalWin::setHeight(int height) { setContentSize(QSize(kWidth, height)); }

// The print queue is the text of the list, whatever its rows: settings() reads it.
void ThermalWin::port_Change() {}

void ThermalWin::speed_Change() { serial_.baud = list(u"speed").listIndex(); }
void ThermalWin::bits_Change() { serial_.bits = list(u"bits").listIndex(); }
void ThermalWin::parity_Change() { serial_.parity = list(u"parity").listIndex(); }
void ThermalWin::stop_Change() { serial_.stop = list(u"stop").listIndex(); }

void ThermalWin::make_Change() {
    // The one make the window offers; any other text is put back.
    ComboBox& make = list(u"make");
    // The comparison is exact, so the same name in another letter case is put back too.
    if (make.text() != kOnlyMake) make.setListIndex(0);
}

void ThermalWin::sensing_Change() { sensoryes(); }

// No make the window offers needs its sensing controls changed.
void ThermalWin::setpops(const QString& /*make*/) {}
void ThermalWin::sensoryes() {}
void ThermalWin::sensorno() {}

bool ThermalWin::PopupArrow1_MouseDown(int, int) { return true; }

// The arrow only marks the compact window; releasing it changes nothing.
void ThermalWin::PopupArrow1_MouseUp(int, int) {}

bool ThermalWin::PopupArrow2_MouseDown(int, int) { return true; }

void ThermalWin::PopupArrow2_MouseUp(int, int) {
    // The state starts at 1, matching the arrow's initial Facing of 2. The first release therefore
    // stores 3, sets the height to 473 and turns the arrow to 1; the next one goes back to 1, 165
    // and 2.
    const bool expand = optionsArrow_ == 1;
    optionsArrow_ = expand ? 3 : 1;
    setHeight(expand ? kExpandedHeight : kCompactHeight);
    auto& arrow = need<platform::Shape>(u"PopupArrow2");
    std::ignore = arrow.applySetting("Facing", expand ? 1 : 2);
    arrow.refresh();
}

// The settings are saved before the print starts, so they are stored whatever becomes of it. The
// window closes even when the print fails; the failure has been shown by then.
void ThermalWin::PushButton10_Action() {
    std::ignore = savethermsettings();
    tell(parselabels::thermalprintlabel(1, settings(), platform::decide));
    std::ignore = savethermsettings();
    close();
}

void ThermalWin::PushButton11_Action() {
    std::ignore = savethermsettings();
    close();
}

void ThermalWin::PushButton9_Action() {
    std::ignore = savethermsettings();
    setHeight(kCompactHeight);
}

void ThermalWin::PushButton2_Action() {
    auto& pages = need<platform::PagePanel>(u"TabPanel1");
    // Any page other than 0 leads back to 0. The button's text names the page that its next press
    // will show.
    const bool toLabels = pages.value() == 0;
    pages.setValue(toLabels ? 2 : 0);
    need(u"PushButton2").setText(toLabels ? QStringLiteral("Setup Layer") : QStringLiteral("Label Layer"));
}

// Pushes the Print button instead of printing here, so the keyboard and the mouse take the same
// road. The result says whether the key was one that prints.
bool ThermalWin::printKey(const QString& key) {
    const int code = platform::keyCode(key);
    if (code != platform::key::Return && code != platform::key::Enter) return false;
    need<platform::Button>(u"PushButton10").push();
    return true;
}

bool ThermalWin::copies_KeyDown(const QString& key) { return printKey(key); }

bool ThermalWin::labelnum_KeyDown(int, const QString& key) { return printKey(key); }

void ThermalWin::testconnect_Action() {
    const parselabels::ThermalSettings current = settings();
    // Checked first, because a test label that goes to the log would say nothing about the
    // connection.
    if (thermal::ThermalDriver::toLog(current)) {
        platform::responder().message(QStringLiteral("Orvandel Thermal Spooler is set to print to log  ('Printlog')"));
        return;
    }
    const platform::Result<QByteArrayList> commands = thermal::testLabel(current.make);
    if (!commands) return tell(commands.status());
    printCommands(*commands);
}

void ThermalWin::PushButton8_Action() {
    printCommands(thermal::barcodeLabel(settings(), need(u"EditField5").text(), need(u"EditField6").text(),
                                        need(u"EditField7").text()));
}

void ThermalWin::PushButton4_Action() { printCommands(thermal::dplSampleOne()); }
void ThermalWin::PushButton5_Action() { printCommands(thermal::dplSampleTwo()); }
void ThermalWin::PushButton6_Action() { printCommands(thermal::dplSampleHeader()); }

// Laid out beyond the window's right edge, it stands at the left edge once made.
void ThermalWin::Canvas22_Open() { need(u"Canvas22").setLeft(0); }

// An already visible window is not brought forward by show() alone, hence the raise and the
// activation.
void showThermalWin() {
    ThermalWin& window = platform::instance<ThermalWin>();
    window.show();
    window.raise();
    window.activateWindow();
}

void installThermalPrinting() {
    // The window's rows name the ComboBox kind, so it has to be registered before the first
    // ThermalWin is made.
    registerComboBox();
    parselabels::LabelServices::current().thermal = std::make_shared<thermal::ThermalDriver>();
}

}  // namespace ambrel::ui
