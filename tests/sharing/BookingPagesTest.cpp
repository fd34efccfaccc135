// The port-80 booking pages on a socket double: what is read of the buffered data, the pages and
// due dates that answer, and posted forms that book.
#include "sharing/SharingFixture.h"

#include "core/Init.h"
#include "sharing/BookingPages.h"

namespace ambrel::sharing::test {
namespace {

using ambrel::testing::Backend;
using namespace Qt::StringLiterals;

// Holds both directions in memory. A read takes its bytes off the front of buffered, while
// lookahead leaves them there, so after a call buffered shows how much of the request was
// consumed.
class BufferSocket final : public PageSocket {
public:
    QByteArray lookahead() override { return buffered; }
    QByteArray read(qsizetype bytes) override {
        const QByteArray taken = buffered.left(bytes);
        buffered.remove(0, bytes);
        return taken;
    }
    QByteArray readAll() override { return read(buffered.size()); }
    void write(const QByteArray& bytes) override { written += bytes; }

    QByteArray buffered;
    QByteArray written;
};

class BookingPagesTest : public SharingFixture {
protected:
    void SetUp() override {
        SharingFixture::SetUp();
        if (HasFatalFailure()) return;
        // Each template begins with a word of its own and puts the placeholders in its own order,
        // so an expected answer shows both which page was chosen and which value went where.
        writeFile(u"webshare/default.html"_s, "home|%itemid|%userid|%message|%dueback");
        writeFile(u"webshare/htmlfile2.html"_s, "missing");
        writeFile(u"webshare/Bookout.html"_s, "out|%userid|%itemid|%dueback|%message");
        writeFile(u"webshare/Newitem.html"_s, "new");
        addUser(u"U1"_s);
        addItem(u"I1"_s);
    }

    // Each request gets a new socket, so bytes left over from one never run into the next. The
    // socket comes back whole because the tests check the unread rest as well as the answer.
    BufferSocket serve(const QByteArray& data) {
        BufferSocket socket;
        socket.buffered = data;
        webshare(socket, *log_);
        return socket;
    }
};

TEST_P(BookingPagesTest, PageRequestsAreAnsweredFromTheWebFolder) {
    // Thursday 17 December 2026, two days' loan.
    setNow(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    struct Row {
        const char* name;
        QByteArray request;
        int loanoptions = 1;
        QByteArray written;
        QByteArray left = {};
    };
    // Two days from Thursday the 17th is Saturday the 19th. Option 1 passes over Saturday and
    // Sunday to the 21st, option 2 passes over Saturday alone to the 20th, and options 3 and 0
    // leave the 19th.
    const Row table[] = {
        {"the root", "GET / HTTP/1.1\r\n\r\n", 1, bookingAnswer("home|||<BR><BR>|")},
        {"the book-out page, weekends excluded: Monday", "GET /Bookout.html HTTP/1.1\r\n\r\n", 1,
         bookingAnswer("out|||21/12/2026|<BR><BR>")},
        {"Saturdays excluded: Sunday", "GET /bookout.html HTTP/1.1\r\n\r\n", 2,
         bookingAnswer("out|||20/12/2026|<BR><BR>")},
        {"Sundays excluded: the Saturday itself", "GET /Bookout.html HTTP/1.1\r\n\r\n", 3,
         bookingAnswer("out|||19/12/2026|<BR><BR>")},
        {"all dates", "GET /Bookout.html HTTP/1.1\r\n\r\n", 0, bookingAnswer("out|||19/12/2026|<BR><BR>")},
        {"pages that get no answer", "GET /Newitem.html HTTP/1.1\r\n\r\n", 1, {}},
        {"a request without its blank line", "GET / HTTP/1.1\r\n", 1, kErrorPage},
        {"a missing page", "GET /none.html HTTP/1.1\r\n\r\n", 1, kErrorPage},
        {"a page outside the folder", "GET /../secret.html HTTP/1.1\r\n\r\n", 1, kErrorPage},
        {"data that begins with 1 stays", "1GET / HTTP/1.1\r\n\r\n", 1, {}, "1GET / HTTP/1.1\r\n\r\n"},
        {"the request ends at an ACK", "GET / HTTP/1.1\r\n\r\n\x06rest", 1, kErrorPage, "rest"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        init::prefsdictionary.setValue(u"loanoptions"_s, row.loanoptions);
        const BufferSocket socket = serve(row.request);
        EXPECT_EQ(socket.written, row.written);
        // A row that gives no left expects an empty buffer: the request must be taken off even
        // when the answer is the error page or nothing at all.
        EXPECT_EQ(socket.buffered, row.left);
    }
}

TEST_P(BookingPagesTest, PostedFormsBookAndAnswerWithTheirPage) {
    // The head ends with its blank line, so what a test appends is the form. The Referer names
    // Bookout.html, which is why forms without a page field are answered with the "out" template.
    const QByteArray head = "POST / HTTP/1.1\r\nHost: x\r\nReferer: http://x/Bookout.html\r\n\r\n";
    // The slashes of the date are escaped once in small and once in capital hex, and both must
    // come out as 1/2/2009.
    EXPECT_EQ(serve(head + "action=bookout&userid=U1&itemid=I1&dueback=1%2f2%2F2009&submit=Book").written,
              bookingAnswer("out|U1|I1|1/2/2009|Last item Booked Out: I1<BR><BR>"));
    EXPECT_EQ(itemColumn(u"I1"_s, u"itemfield7"_s), u"OUT"_s);
    // A form without an item books nothing, so I1 is still out for the next post to book in.
    EXPECT_EQ(serve(head + "action=bookin").written, bookingAnswer("out||||No such item<BR><BR>"));
    // The form's own page comes before the Referer; a name of one character is the default page.
    EXPECT_EQ(serve(head + "action=bookin&userid=U1&itemid=I1&page=x").written,
              bookingAnswer("home|I1|U1|Last item Booked In: I1<BR><BR>|"));
    EXPECT_EQ(itemColumn(u"I1"_s, u"itemfield7"_s), u"IN"_s);
    EXPECT_EQ(serve(head + "action=other&userid=U1&itemid=I1").written, kErrorPage);
    EXPECT_EQ(serve("POST / HTTP/1.1\r\nHost: x\r\naction=bookout").written, kErrorPage);
    // Neither the unknown action nor the post without a blank line has changed the item.
    EXPECT_EQ(itemColumn(u"I1"_s, u"itemfield7"_s), u"IN"_s);
}

INSTANTIATE_TEST_SUITE_P(Embedded, BookingPagesTest, ::testing::Values(Backend::Embedded),
                         ambrel::testing::backendParamName);

}  // namespace
}  // namespace ambrel::sharing::test
