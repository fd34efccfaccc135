/*
 * Tests reading a personality's text files and cutting them into record titles and field captions.
 * The fixture's writeFile puts files in place, personalityTitles finds and reads the titles there,
 * and readPersonalityFile returns the text of one file, or nothing if it is missing. fieldCaptions
 * works on a text already in memory, so its cases need no file until the last test joins the two
 * steps. In both formats a carriage return ends a line and a line feed is ordinary text.
 */
#include "navigation/PersonalityFiles.h"

#include "support/AppTest.h"

namespace ambrel::navigation {

// GoogleTest finds PrintTo by argument-dependent lookup, which does not see into an unnamed
// namespace, so it stands outside the one below. The bars keep an empty title visible in a
// failure.
void PrintTo(const RecordTitles& titles, std::ostream* out) {
    *out << '{' << titles.item.toStdString() << '|' << titles.user.toStdString() << '|' << titles.location.toStdString()
         << '}';
}

namespace {

using namespace Qt::StringLiterals;

using PersonalityFilesTest = testing::AppTest;

// The arguments run item, user, location, although the file has the user first.
RecordTitles titles(const char* item, const char* user, const char* location) {
    return {.item = QString::fromUtf8(item), .user = QString::fromUtf8(user), .location = QString::fromUtf8(location)};
}

TEST_F(PersonalityFilesTest, RecordTitlesComeFromTheLinesOfDatanames) {
    struct Case {
        const char* name;
        QByteArray file;
        RecordTitles expected;
    };
    const std::vector<Case> cases = {
        {"six lines", "Users\rBorrower\rItems\rbook\rLocations\rshelf", titles("book", "Borrower", "shelf")},
        {"more lines", "Users\rPupil\rItems\rKit\rLocations\rRoom\rMore\r", titles("Kit", "Pupil", "Room")},
        {"short: the missing lines give empty titles", "Users\rPupil\rItems", titles("", "Pupil", "")},
        {"line feeds alone end no line", "Users\nBorrower\nItems\nbook\nLocations\nshelf", titles("", "", "")},
        {"CR LF: the line feed stays in the next line", "Users\r\nBorrower\r\nItems\r\nbook\r\nLocations\r\nshelf",
         titles("\nbook", "\nBorrower", "\nshelf")},
        {"kept as they stand", "x\r Head Teacher \rx\rPC\rx\rSchöne Räume",
         titles("PC", " Head Teacher ", "Schöne Räume")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        writeFile(u"Personalities/Library/English/datanames.fil"_s, row.file);
        EXPECT_EQ(personalityTitles(u"Library"_s, u"Library"_s), row.expected);
    }
}

TEST_F(PersonalityFilesTest, TheBuiltInWordsStandInWheneverThereIsNoFileToRead) {
    writeFile(u"Personalities/Library/English/datanames.fil"_s, "Users\rBorrower\rItems\rbook\rLocations\rshelf");
    writeFile(u"Personalities/datanames.fil"_s, "Users\rOutside\rItems\rbook\rLocations\rshelf");
    const RecordTitles builtIn;
    // The name only says whether to take the built-in words; the setting names the personality.
    EXPECT_EQ(personalityTitles(u"DEFAULT"_s, u"Library"_s), builtIn);
    EXPECT_EQ(personalityTitles(u"Other"_s, u"Library"_s), titles("book", "Borrower", "shelf"));
    EXPECT_EQ(personalityTitles(u"Library"_s, u""_s), builtIn);
    EXPECT_EQ(personalityTitles(u"Missing"_s, u"Missing"_s), builtIn);
    // A setting that is not one folder directly under Personalities is not followed.
    for (const QString& setting : {u"../Personalities/Library"_s, u"Library/English/.."_s, u".."_s, u"."_s}) {
        // The first two settings lead back into the Library folder written above, where a file
        // does exist, so the built-in words prove that the setting was refused and not merely that
        // nothing was found.
        EXPECT_EQ(personalityTitles(setting, setting), builtIn) << setting.toStdString();
    }
    EXPECT_FALSE(personalityFolder(u"a\\b"_s));
    EXPECT_EQ(personalityFiles(u"Library"_s), path(u"Personalities/Library/English"_s));
}

TEST_F(PersonalityFilesTest, OnlyTheFirst32767BytesAreReadAndNoCharacterIsCutInTwo) {
    // 32766 one-byte letters leave room for one byte under the limit, which takes the first half
    // of é. That half has to be dropped: kept as a character, it would make the size 32767.
    QByteArray text(32766, 'a');
    text += "\xC3\xA9tail";  // é across the limit
    writeFile(u"long.fil"_s, text);
    const std::optional<QString> read = readPersonalityFile(path(u"long.fil"_s));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 32766);
    // A file that is no UTF-8 is read one byte a character.
    writeFile(u"latin.fil"_s, "Sch\xF6ne");
    EXPECT_EQ(readPersonalityFile(path(u"latin.fil"_s)), u"Schöne"_s);
    EXPECT_FALSE(readPersonalityFile(path(u"missing.fil"_s)));
}

struct CaptionCase {
    const char* name;
    QString file;
    CaptionPage page;
    QList<std::pair<int, QString>> expected;
};

QList<std::pair<int, QString>> numbered(int first, const QStringList& captions) {
    QList<std::pair<int, QString>> list;
    for (const QString& caption : captions) list.append({first++, caption});
    return list;
}

// No CR follows the last caption, since a trailing one would add an empty caption: prefix U and
// count 3 give "U1\rU2\rU3".
QString repeated(const QString& prefix, int count) {
    QStringList captions;
    for (int k = 1; k <= count; ++k) captions << prefix + QString::number(k);
    return captions.join(u'\r');
}

TEST(FieldCaptions, EachSectionSetsItsPagesCaptions) {
    const QString five = u"Name\rForm\rPhone\rEmail\rNotes"_s;
    const QStringList fiveList = five.split(u'\r');
    const QString items12 = repeated(u"I"_s, 12);
    // The item captions have two index ranges, 0 to 8 and 119 to 125, 16 in all. Twelve captions
    // fill 0 to 8 and 119 to 121, and 122 to 125 are set empty.
    QList<std::pair<int, QString>> items = numbered(0, items12.split(u'\r').mid(0, 9));
    items += numbered(119, {u"I10"_s, u"I11"_s, u"I12"_s, {}, {}, {}, {}});
    // A heading is skipped by its length: for locations ten characters after the < are dropped.
    // That fits "Locations" with its CR, but takes only "Location N" from "Location Names" and
    // leaves "ames".
    const std::vector<CaptionCase> cases = {
        {"five users, none after the last", u"Captions\r<Users\r"_s + five + u"<Items\rX"_s, CaptionPage::Users,
         numbered(9, fiveList)},
        {"a CR after the last gives one empty caption", u"<Users\r"_s + five + u"\r<Items\rX"_s, CaptionPage::Users,
         numbered(9, fiveList + QStringList{{}})},
        {"at most 18", u"<Users\r"_s + repeated(u"U"_s, 25) + u"<Items"_s, CaptionPage::Users,
         numbered(9, repeated(u"U"_s, 18).split(u'\r'))},
        {"items: always 16, empty beyond the section", u"<Users\rA<Items\r"_s + items12 + u"<Locations\rL"_s,
         CaptionPage::Items, items},
        {"locations: a heading of 10", u"<U\r<I\r<Locations\r"_s + five, CaptionPage::Locations,
         numbered(75, fiveList)},
        {"a longer heading runs into the first caption", u"<U\r<I\r<Location Names\rRoom\rFloor"_s,
         CaptionPage::Locations, numbered(75, {u"ames"_s, u"Room"_s, u"Floor"_s})},
        {"CR LF: the line feeds stay", u"<Users\r\nName\r\nForm"_s, CaptionPage::Users,
         numbered(9, {u"\nName"_s, u"\nForm"_s})},
        {"a section the file lacks changes nothing", u"<Users\rName"_s, CaptionPage::Items, {}},
    };
    for (const CaptionCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fieldCaptions(row.file, row.page), row.expected);
    }
}

TEST_F(PersonalityFilesTest, AFieldNameFileCutAtTheLimitLosesTheRestOfItsLastSection) {
    QByteArray file = "<Users\rName<Items\rID<Locations\r";
    // The text so far is 31 bytes long, so 32733 Ls and then ABC end exactly at byte 32767; the CR
    // and Next fall beyond the limit.
    file += QByteArray(32767 - file.size() - 3, 'L');
    file += "ABC\rNext";
    writeFile(u"fieldnames.fil"_s, file);
    const std::optional<QString> text = readPersonalityFile(path(u"fieldnames.fil"_s));
    ASSERT_TRUE(text);
    const auto captions = fieldCaptions(*text, CaptionPage::Locations);
    // Stops the test unless there is exactly one caption, because the next line reads the first
    // element.
    ASSERT_EQ(captions.size(), 1);
    EXPECT_TRUE(captions[0].second.endsWith(u"LLABC"_s));
}

}  // namespace
}  // namespace ambrel::navigation
