#include "data/search/LikePattern.h"

#include <QChar>

namespace ambrel::databaseutils {

namespace {

// Standard SQL takes any escape character; this one is the same on every back end.
constexpr QChar kEscape = u'!';

// "%", "_", SQL Server's "[" and the escape character itself each come after the escape character.
QString literalPattern(const QString& text) {
    QString pattern;
    pattern.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (c == kEscape || c == u'%' || c == u'_' || c == u'[') pattern.append(kEscape);
        pattern.append(c);
    }
    return pattern;
}

}  // namespace

QString likeTest(const QString& column) { return column + QStringLiteral(" like ? escape '") + kEscape + u'\''; }

QString containingPattern(const QString& text) { return u'%' + literalPattern(text) + u'%'; }

QString startingPattern(const QString& text) { return literalPattern(text) + u'%'; }

QString shapePattern(const QString& before, qsizetype characters, const QString& after) {
    return literalPattern(before) + QString(characters, u'_') + literalPattern(after);
}

}  // namespace ambrel::databaseutils
