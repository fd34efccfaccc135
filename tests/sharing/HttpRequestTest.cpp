// The web booking server's reading of requests: framing by the header block and Content-Length with
// their caps, the path of a request line, and the booking form's fields.
#include "sharing/HttpRequest.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

namespace ambrel::sharing {
namespace {

using namespace Qt::StringLiterals;

TEST(HttpRequestTest, RequestsAreFramedByTheirHeadersAndLength) {
    struct Row {
        const char* name;
        QByteArray buffer;
        Framing state;
        QByteArray body = {};
        qsizetype consumed = 0;
    };
    const QByteArray get = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    const Row table[] = {
        {"split before any CR LF", "GET / HT", Framing::Incomplete},
        {"headers without their blank line", "POST / HTTP/1.1\r\nHost: x\r\n", Framing::Incomplete},
        {"a whole request", get, Framing::Complete, {}, get.size()},
        {"two requests in one write: the first alone", get + get, Framing::Complete, {}, get.size()},
        {"a body still on its way", "POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc", Framing::Incomplete},
        {"a body as long as said; what follows is no part of it", "POST / HTTP/1.1\r\ncontent-length: 3\r\n\r\nabcdef",
         Framing::Complete, "abc", 41},
        {"1 MB without CR LF", QByteArray(1024 * 1024, 'a'), Framing::TooLarge},
        {"headers over the cap", "GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'a') + "\r\n\r\n", Framing::TooLarge},
        {"a body over the cap", "POST / HTTP/1.1\r\nContent-Length: 999999\r\n\r\n", Framing::TooLarge},
        {"a length that is no number", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", Framing::Malformed},
        // RFC 9112, 6.3: differing lengths leave the end of the body unknown.
        {"two lengths that differ", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         Framing::Malformed},
        {"a body in chunks", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", Framing::Malformed},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const Framed framed = frameRequest(row.buffer);
        EXPECT_EQ(framed.state, row.state);
        if (row.state == Framing::Complete) {
            EXPECT_EQ(framed.request.body, row.body);
            EXPECT_EQ(framed.consumed, row.consumed);
        }
        // The same a byte at a time, as a trickling client sends it.
        RequestFramer framer;
        for (const char byte : row.buffer) framer.add(QByteArrayView(&byte, 1));
        EXPECT_EQ(framer.framed().state, row.state);
        EXPECT_EQ(framer.framed().request.body, framed.request.body);
        EXPECT_EQ(framer.framed().consumed, framed.consumed);
    }
}

TEST(HttpRequestTest, ThePathOfARequestLineIsDecodedByteByByte) {
    struct Row {
        const char* line;
        std::optional<QByteArray> path;
    };
    const Row table[] = {
        {"GET / HTTP/1.1", "/"},
        {"GET /a%20b.html HTTP/1.1", "/a b.html"},
        {"GET /a+b.html HTTP/1.1", "/a+b.html"},  // a plus sign is no blank in a path
        {"GET /page.html?x=1 HTTP/1.1", "/page.html?x=1"},
        {"GET /%2e%2e/x HTTP/1.1", "/../x"},  // decoded here, refused by the web folder
        {"GET /%00 HTTP/1.1", QByteArray("/\0", 2)},
        {"GET /%4 HTTP/1.1", std::nullopt},
        {"GET /%zz HTTP/1.1", std::nullopt},
        {"GET /page.html", std::nullopt},   // two fields
        {"GET  / HTTP/1.1", std::nullopt},  // an empty second field
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(requestPath(row.line), row.path);
    }
}

TEST(HttpRequestTest, TheBookingFormTakesItsActionFromTheFirstPairAndDecodesEveryValue) {
    struct Row {
        const char* name;
        QByteArray body;
        BookingForm form;
    };
    const Row table[] = {
        {"the browser's form, the last pair read too",
         "action=bookout&userid=U1&itemid=I1&dueback=01%2F02%2F2009&submit=Book",
         {.action = u"bookout"_s, .userid = u"U1"_s, .itemid = u"I1"_s, .dueback = u"01/02/2009"_s}},
        {"a due date as the last pair",
         "action=bookout&userid=U1&itemid=I1&dueback=1%2f2%2f2009",
         {.action = u"bookout"_s, .userid = u"U1"_s, .itemid = u"I1"_s, .dueback = u"1/2/2009"_s}},
        {"only the first pair's value is the action", "x=bookin&itemid=I1", {.action = u"bookin"_s, .itemid = u"I1"_s}},
        {"a later pair replaces an earlier one",
         "action=bookout&userid=U1&userid=U2&itemid=I1&itemid=I2",
         {.action = u"bookout"_s, .userid = u"U2"_s, .itemid = u"I2"_s}},
        {"plus, blanks and markup in IDs",
         "action=bookin&userid=A+B&itemid=%3Cb%3E%20x",
         {.action = u"bookin"_s, .userid = u"A B"_s, .itemid = u"<b> x"_s}},
        {"letters of a due date in capitals",
         "action=bookout&dueback=1st+may",
         {.action = u"bookout"_s, .dueback = u"1ST MAY"_s}},
        {"the value ends at a second equals sign",
         "action=bookout=x&userid=U1=U2",
         {.action = u"bookout"_s, .userid = u"U1"_s}},
        {"the answering page",
         "action=bookin&page=sub%2FBookin.html",
         {.action = u"bookin"_s, .page = u"sub/Bookin.html"_s}},
        {"an empty body", "", {}},
        {"a broken escape stays", "action=bookout&userid=%zz%4", {.action = u"bookout"_s, .userid = u"%zz%4"_s}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const BookingForm form = parseBookingForm(row.body);
        EXPECT_EQ(form.action, row.form.action);
        EXPECT_EQ(form.userid, row.form.userid);
        EXPECT_EQ(form.itemid, row.form.itemid);
        EXPECT_EQ(form.dueback, row.form.dueback);
        EXPECT_EQ(form.page, row.form.page);
    }
}

TEST(HttpRequestTest, TheRefererNamesThePageUnderTheWebFolder) {
    HttpRequest request = parseHead("POST / HTTP/1.1\r\nReferer: http://10.0.0.5:2080/sub/Book%20out.html");
    EXPECT_EQ(refererPage(request), u"sub/Book out.html"_s);
    EXPECT_EQ(refererPage(parseHead("POST / HTTP/1.1")), QString());
}

}  // namespace
}  // namespace ambrel::sharing
