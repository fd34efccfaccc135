/*
 * Finds a placeholder's value by testing its name against a chain of prefixes, where the first
 * match wins and the digits after the prefix choose the slot. placeholderValue runs that chain and
 * then passes the result through withoutCode194, and currentfieldformat keeps only the text of it.
 * The values come from the main window, the settings, the clock, the job and the record services,
 * so the same name can give another value at a later call.
 */
#include "labels/FieldFormats.h"

#include "core/Init.h"
#include "labels/LabelServices.h"
#include "labels/PrintJob.h"
#include "labels/RelatedFields.h"
#include "labels/WindowLink.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace ambrel::parselabels {

namespace {

// The number that follows a prefix; not a number gives 0.
int numberAfter(const QString& name, qsizetype prefix) {
    return platform::wholeNumber(platform::leadingNumber(QStringView(name).mid(prefix)));
}

bool inRange(int n, int first, int last) { return n >= first && n <= last; }

QString itemField(int n) { return inRange(n, 0, 36) ? window().itemfield(n) : QString(); }

// Numbers 25 to 74 give empty text, as do those outside both ranges.
QString userField(int n) { return inRange(n, 0, 24) || inRange(n, 75, 92) ? window().userfield(n) : QString(); }

// One line of the schedule: the text between its first and second colon.
QString depreciation(int n, const platform::RecordSet* record) {
    const QString schedule = records().calcdepreciation(record);
    if (n < 0) return schedule;
    const QStringList lines = schedule.split(u'\r');
    // Every schedule line ends with CR, so the last piece of the split is empty and k counts the
    // real lines. With three lines k is 3: n = 1 reads index 0, while n = 0 (also a name without a
    // number) and n = 3 or more read index 2, the last line.
    const int k = int(lines.size()) - 1;
    if (k < 1) return {};
    const QString& line = lines.at(n == 0 || n >= k ? k - 1 : n - 1);
    return line.section(u':', 1, 1);
}

PlaceholderValue prompt(QString name) {
    const bool date = name.startsWith(u'd', Qt::CaseInsensitive);
    if (date) name.remove(0, 1);
    int n = numberAfter(name, 1);
    // The record list page keeps its answers three slots further on: "f2" reads slot 2 elsewhere
    // and slot 5 there, in step with the slots showPrompts uses.
    if (window().page() == WindowLink::kRecordListPage) n += 3;
    if (!inRange(n, 0, 7)) return {};

    QString text = window().labstart(n);
    // One closing comma is dropped, so "A1," counts as a single value and not as a list.
    if (text.endsWith(u',')) text.chop(1);
    if (text.contains(u',')) {
        const QStringList entries = text.split(u',');
        // For "A1,A2" the text becomes A1' or itemfield0 = 'A2, which reads as a condition only
        // inside the quotes of a template; the entries are kept apart for binding.
        return {.text = entries.join(QStringLiteral("' or itemfield0 = '")), .list = entries};
    }
    if (!date) return {.text = text};
    const auto day = platform::parseShortDate(text.trimmed());
    // An answer that is no short date gives empty text.
    return {.text = day ? platform::secondsText(platform::secondsSince1904(*day)) : QString()};
}

QString serialId(const PrintJob& job, const QString& kind) {
    const platform::Dictionary& settings = init::prefsdictionary;
    return settings.text(kind + QStringLiteral("prefix")) + job.serialstring +
           settings.text(kind + QStringLiteral("suffix"));
}

PlaceholderValue rawValue(PrintJob& job, const QString& name, const platform::RecordSet* record) {
    using platform::startsWithText;
    if (startsWithText(name, u"search")) return {.text = u'%' + platform::titleCase(window().search()) + u'%'};
    if (startsWithText(name, u"userfield")) return {.text = userField(numberAfter(name, 9))};
    if (startsWithText(name, u"itemfield")) return {.text = itemField(numberAfter(name, 9))};
    if (startsWithText(name, u"CompanyInfo")) {
        const int n = numberAfter(name, 11);
        if (!inRange(n, 0, 20)) return {};
        return {.text = init::prefsdictionary.text(QStringLiteral("companyinfo(%1)").arg(n))};
    }
    if (startsWithText(name, u"Depreciation")) return {.text = depreciation(numberAfter(name, 12), record)};
    // Catches each name that begins with "f", so a longer prefix with that first letter has to be
    // tested above this line.
    if (startsWithText(name, u"f") || startsWithText(name, u"df")) return prompt(name);
    const QDateTime now = platform::now();
    if (startsWithText(name, u"/d")) return {.text = platform::shortDate(now.date())};
    if (startsWithText(name, u"/s")) return {.text = platform::secondsText(now)};
    if (startsWithText(name, u"/t")) return {.text = platform::shortTime(now.time())};
    if (startsWithText(name, u"/c")) return {.text = job.globcount};
    if (startsWithText(name, u"/v")) {
        const int n = numberAfter(name, 2);
        return {.text = inRange(n, 0, kSlots - 1) ? job.globtotal[std::size_t(n)] : QString()};
    }
    if (startsWithText(name, u"*i")) return {.text = serialId(job, QStringLiteral("item"))};
    if (startsWithText(name, u"*u")) return {.text = serialId(job, QStringLiteral("user"))};
    // Puts back the closing bracket that the name comes without: "<abc" is passed on as "abc>".
    if (name.startsWith(u'<')) return {.text = relatedfieldformat(job, name.mid(1) + u'>', record)};
    return {};
}

}  // namespace

PlaceholderValue placeholderValue(PrintJob& job, const QString& name, const platform::RecordSet* record) {
    PlaceholderValue value = rawValue(job, name, record);
    // Search words leave before the step below and keep their text as it is.
    if (platform::startsWithText(name, u"search")) return value;
    value.text = platform::withoutCode194(value.text);
    // A query binds the entries and not the joined text, so they need the same treatment.
    for (QString& entry : value.list) entry = platform::withoutCode194(entry);
    return value;
}

QString currentfieldformat(PrintJob& job, const QString& name, const platform::RecordSet* record) {
    return placeholderValue(job, name, record).text;
}

}  // namespace ambrel::parselabels
