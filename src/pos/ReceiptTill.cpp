/*
 * Runs a till from files in one folder: it prices a typed code, takes the units from stock,
 * records and prints the line, then takes the tender. start() comes first, since it loads the
 * counter and the settings. A sale then goes through finditem, whose entry the caller hands to
 * addtransaction, and through paytransaction, which fixes the amount that checkok measures the
 * tender against. runningTotal_, amountDue_ and transaction_ carry the sale between these calls.
 */
#include "pos/ReceiptTill.h"

#include "core/Init.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/RecordSet.h"
#include "platform/SqlDatabase.h"

#include <QDir>

namespace ambrel::pos {

namespace {

using platform::Status;

constexpr int kLongest = 255;

// The tax on an amount, rounded once: at a product's own rate, a fraction ("0.175"), or where it has
// none at the rate of the settings, in per cent; the till has no rate of its own.
Money taxOf(Money amount, const QString& fraction = {}) {
    if (fraction.isEmpty()) return amount.percent(init::prefsdictionary.text(QStringLiteral("vatrate")));
    // Multiplying by 100 first turns the fraction into a percentage: 10.00 at "0.175" is 1000
    // cents, then 100000, and 0.175 per cent of that is 175 cents, or 1.75.
    return Money::fromCents(amount.cents() * 100).percent(fraction);
}

QString padded(const QString& text, int width, bool right) {
    if (text.size() >= width) return text;
    const QString blanks(width - text.size(), u' ');
    return right ? blanks + text : text + blanks;
}

}  // namespace

QByteArray lengthPrefixed(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > kLongest) {
        // Back to the start of the character that the cut would split.
        qsizetype end = kLongest;
        while (end > 0 && (static_cast<unsigned char>(bytes.at(end)) & 0xC0) == 0x80) --end;
        // Bytes of the form 10xxxxxx continue a character, and `end` is the first byte dropped.
        // With 254 letters and then a three-byte "€", byte 255 is a continuation and byte 254 the
        // start, so 254 bytes are kept.
        bytes.truncate(end);
    }
    return char(bytes.size()) + bytes;
}

QStringList readLengthPrefixed(const QByteArray& bytes, int count) {
    QStringList texts;
    qsizetype at = 0;
    while (texts.size() < count && at < bytes.size()) {
        // Read as unsigned, or lengths from 128 to 255 could come out negative and move `at`
        // backwards.
        const int length = static_cast<unsigned char>(bytes.at(at));
        texts << QString::fromUtf8(bytes.mid(at + 1, length));
        at += 1 + length;
    }
    return texts;
}

// The order of the six strings is the file format: readSettings takes them by position, so both
// must change together. Numbers are stored as decimal text.
QByteArray settingsBytes(const ReceiptSettings& settings) {
    return lengthPrefixed(settings.businessName) + lengthPrefixed(settings.header2) +
           lengthPrefixed(settings.vatNumber) + lengthPrefixed(QString::number(settings.endLines)) +
           lengthPrefixed(QString::number(settings.startLines)) + lengthPrefixed(QString::number(settings.cashDrawer));
}

ReceiptSettings readSettings(const QByteArray& bytes) {
    // A file that ends early gives fewer than six strings; the loop fills up with blanks, because
    // at() must not go past the end of the list.
    QStringList texts = readLengthPrefixed(bytes, 6);
    while (texts.size() < 6) texts << QString();
    const auto whole = [](const QString& text) { return static_cast<int>(platform::leadingInteger(text)); };
    return {.businessName = texts.at(0),
            .header2 = texts.at(1),
            .vatNumber = texts.at(2),
            .endLines = whole(texts.at(3)),
            .startLines = whole(texts.at(4)),
            .cashDrawer = whole(texts.at(5))};
}

QString receiptLine(const QString& first, const QString& second, const QString& third, const QString& fourth) {
    return padded(first, 5, false) + padded(second, 15, false) + padded(third, 10, true) + padded(fourth, 10, true) +
           u'\n';
}

QString saleReceiptLine(const QString& quantity, const QString& description, const QString& unitPrice,
                        const QString& lineTotal) {
    return receiptLine(quantity, description.left(14), unitPrice, lineTotal);
}

