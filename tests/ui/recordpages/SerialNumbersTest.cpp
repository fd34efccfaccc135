// The generated-ID counters advanced through the main window once a generated ID was used.
#include "ui/recordpages/RecordPagesTest.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "ui/main/MainWindow.h"

using namespace Qt::StringLiterals;

namespace ambrel::testing {
namespace {

using SerialNumbers = RecordPagesTest;

// Runs one advance per case and checks all three counters. With width 6, 000009 becomes 000010,
// and an empty counter counts as 0 and becomes 000001. With width 3, 999 becomes 1000 and keeps
// its last three digits, 000. A width of 0 leaves nothing, and a width of 30 gives a shorter
// result because the zeros for filling run out.
TEST_P(SerialNumbers, CountersAdvanceByOneFilledToTheWidth) {
    struct Case {
        const char* name;
        QString kind;
        QString width;
        QString counter;
        QString item;  // the item counter afterwards
        QString user;
    };
    const Case cases[] = {
        {"item", u"item"_s, u"6"_s, u"000009"_s, u"000010"_s, u"000009"_s},
        {"user", u"user"_s, u"6"_s, u"000041"_s, u"000041"_s, u"000042"_s},
        {"no width", u"item"_s, u"0"_s, u"000009"_s, QString(), u"000009"_s},
        {"outgrown width", u"item"_s, u"3"_s, u"999"_s, u"000"_s, u"999"_s},
        {"wider than the zeros", u"item"_s, u"30"_s, u"5"_s, u"0000000000000000000006"_s, u"5"_s},
        {"empty counter", u"item"_s, u"6"_s, QString(), u"000001"_s, QString()},
        {"not a kind word", u"location"_s, u"6"_s, u"000009"_s, u"000009"_s, u"000009"_s},
    };
    databaseutils::OpenDatabase db(init::itemsbase);
    ASSERT_TRUE(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        init::prefsdictionary.setValue(u"serialdigits"_s, c.width);
        // The three counters start out alike, so a change to the wrong one shows up.
        datastore::nextitembody = c.counter;
        datastore::nextuserbody = c.counter;
        datastore::nextlocbody = c.counter;
        window().serialinc(c.kind, *db);
        EXPECT_EQ(datastore::nextitembody, c.item);
        EXPECT_EQ(datastore::nextuserbody, c.user);
        // The item counter is also written to the preferences, and both copies must agree.
        if (c.kind == u"item") {
            EXPECT_EQ(init::prefsdictionary.text(u"itemserialstart"_s), c.item);
        }
        // The location counter stays as it was in every case, even when the kind is "location".
        EXPECT_EQ(datastore::nextlocbody, c.counter);
    }
    db.close();
}

INSTANTIATE_TEST_SUITE_P(Backends, SerialNumbers, ::testing::Values(Backend::Embedded), backendParamName);

}  // namespace
}  // namespace ambrel::testing
