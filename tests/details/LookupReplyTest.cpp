/*
 * Checks how the text reply of an item lookup is taken apart. extractline finds the value after
 * one key, surnameFirst turns an author's name round, and replyFields yields the item's field
 * numbers with their values. extractimage decodes the cover sent between two markers and leaves a
 * copy in the preferences folder, while writeReplyLog keeps the latest reply in a file. The
 * replies are built in the tests, so no lookup service is called.
 */
#include "details/LookupReply.h"

#include "platform/Pictures.h"
#include "prefs/PrefsFolder.h"
#include "support/AppTest.h"

#include <QColor>
#include <QFile>

namespace ambrel::datastore {
namespace {

using testing::AppTest;

class LookupReplyTest : public AppTest {};

TEST_F(LookupReplyTest, ValueOfAKey) {
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* key;
        const char16_t* value;
    };
    // In the first case the text after "Title:" up to <BR> is " Small Gods ", and trimming both
    // ends gives the value. Absent keys and values without an end mark both give an empty text.
    const Case cases[] = {
        {"runs to the next <BR>, trimmed", u"Title: Small Gods <BR>Author: X<BR>", u"Title:", u"Small Gods"},
        {"a title key matches without the blank", u"Title:Small Gods<BR>", u"Title:", u"Small Gods"},
        {"an author key needs its blank", u"Author:Anna Berg<BR>", u"Author: ", u""},
        {"the first occurrence counts", u"Media: Book<BR>Media: DVD<BR>", u"Media: ", u"Book"},
        {"found anywhere, not only at a line's start", u"xxMedia: Book<BR>", u"Media: ", u"Book"},
        {"&amp; becomes &, other references stay", u"Publisher: A &amp; B &lt;C&gt;<BR>", u"Publisher: ",
         u"A & B &lt;C&gt;"},
        {"an absent key", u"Title: X<BR>", u"Group: ", u""},
        {"no <BR> after the key", u"Title: X<BR>Group: Books", u"Group: ", u""},
        {"letter case of the key is ignored", u"title: x<br>", u"Title:", u"x"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(extractline(QString::fromUtf16(row.text), QString::fromUtf16(row.key)),
                  QString::fromUtf16(row.value));
    }
}

TEST_F(LookupReplyTest, AuthorSurnameFirst) {
    // The blank before the surname stays with the first names: "Anna Berg" splits into "Anna " and
    // "Berg", giving "Berg, Anna " with a blank at the end. Trimming the expected texts would
    // break the comparison.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Anna Berg", u"Berg, Anna "},                // the last word
        {u"Tomas Orlen Lind", u"Lind, Tomas Orlen "},  // the last word
        {u"Hanne van Velde", u"van Velde, Hanne "},    // a lower-case word before the last
        {u"Marie De La Rive", u"De La Rive, Marie "},  // a particle two before the last
        {u"Joris Van Lent", u"Van Lent, Joris "},      // a particle before the last
        {u"Orsino", u"Orsino, "},                      // one word
        {u"Anna  Berg", u"Berg, Anna  "},              // two blanks give an empty word
        {u"Émile Zola", u"Zola, Émile "},
    };
    for (const auto& [author, stored] : cases) {
        SCOPED_TRACE(QString::fromUtf16(author).toStdString());
        EXPECT_EQ(surnameFirst(QString::fromUtf16(author)), QString::fromUtf16(stored));
    }
}

TEST_F(LookupReplyTest, ReplyFieldsTakeEveryKeyAndFixTheStockFields) {
    // Rating and Dewey Classification are in the reply but have no entry in the expected map. The
    // price also carries character 194 before its sign and a blank after it, and both must go.
    const QString reply = QStringLiteral(
        "Title: The Baker's Year<BR>Author: Hanne van Velde<BR>Publisher: Oak &amp; Ash<BR>Media: Hardcover<BR>"
        "RRP: \u00C2£12.99 <BR>Publish date: 2019<BR>Group: Book<BR>Tracks: One|Two|Three<BR>Rating: 5<BR>"
        "Dewey Classification: 641<BR>");
    // The price fills fields 5 and 31 alike. Fields 15 and 29 are "1" although nothing in the
    // reply says so, and the bars between tracks become carriage returns.
    const QMap<int, QString> expected = {
        {1, QStringLiteral("The Baker's Year")},
        {2, QStringLiteral("van Velde, Hanne ")},
        {3, QStringLiteral("Oak & Ash")},
        {4, QStringLiteral("Hardcover")},
        {5, QStringLiteral("£12.99")},
        {6, QStringLiteral("2019")},
        {15, QStringLiteral("1")},
        {16, QStringLiteral("Book")},
        {29, QStringLiteral("1")},
        {31, QStringLiteral("£12.99")},
        {36, QStringLiteral("One\rTwo\rThree")},
    };
    // The whole map is compared, so a field too many fails just as a missing one does.
    EXPECT_EQ(replyFields(reply), expected);
}

TEST_F(LookupReplyTest, ReplyFieldsLeaveOutWhatTheReplyDoesNotGive) {
    // No author, an empty track list, a "-1" value: those fields keep what they hold.
    EXPECT_EQ(replyFields(QStringLiteral("Title: X<BR>Author: <BR>Tracks: <BR>Media: -1<BR>")),
              (QMap<int, QString>{{1, QStringLiteral("X")}, {15, QStringLiteral("1")}, {29, QStringLiteral("1")}}));
    // No title: no item at all.
    EXPECT_TRUE(replyFields(QStringLiteral("Author: Anna Berg<BR>Media: Book<BR>")).isEmpty());
}

TEST_F(LookupReplyTest, CoverPictureBetweenItsMarkers) {
    // Width and height differ, so a picture with its sides swapped would be noticed.
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(QColor(200, 20, 20));
    // Kept for the comparison with the file below as well as for the reply.
    const QByteArray jpeg = platform::pictureToBytes(red, "JPEG");
    const QString reply = QStringLiteral("Title: X<BR>Image:<BR>") + QString::fromLatin1(jpeg.toBase64()) +
                          QStringLiteral("End Image:<BR>");
    const QImage cover = extractimage(reply);
    ASSERT_FALSE(cover.isNull());
    EXPECT_EQ(cover.size(), QSize(40, 30));
    init::preffolder();
    QFile copy(init::preffile(QStringLiteral("tempcoverimg.jpg")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The file has to hold the received bytes themselves, not a second encoding of the decoded
    // picture.
    EXPECT_EQ(copy.readAll(), jpeg);
    copy.close();

    // Nothing between the markers: no picture, and the file of the last cover stays.
    EXPECT_TRUE(extractimage(QStringLiteral("Title: X<BR>Image:<BR>End Image:")).isNull());
    EXPECT_TRUE(extractimage(QStringLiteral("Title: X<BR>")).isNull());
    // Still the first cover, after two replies that brought none.
    EXPECT_EQ(readFile(QStringLiteral("Preferences/tempcoverimg.jpg")), jpeg);
    // Text that is no picture.
    EXPECT_TRUE(extractimage(QStringLiteral("Image:<BR>bm90IGEgcGljdHVyZQ==End Image:")).isNull());
}

TEST_F(LookupReplyTest, ReplyLogHoldsTheLastReply) {
    writeReplyLog(QStringLiteral("Title: first<BR>"));
    // Replaces the first reply instead of being added after it. The letters outside ASCII fix the
    // encoding: Ærø takes five bytes in UTF-8.
    writeReplyLog(QStringLiteral("Title: Ærø<BR>"));
    EXPECT_EQ(readFile(QStringLiteral("lookuplog.txt")), QStringLiteral("Title: Ærø<BR>").toUtf8());
}

}  // namespace
}  // namespace ambrel::datastore
