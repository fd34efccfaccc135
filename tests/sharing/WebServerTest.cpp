// The web booking server on loopback, driven by raw sockets and curl: files of the fixture web
// folder with their headers and placeholders, paths that must not leave the folder, requests in
// pieces and out of bounds, and booking forms that reach the database.
#include "sharing/Crowd.h"
#include "sharing/SharingFixture.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "support/LogCapture.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include <sys/resource.h>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ambrel::sharing::test {
namespace {

using ambrel::testing::Backend;
using namespace Qt::StringLiterals;

const QByteArray kNotFound =
    "HTTP/1.1 404 File not found.\r\nContent-Type: text/html\r\nContent-Length: 45\r\nConnection: close\r\n\r\n"
    "<p>The requested file could not be found.</p>";

// An answer taken apart: its status line, its headers and its body, and whether the body is as
// long as the answer says.
struct Answer {
    QByteArray status;
    QList<QByteArray> headers;
    QByteArray body;
    bool whole = false;
};
Answer parsed(const QByteArray& answer) {
    Answer parts;
    const qsizetype end = answer.indexOf("\r\n\r\n");
    const QList<QByteArray> lines = answer.first(end < 0 ? answer.size() : end).split('\n');
    parts.status = lines.value(0).trimmed();
    for (qsizetype i = 1; i < lines.size(); ++i) parts.headers << lines[i].trimmed();
    parts.body = end < 0 ? QByteArray() : answer.mid(end + 4);
    for (const QByteArray& header : parts.headers) {
        if (header.startsWith("Content-Length: ")) parts.whole = header.mid(16).toLongLong() == parts.body.size();
    }
    return parts;
}

QByteArray get(const QByteArray& path) { return "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n"; }

QByteArray post(const QByteArray& body, const QByteArray& headers = {}) {
    return "POST /Bookout.html HTTP/1.1\r\nHost: x\r\n" + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The error page as the web booking server sends it: saying that the connection closes.
const QByteArray kClosedErrorPage =
    "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 7\r\nConnection: close\r\n\r\nmissing";

// Where an answer sends the browser (303 See Other, RFC 9110 15.4.4; 302 Found to HTTP/1.0): the
// request for its Location; nothing for an answer that sends it nowhere.
std::optional<QByteArray> sentTo(const QByteArray& answer) {
    if (!answer.startsWith("HTTP/1.1 303 ") && !answer.startsWith("HTTP/1.1 302 ")) return std::nullopt;
    const QRegularExpressionMatch location =
        QRegularExpression(u"\r\nLocation: ([^\r]*)\r\n"_s).match(QString::fromUtf8(answer));
    if (!location.hasMatch()) return std::nullopt;
    return get(location.captured(1).toUtf8());
}

class WebServerTest : public SharingFixture {
protected:
    // What the browser shows for an answer: the page a 303 sends it to, else the answer itself.
    QByteArray shown(const QByteArray& answer) {
        const std::optional<QByteArray> request = sentTo(answer);
        return request ? web({*request}) : answer;
    }
    // curl's output of its answer, head and all.
    QByteArray curl(const QStringList& arguments) {
        QProcess process;
        process.start(u"curl"_s, QStringList{u"-s"_s, u"-i"_s, u"--max-time"_s, u"10"_s} + arguments);
        EXPECT_TRUE(ambrel::testing::waitFor([&] { return process.state() == QProcess::NotRunning; }));
        return process.readAllStandardOutput();
    }
    QString base() const { return u"http://127.0.0.1:%1"_s.arg(web_->listeningPort()); }

    void SetUp() override {
        SharingFixture::SetUp();
        if (HasFatalFailure()) return;
        writeFile(u"webshare/default.html"_s, "home %data1title %include|%itemid|%userid|%message|%dueback");
        writeFile(u"webshare/menu.html"_s, "[menu of %data2title]");
        writeFile(u"webshare/htmlfile2.html"_s, "missing");
        writeFile(u"webshare/sub/default.html"_s, "sub %data1title");
        writeFile(u"webshare/sub/page one.html"_s, "one");
        writeFile(u"webshare/a b.html"_s, "blank");
        writeFile(u"webshare/a+b.html"_s, "plus");
        writeFile(u"webshare/logo.jpg"_s, "JPEG %data1title");
        writeFile(u"webshare/logo.jpeg"_s, "jpeg");
        writeFile(u"webshare/Bookout.html"_s, "out|%userid|%itemid|%dueback|%message");
        writeFile(u"webshare/Bookin.html"_s, "in|%userid|%itemid|%message");
        writeFile(u"secret.txt"_s, "secret");
        QFile::link(path(u"secret.txt"_s), path(u"webshare/link.html"_s));
        QFile::link(folder_.path(), path(u"webshare/up"_s));
        addUser(u"U1"_s);
        addUser(u"A B"_s);
        addItem(u"I1"_s);
        addItem(u"I2"_s);
    }
};

TEST_P(WebServerTest, FilesAreServedFromTheWebFolderAndNowhereElse) {
    struct Row {
        const char* name;
        QByteArray request;
        QByteArray answer;
    };
    const Row table[] = {
        {"the folder's default page, placeholders filled", get("/"),
         fileAnswer("home Item [menu of User]|||<BR><BR>|")},
        {"a subfolder's default page", get("/sub/"), fileAnswer("sub Item")},
        {"a subfolder without its slash: no placeholders", get("/sub"), fileAnswer("sub %data1title")},
        {"an escaped blank", get("/a%20b.html"), fileAnswer("blank")},
        {"a plus sign is a plus sign", get("/a+b.html"), fileAnswer("plus")},
        {"an escaped blank in a subfolder", get("/sub/page%20one.html"), fileAnswer("one")},
        {"a query is no part of the name", get("/a+b.html?x=1"), fileAnswer("plus")},
        {"a picture passes untouched", get("/logo.jpg"), fileAnswer("JPEG %data1title", "image/jpeg")},
        {"names compare without regard to case", get("/LOGO.JPG"), fileAnswer("JPEG %data1title", "image/jpeg")},
        {"only jpg is a JPEG", get("/logo.jpeg"), fileAnswer("jpeg")},
        {"a missing file", get("/nothing.html"), kNotFound},
        {"a path that goes on after a file", get("/default.html/x"), kNotFound},
        {"a step up", get("/../secret.txt"), kNotFound},
        {"an escaped step up", get("/%2e%2e/secret.txt"), kNotFound},
        {"a step up inside", get("/sub/../default.html"), kNotFound},
        {"an empty segment is the default page", get("/sub//x"), kNotFound},
        {"a link out of the folder", get("/link.html"), kNotFound},
        {"a folder link out of the folder", get("/up/secret.txt"), kNotFound},
        // The desk's default: two days from Wednesday 16 December 2026.
        {"the book-out page offers the default due-back date", get("/Bookout.html"),
         fileAnswer("out|||18/12/2026|<BR><BR>")},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(web({row.request}), row.answer);
    }
}

// RFC 9110 and 9112 decide each row: a request that cannot be read or is over a cap gets the
// status that says which, methods and versions are answered by their rules, and HEAD gets the head
// of what GET would get. Every answer says its length and that the connection closes.
TEST_P(WebServerTest, HttpIsAnsweredByItsRules) {
    struct Row {
        const char* name;
        QList<QByteArray> pieces;
        QByteArray status;
        QByteArray header = {};  // a header line the answer must have
        std::optional<QByteArray> body = std::nullopt;
    };
    const QByteArray home = "home Item [menu of User]|||<BR><BR>|";
    const Row table[] = {
        // RFC 9112, 3 and RFC 9110, 15.5.15: a request line over the server's cap.
        {"a 100 KB request line", {get("/" + QByteArray(100 * 1024, 'a'))}, "HTTP/1.1 414 URI Too Long"},
        {"a 20 KB header",
         {"GET / HTTP/1.1\r\nX: " + QByteArray(20 * 1024, 'a') + "\r\n\r\n"},
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"a body declared at 100,000 bytes",
         {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\naction=bookin"},
         "HTTP/1.1 413 Content Too Large"},
        {"two different lengths",
         {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nab"},
         "HTTP/1.1 400 Bad Request"},
        {"a negative length", {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n"}, "HTTP/1.1 400 Bad Request"},
        {"chunked encoding",
         {"POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n0\r\n\r\n"},
         "HTTP/1.1 411 Length Required"},
        {"a path without its slash", {get("menu.html")}, "HTTP/1.1 400 Bad Request"},
        {"an asterisk", {get("*")}, "HTTP/1.1 400 Bad Request"},
        {"a broken escape", {get("/%4")}, "HTTP/1.1 400 Bad Request"},
        {"no hexadecimal digits", {get("/%zz")}, "HTTP/1.1 400 Bad Request"},
        {"a request line of two fields", {"GET /default.html\r\n\r\n"}, "HTTP/1.1 400 Bad Request"},
        // RFC 9112, 3.2: an HTTP/1.1 request names its host, and no request names it twice.
        {"HTTP/1.1 without its host", {"GET / HTTP/1.1\r\n\r\n"}, "HTTP/1.1 400 Bad Request"},
        {"two hosts", {"GET / HTTP/1.1\r\nHost: x\r\nHost: y\r\n\r\n"}, "HTTP/1.1 400 Bad Request"},
        {"HTTP/1.0 without a host", {"GET / HTTP/1.0\r\n\r\n"}, "HTTP/1.1 200", {}, home},
        // RFC 9112, 3.2 and RFC 9110, 5.5: a NUL in the target, escaped or not, or in a value.
        {"a NUL in the target",
         {QByteArray("GET /default.html") + '\0' + ".jpg HTTP/1.1\r\nHost: x\r\n\r\n"},
         "HTTP/1.1 400 Bad Request"},
        {"an escaped NUL in the target", {get("/default.html%00.jpg")}, "HTTP/1.1 400 Bad Request"},
        {"0x01 in the target", {get("/default.html\x01")}, "HTTP/1.1 400 Bad Request"},
        {"DEL in the target", {get("/default.html\x7f")}, "HTTP/1.1 400 Bad Request"},
        {"a tab in the target", {get("/default.html\t")}, "HTTP/1.1 400 Bad Request"},
        {"a NUL in a value",
         {QByteArray("GET / HTTP/1.1\r\nHost: x\r\nX: a") + '\0' + "b\r\n\r\n"},
         "HTTP/1.1 400 Bad Request"},
        // RFC 9110, 15.5.6: known methods the server does not allow, with the ones it does.
        {"DELETE",
         {"DELETE / HTTP/1.1\r\nHost: x\r\n\r\n"},
         "HTTP/1.1 405 Method Not Allowed",
         "Allow: GET, HEAD, POST"},
        {"PUT",
         {"PUT /default.html HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\n\r\nx"},
         "HTTP/1.1 405 Method Not Allowed",
         "Allow: GET, HEAD, POST"},
        {"TRACE", {"TRACE / HTTP/1.1\r\nHost: x\r\n\r\n"}, "HTTP/1.1 405 Method Not Allowed", "Allow: GET, HEAD, POST"},
        {"a method nobody knows", {"BREW / HTTP/1.1\r\nHost: x\r\n\r\n"}, "HTTP/1.1 501 Not Implemented"},
        {"another major version", {"GET / HTTP/2.0\r\n\r\n"}, "HTTP/1.1 505 HTTP Version Not Supported"},
        // RFC 9110, 9.3.2: the head alone, as GET's would be.
        {"HEAD", {"HEAD / HTTP/1.1\r\nHost: x\r\n\r\n"}, "HTTP/1.1 200", "Content-Length: 36", QByteArray()},
        {"HEAD of a missing file",
         {"HEAD /nothing.html HTTP/1.1\r\nHost: x\r\n\r\n"},
         "HTTP/1.1 404 File not found.",
         "Content-Length: 45",
         QByteArray()},
        {"a query taken off the path", {get("/menu.html?x=1")}, "HTTP/1.1 200", {}, QByteArray("[menu of User]")},
        // RFC 9112, 3.2.2.
        {"the absolute form", {get("http://10.0.0.5:2080/")}, "HTTP/1.1 200", {}, home},
        // RFC 9112, 2.2: answered at once, not after the silence allowed.
        {"lines ended by LF alone", {"GET / HTTP/1.1\nHost: x\n\n"}, "HTTP/1.1 200", {}, home},
        {"an empty line before the request", {"\r\n" + get("/")}, "HTTP/1.1 200", {}, home},
        // A post that books nothing gets the error page, which the port-80 pages send as well.
        {"a post of another action",
         {post("action=other&userid=U1&itemid=I1&page=Bookout.html")},
         "HTTP/1.1 404 Not Found",
         {},
         QByteArray("missing")},
        {"a post for a page that does not exist",
         {post("action=bookout&userid=U1&itemid=I1&page=Nothing.html")},
         "HTTP/1.1 404 Not Found",
         {},
         QByteArray("missing")},
        {"a post of one word", {post("action")}, "HTTP/1.1 404 Not Found", {}, QByteArray("missing")},
        // RFC 9110, 15.5.9: what came of a request that stopped coming.
        {"a post without its blank line, then silence",
         {"POST / HTTP/1.1\r\nHost: x\r\n"},
         "HTTP/1.1 408 Request Timeout"},
    };
    limits_.idleMilliseconds = 1000;
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const Answer answer = parsed(web(row.pieces));
        EXPECT_EQ(answer.status, row.status);
        const std::string headers = answer.headers.join('|').toStdString();
        // RFC 9112, 9.6: the server closes after every answer, and says so.
        EXPECT_TRUE(answer.headers.contains("Connection: close")) << headers;
        if (!row.pieces.front().startsWith("HEAD")) {
            EXPECT_TRUE(answer.whole) << headers;
        }
        if (!row.header.isEmpty()) {
            EXPECT_TRUE(answer.headers.contains(row.header)) << headers;
        }
        if (row.body) {
            EXPECT_EQ(answer.body, *row.body);
        }
    }
}

// A page small enough to be held is filled once; a larger one is filled again as it goes out. Both
// say the length of the page as filled.
TEST_P(WebServerTest, AnHtmlPageGoesOutInChunksEachFilledByItself) {
    for (const qsizetype size : {qsizetype(100000), qsizetype(300000)}) {
        SCOPED_TRACE(size);
        // A placeholder at the start of a chunk, one across the first boundary that stays unfilled,
        // and one inside the second chunk.
        QByteArray page(size, 'x');
        page.replace(0, 11, "%data1title");
        page.replace(65535 - 5, 11, "%data1title");
        page.replace(70000, 11, "%data1title");
        writeFile(u"webshare/big.html"_s, page);
        const Answer answer = parsed(web({get("/big.html")}));
        EXPECT_EQ(answer.status, "HTTP/1.1 200");
        EXPECT_TRUE(answer.whole);
        EXPECT_EQ(answer.body.size(), size - 2 * 7);
        EXPECT_TRUE(answer.body.startsWith("Item"));
        EXPECT_EQ(answer.body.count("%data1title"), 1);
        EXPECT_EQ(answer.body.count("Item"), 2);
    }

    // A picture of 1 MB arrives whole.
    QByteArray picture(1024 * 1024, '\0');
    for (qsizetype i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7);
    writeFile(u"webshare/big.jpg"_s, picture);
    EXPECT_EQ(web({get("/big.jpg")}), fileAnswer(picture, "image/jpeg"));
}

TEST_P(WebServerTest, RequestsInPiecesOutOfBoundsOrAbandonedAreAnsweredOnceAndClosed) {
    struct Row {
        const char* name;
        QList<QByteArray> pieces;
        QByteArray answer;
    };
    const Row table[] = {
        {"split before any CR LF", {"GET /sub", "/ HTTP/1.1\r\nHost: x\r\n\r\n"}, fileAnswer("sub Item")},
        {"header and body in separate writes",
         {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 24\r\n\r\n", "action=bookin&itemid=I9&"},
         // No page named: the folder's default page answers.
         fileAnswer("home Item [menu of User]|I9||No such item<BR><BR>|")},
        {"two requests in one write: the first is answered", {get("/sub/") + get("/a+b.html")}, fileAnswer("sub Item")},
        {"silence", {}, {}},
    };
    limits_.idleMilliseconds = 500;
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shown(web(row.pieces)), row.answer);
    }

    // A client that leaves in the middle of a large file takes nothing down with it.
    writeFile(u"webshare/huge.jpg"_s, QByteArray(8 * 1024 * 1024, 'p'));
    {
        QTcpSocket leaving;
        leaving.connectToHost(QHostAddress::LocalHost, web_->listeningPort());
        ASSERT_TRUE(ambrel::testing::waitFor([&] { return leaving.state() == QAbstractSocket::ConnectedState; }));
        leaving.write(get("/huge.jpg"));
        ASSERT_TRUE(ambrel::testing::waitFor([&] { return leaving.bytesAvailable() > 0; }));
        leaving.abort();
    }
    EXPECT_EQ(web({get("/sub/")}), fileAnswer("sub Item"));
    EXPECT_TRUE(ambrel::testing::waitFor([&] { return web_->connectedCount() == 0; }));
}

TEST_P(WebServerTest, PostedFormsBookThroughTheEngineAndSendTheBrowserToTheNamedPage) {
    struct Row {
        const char* name;
        QByteArray request;
        QByteArray answer;
        QString status;  // of I1 afterwards
    };
    const Row table[] = {
        {"a book-out, the page by its form field",
         post("action=bookout&userid=U1&itemid=I1&dueback=01%2F02%2F2027&page=Bookout.html&submit=Book"),
         fileAnswer("out|U1|I1|01/02/2027|Last item Booked Out: I1<BR><BR>"), u"OUT"_s},
        {"a second book-out is refused and says so",
         post("action=bookout&userid=U1&itemid=I1&dueback=&page=Bookout.html"),
         fileAnswer("out|U1|I1|18/12/2026|This item is already booked out<BR><BR>"), u"OUT"_s},
        // Anyone who reaches the port could otherwise read who holds each item.
        {"another user's book-out is refused without naming the holder",
         post("action=bookout&userid=A+B&itemid=I1&page=Bookout.html"),
         fileAnswer("out|A B|I1|18/12/2026|This item is already booked out<BR><BR>"), u"OUT"_s},
        {"a book-in, the page by the Referer",
         post("action=bookin&userid=&itemid=I1", "Referer: http://127.0.0.1:2080/Bookin.html\r\n"),
         fileAnswer("in||I1|Last item Booked In: I1<BR><BR>"), u"IN"_s},
        {"a form naming a file outside the folder books nothing",
         post("action=bookout&userid=U1&itemid=I1&page=../Preferences/AMPrefs.prf"), kClosedErrorPage, u"IN"_s},
        {"markup in an ID is shown as text", post("action=bookout&userid=%3Cscript%3E&itemid=I1&page=Bookout.html"),
         fileAnswer("out|&lt;script&gt;|I1|18/12/2026|No such user<BR><BR>"), u"IN"_s},
        {"an ID with a blank sent as plus, due by default",
         post("action=bookout&userid=A+B&itemid=I2&page=Bookout.html"),
         fileAnswer("out|A B|I2|18/12/2026|Last item Booked Out: I2<BR><BR>"), u"IN"_s},
        {"a placeholder inside a value is shown as sent",
         post("action=bookout&userid=%25message&itemid=I9&page=Bookout.html"),
         fileAnswer("out|%message|I9|18/12/2026|No such user<BR><BR>"), u"IN"_s},
        {"an unknown action books nothing and gets the error page",
         post("action=delete&userid=U1&itemid=I1&page=Bookout.html"), kClosedErrorPage, u"IN"_s},
        {"a page outside the folder gets the error page", post("action=bookin&itemid=I9&page=..%2Fsecret.txt"),
         kClosedErrorPage, u"IN"_s},
        {"a body of one pair asks with empty values", post("action=bookin"),
         fileAnswer("home Item [menu of User]|||No such item<BR><BR>|"), u"IN"_s},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const QByteArray answer = web({row.request});
        // A booking made or refused sends the browser to the page that shows it.
        EXPECT_EQ(sentTo(answer).has_value(), row.answer != kClosedErrorPage) << answer.toStdString();
        EXPECT_EQ(shown(answer), row.answer);
        EXPECT_EQ(itemColumn(u"I1"_s, u"itemfield7"_s), row.status);
    }
    // Each booking logged once; the book-in without a user is the holder's.
    EXPECT_EQ(
        rows(init::logbase, u"select itemid, status, userid from log order by itemid, status desc"_s),
        (QList<QStringList>{{u"I1"_s, u"OUT"_s, u"U1"_s}, {u"I1"_s, u"IN"_s, u"U1"_s}, {u"I2"_s, u"OUT"_s, u"A B"_s}}));
    // A book-out posted without a due-back date is due when the desk's would be, not the same day.
    EXPECT_EQ(itemColumn(u"I2"_s, u"itemfield9"_s), u"18/12/2026"_s);

    // Without an error page a refusal still ends the connection.
    QFile::remove(path(u"webshare/htmlfile2.html"_s));
    EXPECT_EQ(web({post("action=nothing")}), QByteArray());
}

// Reloading the page that answered a posted booking (and going back or forward to it) asks for the
// page the browser was sent to, never the post again: the booking is made once, and the page then
// says that the form was already sent. The outcome is shown only for its own page.
TEST_P(WebServerTest, AReloadOfABookingsAnswerBooksNothingAgainAndSaysSo) {
    addItem(u"S1"_s, u"IN"_s, u"5"_s);
    const QByteArray request = post("action=bookout&userid=U1&itemid=S1&dueback=01%2F02%2F2027&page=Bookout.html");
    const QByteArray answer = web({request});
    // What a browser sends on a reload: the page it was sent to, else the post itself.
    const QByteArray reload = sentTo(answer).value_or(request);
    EXPECT_EQ(shown(answer), fileAnswer("out|U1|S1|01/02/2027|Last item Booked Out: S1<BR><BR>"));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown(web({reload})),
                  fileAnswer("out|U1|S1|01/02/2027|This form was already sent: Last item Booked Out: S1<BR><BR>"));
    }
    EXPECT_EQ(itemColumn(u"S1"_s, u"itemfield29"_s), u"4"_s);
    EXPECT_EQ(rows(init::logbase, u"select status from log where itemid = 'S1'"_s), QList<QStringList>{{u"OUT"_s}});
    const qsizetype mark = reload.indexOf("?booking=");
    ASSERT_GT(mark, 0) << reload.toStdString();
    EXPECT_EQ(web({get("/Bookin.html" + reload.mid(mark, reload.indexOf(' ', mark) - mark))}),
              fileAnswer("in|||" + BookingResults::forgotten().toUtf8() + "<BR><BR>"));
}

// A client that follows no redirect (curl without -L, a script, an HTTP/1.0 client) reads what became
// of its booking in the answer itself, in the words of the page it is sent to; HTTP/1.0, which knows
// no 303, is sent on with 302 (RFC 1945, 9.3).
TEST_P(WebServerTest, APostToAClientThatFollowsNoRedirectSaysWhatBecameOfIt) {
    struct Row {
        const char* name;
        QStringList arguments;
        QByteArray status;
        QByteArray said;
        QString after;  // I1's status
    };
    const Row table[] = {
        {"a book-out over HTTP/1.1",
         {u"--data"_s, u"action=bookout&userid=U1&itemid=I1&page=Bookout.html"_s},
         "HTTP/1.1 303 See Other",
         "Last item Booked Out: I1",
         u"OUT"_s},
        {"a refusal over HTTP/1.0",
         {u"--http1.0"_s, u"--data"_s, u"action=bookout&userid=U9&itemid=I1&page=Bookout.html"_s},
         "HTTP/1.1 302 Found",
         "No such user",
         u"OUT"_s},
        {"a book-in over HTTP/1.0",
         {u"--http1.0"_s, u"--data"_s, u"action=bookin&itemid=I1&page=Bookin.html"_s},
         "HTTP/1.1 302 Found",
         "Last item Booked In: I1",
         u"IN"_s},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const QByteArray said = curl(row.arguments + QStringList{base() + u"/"_s});
        const Answer answer = parsed(said);
        EXPECT_EQ(answer.status, row.status);
        EXPECT_TRUE(answer.whole) << said.toStdString();
        EXPECT_TRUE(answer.body.startsWith("<p>" + row.said + "</p>")) << said.toStdString();
        // The page it is sent to says the same.
        const std::optional<QByteArray> page = sentTo(said);
        ASSERT_TRUE(page) << said.toStdString();
        EXPECT_TRUE(answer.body.contains("<a href=\"" + page->split(' ').value(1) + "\">")) << said.toStdString();
        EXPECT_TRUE(parsed(web({*page})).body.contains("|" + row.said + "<BR><BR>"));
        EXPECT_EQ(itemColumn(u"I1"_s, u"itemfield7"_s), row.after);
    }
}

// A result address whose outcome is no longer kept (an hour on, after a thousand newer results, or
// after the server started again) says that the form was sent and where to look, never a blank
// form that invites sending it again; HEAD of a result address is as long as GET's answer, and is
// no showing of it.
TEST_P(WebServerTest, AResultAddressNoLongerKeptSaysTheFormWasSentAndWhereToLook) {
    qint64 now = 0;
    results_ = std::make_shared<BookingResults>([&now] { return now; });
    // The length that HEAD of a GET request's address says.
    const auto head = [this](const QByteArray& request) {
        for (const QByteArray& header : parsed(web({"HEAD" + request.mid(3)})).headers) {
            if (header.startsWith("Content-Length: ")) return header;
        }
        return QByteArray();
    };
    const QByteArray booked =
        web({post("action=bookout&userid=U1&itemid=I1&dueback=01%2F02%2F2027&page=Bookout.html")});
    const std::optional<QByteArray> page = sentTo(booked);
    ASSERT_TRUE(page) << booked.toStdString();
    // Each head before the showing it measures.
    for (const QByteArray& message :
         {QByteArray("Last item Booked Out: I1"), QByteArray("This form was already sent: Last item Booked Out: I1")}) {
        SCOPED_TRACE(message.constData());
        const QByteArray length = head(*page);
        const QByteArray shown = web({*page});
        EXPECT_EQ(shown, fileAnswer("out|U1|I1|01/02/2027|" + message + "<BR><BR>"));
        EXPECT_EQ(length, "Content-Length: " + QByteArray::number(parsed(shown).body.size()));
    }

    const QByteArray forgotten = fileAnswer("out|||18/12/2026|" + BookingResults::forgotten().toUtf8() + "<BR><BR>");
    struct Row {
        const char* name;
        std::function<void()> forget;
    };
    const Row table[] = {
        {"an hour on", [&] { now += BookingResults::kKeptMilliseconds + 1; }},
        {"after a thousand newer results",
         [&] {
             for (int i = 0; i < BookingResults::kKept; ++i) results_->keep(u"Bookout.html"_s, {});
         }},
        {"after the server started again", [&] { results_ = std::make_shared<BookingResults>(); }},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const QByteArray answer = web({post("action=bookin&userid=U1&itemid=I2&page=Bookout.html")});
        const std::optional<QByteArray> result = sentTo(answer);
        ASSERT_TRUE(result) << answer.toStdString();
        row.forget();
        EXPECT_EQ(web({*result}), forgotten);
        EXPECT_EQ(head(*result), "Content-Length: " + QByteArray::number(parsed(forgotten).body.size()));
    }
}

// The peer learns that the booking failed and a reference; the cause, which may name the database,
// the driver or a file, goes to the log under that reference.
TEST_P(WebServerTest, ABookingThatFailsOnTheWayIsAnsweredWithAReferenceAndItsCauseIsLogged) {
    book_ = [](const BookingForm&) -> FormBooking {
        throw std::runtime_error("the log database /srv/ambrel/ambrellog.amb went away");
    };
    const ambrel::testing::LogCapture log;
    const QByteArray answer = web({post("action=bookout&userid=U1&itemid=I1&page=Bookout.html")});
    const QRegularExpressionMatch page = QRegularExpression(
                                             u"^HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html\r\n"
                                             u"Content-Length: 58\r\nConnection: close\r\n\r\n"
                                             u"<p>The booking could not be made.<br>Reference: ([0-9a-f]{6})</p>$"_s)
                                             .match(QString::fromUtf8(answer));
    ASSERT_TRUE(page.hasMatch()) << answer.toStdString();
    EXPECT_EQ(log.lines(), QStringList{u"Web booking server: reference %1: the log database "
                                       u"/srv/ambrel/ambrellog.amb went away"_s.arg(page.captured(1))});
    // The server goes on with the next client.
    book_ = bookFromForm;
    EXPECT_EQ(shown(web({post("action=bookout&userid=U1&itemid=I1&page=Bookout.html")})),
              fileAnswer("out|U1|I1|18/12/2026|Last item Booked Out: I1<BR><BR>"));
}

// A booking that the log database fails (another program holding it, its file not writable, its
// file moved away) is answered that it could not be made, with a reference and nothing more; the
// log gets the reference with the database's words, which name the database and the file.
TEST_P(WebServerTest, ABookingThatTheLogDatabaseFailsIsAnsweredWithAReferenceOnly) {
    const QString file = databaseutils::embeddedPath(init::logbase);
    std::unique_ptr<QProcess> holder;
    struct Row {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> mend;
        QString cause;  // in the log line
    };
    const Row table[] = {
        {"held by another program",
         [&] {
             holder = std::make_unique<QProcess>();
             holder->start(u"sqlite3"_s, {file});
             ASSERT_TRUE(holder->waitForStarted()) << "sqlite3 is missing";
             holder->write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
             QByteArray said;
             ASSERT_TRUE(ambrel::testing::waitFor([&] {
                 said += holder->readAllStandardOutput();
                 return said.contains("held");
             })) << said.toStdString()
                 << holder->readAllStandardError().toStdString();
         },
         [&] {
             holder->write("COMMIT;\n.quit\n");
             holder->waitForFinished();
             holder.reset();
         },
         u"database is locked"_s},
        {"not writable",
         [&] {
             ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
             // The owner of every file may write it all the same, unless the file is made immutable.
             if (::geteuid() == 0 && QProcess::execute(u"chattr"_s, {u"+i"_s, file}) != 0)
                 GTEST_SKIP() << "the file cannot be made unwritable here";
         },
         [&] {
             if (::geteuid() == 0) QProcess::execute(u"chattr"_s, {u"-i"_s, file});
             QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         },
         u"readonly database"_s},
        {"moved away", [&] { ASSERT_TRUE(QFile::rename(file, file + u".away"_s)); },
         [&] { QFile::rename(file + u".away"_s, file); }, QFileInfo(file).absoluteFilePath()},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // The connection kept from the last operation goes, as it does a moment after each.
        databaseutils::resetConnections();
        row.spoil();
        if (IsSkipped() || HasFatalFailure()) {
            row.mend();
            return;
        }
        const ambrel::testing::LogCapture log;
        const QByteArray answer = web({post("action=bookout&userid=U1&itemid=I1&page=Bookout.html")});
        row.mend();
        const QRegularExpressionMatch page =
            QRegularExpression(
                u"^HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html\r\nContent-Length: 58\r\nConnection: "
                u"close\r\n\r\n"
                u"<p>The booking could not be made.<br>Reference: ([0-9a-f]{6})</p>$"_s)
                .match(QString::fromUtf8(answer));
        ASSERT_TRUE(page.hasMatch()) << answer.toStdString();
        const QStringList lines = log.lines().filter(u"Web booking server: "_s);
        ASSERT_EQ(lines.size(), 1) << log.lines().join(u'\n').toStdString();
        EXPECT_TRUE(lines.front().startsWith(u"Web booking server: reference %1: "_s.arg(page.captured(1))))
            << lines.front().toStdString();
        EXPECT_TRUE(lines.front().contains(row.cause)) << lines.front().toStdString();
        EXPECT_EQ(itemColumn(u"I1"_s, u"itemfield7"_s), u"IN"_s);
    }
}

// Every descriptor the process may open taken while it lives (the soft limit lowered to what the
// process holds), as a crowd of clients would leave a server none.
class NoDescriptorFree {
public:
    NoDescriptorFree() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, rlim_t(QDir(u"/proc/self/fd"_s).count()) + 16);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int taken = ::open("/dev/null", O_RDONLY | O_CLOEXEC); taken >= 0;
             taken = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
            taken_.push_back(taken);
    }
    ~NoDescriptorFree() {
        for (const int taken : taken_) ::close(taken);
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    NoDescriptorFree(const NoDescriptorFree&) = delete;
    NoDescriptorFree& operator=(const NoDescriptorFree&) = delete;

private:
    rlimit saved_{};
    std::vector<int> taken_;
};

// A file that is there but cannot be opened for want of a descriptor is answered 503 with
// Retry-After, and the log says why once a minute; so is a name in other letters and a name that
// may be there, the folder not being listable. With descriptors again, only a file that is not
// there is answered 404.
TEST_P(WebServerTest, AFileThatCannotBeOpenedNowIsUnavailableNotMissing) {
    const QByteArray unavailable =
        "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 5\r\nContent-Type: text/html\r\nContent-Length: "
        "70\r\nConnection: close\r\n\r\n"
        "<p>The file cannot be sent just now. Please try again in a moment.</p>";
    const ambrel::testing::LogCapture log;
    for (const QByteArray& path : {QByteArray("/logo.jpg"), QByteArray("/LOGO.JPG"), QByteArray("/nothing.html")}) {
        SCOPED_TRACE(path.constData());
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, web_->listeningPort());
        ASSERT_TRUE(ambrel::testing::waitFor([&] { return web_->connectedCount() == 1; }));
        QByteArray answer;
        {
            const NoDescriptorFree none;
            client.write(get(path));
            EXPECT_TRUE(ambrel::testing::waitFor([&] {
                answer += client.readAll();
                return client.state() == QAbstractSocket::UnconnectedState;
            }));
        }
        EXPECT_EQ(answer + client.readAll(), unavailable);
        EXPECT_TRUE(ambrel::testing::waitFor([&] { return web_->connectedCount() == 0; }));
    }
    EXPECT_EQ(log.lines(), QStringList{u"Web booking server: logo.jpg could not be sent: Too many open files"_s});
    EXPECT_EQ(web({get("/LOGO.JPG")}), fileAnswer("JPEG %data1title", "image/jpeg"));
    EXPECT_EQ(web({get("/nothing.html")}), kNotFound);
}

