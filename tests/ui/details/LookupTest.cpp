// The internet item lookup through the main window's client, against a lookup service on loopback.
#include "ui/details/DetailsWindowTest.h"
#include "ui/details/LookupServer.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "desk/LookupDesk.h"
#include "details/ItemLookup.h"
#include "details/PictureStorage.h"
#include "net/HTTPSocket.h"
#include "platform/Pictures.h"
#include "platform/widgets/EditField.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainServices.h"

#include <QColor>
#include <QTimer>
#include <QUrl>

namespace ambrel::ui {
namespace {

using testing::closedPort;
using testing::LookupServer;
using Response = LookupServer::Response;

// The two messages keep two failures apart: this one is for a service that takes the connection
// but does not answer in time, the next for a connection that cannot be made at all.
const QString kNoConnection = QStringLiteral("Invalid Internet Connection, please check your connection");
const QString kSocketError = QStringLiteral("An error occurred while connecting please check your internet connection");

// Tests give each cover its own size and compare sizes only, since JPEG does not keep pixel values
// exactly.
QByteArray cover(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(180, 60, 20));
    return platform::pictureToBytes(picture, "JPEG");
}

// A reply without a cover. Tests that need one pass this text through LookupServer::reply, the
// others send it as it is.
const QString kFound = QStringLiteral(
    "Title: Night Watch<BR>Author: Terry Pratchett<BR>Publisher: Doubleday<BR>Media: Hardcover<BR>"
    "RRP: 17.99<BR>Publish date: 2002<BR>Group: Book<BR>");

// Tests point the lookupservice setting at a server of their own before they look anything up. The
// server, the client and the test share one thread, so the lookup has to run the event loop while
// it waits.
class LookupTest : public DetailsWindowTest {
protected:
    // Five leaves ample room for the answers that the tests delay by 600 ms. The tests of the
    // time-out set 1 instead and delay the answer by 3000 or 4000 ms.
    void SetUp() override {
        DetailsWindowTest::SetUp();
        init::prefsdictionary.setValue(QStringLiteral("timeout"), 5);
    }
    // Looks the code up for the item on the page, as the item page's commands do.
    datastore::LookupOutcome lookUpOnScreen(const QString& code, int batch = 0) {
        // The code and the mode are global state that the lookup's caller sets beforehand; the
        // mode decides that the reply goes to the page rather than to a row.
        datastore::ifield = code;
        datastore::onscreen = datastore::LookupMode::Screen;
        const datastore::LookupResult result = datastore::ilookup(QString(), code, batch);
        // The lookup hands its status back instead of showing it. Telling it here is what puts the
        // text into the responder's messages, which the tests then compare.
        platform::tell(result.status);
        return result.outcome;
    }
    QString field(int index) { return window().Itemfield(index)->text(); }
    // Reads from the database rather than from the page, so it shows what was really stored. An
    // item without a picture gives a null image, whose size is 0 by 0.
    QImage storedPicture(const QString& id) {
        databaseutils::OpenDatabase db(init::itemsbase);
        QImage picture = datastore::readPicture(*db, datastore::RecordKind::Item, id);
        db.close();
        return picture;
    }
};

// Follows one reply through the page, the picture on screen and the database. Field 9 is not named
// in the reply and must keep its text, while the old author in field 2 is replaced.
TEST_F(LookupTest, FoundCodeFillsTheItemOnScreenAndStoresItsCoverUnderTheItemsId) {
    LookupServer service(
        [](const LookupServer::Request&) { return Response{.body = LookupServer::reply(kFound, cover(60, 90))}; });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), service.address());
    window().Itemfield(0)->setText(QStringLiteral("ITEM-7"));
    window().Itemfield(2)->setText(QStringLiteral("old author"));
    window().Itemfield(9)->setText(QStringLiteral("kept"));

    EXPECT_EQ(lookUpOnScreen(QStringLiteral("9780385603065")), datastore::LookupOutcome::Found);

    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests()[0].method, QByteArray("GET"));
    // The code has 13 characters and goes out whole; la=co.uk is the region sent while the
    // usdollars setting is off.
    EXPECT_EQ(service.requests()[0].target, QByteArray("/ama.php?it=9780385603065&la=co.uk"));
    EXPECT_EQ(service.requests()[0].body, QByteArray());
    EXPECT_EQ(field(1), QStringLiteral("Night Watch"));
    // The author is turned round to surname first, and the space at the end is part of the stored
    // value.
    EXPECT_EQ(field(2), QStringLiteral("Pratchett, Terry "));
    // The one RRP of the reply fills two fields, 5 and 31.
    EXPECT_EQ(field(5), QStringLiteral("17.99"));
    EXPECT_EQ(field(31), QStringLiteral("17.99"));
    EXPECT_EQ(field(15), QStringLiteral("1"));
    EXPECT_EQ(field(29), QStringLiteral("1"));
    EXPECT_EQ(field(9), QStringLiteral("kept"));
    EXPECT_EQ(recordPageState(window()).update, 1);
    EXPECT_EQ(datastore::CurrentPicture.image().size(), QSize(60, 90));
    EXPECT_EQ(storedPicture(QStringLiteral("ITEM-7")).size(), QSize(60, 90));
    // The picture's key is the item id in field 0, not the code that was looked up; the two differ
    // here so that a mix-up would show.
    EXPECT_TRUE(storedPicture(QStringLiteral("9780385603065")).isNull());
    EXPECT_EQ(busy_.shown, QStringList{QStringLiteral("Internet Search In Progress...")});
    EXPECT_FALSE(busy_.open);
    EXPECT_EQ(responder_.messages(), QStringList());
    EXPECT_TRUE(window().TCPSocket1().yield);
}

