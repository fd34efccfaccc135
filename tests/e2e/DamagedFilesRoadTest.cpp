// Damaged preference files as an operator meets them on the real program: a thermal printer
// settings file with a line broken in two, told when the window opens and written back with the
// window's own values where its lines no longer stood; access-password files cut short, with two
// bytes broken and with bytes added, each told once at the start, the passwords that could be read
// logging on, never rewritten as "passwords on" with no password, a file of passwords off broken
// in its first record opening as it says, and the way back that the message tells followed. Each step leaves a
// screenshot in build/pictures/damaged-*.png.
#include "Controls.h"
#include "RoadTest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPasswordDigestor>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace Qt::StringLiterals;
using namespace ambrel::e2e::controls;

// Length-prefixed records, as the program's preference files keep them.
QByteArray records(const QList<QByteArray>& texts) {
    QByteArray out;
    for (const QByteArray& text : texts) out.append(char(text.size())).append(text);
    return out;
}

// A stored access password as the program keeps it: a salted PBKDF2 hash of the password.
QByteArray hashOf(const QByteArray& password, const QByteArray& salt) {
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, 1000, 32);
    return "pbkdf2-sha256$1000$" + salt.toBase64() + '$' + key.toBase64();
}

// The thermal printer settings file as the window writes it, with settings of the operator's own
// on lines 8 to 12.
QList<QByteArray> thermalLines() {
    return {"",
            "115200",
            "8",
            "None",
            "1 Stop Bit",
            "",
            "Orvandel",
            "5",
            "Direct Thermal",
            "9",
            "Rotated",
            "203",
            "0",
            "0",
            "900",
            "700",
            "Printer",
            "2",
            "52",
            "0",
            "0",
            "Gap",
            "Edge sensing",
            "0",
            "0",
            "",
            "",
            "100",
            "100",
            "76"};
}

class DamagedFilesRoadTest : public ambrel::e2e::RoadTest {
protected:
    DamagedFilesRoadTest() : RoadTest(u"damaged"_s) {}

    // The program started again on its folder, every window but the main one answered until the
    // main window stands alone (or the program ended): message boxes looked at and closed with
    // Return, the password prompt given `password` (Escape when empty), the getting-started page
    // closed. The main window's id, and how many messages were shown.
    struct Start {
        std::optional<QString> main;
        int messages = 0;
        bool prompted = false;
    };
    Start startAgain(const QString& step, const QString& password) {
        desktop_.start(program_, home_.path());
        Start start;
        QSet<QString> told;
        const Started started = meetTheStart([&](const QString& id, const QString& name) {
            // The access password prompt, known by its size.
            if (desktop_.clientArea(id).size() == QSize(421, 171)) {
                start.prompted = true;
                desktop_.screenshot(step + u"-prompt"_s);
                desktop_.activate(id);
                if (password.isEmpty()) {
                    desktop_.keys({u"Escape"_s});
                } else {
                    desktop_.type(password);
                    desktop_.keys({u"Return"_s});
                }
                return Met::Answered;
            }
            // A message box; the splash window goes by itself.
            if (name == u"Ambrel" && !told.contains(id)) {
                told.insert(id);
                ++start.messages;
                desktop_.screenshot(step + u"-message"_s);
                desktop_.activate(id);
                desktop_.keys({u"Return"_s});
            }
            return Met::Answered;
        });
        EXPECT_TRUE(started.over) << desktop_.windowNames(program_.processId()).join(u", ").toStdString();
        if (!started.main.isEmpty()) start.main = started.main;
        if (start.main && program_.state() != QProcess::NotRunning) desktop_.screenshot(step + u"-started"_s);
        return start;
    }
};

// The thermal printer settings file with line 9, then line 11, broken in two: each told when the
// window opens, once, and the settings after the break written back as the window's own, never
// one line out of step.
TEST_F(DamagedFilesRoadTest, AThermalSettingsFileWithALineBrokenInTwo) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    const QList<QByteArray> lines = thermalLines();
    ASSERT_EQ(lines.size(), 30);
    struct Case {
        const char* step;
        int line;  // broken after its first `after` characters
        int after;
        int taken;  // lines kept as the file has them
    } const cases[] = {{"line-9", 9, 6, 7}, {"line-11", 11, 3, 9}};
    const QString thermalWindow = u"Orvandel Thermal Printing"_s;
    // The window's own values where it takes none from the file.
    const QList<QByteArray> own = {"3", "Thermal Transfer", "13", "Normal", "300"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        QList<QByteArray> damaged = lines;
        damaged[c.line - 1].insert(c.after, '\n');
        const QByteArray bytes = damaged.join('\n') + '\n';
        write(u"Preferences/ThermPrefs.prf"_s, bytes);
        QFile::remove(file(u"Preferences/ThermPrefs.prf.damaged"_s));

        // The window from the reports page's File menu, twice: told the first time only.
        for (int opening = 0; opening < 2; ++opening) {
            desktop_.activate(main);
            desktop_.keys({u"ctrl+r"_s});
            desktop_.click(main, kFileMenu);
            desktop_.keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
            // What the opening tells comes before the window.
            const QString step = QString::fromLatin1(c.step) + (opening == 0 ? u"-opened"_s : u"-again"_s);
            std::optional<QString> window;
            int told = 0;
            ambrel::e2e::waitUntil(
                [&] {
                    for (const auto& [id, name] : others(main)) {
                        if (name == thermalWindow) {
                            window = id;
                            continue;
                        }
                        desktop_.settle(id);
                        ++told;
                        desktop_.screenshot(step + u"-message"_s);
                        desktop_.activate(id);
                        desktop_.keys({u"Return"_s});
                        EXPECT_TRUE(desktop_.waitUntilGone(id));
                    }
                    return window.has_value();
                },
                30000);
            ASSERT_TRUE(window);
            desktop_.settle(*window);
            EXPECT_EQ(told, opening == 0 ? 1 : 0);
            desktop_.screenshot(step + u"-window"_s);
            desktop_.activate(*window);
            desktop_.click(*window, kThermalClose);
            ASSERT_TRUE(desktop_.waitUntilGone(*window));
            if (opening > 0) continue;
            EXPECT_EQ(read(u"Preferences/ThermPrefs.prf.damaged"_s), bytes);
            const QList<QByteArray> written = read(u"Preferences/ThermPrefs.prf"_s).split('\n');
            ASSERT_EQ(written.size(), 31);  // 30 lines, each ended
            // Line 1, empty, leaves the queue that the window shows.
            for (int n = 2; n <= c.taken; ++n) EXPECT_EQ(written[n - 1], lines[n - 1]) << "line " << n;
            // Print speed to resolution: the window's own from the line that shows the break on.
            for (int n = 8; n <= 12; ++n) {
                EXPECT_EQ(written[n - 1], n <= c.taken ? lines[n - 1] : own[n - 8]) << "line " << n;
            }
        }
    }
    quit();
}