// A picture changed while it goes out (cut shorter, rewritten in place with the same length, or
// replaced by another file) ends short of the length its answer said, with none of the new bytes:
// the client can tell it from a whole picture.
TEST_P(WebServerTest, AFileAnswerThatCannotBeFinishedEndsShortOfItsLength) {
    const QString picture = path(u"webshare/big.jpg"_s);
    const qsizetype size = 8 * 1024 * 1024;
    struct Row {
        const char* name;
        std::function<void()> change;
    };
    const Row table[] = {
        {"cut shorter", [&] { ASSERT_TRUE(QFile::resize(picture, size / 2)); }},
        {"rewritten in place",
         [&] {
             QFile file(picture);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.write(QByteArray(size, 'q'));
         }},
        {"replaced",
         [&] {
             writeFile(u"webshare/other.jpg"_s, QByteArray(size, 'q'));
             ASSERT_TRUE(::rename(QFile::encodeName(path(u"webshare/other.jpg"_s)).constData(),
                                  QFile::encodeName(picture).constData()) == 0);
         }},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        writeFile(u"webshare/big.jpg"_s, QByteArray(size, 'p'));
        const PacedReader reader(web_->listeningPort(), get("/big.jpg"), 1024 * 1024);
        ASSERT_TRUE(ambrel::testing::waitFor([&] { return reader.received().size() > 100 * 1024; }));
        row.change();
        ASSERT_TRUE(ambrel::testing::waitFor([&] { return reader.closed(); }));
        const Answer answer = parsed(reader.received());
        EXPECT_EQ(answer.status, "HTTP/1.1 200");
        EXPECT_TRUE(answer.headers.contains("Content-Length: " + QByteArray::number(size)));
        EXPECT_LT(answer.body.size(), size);
        EXPECT_FALSE(answer.body.contains('q'));
    }
}

