// Statements read in turn through the gateway: the rows of each after the last row of the one
// before, and a statement refused on the way told as the rows' failure rather than taken for their
// end.
#include "data/DataTest.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/TestBackends.h"
#include "platform/RecordSet.h"

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;

class GatewayTest : public ambrel::testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        ambrel::testing::setUpDatabases();
        for (const QString& id : {u"G1"_s, u"G2"_s, u"G3"_s, u"G4"_s})
            ambrel::testing::execute(init::itemsbase, u"insert into items (itemfield0) values (?)"_s, {id});
    }
    struct Read {
        QStringList ids;
        QString failure;
        QStringList names;
    };
    // The statements as one query: the first, and the others following it.
    static platform::Result<Read> readInTurn(const QList<datastore::SearchQuery>& inTurn) {
        datastore::SearchQuery query = inTurn.value(0);
        for (qsizetype next = 1; next < inTurn.size(); ++next) query.following.push_back(inTurn.at(next));
        databaseutils::OpenDatabase db(init::itemsbase);
        databaseutils::Rows rows = databaseutils::datasqlselect(*db, query);
        if (!rows) return rows.status();
        Read read;
        for (int position = 1; position <= rows->fieldCount(); ++position) read.names << rows->fieldName(position);
        for (; !rows->eof(); rows->moveNext()) read.ids << rows->value(1).toString();
        rows->close();
        read.failure = rows->failure();
        rows.reset();
        db.close();
        return read;
    }
};

TEST_F(GatewayTest, StatementsReadInTurnGiveTheirRowsOneAfterAnotherAndARefusalIsTold) {
    const QString some = u"select itemfield0 from items where itemfield0 in (?, ?) order by itemfield0"_s;
    const QString none = u"select itemfield0 from items where itemfield0 = 'none'"_s;
    const QString refused = u"select itemfield0 from no_such_table"_s;
    struct Case {
        const char* name;
        QList<datastore::SearchQuery> inTurn;
        QStringList ids;
        bool failed;
    };
    const Case cases[] = {
        {"one statement", {{some, {u"G2"_s, u"G1"_s}}}, {u"G1"_s, u"G2"_s}, false},
        {"several, empty ones among them",
         {{none, {}}, {some, {u"G1"_s, u"G2"_s}}, {none, {}}, {some, {u"G4"_s, u"G3"_s}}},
         {u"G1"_s, u"G2"_s, u"G3"_s, u"G4"_s},
         false},
        {"a later one refused",
         {{some, {u"G1"_s, u"G2"_s}}, {refused, {}}, {some, {u"G3"_s, u"G4"_s}}},
         {u"G1"_s, u"G2"_s},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Result<Read> read = readInTurn(c.inTurn);
        ASSERT_TRUE(read) << read.reason().toStdString();
        EXPECT_EQ(read->ids, c.ids);
        EXPECT_EQ(read->names, QStringList{u"itemfield0"_s});
        EXPECT_EQ(!read->failure.isEmpty(), c.failed) << read->failure.toStdString();
        if (c.failed) {
            EXPECT_TRUE(read->failure.contains(u"no_such_table"_s)) << read->failure.toStdString();
        }
    }
    // The first one refused is the failure itself, as for one statement.
    EXPECT_FALSE(readInTurn({{refused, {}}, {some, {u"G1"_s, u"G2"_s}}}));
    EXPECT_FALSE(readInTurn({}));
}

}  // namespace
