// Fields of records related to the one being printed, through the layout's relationship lines.

#include "core/Init.h"
#include "data/Gateway.h"
#include "labels/LabelTest.h"
#include "labels/RelatedFields.h"
#include "platform/MemoryRecordSet.h"

namespace ambrel::testing {
namespace {

using parselabels::relatedfieldformat;

// The job starts on the items database while the relationship lines name ambrelusers, so a lookup
// has to reach a second database.
class RelatedFields : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        makeDatabases();
        // The spaces around Ann are deliberate: the first case expects "Ann", which shows that the
        // value found is trimmed.
        addUser({QStringLiteral("U1"), QStringLiteral("Mr"), QStringLiteral(" Ann "), QStringLiteral("Lee")});
        addUser({QStringLiteral("U2"), QStringLiteral("Ms"), QStringLiteral("Bo"), QStringLiteral("Kim")});
        job_.currentdbstr = init::itemsbase;
    }

    // A printed record of one row: itemfield0 is "I1", and itemfield12 carries the user key that
    // the relationship line asks for.
    static platform::MemoryRecordSet item(const QString& holder) {
        return platform::MemoryRecordSet({QStringLiteral("itemfield0"), QStringLiteral("itemfield12")},
                                         {{QStringLiteral("I1"), holder}});
    }
};

TEST_F(RelatedFields, FindsTheRelatedRecordsField) {
    // The placeholder takes its value from the printed record: with itemfield12 as "U1" the query
    // finds Ann Lee's row, with "U2" Bo Kim's.
    const QString holder = QStringLiteral(
        "<Relationship|users|select * from users where userfield0 = "
        "'%<<main.itemfield12>'|ambrelusers|>");
    struct Case {
        const char* name;
        // Lines fill the job's relationships from index 0. The case with four empty strings
        // therefore puts its line at index 4, where it must not be found.
        QStringList lines;
        // Goes into itemfield12. Were "U1' or '1'='1" spliced into the statement, the condition
        // would hold for every user and give a name; bound as a value it equals no key, so the
        // text is empty.
        QString holder;
        // Relationship name, full stop, column and a closing character that is dropped unseen:
        // "users.userfield2" without its ">" asks for "userfield", which finds nothing.
        QString reference;
        // Empty wherever the lookup fails, including relationships that need themselves or each
        // other, which must end rather than recurse for ever. In the containment case the line
        // named "a" wins because its query mentions users; its first row by userfield0 is U1,
        // hence "Lee" and not U2's "Kim". The date case is 43829 whole days, which counted from 1
        // January 1904 reach 31/12/2023.
        QString text;
    } cases[] = {
        {"the holder's name, trimmed",
         {holder},
         QStringLiteral("U1"),
         QStringLiteral("users.userfield2>"),
         QStringLiteral("Ann")},
        {"the last character always goes",
         {holder},
         QStringLiteral("U1"),
         QStringLiteral("users.userfield2"),
         QString()},
        {"no full stop", {holder}, QStringLiteral("U1"), QStringLiteral("users>"), QString()},
        {"main is the printed record",
         {holder},
         QStringLiteral("U1"),
         QStringLiteral("main.itemfield0>"),
         QStringLiteral("I1")},
        {"no relationship holds the name", {holder}, QStringLiteral("U1"), QStringLiteral("loans.x>"), QString()},
        {"found by containment in an earlier line",
         {QStringLiteral("<Relationship|a|select * from users order by "
                         "userfield0|ambrelusers|>"),
          holder},
         QStringLiteral("U2"),
         QStringLiteral("users.userfield3>"),
         QStringLiteral("Lee")},
        {"a database that does not exist",
         {QStringLiteral("<Relationship|users|select * from users|nowhere|>")},
         QStringLiteral("U1"),
         QStringLiteral("users.userfield2>"),
         QString()},
        {"line 7 is never searched",
         {QString(), QString(), QString(), QString(), holder},
         QStringLiteral("U1"),
         QStringLiteral("users.userfield2>"),
         QString()},
        {"a value is bound, never statement text",
         {holder},
         QStringLiteral("U1' or '1'='1"),
         QStringLiteral("users.userfield2>"),
         QString()},
        {"a seconds column as a date",
         {QStringLiteral("<Relationship|dates|select '3786825600' as seconds|"
                         "ambrelusers|>")},
         QStringLiteral("U1"),
         QStringLiteral("dates.seconds>"),
         QStringLiteral("31/12/2023")},
        {"an unterminated placeholder ends",
         {QStringLiteral("<Relationship|users|select * from users where "
                         "userfield0 = '%<main|ambrelusers|>")},
         QStringLiteral("U1"),
         QStringLiteral("users.userfield2>"),
         QString()},
        {"a relationship that needs itself",
         {QStringLiteral("<Relationship|loop|select * from users where "
                         "userfield0 = '%<<loop.userfield0>'|ambrelusers|>")},
         QStringLiteral("U1"),
         QStringLiteral("loop.userfield2>"),
         QString()},
        {"two relationships that need each other",
         {QStringLiteral("<Relationship|ping|select * from users where userfield0 = '%<<pong.userfield0>'|"
                         "ambrelusers|>"),
          QStringLiteral("<Relationship|pong|select * from users where userfield0 = '%<<ping.userfield0>'|"
                         "ambrelusers|>")},
         QStringLiteral("U1"),
         QStringLiteral("ping.userfield2>"),
         QString()},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Empties every entry first, since a row sets just as many as it has lines; the second
        // line of the containment case would otherwise remain for the rows after it.
        job_.relationships.fill({});
        for (qsizetype i = 0; i < row.lines.size(); ++i) job_.relationships[std::size_t(i)] = row.lines.at(i);
        auto record = item(row.holder);
        EXPECT_EQ(relatedfieldformat(job_, row.reference, &record), row.text);
    }
}

// Here the relationship names the database the job already has open, so a lookup that closed its
// database when done would take the job's connection with it.
TEST_F(RelatedFields, TheJobsOwnDatabaseStaysOpen) {
    job_.currentdbstr = init::userbase;
    job_.globd = databaseutils::OpenDatabase(init::userbase);
    // Stops the test on a null handle, which the isOpen call below would dereference.
    ASSERT_NE(job_.globd, nullptr);
    // The key is written into the query, so the result does not depend on the printed record.
    job_.relationships[0] =
        QStringLiteral("<Relationship|users|select * from users where userfield0 = 'U2'|ambrelusers|>");
    auto record = item(QStringLiteral("U2"));
    EXPECT_EQ(relatedfieldformat(job_, QStringLiteral("users.userfield2>"), &record), QStringLiteral("Bo"));
    EXPECT_TRUE(job_.globd->isOpen());
    job_.globd.close();
}

}  // namespace
}  // namespace ambrel::testing
