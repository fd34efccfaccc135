#include "labels/QueryPlaceholders.h"

#include "core/Init.h"
#include "labels/FieldFormats.h"
#include "platform/Text.h"

#include <QHash>

namespace ambrel::parselabels {

BoundQuery bindPlaceholders(const QString& statement, const std::function<PlaceholderValue(const QString&)>& valueOf,
                            const PlaceholderOptions& options) {
    BoundQuery bound;
    QHash<QString, PlaceholderValue> known;  // every occurrence of a name takes one value
    qsizetype copied = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = statement.indexOf(QStringLiteral("%<"), from);
        if (open < 0) break;
        const qsizetype close = statement.indexOf(u'>', open + 2);
        if (close < 0) break;

        qsizetype start = open;
        QString name = platform::withoutCode194(statement.mid(open + 2, close - open - 2));
        if (options.dateForm && open > 0 && statement.at(open - 1) == u'd') {
            --start;
            name.prepend(u'd');
        }
        qsizetype end = close + 1;
        if (start > 0 && end < statement.size() && statement.at(start - 1) == u'\'' && statement.at(end) == u'\'') {
            --start;
            ++end;
        }
        if (!known.contains(name)) known.insert(name, valueOf(name));
        const PlaceholderValue& value = known[name];

        bound.statement += statement.mid(copied, start - copied);
        if (value.list.isEmpty()) {
            bound.statement += u'?';
            bound.values.append(value.text);
        } else {
            QStringList markers;
            for (const QString& entry : value.list) {
                markers.append(QStringLiteral("?"));
                bound.values.append(entry);
            }
            bound.statement += markers.join(QStringLiteral(" or itemfield0 = "));
        }
        copied = from = end;
    }
    bound.statement += statement.mid(copied);
    return bound;
}

QString databaseForKey(const QString& key) {
    if (platform::sameText(key, u"ambrelitems")) return init::itemsbase;
    if (platform::sameText(key, u"ambrelusers")) return init::userbase;
    if (platform::sameText(key, u"ambrelloc")) return init::locbase;
    if (platform::sameText(key, u"ambrellog")) return init::logbase;
    return key;
}

bool isConfiguredDatabase(const QString& name) {
    for (const QString* configured : {&init::itemsbase, &init::userbase, &init::locbase, &init::logbase}) {
        if (platform::sameText(name, *configured)) return true;
    }
    return false;
}

}  // namespace ambrel::parselabels
