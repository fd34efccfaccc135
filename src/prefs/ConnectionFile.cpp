#include "prefs/ConnectionFile.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "platform/AtomicWriter.h"
#include "platform/Numbers.h"
#include "prefs/CredentialsFile.h"
#include "prefs/PrefsFolder.h"

#include <limits>
#include <vector>

namespace ambrel::init {

namespace {

const QString kConnectionFileName = QStringLiteral("AMdbase.prf");

// A global that holds one of the file's coded numbers (an enum), written as decimal digits.
struct CodeRef {
    int (*get)() = nullptr;
    void (*set)(int code) = nullptr;
};

// One line of the connection file: where its value lives, what an empty line becomes and how the
// file's absence treats it. The reader and the writer both walk this table.
struct ConnectionLine {
    QString* text = nullptr;       // a text global, or
    CodeRef number;                // a coded number
    QString emptyDefault;          // replaces an empty line; empty: the line stays as read
    bool optional = false;         // read only when the file goes on past the line before
    bool keptWithoutFile = false;  // the defaults of a missing file leave it alone
};

const std::vector<ConnectionLine>& connectionLines() {
    const Globals& fresh = defaults();
    static const std::vector<ConnectionLine> lines = {
        {.text = &datastore::host},  // 1
        {.number = {.get = [] { return static_cast<int>(datastore::server); },
                    .set = [](int code) { datastore::server = static_cast<platform::DatabaseBackend>(code); }},
         .keptWithoutFile = true},                                     // 2
        {.text = &datastore::databasename, .keptWithoutFile = true},   // 3
        {.text = &itemsbase, .emptyDefault = fresh.itemsbase},         // 4
        {.text = &userbase, .emptyDefault = fresh.userbase},           // 5
        {.text = &logbase, .emptyDefault = fresh.logbase},             // 6
        {.text = &dispbase, .emptyDefault = fresh.dispbase},           // 7
        {.text = &datastore::host2, .emptyDefault = fresh.userbase},   // 8
        {.text = &datastore::host3, .emptyDefault = fresh.logbase},    // 9
        {.text = &datastore::host4, .emptyDefault = fresh.itemsbase},  // 10
        {.text = &datastore::host5, .emptyDefault = fresh.locbase},    // 11
        {.text = &locbase, .emptyDefault = fresh.locbase},             // 12
        {.text = &datastore::datalocation, .optional = true},          // 13
        {.number = {.get = [] { return static_cast<int>(databaseutils::servertype); },
                    .set = [](int code) { databaseutils::servertype = static_cast<databaseutils::OdbcDialect>(code); }},
         .optional = true},  // 14
    };
    return lines;
}

int numberFromLine(const QString& line) {
    const qint64 value = platform::leadingInteger(line);
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

void store(const ConnectionLine& line, const QString& text) {
    if (line.text == nullptr) {
        line.number.set(numberFromLine(text));
        return;
    }
    *line.text = text.isEmpty() && !line.emptyDefault.isEmpty() ? line.emptyDefault : text;
    if (line.text == &datastore::datalocation) prefsdictionary.setValue(QStringLiteral("datalocation"), text);
}

// The values of a set-up that has no connection file yet.
void loadDefaults() {
    for (const ConnectionLine& line : connectionLines()) {
        if (!line.keptWithoutFile) store(line, QString());
    }
}

}  // namespace

platform::Status savedbaseprefs() {
    preffolder();
    const QString path = preffile(kConnectionFileName);
    if (path.isEmpty()) return platform::Status::failure(QStringLiteral("No preferences folder"));
    QString text;
    for (const ConnectionLine& line : connectionLines()) {
        if (line.text == &datastore::datalocation && datastore::nextdatalocation) {
            text += *datastore::nextdatalocation;
        } else {
            text += line.text == nullptr ? QString::number(line.number.get()) : *line.text;
        }
        text += u'\n';
    }
    if (const platform::Status written = platform::AtomicWriter::writeFile(path, text.toUtf8()); !written) {
        return platform::Status::failure(path + QStringLiteral(": ") + written.reason());
    }
    return platform::Status::success();
}

platform::Status getdbaseprefs() {
    datastore::nextdatalocation.reset();
    preffolder();
    const PrefFileBytes file = readpreffile(preffile(kConnectionFileName));
    switch (file.state) {
        case PrefFileBytes::State::Missing:
            initialsetup = SetupState::NotConfigured;
            loadDefaults();
            return platform::Status::success();
        case PrefFileBytes::State::CannotOpen:
        case PrefFileBytes::State::ReadError:
            // The program goes on with the defaults, which may not be the operator's back end.
            loadDefaults();
            return platform::Status::success().note(platform::withCause(
                QStringLiteral("The connection settings could not be read from ") + preffile(kConnectionFileName) +
                    QStringLiteral("; the default settings are used."),
                file.reason));
        case PrefFileBytes::State::Read:
            break;
    }
    const QStringList lines = preflines(file.bytes);
    const auto& table = connectionLines();
    for (qsizetype i = 0; i < qsizetype(table.size()); ++i) {
        // Lines 1 to 12 are read whatever the file holds (a missing one reads as empty); the
        // optional ones only while the file goes on.
        if (table[i].optional && i >= lines.size()) break;
        store(table[i], lines.value(i));
    }
    readdbasecredentials();
    return platform::Status::success();
}

}  // namespace ambrel::init