// The service is a setting: empty is the program's own, a host alone is reached over HTTP, and a
// closing slash does not double the path's.
TEST_F(LookupTest, TheServiceIsASettingWithTheProgramsOwnAsItsDefault) {
    LookupServer service([](const LookupServer::Request&) { return Response{.body = "Title: X<BR>"}; });
    const QString hostAndPort = QUrl(service.address()).authority();
    struct Case {
        const char* name;
        QString setting;
        QString used;
    };
    // Blanks count as empty. These rows only compare the resolved address, so nothing is sent to
    // the default service.
    for (const Case& c :
         std::vector<Case>{{"empty", QString(), QStringLiteral("http://lookup.ambrel.example")},
                           {"blank", QStringLiteral("  "), QStringLiteral("http://lookup.ambrel.example")},
                           {"host alone", hostAndPort, service.address()},
                           {"closing slash", service.address() + u'/', service.address()}}) {
        SCOPED_TRACE(c.name);
        init::prefsdictionary.setValue(QStringLiteral("lookupservice"), c.setting);
        EXPECT_EQ(datastore::lookupService(), c.used);
    }
    // The setting is still the last case, the one with the closing slash, so the target proves
    // that the path starts with a single slash.
    EXPECT_EQ(lookUpOnScreen(QStringLiteral("9780385603065")), datastore::LookupOutcome::Found);
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests()[0].target, QByteArray("/ama.php?it=9780385603065&la=co.uk"));
}

