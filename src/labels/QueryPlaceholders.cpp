/*
 * Walks a layout's statement from left to right, taking quoted texts and the stretches between
 * them in turn, and builds the bound statement and its value list side by side, so that the n-th
 * "?" belongs to the n-th value. One helper finds the placeholders; the binder gets their values
 * from the caller's function and appends marker and value together. The database functions turn a
 * layout's key into a configured name and open it, checking first that a database outside the
 * configuration exists.
 */
#include "labels/QueryPlaceholders.h"

#include "core/Init.h"
#include "labels/FieldFormats.h"
#include "platform/Text.h"

#include <QHash>

namespace ambrel::parselabels {

namespace {

// A placeholder found in a text: where it starts (its "d" included) and ends, and its name.
struct Placeholder {
    qsizetype start = -1;
    qsizetype end = -1;  // one past the ">"
    QString name;
};

// Gives the first complete placeholder at or after `from`, or a start of -1. With the date form,
// "d%<f1>" has its "%<" at 1 and its ">" at 5, and comes back as start 0, end 6 and name "df1", so
// the "d" is not copied into the statement.
Placeholder findPlaceholder(QStringView text, qsizetype from, const PlaceholderOptions& options) {
    const qsizetype open = text.indexOf(u"%<", from);
    if (open < 0) return {};
    const qsizetype close = text.indexOf(u'>', open + 2);
    if (close < 0) return {};
    Placeholder found{.start = open,
                      .end = close + 1,
                      .name = platform::withoutCode194(text.mid(open + 2, close - open - 2).toString())};
    if (options.dateForm && open > 0 && text.at(open - 1) == u'd') {
        --found.start;
        found.name.prepend(u'd');
    }
    return found;
}

class Binder {
public:
    Binder(const std::function<PlaceholderValue(const QString&)>& valueOf, const PlaceholderOptions& options)
        : valueOf_(valueOf), options_(options) {}

    // Asks the caller's function once per name. The reference points into the hash, so use it
    // before asking for another name, whose insertion may move the entries.
    const PlaceholderValue& value(const QString& name) {
        if (!known_.contains(name)) known_.insert(name, valueOf_(name));
        return known_[name];
    }

    // A placeholder that stands alone: "?", or one "?" per entry of a prompt list.
    void bindAlone(const Placeholder& placeholder) {
        const PlaceholderValue& bound = value(placeholder.name);
        if (bound.list.isEmpty()) {
            query.statement += u'?';
            query.values.append(bound.text);
            return;
        }
        QStringList markers;
        for (const QString& entry : bound.list) {
            markers.append(QStringLiteral("?"));
            query.values.append(entry);
        }
        // The statement must already hold the first comparison: after "itemfield0 = ", a list of
        // two entries gives "itemfield0 = ? or itemfield0 = ?".
        query.statement += markers.join(QStringLiteral(" or itemfield0 = "));
    }

    // A quoted text (without its quotes, quotes inside still doubled) that holds placeholders.
    bool bindQuoted(QStringView literal) {
        const Placeholder first = findPlaceholder(literal, 0, options_);
        if (first.start < 0) return false;
        // A list expands only when the placeholder fills the quotes; mixed with other text, just
        // the value's single text is used below.
        if (first.start == 0 && first.end == literal.size()) {
            bindAlone(first);
            return true;
        }
        // The literal's own quotes are doubled, the values' are as typed: only the literal's parts
        // are undoubled, before the values go between them.
        const auto own = [](QStringView part) {
            return part.toString().replace(QStringLiteral("''"), QStringLiteral("'"));
        };
        QString text;
        qsizetype copied = 0;
        for (Placeholder found = first; found.start >= 0; found = findPlaceholder(literal, copied, options_)) {
            text += own(literal.mid(copied, found.start - copied));
            text += value(found.name).text;
            copied = found.end;
        }
        text += own(literal.mid(copied));
        // One marker replaces the literal and its quotes: 'it''s %<n>' with the value x binds
        // "it's x".
        query.statement += u'?';
        query.values.append(text);
        return true;
    }

    BoundQuery query;

private:
    const std::function<PlaceholderValue(const QString&)>& valueOf_;
    PlaceholderOptions options_;
    QHash<QString, PlaceholderValue> known_;  // every occurrence of a name takes one value
};

}  // namespace

BoundQuery bindPlaceholders(const QString& statement, const std::function<PlaceholderValue(const QString&)>& valueOf,
                            const PlaceholderOptions& options) {
    Binder binder(valueOf, options);
    // An alias of the binder's statement: text copied here and markers added by the binder must
    // land in one string, in reading order.
    QString& out = binder.query.statement;
    const QStringView text(statement);
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == u'\'') {
            qsizetype close = i + 1;
            // Finds the closing quote, stepping over doubled ones: in 'a''b' the pair at 2 and 3
            // is skipped and the text closes at 5.
            while (close < text.size()) {
                if (text.at(close) != u'\'') {
                    ++close;
                } else if (close + 1 < text.size() && text.at(close + 1) == u'\'') {
                    close += 2;
                } else {
                    break;
                }
            }
            if (close >= text.size()) break;  // an unterminated text stays as written
            if (!binder.bindQuoted(text.mid(i + 1, close - i - 1))) out += text.mid(i, close - i + 1);
            i = close + 1;
            continue;
        }
        const Placeholder found = findPlaceholder(text, i, options);
        const qsizetype quote = text.indexOf(u'\'', i);
        // A quote that comes first is left for the next round, or a placeholder inside it would be
        // bound as if it stood outside. The position still advances, since a quote at `i` was
        // handled above.
        if (found.start < 0 || (quote >= 0 && quote < found.start)) {
            const qsizetype next = quote < 0 ? text.size() : quote;
            out += text.mid(i, next - i);
            i = next;
            continue;
        }
        out += text.mid(i, found.start - i);
        binder.bindAlone(found);
        i = found.end;
    }
    // Adds text only after an unterminated quote, where `i` still stands on that quote; otherwise
    // nothing is left.
    out += text.mid(i);
    return binder.query;
}

QString databaseForKey(const QString& key) {
    if (platform::sameText(key, u"ambrelitems")) return init::itemsbase;
    if (platform::sameText(key, u"ambrelusers")) return init::userbase;
    if (platform::sameText(key, u"ambrelloc")) return init::locbase;
    if (platform::sameText(key, u"ambrellog")) return init::logbase;
    return key;
}

// Compares names, not keys, so a key goes through databaseForKey first. A print job reads any
// source refused here as a CSV file.
bool isConfiguredDatabase(const QString& name) {
    for (const QString* configured : {&init::itemsbase, &init::userbase, &init::locbase, &init::logbase}) {
        if (platform::sameText(name, *configured)) return true;
    }
    return false;
}

databaseutils::OpenDatabase openLayoutDatabase(const QString& key) {
    const QString name = databaseForKey(key);
    if (!isConfiguredDatabase(name)) {
        const databaseutils::Presence there = databaseutils::dbdatabaseexists(name);
        if (!there) {
            // The message is left empty; the notes of the existence check travel with the failure
            // to the caller.
            return databaseutils::OpenDatabase(
                platform::Status::failure(platform::Code::NotFound, QString()).after(there.notes));
        }
    }
    return databaseutils::OpenDatabase(name);
}

}  // namespace ambrel::parselabels
