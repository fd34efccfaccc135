// The file of the writes whose answer was lost as desks of this version and of others read and
// rewrite it: what a later version keeps there stays as it was, what is kept for databases that are
// not in use is told once and bounded, and a file that another desk rewrote is read again.
#include "data/booking/LostAnswers.h"
#include "data/booking/UnsettledWrites.h"
#include "platform/Application.h"
#include "platform/AtomicWriter.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;
using datastore::KeptWrite;
using datastore::UnsettledWrites;

// The tests plant JSON in the file at UnsettledWrites::path(), or add to it through
// rememberLostWrite, and compare it with what read() and settleRememberedWrites() give back. The
// writes they add carry this key of databases that are not in use, so settling keeps and reports
// them instead of looking them up. Order matters throughout: entries are expected back oldest
// first, and the bound takes from that end.
const QString kOtherHost = QStringLiteral("1|otherhost|||ambrellog|ambrelitems|ambrelusers");

class UnsettledWritesFileTest : public ::testing::Test {
protected:
    // If the temporary folder is invalid, the assertion returns before the application folder is
    // switched, and the test body does not run.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        platform::setAppFolderForTests(folder_.path());
        UnsettledWrites::forget();
    }
    void TearDown() override {
        UnsettledWrites::forget();
        platform::setAppFolderForTests({});
    }

    // Reads the raw JSON past UnsettledWrites, so that fields read() does not hand out can be
    // checked too. A file that cannot be opened fails the test but still gives an empty object.
    static QJsonObject file() {
        QFile kept(UnsettledWrites::path());
        EXPECT_TRUE(kept.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(kept.readAll()).object();
    }
    // As another desk on the folder writes it.
    static void rewrite(const QJsonObject& object) {
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(platform::AtomicWriter::writeFile(UnsettledWrites::path(), QJsonDocument(object).toJson()));
    }
    // A failed read marks the test as failed and gives an empty list.
    static QStringList whats() {
        const auto kept = UnsettledWrites::read();
        EXPECT_TRUE(kept.ok()) << kept.reason().toStdString();
        QStringList out;
        for (const KeptWrite& write : kept.valueOr({})) out.append(write.write.what);
        return out;
    }
    // Each call takes a new token, so writes with the same databases stay separate entries.
    static datastore::LostWrite stock(const QString& what, const QString& databases) {
        return {.kind = datastore::WriteKind::Stock,
                .databases = databases,
                .token = datastore::newWriteToken(),
                .what = what};
    }

    QTemporaryDir folder_;
};

TEST_F(UnsettledWritesFileTest, WhatALaterVersionKeepsThereStaysAsItWas) {
    const QJsonObject later{{u"kind"_s, u"voucher"_s}, {u"token"_s, u"v1"_s}, {u"what"_s, u"A voucher"_s}};
    QJsonObject known{{u"kind"_s, u"stock"_s}, {u"token"_s, u"c1"_s}, {u"what"_s, u"The count"_s}};
    // A field this test expects to survive although the entry itself is of a known kind.
    known.insert(u"witness"_s, u"w1"_s);
    rewrite({{u"desk"_s, u"c0000abcd"_s}, {u"writes"_s, QJsonArray{later, known}}, {u"format"_s, 3}});

    EXPECT_EQ(whats(), QStringList{u"The count"_s});
    // Remembering a write rewrites the file, which is the moment foreign content could be lost.
    ASSERT_TRUE(datastore::rememberLostWrite(stock(u"The count of 2"_s, kOtherHost)));
    EXPECT_EQ(whats(), (QStringList{u"The count"_s, u"The count of 2"_s}));
    const QJsonObject now = file();
    EXPECT_EQ(now.value(u"desk"), u"c0000abcd"_s);
    EXPECT_EQ(now.value(u"format"), 3);
    const QJsonArray writes = now.value(u"writes").toArray();
    EXPECT_TRUE(writes.contains(later));
    // Matched by token and witness alone, so other fields of the rewritten entry do not matter.
    EXPECT_TRUE(std::any_of(writes.cbegin(), writes.cend(), [](const QJsonValue& entry) {
        return entry.toObject().value(u"token") == u"c1"_s && entry.toObject().value(u"witness") == u"w1"_s;
    }));
    // An unknown kind must not make the whole file count as damaged.
    EXPECT_FALSE(QFile::exists(UnsettledWrites::path() + u".damaged"_s));
}