// Each row checks the code as sent against the code as remembered: oifield keeps the operator's
// full text even where the query carries a shortened or encoded form.
TEST_F(LookupTest, QueryFormByCodeAndRegion) {
    LookupServer service([](const LookupServer::Request&) { return Response{.body = "Title: X<BR>"}; });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), service.address());
    struct Case {
        const char* name;
        QString code;
        bool usdollars;
        QByteArray target;
        QString oifield;
    };
    // The 15-character code is cut to its first 10, so 978038560306599 goes out as 9780385603. In
    // the last row & becomes %26, the space %20 and # becomes %23; unencoded, the & would start a
    // new parameter and the # would end the query.
    const Case cases[] = {
        {"13 characters as they are", QStringLiteral("9780385603065"), false, "/ama.php?it=9780385603065&la=co.uk",
         QStringLiteral("9780385603065")},
        {"the US region", QStringLiteral("0385603061"), true, "/ama.php?it=0385603061&la=com",
         QStringLiteral("0385603061")},
        {"15 characters: the first 10", QStringLiteral("978038560306599"), false, "/ama.php?it=9780385603&la=co.uk",
         QStringLiteral("978038560306599")},
        {"characters a query cannot carry are encoded", QStringLiteral("A&B C#1"), false,
         "/ama.php?it=A%26B%20C%231&la=co.uk", QStringLiteral("A&B C#1")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        init::prefsdictionary.setValue(QStringLiteral("usdollars"), row.usdollars);
        // The alternate connection setting changes nothing.
        init::prefsdictionary.setValue(QStringLiteral("alternateweb"), row.usdollars);
        // Filled beforehand, so that the check for an empty value below shows the lookup clearing
        // it and not merely finding it empty.
        datastore::isearch = QStringLiteral("left from the last lookup");
        std::ignore = lookUpOnScreen(row.code);
        ASSERT_FALSE(service.requests().isEmpty());
        // The server keeps the requests of all rows, so the newest is the one that belongs to this
        // row.
        EXPECT_EQ(service.requests().last().target, row.target);
        EXPECT_EQ(datastore::oifield, row.oifield);
        EXPECT_EQ(datastore::isearch, QString());
    }
}

// The reply holds a title as well as the error mark, and the mark decides: the title must not
// reach field 1. The 5 by 5 picture is a marker that shows whether the picture on screen was
// touched.
TEST_F(LookupTest, CodeTheServiceDoesNotKnow) {
    LookupServer service([](const LookupServer::Request&) {
        return Response{.body = "Title: Something<BR><ErrorMsg>Invalid Asin</ErrorMsg>"};
    });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), service.address());
    window().Itemfield(1)->setText(QStringLiteral("typed"));
    datastore::CurrentPicture = QImage(5, 5, QImage::Format_RGB32);

    EXPECT_EQ(lookUpOnScreen(QStringLiteral("1111111111111")), datastore::LookupOutcome::NotFound);
    EXPECT_EQ(responder_.messages(), QStringList{QStringLiteral("Unable to find this item in online database")});
    EXPECT_EQ(field(1), QStringLiteral("typed"));
    EXPECT_EQ(datastore::CurrentPicture.image().size(), QSize(5, 5));

    // In a batch the code is listed instead.
    responder_.clear();
    // The list is global and grows by one code and a carriage return for each miss, so it is
    // emptied first to make the exact comparison below hold.
    datastore::unfounditems.clear();
    // The batch argument of 1 turns the message off; the outcome is NotFound either way.
    EXPECT_EQ(lookUpOnScreen(QStringLiteral("1111111111111"), 1), datastore::LookupOutcome::NotFound);
    EXPECT_EQ(responder_.messages(), QStringList());
    EXPECT_EQ(datastore::unfounditems, QStringLiteral("1111111111111\r"));
}

// A page with neither fields nor the error mark is also NotFound, but with a message of its own.
TEST_F(LookupTest, ReplyNamingNoItemKeepsTheChangedMarkAndThePicture) {
    LookupServer service([](const LookupServer::Request&) { return Response{.body = "<html>no such page</html>"}; });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), service.address());
    // Set before the lookup, because a changed page whose mark was dropped by a failed lookup
    // would lose its claim to be saved.
    recordPageState(window()).update = 1;
    datastore::CurrentPicture = QImage(5, 5, QImage::Format_RGB32);
    EXPECT_EQ(lookUpOnScreen(QStringLiteral("2222222222222")), datastore::LookupOutcome::NotFound);
    EXPECT_EQ(responder_.messages(),
              QStringList{QStringLiteral("Unable to locate this on the internet, it may be out of print or deleted")});
    EXPECT_EQ(recordPageState(window()).update, 1);
    EXPECT_EQ(datastore::CurrentPicture.image().size(), QSize(5, 5));
    EXPECT_FALSE(busy_.open);
}