// Each server's log of files it could not send is its own: a line a minute for each, by the clock
// the log is given.
TEST_P(WebServerTest, EachServerLogsTheFilesItCouldNotSendOnceAMinute) {
    qint64 now = 0;
    WebLog web([&now] { return now; });
    WebLog other([&now] { return now; });
    const ambrel::testing::LogCapture log;
    web.logUnsent(u"a.jpg"_s, u"no descriptor free"_s);
    web.logUnsent(u"b.jpg"_s, u"no descriptor free"_s);
    other.logUnsent(u"c.jpg"_s, u"no descriptor free"_s);
    now += 60000;
    web.logUnsent(u"d.jpg"_s, u"no descriptor free"_s);
    EXPECT_EQ(log.lines(), (QStringList{u"Web booking server: a.jpg could not be sent: no descriptor free"_s,
                                        u"Web booking server: c.jpg could not be sent: no descriptor free"_s,
                                        u"Web booking server: d.jpg could not be sent: no descriptor free"_s}));
}

TEST_P(WebServerTest, CurlReadsPagesAndPostsForms) {
    const QString base = this->base();
    EXPECT_EQ(curl({base + u"/sub/"_s}), fileAnswer("sub Item"));
    EXPECT_EQ(curl({base + u"/sub/page%20one.html"_s}), fileAnswer("one"));
    // The head alone, and a 405 that curl reads whole.
    EXPECT_EQ(curl({u"-I"_s, base + u"/sub/"_s}),
              "HTTP/1.1 200 \r\nContent-Type: text/html\r\nContent-Length: 8\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(curl({u"-X"_s, u"DELETE"_s, base + u"/sub/"_s}).startsWith("HTTP/1.1 405 Method Not Allowed\r\n"));
    EXPECT_EQ(curl({u"--path-as-is"_s, base + u"/../secret.txt"_s}), kNotFound);
    // Sent on to the page that shows the booking, as a browser is.
    const QByteArray booked =
        curl({u"-L"_s, u"--data"_s, u"action=bookout&userid=U1&itemid=I2&dueback=01%2F02%2F2027"_s, u"-e"_s,
              base + u"/Bookout.html"_s, base + u"/"_s});
    EXPECT_TRUE(booked.startsWith("HTTP/1.1 303 See Other\r\n")) << booked.toStdString();
    EXPECT_TRUE(booked.contains("\r\n\r\nHTTP/1.1 200 \r\n")) << booked.toStdString();
    EXPECT_TRUE(booked.endsWith("out|U1|I2|01/02/2027|Last item Booked Out: I2<BR><BR>")) << booked.toStdString();
    EXPECT_EQ(itemColumn(u"I2"_s, u"itemfield7"_s), u"OUT"_s);
}

INSTANTIATE_TEST_SUITE_P(Embedded, WebServerTest, ::testing::Values(Backend::Embedded),
                         ambrel::testing::backendParamName);

}  // namespace
}  // namespace ambrel::sharing::test
