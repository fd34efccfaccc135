#pragma once

#include "sharing/WebPages.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <list>
#include <optional>

namespace ambrel::sharing {

// The outcomes of the booking forms posted to the web booking server, each kept a while under a mark
// of its own for the page that shows it. The answer to a post sends the browser to that page (303
// See Other, RFC 9110 15.4.4), so that reloading it, or going back or forward to it, shows the
// outcome again and books nothing; from its second showing on, the page says that the form was
// already sent. The newest thousand are kept, an hour at most, and only while the server runs; a
// mark no longer kept is shown a message that says so and where to look. The marks are random, so
// that nobody else on the network reads another's outcome.
class BookingResults {
public:
    static constexpr int kKept = 1000;
    static constexpr qint64 kKeptMilliseconds = 60LL * 60 * 1000;
    // The name of the query pair that carries the mark: "/Bookout.html?booking=<mark>".
    static constexpr QByteArrayView kQueryName = "booking";

    // `clock` gives the milliseconds of a steady clock (tests move one of their own); empty: the
    // system's.
    explicit BookingResults(std::function<qint64()> clock = {});

    // Keeps the outcome of a form that the page answers (its name under the web folder, as the
    // form named it); the place the browser is sent to see it, a path with its query.
    QByteArray keep(const QString& page, const PageValues& values);
    // The values that the page at `path` (decoded, from its leading "/") shows for the mark of the
    // query: the outcome kept, its message saying that the form was already sent from its second
    // showing on. A head alone (not `shown`) is given what the next showing shows, and counts as
    // none. Nothing for a mark not kept, or kept for another page.
    std::optional<PageValues> show(QByteArrayView path, QByteArrayView mark, bool shown = true);
    // The message of a page whose mark is not kept: the form was sent, and where to see what came
    // of it.
    static QString forgotten();

private:
    struct Kept {
        QByteArray mark;
        QString page;  // as the path names it: "/sub/Book out.html"
        PageValues values;
        qint64 at = 0;
        int shown = 0;
    };
    void forgetOld();

    std::function<qint64()> clock_;
    std::list<Kept> kept_;  // oldest first
    QHash<QByteArray, std::list<Kept>::iterator> byMark_;
};

}  // namespace ambrel::sharing