// The answer is due after 4000 ms against a time-out of 1, so the wait has to end by itself. Its
// title must not reach field 1, and the busy window must be closed on this way out as well.
TEST_F(LookupTest, SlowServiceEndsAtTheTimeOut) {
    LookupServer service(
        [](const LookupServer::Request&) { return Response{.body = "Title: late<BR>", .delayMs = 4000}; });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), service.address());
    init::prefsdictionary.setValue(QStringLiteral("timeout"), 1);
    EXPECT_EQ(lookUpOnScreen(QStringLiteral("3333333333333")), datastore::LookupOutcome::NoConnection);
    EXPECT_EQ(responder_.messages(), QStringList{kNoConnection});
    EXPECT_EQ(field(1), QString());
    EXPECT_FALSE(busy_.open);
}

// The refused connection gives one message although the lookup can fail in more than one place.
// The busy window may be closed more than once, hence the lower bound instead of an exact count.
TEST_F(LookupTest, OfflineGivesOneMessageAndNoBusyWindow) {
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"),
                                   QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    EXPECT_EQ(lookUpOnScreen(QStringLiteral("4444444444444")), datastore::LookupOutcome::NoConnection);
    EXPECT_EQ(responder_.messages(), QStringList{kSocketError});
    EXPECT_FALSE(busy_.open);
    EXPECT_GE(busy_.closed, 1);
}

// The password holds a colon on purpose: only the first colon separates user from password in
// Basic credentials, so the rest has to arrive unchanged.
TEST_F(LookupTest, ChallengeIsAnsweredOnceWithTheLogOnForTheServiceOnly) {
    init::prefsdictionary.setValue(QStringLiteral("webuser"), QStringLiteral("reader"));
    init::prefsdictionary.setValue(QStringLiteral("webpass"), QStringLiteral("s3cret:pass"));
    const QByteArray expected = "Basic " + QByteArray("reader:s3cret:pass").toBase64();
    const Response challenge{
        .status = 401, .body = "log on", .headers = {{"WWW-Authenticate", "Basic realm=\"lookup\""}}};
    // The handler captures this by reference, so the same server can turn from accepting to
    // refusing in the middle of the test.
    bool accept = true;
    LookupServer service([&](const LookupServer::Request& request) {
        if (accept && request.header("Authorization") == expected) return Response{.body = kFound.toUtf8()};
        return challenge;
    });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), service.address());
    EXPECT_EQ(lookUpOnScreen(QStringLiteral("5555555555555")), datastore::LookupOutcome::Found);
    // The first request draws the 401 and the second answers it with the log-on.
    ASSERT_EQ(service.requests().size(), 2);
    EXPECT_EQ(service.requests()[1].header("Authorization"), expected);
    EXPECT_EQ(field(1), QStringLiteral("Night Watch"));

    // Refused credentials are not sent again and again: the request ends with the refusal.
    accept = false;
    window().Itemfield(1)->setText(QString());
    const qsizetype before = service.requests().size();
    std::ignore = lookUpOnScreen(QStringLiteral("6666666666666"));
    // An upper bound is enough here: what matters is that a refusal does not start a loop, not how
    // many tries the client makes. The outcome is left open for the same reason.
    EXPECT_LE(service.requests().size() - before, 3);
    EXPECT_EQ(field(1), QString());
}

