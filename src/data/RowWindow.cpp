#include "data/RowWindow.h"

#include "data/SqlDialect.h"

#include <QRegularExpression>

namespace ambrel::databaseutils {

std::optional<Rows> windowselect(platform::Database& db, QString statement, const QVariantList& values, qint64 skip,
                                 qint64 count) {
    const SqlDialect& dialect = SqlDialect::current();
    const QString& form = dialect.rowWindow;
    if (form.isEmpty()) return std::nullopt;
    // Where the window would lose the statement's order it is not taken (a mention of "order by"
    // inside a text makes the caller read every row, which is merely slower).
    static const QRegularExpression ordered(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!dialect.windowKeepsOrder && statement.contains(ordered)) return std::nullopt;
    statement = statement.trimmed();
    // A statement ends before its semicolons; inside the parentheses they would end it there.
    while (statement.endsWith(u';')) statement = statement.chopped(1).trimmed();
    return datasqlselect(db, form.arg(statement), values + QVariantList{count, skip});
}

std::optional<Rows> sortedwindowselect(platform::Database& db, const QString& statement, const QVariantList& values,
                                       const QString& order, qint64 skip, qint64 count) {
    const QString& form = SqlDialect::current().sortedWindow;
    if (form.isEmpty()) return std::nullopt;
    return datasqlselect(db, form.arg(statement.trimmed() + QStringLiteral(" order by ") + order),
                         values + QVariantList{count, skip});
}

}  // namespace ambrel::databaseutils