QString centredLine(const QString& text) {
    // Half the 40 columns less half the text: 12 characters get 20 - 6 = 14 blanks on each side.
    // From 40 characters on there are none and the text prints whole.
    const int blanks = 20 - static_cast<int>(text.size()) / 2;
    const QString side(blanks > 0 ? blanks : 0, u' ');
    return side + text + side + u'\n';
}

ReceiptTill::ReceiptTill(QString folder, Printer printer) : folder_(std::move(folder)), printer_(std::move(printer)) {}

QString ReceiptTill::file(const QString& name) const { return QDir(folder_).filePath(name); }

// A slash in the name would be taken as a folder separator, so the date's slashes become hyphens.
QString ReceiptTill::dayFile(const QString& prefix, const QDateTime& moment) const {
    return file(prefix + platform::shortDate(moment.date()).replace(u'/', u'-') + QStringLiteral(".csv"));
}

ReceiptTill::Printer ReceiptTill::portPrinter(std::function<int(const QByteArray&)> port) {
    return [port = std::move(port)](const QString& line) {
        const int result = port(line.toUtf8());
        if (result == 0) return Status::success();
        return Status::failure(
            platform::Code::Unavailable,
            QStringLiteral("The receipt printer did not take the line (its port answered %1).").arg(result));
    };
}

Status ReceiptTill::print(const QStringList& lines) {
    // Printing switched off, or no printer given, counts as success, so a sale is recorded the
    // same way without paper. Calling an empty std::function would throw.
    if (settings_.cashDrawer != 1 || !printer_) return Status::success();
    for (const QString& line : lines) {
        if (Status printed = printer_(line); !printed) return printed;
    }
    return Status::success();
}

Status ReceiptTill::writeCounter() {
    return platform::writeBinaryFile(file(QStringLiteral("BrontelPrefs")),
                                     lengthPrefixed(QString::number(transaction_)));
}

// Files that exist are read and not replaced. One that cannot be read ends the start-up before
// started_ is set, while a failure to create a missing one is only noted in the status and the
// start-up goes on.
Status ReceiptTill::start() {
    if (!platform::folderExists(folder_)) {
        return Status::failure(
            platform::Code::NotFound,
            QStringLiteral("The till's folder %1 is not there.").arg(QDir::toNativeSeparators(folder_)));
    }
    Status status = Status::success();
    const QString counter = file(QStringLiteral("BrontelPrefs"));
    if (platform::fileExists(counter)) {
        const platform::Result<QByteArray> bytes = platform::readBinaryFile(counter);
        if (!bytes) return bytes.status();
        transaction_ = static_cast<int>(platform::leadingInteger(readLengthPrefixed(*bytes, 1).value(0)));
    } else {
        transaction_ = 1;
        status.note(writeCounter());
    }
    const QString settings = file(QStringLiteral("SettingsPrefs"));
    if (platform::fileExists(settings)) {
        const platform::Result<QByteArray> bytes = platform::readBinaryFile(settings);
        if (!bytes) return bytes.status();
        settings_ = readSettings(*bytes);
    } else {
        settings_ = ReceiptSettings();
        status.note(platform::writeBinaryFile(settings, settingsBytes(settings_)));
    }

    const QString products = file(QStringLiteral("BrontelDB"));
    if (!platform::fileExists(products)) {
        platform::SqlDatabase db({.driver = QStringLiteral("QSQLITE"), .file = products, .createFile = true});
        QStringList columns;
        // Makes 33 text columns, e0 to e32. finditem matches a code against e1 and e26, and takes
        // the net price from e17 and the tax rate from e27.
        for (int n = 0; n <= 32; ++n) columns << QStringLiteral("e%1 VarChar").arg(n);
        if (!db.connect() ||
            !db.execute(QStringLiteral("create table products (%1, primary key (e1))").arg(columns.join(u", ")))) {
            status.note(db.errorMessage());
        }
        db.close();
    }

    const QDateTime now = platform::now();
    // The headings fix the order of the fields that addtransaction and checkok append, so they
    // have to change together.
    const std::pair<const char*, const char*> dayFiles[] = {
        {"ReceiptsDB", "Transaction Num,Date,Time,Quantity,ItemCode,Amount,Line Total,Vat Total\n"},
        {"ReceiptTotalsDB", "Transaction Num,Date,Time,Amount,User\n"}};
    for (const auto& [prefix, heading] : dayFiles) {
        const QString day = dayFile(QString::fromLatin1(prefix), now);
        if (!platform::fileExists(day)) status.note(platform::appendTextFile(day, QString::fromLatin1(heading)));
    }
    started_ = true;
    return status;
}