TEST_F(LookupTest, AnotherHostGetsNoLogOn) {
    init::prefsdictionary.setValue(QStringLiteral("webuser"), QStringLiteral("reader"));
    init::prefsdictionary.setValue(QStringLiteral("webpass"), QStringLiteral("secret"));
    LookupServer elsewhere([](const LookupServer::Request&) {
        return Response{.status = 401, .body = "who?", .headers = {{"WWW-Authenticate", "Basic realm=\"other\""}}};
    });
    // The service sends the client on to another host, which asks for a log-on.
    const QByteArray onward = QStringLiteral("http://localhost:%1/ama.php").arg(elsewhere.port()).toUtf8();
    LookupServer service([&](const LookupServer::Request&) {
        return Response{.status = 302, .headers = {{"Location", onward}}};
    });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), service.address());
    std::ignore = lookUpOnScreen(QStringLiteral("7777777777777"));
    // Without a request to the second server the loop below would pass without checking anything.
    ASSERT_FALSE(elsewhere.requests().isEmpty());
    for (const LookupServer::Request& request : elsewhere.requests()) {
        EXPECT_EQ(request.header("Authorization"), QByteArray());
    }
}

// The timer fires after 100 ms inside the first lookup's wait, which lasts 600 ms, so the second
// call is nested in the first on the same thread. The variable starts as Found so that only a real
// refusal can make the comparison hold.
TEST_F(LookupTest, SecondLookupWhileOneWaitsIsRefused) {
    LookupServer service(
        [](const LookupServer::Request&) { return Response{.body = kFound.toUtf8(), .delayMs = 600}; });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), service.address());
    datastore::LookupOutcome second = datastore::LookupOutcome::Found;
    QTimer::singleShot(100, [&] { second = lookUpOnScreen(QStringLiteral("9999999999999")); });
    EXPECT_EQ(lookUpOnScreen(QStringLiteral("8888888888888")), datastore::LookupOutcome::Found);
    EXPECT_EQ(second, datastore::LookupOutcome::Refused);
    EXPECT_EQ(responder_.messages(),
              QStringList{QStringLiteral("An internet search is already in progress, please wait for it to finish")});
    // The refusal comes before anything is sent.
    EXPECT_EQ(service.requests().size(), 1);
    // The first lookup's state is the one left.
    EXPECT_EQ(datastore::oifield, QStringLiteral("8888888888888"));
}

// A reply that comes after the operator opened another item belongs to the item the lookup started
// for: it updates that item's row and picture when the item is stored, and the page shown keeps
// its own fields and picture.
TEST_F(LookupTest, AReplyAfterTheOperatorMovedOnGoesToItsOwnItem) {
    // The 600 ms delay leaves time for the timer below to change the page at 100 ms, while the
    // lookup is still waiting.
    LookupServer service([](const LookupServer::Request&) {
        return Response{.body = LookupServer::reply(kFound, cover(60, 90)), .delayMs = 600};
    });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), service.address());
    exec(init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield1) values ('ITEM-A', 'old')"));
    // The second round removes the row and the picture that the first round left, then expects the
    // same reply to leave nothing behind: a late reply updates a row but never inserts one.
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "stored" : "never stored");
        if (!stored) {
            exec(init::itemsbase, QStringLiteral("delete from items where itemfield0 = 'ITEM-A'"));
            exec(init::itemsbase, QStringLiteral("delete from Pictures where ID = 'ITEM-A'"));
        }
        window().Itemfield(0)->setText(QStringLiteral("ITEM-A"));
        window().Itemfield(1)->setText(QString());
        // An empty picture at the start means that a null image afterwards proves the cover of
        // ITEM-A was not put on the page of ITEM-B.
        datastore::CurrentPicture.load(QImage());
        // Stands in for the operator opening another item; field 0 is what tells the lookup that
        // the page has moved on.
        QTimer::singleShot(100, [this] {
            window().Itemfield(0)->setText(QStringLiteral("ITEM-B"));
            window().Itemfield(1)->setText(QStringLiteral("Item B"));
        });
        // The outcome is Found in both rounds, even when there is no row left to take the reply.
        EXPECT_EQ(lookUpOnScreen(QStringLiteral("9780385603065")), datastore::LookupOutcome::Found);
        EXPECT_EQ(field(1), QStringLiteral("Item B"));
        EXPECT_TRUE(datastore::CurrentPicture.image().isNull());
        EXPECT_TRUE(storedPicture(QStringLiteral("ITEM-B")).isNull());
        EXPECT_EQ(column(init::itemsbase, QStringLiteral("select itemfield1 from items where itemfield0 = 'ITEM-A'")),
                  stored ? QStringList{QStringLiteral("Night Watch")} : QStringList());
        EXPECT_EQ(storedPicture(QStringLiteral("ITEM-A")).size(), stored ? QSize(60, 90) : QSize(0, 0));
        EXPECT_EQ(responder_.messages(), QStringList());
    }
}

