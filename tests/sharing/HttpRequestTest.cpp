// The web booking server's reading of requests: framing by the header block and Content-Length with
// their caps, the path of a request line, and the booking form's fields.
#include "sharing/HttpRequest.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

namespace ambrel::sharing {
namespace {

using namespace Qt::StringLiterals;

// The rows cite RFC 9112 where it decides the case.
TEST(HttpRequestTest, RequestsAreFramedByTheirHeadersAndLength) {
    struct Row {
        const char* name;
        QByteArray buffer;
        Framing state;
        int status = 0;  // of a refusal
        QByteArray body = {};
        qsizetype consumed = 0;
    };
    const QByteArray get = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    const QByteArray bareLf = "GET / HTTP/1.1\nHost: x\n\n";
    const Row table[] = {
        {"split before any CR LF", "GET / HT", Framing::Incomplete},
        {"headers without their blank line", "POST / HTTP/1.1\r\nHost: x\r\n", Framing::Incomplete},
        {"a whole request", get, Framing::Complete, 0, {}, get.size()},
        {"two requests in one write: the first alone", get + get, Framing::Complete, 0, {}, get.size()},
        // 2.2: a bare LF ends a line, and empty lines before the request line are passed over.
        {"lines ended by LF alone", bareLf, Framing::Complete, 0, {}, bareLf.size()},
        {"LF and CR LF mixed", "GET / HTTP/1.1\nHost: x\r\n\n", Framing::Complete, 0, {}, 25},
        {"an empty line before the request line", "\r\n" + get, Framing::Complete, 0, {}, get.size() + 2},
        {"a body still on its way", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nabc", Framing::Incomplete},
        {"a body as long as said; what follows is no part of it",
         "POST / HTTP/1.1\r\nHost: x\r\ncontent-length: 3\r\n\r\nabcdef", Framing::Complete, 0, "abc", 50},
        // RFC 9110, 8.6: a list of one length said twice.
        {"the same length twice", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 2, 2\r\n\r\nab", Framing::Complete, 0,
         "ab", 52},
        {"a 100 KB request line", "GET /" + QByteArray(100 * 1024, 'a') + " HTTP/1.1\r\n\r\n", Framing::Refused, 414},
        {"1 MB without a line end", QByteArray(1024 * 1024, 'a'), Framing::Refused, 414},
        {"a 20 KB header", "GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'a') + "\r\n\r\n", Framing::Refused, 431},
        {"a body declared at 100,000 bytes", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n",
         Framing::Refused, 413},
        {"a negative length", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n", Framing::Refused, 400},
        // 6.3: differing lengths leave the end of the body unknown.
        {"two lengths that differ", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         Framing::Refused, 400},
        // 6.3: a server may refuse a body without a length (411); 6.1: a length beside a coding is
        // refused; a coding it does not know is 501 (RFC 9110, 15.6.2).
        {"a body in chunks", "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         Framing::Refused, 411},
        {"a coding beside a length",
         "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n", Framing::Refused,
         400},
        {"a coding unknown", "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\n\r\n", Framing::Refused, 501},
        // 3: method SP request-target SP HTTP-version.
        {"a request line of two fields", "GET /default.html\r\n\r\n", Framing::Refused, 400},
        {"a request line of four fields", "GET /a b.html HTTP/1.1\r\n\r\n", Framing::Refused, 400},
        {"no version", "GET / HTTPS/1.1\r\n\r\n", Framing::Refused, 400},
        // 5.1: no blank between a field's name and its colon; 5.2: no line folded onto the last.
        {"a blank before the colon", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", Framing::Refused, 400},
        {"a folded line", "GET / HTTP/1.1\r\nX: a\r\n b\r\n\r\n", Framing::Refused, 400},
        {"a line without a colon", "GET / HTTP/1.1\r\nnonsense\r\n\r\n", Framing::Refused, 400},
        // 3.2: an HTTP/1.1 request names its host, and no request names it twice; HTTP/1.0 need not.
        {"HTTP/1.1 without its host", "GET / HTTP/1.1\r\n\r\n", Framing::Refused, 400},
        {"two hosts", "GET / HTTP/1.1\r\nHost: x\r\nhost: y\r\n\r\n", Framing::Refused, 400},
        {"two hosts on HTTP/1.0", "GET / HTTP/1.0\r\nHost: x\r\nHost: x\r\n\r\n", Framing::Refused, 400},
        {"HTTP/1.0 without a host", "GET / HTTP/1.0\r\n\r\n", Framing::Complete, 0, {}, 18},
        // 3.2 and RFC 9110, 5.5: a control byte in the target, or a NUL in a field's value, refuses
        // the message.
        {"a NUL in the target", QByteArray("GET /a") + '\0' + "b HTTP/1.1\r\nHost: x\r\n\r\n", Framing::Refused, 400},
        {"0x01 in the target", "GET /a\x01 HTTP/1.1\r\nHost: x\r\n\r\n", Framing::Refused, 400},
        {"DEL in the target", "GET /a\x7f HTTP/1.1\r\nHost: x\r\n\r\n", Framing::Refused, 400},
        {"a tab in the target", "GET /a\tb.html HTTP/1.1\r\nHost: x\r\n\r\n", Framing::Refused, 400},
        {"a NUL in a value", QByteArray("GET / HTTP/1.1\r\nHost: x\r\nX: a") + '\0' + "b\r\n\r\n", Framing::Refused,
         400},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const Framed framed = frameRequest(row.buffer);
        EXPECT_EQ(framed.state, row.state);
        EXPECT_EQ(framed.status, row.status);
        if (row.state == Framing::Complete) {
            EXPECT_EQ(framed.request.body, row.body);
            EXPECT_EQ(framed.consumed, row.consumed);
        }
        // The same a byte at a time, as a trickling client sends it.
        RequestFramer framer;
        for (const char byte : row.buffer) framer.add(QByteArrayView(&byte, 1));
        EXPECT_EQ(framer.framed().state, row.state);
        EXPECT_EQ(framer.framed().status, framed.status);
        EXPECT_EQ(framer.framed().request.body, framed.request.body);
        EXPECT_EQ(framer.framed().consumed, framed.consumed);
    }
    EXPECT_EQ(frameRequest(bareLf).request.header("Host"), QByteArray("x"));
}

// A request trickled a byte at a time is searched about once, whatever its size: a framer that
// looked at all it had at each byte would search a header of 16 KB some 130 million times over.
TEST(HttpRequestTest, ATrickledRequestIsSearchedInProportionToItsSize) {
    for (const qsizetype lines : {10, 100, 1000}) {
        SCOPED_TRACE(lines);
        QByteArray request = "POST / HTTP/1.1\r\nHost: x\r\n";
        for (qsizetype i = 0; i < lines; ++i) request += "X-Line: " + QByteArray::number(i) + "\r\n";
        const QByteArray body(10000, 'b');
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        RequestFramer framer;
        for (const char byte : request) framer.add(QByteArrayView(&byte, 1));
        ASSERT_EQ(framer.framed().state, Framing::Complete);
        // The header's bytes, each looked at again at most while the two after it are awaited.
        EXPECT_LE(framer.searched(), 3 * (request.size() - body.size()));
    }
}

TEST(HttpRequestTest, ThePathOfARequestTargetIsDecodedByteByByteWithoutItsQuery) {
    struct Row {
        const char* target;
        std::optional<QByteArray> path;
    };
    const Row table[] = {
        {"/", "/"},
        {"/a%20b.html", "/a b.html"},
        {"/a+b.html", "/a+b.html"},  // a plus sign is no blank in a path
        // RFC 9112, 3.2.1: the query is no part of the path.
        {"/menu.html?x=1", "/menu.html"},
        {"/a%3Fb.html?x", "/a?b.html"},
        {"/%2e%2e/x", "/../x"},  // decoded here, refused by the web folder
        {"/%00", std::nullopt},  // a NUL names no file
        // 3.2.2: the absolute form.
        {"http://10.0.0.5:2080/sub/?q", "/sub/"},
        {"HTTP://host", "/"},
        {"http://host?q=/x", "/"},
        // Neither form: 400.
        {"menu.html", std::nullopt},
        {"*", std::nullopt},
        {"/%4", std::nullopt},
        {"/%zz", std::nullopt},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.target);
        EXPECT_EQ(requestPath(row.target), row.path);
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