// The access-password file with the passwords "boss" (full access) and "editor" (editing).
QByteArray wholePasswords() {
    return records(
        {"pbkdf2:true", hashOf("boss", "0123456789abcdef"), "", hashOf("editor", "fedcba9876543210"), "", "", ""});
}
// Two bytes of its full-access record broken where its salt and key are written.
QByteArray fullAccessBroken(QByteArray bytes) {
    const qsizetype hash = bytes.indexOf("pbkdf2-sha256$1000$");
    bytes[hash + 22] = '*';
    bytes[hash + 60] = '*';
    return bytes;
}
// Cut before the editor's record.
QByteArray editorCut(const QByteArray& bytes) {
    return bytes.left(bytes.indexOf("pbkdf2-sha256$", bytes.indexOf("pbkdf2-sha256$") + 10) - 1);
}
const QString kPasswords = u"Preferences/AMPrpss.prf"_s;

// Access-password files as the start meets them: each damage told once, the passwords that could
// be read logging on and the file left as it is (never "passwords on" with none to open); bytes
// after a whole file told and left out at the save.
TEST_F(DamagedFilesRoadTest, DamagedAccessPasswordFilesAreToldOnceAndNeverLockEveryoneOut) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    quit();
    const QByteArray whole = wholePasswords();
    QByteArray noise(200, '\0');
    for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 151 + 7) % 256);
    struct Case {
        const char* step;
        QByteArray bytes;
        QString password;  // typed at the prompt
        QByteArray after;  // the file when the program has ended
    } const cases[] = {
        {"cut", editorCut(whole), u"boss"_s, {}},
        {"broken", fullAccessBroken(whole), u"editor"_s, {}},
        {"appended", whole + noise, u"boss"_s, whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        write(kPasswords, c.bytes);
        QFile::remove(file(kPasswords + u".damaged"_s));
        const Start start = startAgain(QString::fromLatin1(c.step), c.password);
        EXPECT_EQ(start.messages, 1);
        EXPECT_TRUE(start.prompted);
        ASSERT_TRUE(start.main);
        quit();
        EXPECT_EQ(read(kPasswords + u".damaged"_s), c.bytes);
        EXPECT_EQ(read(kPasswords), c.after.isEmpty() ? c.bytes : c.after) << "written back";
    }
}

// A file of passwords off broken in its first record, and one with no password that opens: the
// first told and opened without a prompt (every password record read and empty, no password was
// ever set), the second told and locked, until the way back the message tells is taken.
TEST_F(DamagedFilesRoadTest, APasswordsOffFileBrokenInItsFirstRecordOpensAndOneWithNoPasswordThatOpensDoesNot) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    quit();
    // The program's own file of passwords off, two bytes of its first record broken.
    QByteArray offBroken = records({"pbkdf2:false", "", "", "", "", "", ""});
    offBroken[3] = '#';
    offBroken[8] = '#';
    write(kPasswords, offBroken);
    const Start opened = startAgain(u"off-broken"_s, {});
    EXPECT_EQ(opened.messages, 1);
    EXPECT_FALSE(opened.prompted);
    ASSERT_TRUE(opened.main);
    quit();
    EXPECT_EQ(read(kPasswords + u".damaged"_s), offBroken);
    EXPECT_EQ(read(kPasswords), offBroken) << "written back";

    // No password that opens: the full-access one broken, the editor's cut away. The program asks,
    // and nothing typed opens it; the file stays as it was.
    const QByteArray none = editorCut(fullAccessBroken(wholePasswords()));
    write(kPasswords, none);
    const Start locked = startAgain(u"locked"_s, u"boss"_s);
    EXPECT_EQ(locked.messages, 1);
    EXPECT_TRUE(locked.prompted);
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));
    EXPECT_EQ(read(kPasswords), none);
    // The way back the message tells: the file removed, the program starts without asking.
    ASSERT_TRUE(QFile::remove(file(kPasswords)));
    const Start open = startAgain(u"removed"_s, {});
    EXPECT_EQ(open.messages, 0);
    EXPECT_FALSE(open.prompted);
    ASSERT_TRUE(open.main);
    quit();
}

}  // namespace