TEST_F(LookupTest, OperatorsLookupsNeedTheEditRight) {
    LookupServer service(
        [](const LookupServer::Request&) { return Response{.body = LookupServer::reply(kFound, cover(60, 90))}; });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), service.address());
    // This row would qualify for the batch lookup, so the count of no requests below comes from
    // the missing right and not from a lack of work.
    exec(init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield7) values ('9780000000001', '')"));
    window().Itemfield(0)->setText(QStringLiteral("A7"));
    init::userlevel = init::UserLevel::ReadOnly;

    EXPECT_EQ(desk::lookUpItemOnScreen(QStringLiteral("9780000000001")), datastore::LookupOutcome::Refused);
    desk::ilookupallnew();
    EXPECT_EQ(service.requests().size(), 0);
    // One message for each of the two refused commands.
    EXPECT_EQ(responder_.messages().size(), 2);
    EXPECT_TRUE(storedPicture(QStringLiteral("A7")).isNull());

    // As the item page's menu asks it.
    init::userlevel = init::UserLevel::FullAccess;
    // The level is full access again, so the same code now goes through the menu's route, and its
    // one request is the first that the server sees.
    MainServices::current().records->ilookup(window(), QStringLiteral("9780000000001"));
    EXPECT_EQ(service.requests().size(), 1);
    EXPECT_EQ(field(1), QStringLiteral("Night Watch"));
    EXPECT_FALSE(storedPicture(QStringLiteral("A7")).isNull());
}

// The test server takes the proxy's place. A client sends a proxy the whole address in the request
// line, so the target shows both that the proxy was used and which service was meant.
TEST_F(LookupTest, ProxySettingCarriesTheLookupAndTheConnectionTest) {
    LookupServer proxy([](const LookupServer::Request&) { return Response{.body = "Title: Making Money<BR>"}; });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), QStringLiteral("http://lookup.ambrel.example"));
    init::prefsdictionary.setValue(QStringLiteral("webproxy"), QStringLiteral("127.0.0.1:%1").arg(proxy.port()));
    std::ignore = lookUpOnScreen(QStringLiteral("9780552154901"));
    ASSERT_EQ(proxy.requests().size(), 1);
    EXPECT_EQ(proxy.requests()[0].target, QByteArray("http://lookup.ambrel.example/ama.php?it=9780552154901&la=co.uk"));

    // The test takes the proxy the last lookup set, whatever the setting says now.
    init::prefsdictionary.setValue(QStringLiteral("webproxy"), QString());
    responder_.clear();
    desk::checkinternetconnection();
    // The count goes from 1 to 2 although the setting is now empty, which shows that the test did
    // not go to the service directly.
    ASSERT_EQ(proxy.requests().size(), 2);
    EXPECT_EQ(proxy.requests()[1].method, QByteArray("POST"));
    EXPECT_EQ(responder_.messages(), QStringList{QStringLiteral("Your connection is working")});
}