Status ReceiptTill::saveSettings(const ReceiptSettings& settings) {
    settings_ = settings;
    return platform::writeBinaryFile(file(QStringLiteral("SettingsPrefs")), settingsBytes(settings_));
}

// An empty optional is a success with nothing to sell. For a product the stock is already written
// when the entry returns, yet the entry must still go to addtransaction to be listed and recorded.
platform::Result<std::optional<TillEntry>> ReceiptTill::finditem(const QString& code, const QString& quantityText) {
    using Found = platform::Result<std::optional<TillEntry>>;
    if (code.trimmed().isEmpty()) return std::optional<TillEntry>();
    const qint64 quantity = platform::leadingInteger(quantityText);
    TillEntry entry{.code = code, .quantity = quantityText};

    if (const QChar sign = code.at(0); sign == u'£' || sign == u'$' || sign == u'€') {
        entry.description = QStringLiteral("Cash Item");
        Money vat;
        // The sign and the "v" are stripped and the rest is an amount before tax. For "£12v" twice
        // at a settings rate of 17.5, the unit is 12.00 + 2.10 = 14.10, the tax on 24.00 is 4.20
        // and the line total 28.20.
        if (code.size() > 1 && code.endsWith(u'v')) {
            const Money net = Money::fromText(QStringView(code).mid(1, code.size() - 2));
            entry.unitPrice = (net + taxOf(net)).toText();
            vat = taxOf(net * quantity);
        } else {
            // Without the "v" the typed amount is the price to charge, and the line's tax stays at
            // zero.
            entry.unitPrice = code.mid(1);
        }
        entry.lineTotal = (Money::fromText(entry.unitPrice) * quantity).toText();
        entry.vat = vat.toText();
        return std::optional<TillEntry>(entry);
    }

    // The product's stock is read and written in one transaction that holds the file from its
    // begin, so that a sale at another copy of the till in between is not written over.
    platform::SqlDatabase db({.driver = QStringLiteral("QSQLITE"),
                              .file = file(QStringLiteral("BrontelDB")),
                              .beginStatement = QStringLiteral("begin immediate"),
                              .transactionBusyTimeoutMilliseconds = 5000});
    if (!db.connect()) return Found::failure(db.errorMessage());
    // SQLite's immediate begin takes the write lock before the select, so the stock read below
    // cannot change until the commit; a lock held elsewhere is waited for up to 5 seconds.
    if (!db.writeTransaction()) return Found::failure(db.errorMessage());
    const std::unique_ptr<platform::RecordSet> rows =
        db.select(QStringLiteral("select * from products where e1 = ? or e26 = ?"), {code, code});
    if (!rows) return Found::failure(db.errorMessage());
    if (rows->eof()) return Found::failure(platform::Code::NotFound, QStringLiteral("No Items Found"));
    const auto column = [&rows](const char* name) {
        const auto field = rows->field(QString::fromLatin1(name));
        return field ? field->stringValue() : QString();
    };
    const Money net = Money::fromText(column("e17"));
    // A return is taken back only against a receipt that covers it.
    if (quantity == 0 || (quantity < 0 && runningTotal_ - net < Money())) return std::optional<TillEntry>();
    const QString rate = column("e27");
    // The tax is rounded here for one unit and then multiplied, while entry.vat is rounded once on
    // the whole line, so the two can differ by some cents.
    const Money unit = net + taxOf(net, rate);
    entry.description = column("e2");
    entry.unitPrice = unit.toText();
    entry.lineTotal = (unit * quantity).toText();
    entry.vat = taxOf(net * quantity, rate).toText();
    // The product may have been found by e26, so its own e1 is kept for the update.
    const QString key = column("e1");
    // A sale lowers both counts and a return, whose quantity is negative, raises them: 10 less -2
    // is 12. The fields have to be read before the rows are closed.
    const QString stock13 = QString::number(platform::leadingInteger(column("e13")) - quantity);
    const QString stock15 = QString::number(platform::leadingInteger(column("e15")) - quantity);
    rows->close();
    if (!db.execute(QStringLiteral("update products set e13 = ?, e15 = ? where e1 = ?"), {stock13, stock15, key}) ||
        !db.commit()) {
        return Found::failure(db.errorMessage());
    }
    db.close();
    return std::optional<TillEntry>(entry);
}

