// The transactions of one operation on a connection that the caller holds open: its statements are
// one transaction, stopped at the first failure with nothing kept, and the connection stays the
// caller's.
#include "data/Transactions.h"
#include "platform/SqlDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;

TEST(TransactionsTest, AHeldConnectionsStatementsAreOneTransaction) {
    QTemporaryDir folder;
    platform::SqlDatabase db({.driver = u"QSQLITE"_s, .file = folder.filePath(u"t.db"_s), .createFile = true});
    ASSERT_TRUE(db.connect());
    ASSERT_TRUE(db.execute(u"create table t (k integer primary key)"_s));
    const auto count = [&] {
        auto rows = db.select(u"select count(*) from t"_s);
        return rows ? rows->value(1).toInt() : -1;
    };
    for (const bool failing : {true, false}) {
        SCOPED_TRACE(failing ? "a statement fails" : "every statement runs");
        {
            datastore::Transactions work;
            ASSERT_TRUE(work.begin(u"index"_s, db));
            EXPECT_TRUE(work.execute(u"index"_s, u"insert into t (k) values (1)"_s));
            EXPECT_EQ(work.execute(u"index"_s, u"insert into t (k) values (?)"_s, {failing ? 1 : 2}), !failing);
            EXPECT_EQ(work.execute(u"index"_s, u"insert into t (k) values (3)"_s), !failing);
            EXPECT_EQ(work.commit(),
                      failing ? datastore::Transactions::Committed::None : datastore::Transactions::Committed::All);
            EXPECT_EQ(work.failedOnDuplicateKey(), failing);
        }
        EXPECT_TRUE(db.isOpen());
        EXPECT_EQ(count(), failing ? 0 : 3);
    }
}

}  // namespace