TEST_F(LookupTest, ConnectionTestAnswers) {
    // The handler reads both variables by reference, so one server serves every row with its own
    // page and pause.
    QByteArray answer;
    int delay = 0;
    LookupServer service([&](const LookupServer::Request&) { return Response{.body = answer, .delayMs = delay}; });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), service.address());
    init::prefsdictionary.setValue(QStringLiteral("timeout"), 1);
    // The two texts differ in a single word, connection here and connect in the second. The exact
    // comparison therefore tells which case was met: no page at all, or a page without the title.
    const QString firstProblem = QStringLiteral(
        "There is a problem with your internet connection from Ambrel. Check Ambrel is allowed to connect to the "
        "internet in your firewall and proxy settings. Or try alternate connection method checkbox");
    const QString secondProblem = QStringLiteral(
        "There is a problem with your internet connect from Ambrel. Check Ambrel is allowed to connect to the "
        "internet in your firewall and proxy settings. Or try alternate connection method checkbox");
    struct Case {
        const char* name;
        QByteArray answer;
        int delayMs;
        QString message;
    };
    // The title is matched without regard to case and anywhere in the page. The last row holds the
    // right title but comes after 3000 ms against a time-out of 1, so it counts as no page.
    const Case cases[] = {
        {"the test book's title anywhere", "<p>making money, a novel</p>", 0,
         QStringLiteral("Your connection is working")},
        {"a page that does not name it", "Proxy error 502", 0, secondProblem},
        {"an empty page", "", 0, firstProblem},
        {"no answer in time", "Title: Making Money<BR>", 3000, firstProblem},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        answer = row.answer;
        delay = row.delayMs;
        responder_.clear();
        busy_.shown.clear();
        // The region setting does not change the test's query.
        init::prefsdictionary.setValue(QStringLiteral("usdollars"), true);
        desk::checkinternetconnection();
        EXPECT_EQ(responder_.messages(), QStringList{row.message});
        EXPECT_EQ(busy_.shown, QStringList{QStringLiteral("Checking Internet Connection...")});
        EXPECT_FALSE(busy_.open);
        EXPECT_EQ(service.requests().last().method, QByteArray("POST"));
        // The query stays at la=co.uk although usdollars is on, unlike an ordinary lookup, which
        // would send la=com.
        EXPECT_EQ(service.requests().last().target, QByteArray("/ama.php?it=9780552154901&la=co.uk"));
        EXPECT_EQ(service.requests().last().body, QByteArray());
    }

    // Offline: the client's own message, once.
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"),
                                   QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    responder_.clear();
    desk::checkinternetconnection();
    EXPECT_EQ(responder_.messages(), QStringList{kSocketError});
    EXPECT_FALSE(busy_.open);
}