Status ReceiptTill::addtransaction(const TillEntry& entry) {
    const QDateTime fileDate = platform::now();
    lines_.prepend(entry);
    runningTotal_ = Money();
    // Added up afresh from the listed lines, so returns, with their negative totals, bring it
    // down.
    for (const TillEntry& line : lines_) runningTotal_ += Money::fromText(line.lineTotal);
    const QDateTime moment = platform::now();
    const QStringList record{QString::number(transaction_),
                             platform::shortDate(moment.date()),
                             platform::shortTime(moment.time()),
                             entry.quantity,
                             entry.code,
                             entry.unitPrice,
                             entry.lineTotal,
                             entry.vat};
    // Recorded before it is printed: a receipt printer that fails leaves the day's file whole.
    if (Status recorded =
            platform::appendTextFile(dayFile(QStringLiteral("ReceiptsDB"), fileDate), record.join(u',') + u'\n');
        !recorded)
        return recorded;
    return print({saleReceiptLine(entry.quantity, entry.description, entry.unitPrice, entry.lineTotal)});
}

// Must come before checkok, which compares with amountDue_. The amount is a copy, so a line added
// afterwards changes what is due only when this is called again.
Status ReceiptTill::paytransaction() {
    ++transaction_;
    paid_ = false;
    amountDue_ = runningTotal_;
    return writeCounter();
}

platform::Result<Money> ReceiptTill::checkok(const QString& tendered) {
    const QDateTime fileDate = platform::now();
    const Money given = Money::fromText(tendered);
    const Money change = given - amountDue_;
    // Exact money passes with a change of zero. A short tender returns before anything is marked,
    // recorded or printed: with 14.10 due, 10.00 is refused and 20.00 gives 5.90.
    if (change < Money()) {
        return platform::Result<Money>::failure(platform::Code::Refused,
                                                QStringLiteral("Please tender correct amount"));
    }
    paid_ = true;
    const QDateTime moment = platform::now();
    const Status recorded =
        platform::appendTextFile(dayFile(QStringLiteral("ReceiptTotalsDB"), fileDate),
                                 QStringList{QString::number(transaction_), platform::shortDate(moment.date()),
                                             platform::shortTime(moment.time()), amountDue_.toText(), QString()}
                                         .join(u',') +
                                     u'\n');
    QStringList receipt{receiptLine({}, {}, QStringLiteral("Total:"), amountDue_.toText()),
                        receiptLine({}, {}, QStringLiteral("Tendered:"), given.toText()),
                        receiptLine({}, {}, QStringLiteral("Change:"), change.toText()),
                        QStringLiteral("\n"),
                        receiptLine(QString::number(transaction_), padded(platform::shortDate(moment.date()), 15, true),
                                    QString(10, u' '), platform::shortTime(moment.time())),
                        QStringLiteral(" You were served by:") + QString(15, u' ') + u'\n'};
    // The blank lines feed this receipt out and start the next. The heading below is printed ahead
    // for the next sale, whose lines follow one by one as they are added.
    for (const int count : {settings_.endLines, settings_.startLines}) {
        for (int n = 0; n < count; ++n) receipt << QStringLiteral("    \n");
    }
    for (const QString& header : {settings_.businessName, settings_.header2, settings_.vatNumber}) {
        receipt << centredLine(header);
    }
    receipt << QStringLiteral("\n")
            << receiptLine(QStringLiteral("Qu"), QStringLiteral("Item"), QStringLiteral("Cost"),
                           QStringLiteral("Line"));
    // The tender is taken whatever the printer does: the receipt stops at a line it refuses.
    const Status printed = print(receipt);
    // A failed record is reported ahead of a failed print. In both cases paid_ is already true, so
    // a failure from here does not mean that the tender was refused.
    if (!recorded) return recorded;
    if (!printed) return printed;
    return change;
}

Status ReceiptTill::close() {
    // Before the start-up the count runs from 0, so writing it then would put 1 over the number on
    // file.
    ++transaction_;
    return started_ ? writeCounter() : Status::success();
}

}  // namespace ambrel::pos