TEST_F(UnsettledWritesFileTest, WhatIsKeptForDatabasesNotInUseIsToldOnceAndBounded) {
    ambrel::testing::LogCapture log;
    // The bound is included, so 101 writes are added for 100 places: count 0 is let go and count 1
    // becomes the oldest.
    for (int n = 0; n <= UnsettledWrites::kElsewhereKept; ++n) {
        ASSERT_TRUE(datastore::rememberLostWrite(stock(u"The count %1"_s.arg(n), kOtherHost)));
    }
    const QStringList kept = whats();
    ASSERT_EQ(kept.size(), UnsettledWrites::kElsewhereKept);
    EXPECT_EQ(kept.first(), u"The count 1"_s);
    EXPECT_EQ(log.lines().filter(u"The count 0, whose answer was lost on databases that are not in use"_s).size(), 1);

    const QString told =
        u"100 writes whose answer was lost are kept for the databases ambrellog, ambrelitems and "
        u"ambrelusers on otherhost, which are not in use: they are looked up when they are in use "
        u"again."_s;
    const platform::Status first = datastore::settleRememberedWrites();
    EXPECT_EQ(first.messages(), QStringList{told});
    const platform::Status second = datastore::settleRememberedWrites();
    EXPECT_EQ(second.messages(), QStringList());
    // Both calls write the line to the log, though only the first hands it to the operator.
    EXPECT_EQ(log.lines().filter(told).size(), 2);

    // A file that kept more than that (written by a desk that bounded nothing): the start lets the
    // oldest go, and says what stays and what went in one message and one line of the log.
    QJsonArray writes;
    // Planted directly, because rememberLostWrite would already have held the file to the bound.
    for (int n = 0; n < 150; ++n) {
        writes.append(QJsonObject{{u"kind"_s, u"stock"_s},
                                  {u"databases"_s, kOtherHost},
                                  {u"token"_s, u"c%1"_s.arg(n)},
                                  {u"what"_s, u"The count %1"_s.arg(n)}});
    }
    rewrite({{u"writes"_s, writes}});
    // A second capture keeps the lines of the first half out of the counts below.
    ambrel::testing::LogCapture letGo;
    const QString stays =
        u"150 writes whose answer was lost were kept for databases that are not in use, more than the 100 that are "
        u"kept: the oldest 50 are let go, and their records are to be checked against the log; the newest 100 stay, "
        u"to be looked up when their databases are in use again (100 for the databases ambrellog, ambrelitems and "
        u"ambrelusers on otherhost)."_s;
    EXPECT_EQ(datastore::settleRememberedWrites().messages(), QStringList{stays});
    EXPECT_EQ(letGo.lines().filter(u"Unsettled writes"_s).filter(u"let go"_s).size(), 1);
    EXPECT_EQ(letGo.lines().filter(u"no longer kept"_s), QStringList());
    const QStringList left = whats();
    ASSERT_EQ(left.size(), UnsettledWrites::kElsewhereKept);
    // 150 less 100 lets counts 0 to 49 go, so count 50 is now the oldest.
    EXPECT_EQ(left.first(), u"The count 50"_s);
    EXPECT_EQ(datastore::settleRememberedWrites().messages(), QStringList());
}

TEST_F(UnsettledWritesFileTest, AFileThatAnotherDeskRewroteIsReadAgain) {
    ASSERT_TRUE(datastore::rememberLostWrite(stock(u"Mine"_s, kOtherHost)));
    // Reading before the other desk writes matters: a copy held from this read would show up as
    // stale below.
    EXPECT_EQ(whats(), QStringList{u"Mine"_s});
    QJsonObject object = file();
    QJsonArray writes = object.value(u"writes").toArray();
    // Copied from this desk's own entry to keep its remaining fields valid; the new token makes it
    // a different write.
    QJsonObject theirs = writes.first().toObject();
    theirs.insert(u"token"_s, u"c2"_s);
    theirs.insert(u"what"_s, u"Theirs"_s);
    writes.append(theirs);
    object.insert(u"writes"_s, writes);
    rewrite(object);
    EXPECT_EQ(whats(), (QStringList{u"Mine"_s, u"Theirs"_s}));

    // Written over in place.
    QFile kept(UnsettledWrites::path());
    // Truncating changes the existing file directly, where rewrite() goes through AtomicWriter;
    // both kinds of change have to be noticed.
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
    object.insert(u"writes"_s, QJsonArray{theirs});
    kept.write(QJsonDocument(object).toJson());
    // Closing flushes the buffered bytes, without which the next read could find the file empty or
    // cut short.
    kept.close();
    // Mine is gone because the file decides: entries read earlier are not merged back in.
    EXPECT_EQ(whats(), QStringList{u"Theirs"_s});
}

}  // namespace
