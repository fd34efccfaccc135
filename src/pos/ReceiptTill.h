#pragma once

#include "platform/Money.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The receipt till of the point-of-sale window: a products table of its own (the embedded database
// "BrontelDB"), the receipt settings ("SettingsPrefs"), the till's counter ("BrontelPrefs"), a 40
// column receipt roll and two comma-separated files a day of sale lines and tenders, all in the
// folder "Personalities" beside the program.
namespace ambrel::pos {

using platform::Money;

struct ReceiptSettings {
    QString businessName = QStringLiteral("A Company");
    QString header2 = QStringLiteral("Smallsville");
    QString vatNumber = QStringLiteral("GB 123456789");
    int endLines = 5;
    int startLines = 5;
    int cashDrawer = 1;  // 1: the till prints
};

// Runs of length-prefixed strings: one length byte, then that many bytes of UTF-8. A text longer
// than 255 bytes is cut at a character boundary.
QByteArray lengthPrefixed(const QString& text);
// The first `count` strings; fewer when the bytes end before.
QStringList readLengthPrefixed(const QByteArray& bytes, int count);

QByteArray settingsBytes(const ReceiptSettings& settings);
ReceiptSettings readSettings(const QByteArray& bytes);

// The receipt's lines, each ending in a line feed: four fields of 5, 15, 10 and 10 columns, the
// first two to the left and the others to the right; a text as long as its field or longer is not
// cut, only the description is (to 14 characters).
QString receiptLine(const QString& first, const QString& second, const QString& third, const QString& fourth);
QString saleReceiptLine(const QString& quantity, const QString& description, const QString& unitPrice,
                        const QString& lineTotal);
QString centredLine(const QString& text);

// One line of a till sale, as it is listed, printed and recorded.
struct TillEntry {
    QString code;
    QString quantity;
    QString description;
    QString unitPrice;  // with tax
    QString lineTotal;
    QString vat;
};

class ReceiptTill {
public:
    // Takes one receipt line a call; a line it does not take is refused with the cause.
    using Printer = std::function<platform::Status(const QString& line)>;
    // A printer over a port that answers 0 for a line it took (the plug-in's receipt port).
    static Printer portPrinter(std::function<int(const QByteArray&)> port);

    // `folder` holds the till's files.
    ReceiptTill(QString folder, Printer printer);

    // The till's start-up: the counter and the receipt settings (written with their defaults when
    // missing), the products table and the day's two files with their headings.
    [[nodiscard]] platform::Status start();
    bool started() const { return started_; }
    int transaction() const { return transaction_; }
    const ReceiptSettings& settings() const { return settings_; }
    // Whether the till prints (1) or not, at once; the file keeps its value until the next save.
    void setCashDrawer(int cashDrawer) { settings_.cashDrawer = cashDrawer; }
    [[nodiscard]] platform::Status saveSettings(const ReceiptSettings& settings);

    // A typed code: a cash entry after a currency sign ("£12v": 12 before tax), or a product by
    // either of its codes. Nothing for a blank code, a quantity of 0 or none, and a return worth more
    // than the receipt so far; "No Items Found" for a code of no product.
    [[nodiscard]] platform::Result<std::optional<TillEntry>> finditem(const QString& code, const QString& quantity);
    // Lists the line (newest first), adds it to the receipt, records it in the day's file and prints
    // it; a printer that refuses the line is told.
    [[nodiscard]] platform::Status addtransaction(const TillEntry& entry);
    const QList<TillEntry>& lines() const { return lines_; }
    Money runningTotal() const { return runningTotal_; }

    // The sale is to be paid: the counter moves on (and is written), the amount due is the receipt so far.
    [[nodiscard]] platform::Status paytransaction();
    Money amountDue() const { return amountDue_; }
    bool paid() const { return paid_; }
    // The tender: the change, or "Please tender correct amount" when it is short. An accepted tender
    // is recorded and the rest of the receipt printed, to the first line the printer refuses.
    [[nodiscard]] platform::Result<Money> checkok(const QString& tendered);

    // The window's closing: the counter moves on, written only when the till was started.
    [[nodiscard]] platform::Status close();

private:
    QString file(const QString& name) const;
    QString dayFile(const QString& prefix, const QDateTime& moment) const;
    platform::Status writeCounter();
    // Each line in turn while the receipt settings print; stops at the first line refused.
    platform::Status print(const QStringList& lines);

    QString folder_;
    Printer printer_;
    bool started_ = false;
    int transaction_ = 0;
    // Blank until the start-up reads the file (or writes its defaults).
    ReceiptSettings settings_{
        .businessName = {}, .header2 = {}, .vatNumber = {}, .endLines = 0, .startLines = 0, .cashDrawer = 0};
    QList<TillEntry> lines_;
    Money runningTotal_;
    Money amountDue_;
    bool paid_ = false;
};

}  // namespace ambrel::pos
