#include "core/Datastore.h"
#include "core/Init.h"
#include "details/DetailsTest.h"
#include "details/ItemLookup.h"

namespace ambrel::datastore {
namespace {

using testing::Backend;
using testing::DetailsTest;

// A reply written straight into the items table, as the batch lookups have it.
class LookupTableTest : public DetailsTest {
protected:
    void SetUp() override {
        DetailsTest::SetUp();
        onscreen = LookupMode::Batch;
    }
    QStringList item(const QString& id, const QString& columns) {
        return column(init::itemsbase, QStringLiteral("select %1 from items where itemfield0 = ?").arg(columns), {id});
    }
};

TEST_P(LookupTableTest, FoundReplyFillsTheItemRowMadeForItsCode) {
    exec(init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield2, itemfield15) values (?, ?, ?)"),
         {QStringLiteral("9780000000002"), QStringLiteral("kept"), QStringLiteral("7")});
    oifield = QStringLiteral("9780000000002");
    EXPECT_EQ(getnewfields(QStringLiteral("Title: The Baker's Year<BR>Media: Book<BR>RRP: 9.99<BR>"), 1), -1);
    const QString id = QStringLiteral("9780000000002");
    EXPECT_EQ(item(id, QStringLiteral("itemfield1")), QStringList{QStringLiteral("The Baker's Year")});
    // Fields the reply does not give keep their values; the stock fields are set only where the row
    // has none.
    EXPECT_EQ(item(id, QStringLiteral("itemfield2")), QStringList{QStringLiteral("kept")});
    EXPECT_EQ(item(id, QStringLiteral("itemfield15")), QStringList{QStringLiteral("7")});
    EXPECT_EQ(item(id, QStringLiteral("itemfield29")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(item(id, QStringLiteral("itemfield5")), QStringList{QStringLiteral("9.99")});
    EXPECT_EQ(item(id, QStringLiteral("itemfield31")), QStringList{QStringLiteral("9.99")});

    // A code with no row gets one, with the values found.
    oifield = QStringLiteral("O'Brien-01");
    std::ignore = getnewfields(QStringLiteral("Title: Dubliners<BR>"), 1);
    EXPECT_EQ(item(QStringLiteral("O'Brien-01"), QStringLiteral("itemfield1")),
              QStringList{QStringLiteral("Dubliners")});
    EXPECT_EQ(readFile(QStringLiteral("lookuplog.txt")), QByteArray("Title: Dubliners<BR>"));
}

TEST_P(LookupTableTest, ReplyNamingNoItem) {
    unfounditems.clear();
    // Batch flag 0 (the CSV import): the row exists afterwards, with its ID alone.
    oifield = QStringLiteral("5012345678900");
    std::ignore = getnewfields(QStringLiteral("Author: nobody<BR>"), 0);
    EXPECT_EQ(item(oifield, QStringLiteral("itemfield0")), QStringList{oifield});
    EXPECT_EQ(item(oifield, QStringLiteral("itemfield1")), QStringList{QString()});
    // Batch flag 1: the code is listed for the caller and no table is touched.
    oifield = QStringLiteral("5012345678917");
    std::ignore = getnewfields(QStringLiteral("nothing here"), 1);
    EXPECT_EQ(item(oifield, QStringLiteral("itemfield0")), QStringList());
    EXPECT_EQ(unfounditems, QStringLiteral("5012345678917\r"));
    EXPECT_EQ(readFile(QStringLiteral("lookuplog.txt")), QByteArray("nothing here"));
}

INSTANTIATE_TEST_SUITE_P(Backends, LookupTableTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         testing::backendParamName);

}  // namespace
}  // namespace ambrel::datastore