TEST_F(LookupTest, AllNewItemsAreLookedUpIntoTheirRows) {
    struct Item {
        const char* id;
        const char* status;
        const char* description;
    };
    // Three of the nine qualify: the first two, since a description of blanks counts as none, and
    // the third, whose status is empty. IN and OUT, the item with a description and the last three
    // codes, which are neither 10 nor 13 characters long, are passed over.
    const Item items[] = {
        {"9780000000001", "NEW", ""}, {"9780000000002", "NEW", "   "}, {"0385603061", "", ""},
        {"9780000000003", "IN", ""},  {"9780000000004", "OUT", ""},    {"9780000000005", "NEW", "has one"},
        {"97800000000", "NEW", ""},   {"97800000000061", "NEW", ""},   {"978000000000799", "NEW", ""},
    };
    for (const Item& item : items) {
        exec(init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield7, itemfield1) values (?, ?, ?)"),
             {QString::fromLatin1(item.id), QString::fromLatin1(item.status), QString::fromLatin1(item.description)});
    }
    QStringList progress;
    LookupServer service([&](const LookupServer::Request& request) {
        // Notes what the busy window says at the moment a request arrives. Before the first text
        // change there is no entry, so the index is -1 and value() falls back to the text the
        // window was opened with.
        progress << busy_.texts.value(busy_.texts.size() - 1, busy_.shown.value(0));
        if (request.target.contains("it=0385603061")) return Response{.body = "<ErrorMsg>Invalid Asin"};
        return Response{.body = LookupServer::reply(QStringLiteral("Title: Found<BR>"), cover(400, 300))};
    });
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"), service.address());
    datastore::unfounditems.clear();
    datastore::CurrentPicture = QImage(7, 7, QImage::Format_RGB32);
    window().Itemfield(1)->setText(QStringLiteral("on screen"));

    desk::ilookupallnew();

    EXPECT_EQ(service.requests().size(), 3);
    // The count moves on after an item is done, so each request sees the number of the one before
    // it. The last text, 3 of 3, comes after the final request and is checked separately.
    EXPECT_EQ(progress,
              QStringList({QStringLiteral("Lookup In Progress..."), QStringLiteral("Lookup In Progress, item 1 of 3"),
                           QStringLiteral("Lookup In Progress, item 2 of 3")}));
    EXPECT_EQ(busy_.texts.last(), QStringLiteral("Lookup In Progress, item 3 of 3"));
    EXPECT_FALSE(busy_.open);
    EXPECT_EQ(column(init::itemsbase, QStringLiteral("select itemfield0 from items where itemfield1 = 'Found' "
                                                     "order by itemfield0")),
              QStringList({QStringLiteral("9780000000001"), QStringLiteral("9780000000002")}));
    // The unknown code is listed instead of told, and it still counts as one of the three in the
    // progress.
    EXPECT_EQ(datastore::unfounditems, QStringLiteral("0385603061\r"));
    // The batch switches the mode for its own work and must put it back, or the next lookup from
    // the page would be handled as a batch one.
    EXPECT_EQ(datastore::onscreen, datastore::LookupMode::Screen);
    // The covers go to the items' rows; the item on screen keeps its picture and its fields.
    EXPECT_EQ(storedPicture(QStringLiteral("9780000000002")).size(), QSize(400, 300));
    EXPECT_EQ(datastore::CurrentPicture.image().size(), QSize(7, 7));
    EXPECT_EQ(field(1), QStringLiteral("on screen"));
    EXPECT_EQ(responder_.messages(), QStringList());
}

// Three items are waiting but only one message may appear, so the batch has to remember that the
// connection failed.
TEST_F(LookupTest, DeadConnectionIsToldOnceInABatch) {
    for (const char* id : {"9780000000011", "9780000000012", "9780000000013"}) {
        exec(init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield7) values (?, 'NEW')"),
             {QString::fromLatin1(id)});
    }
    init::prefsdictionary.setValue(QStringLiteral("lookupservice"),
                                   QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    desk::ilookupallnew();
    EXPECT_EQ(responder_.messages(), QStringList{kSocketError});
    EXPECT_FALSE(busy_.open);

    // A batch of another caller asks once whether to go on without lookups.
    responder_.clear();
    // The answer is set before the first lookup, because the question comes up in the middle of
    // it.
    responder_.answerYes();
    datastore::LookupBatch going(0, platform::decide);
    for (const char* id : {"9780000000011", "9780000000012", "9780000000013"}) {
        // A yes lets the caller carry on: the first call asks, and the two after it succeed
        // without a further question or message.
        EXPECT_TRUE(testing::told(going.lookup(QString::fromLatin1(id))));
    }
    EXPECT_TRUE(going.lookupsGivenUp());
    EXPECT_EQ(responder_.questions().size(), 1);
    EXPECT_EQ(responder_.messages(), QStringList{kSocketError});

    responder_.clear();
    responder_.answerNo();
    datastore::LookupBatch stopping(1, platform::decide);
    // A no makes the lookup report that the caller should stop. The mode has to be back to Screen
    // on this way out too.
    EXPECT_FALSE(testing::told(stopping.lookup(QStringLiteral("9780000000011"))));
    EXPECT_EQ(datastore::onscreen, datastore::LookupMode::Screen);
}

}  // namespace
}  // namespace ambrel::ui
