// Calculation expressions, per-label calculations and running sums, counts and totals.

#include "core/Init.h"
#include "labels/CalcExpression.h"
#include "labels/Calculations.h"
#include "labels/LabelTest.h"
#include "platform/MemoryRecordSet.h"

#include <cmath>

namespace ambrel::testing {
namespace {

// Checks the arithmetic of label calculations. Records built in memory from text cells supply the
// fields; subcalc evaluates one expression, getlinecalcs fills the job's numbered totals for one
// label, and getglobcount and getcalcs fill the count and the totals from database queries.
// Running sums live in the job's total texts, so a label adds to what the one before it left
// there, and gcalc holds the slot number.
platform::MemoryRecordSet items(const QList<QVariantList>& rows) {
    return platform::MemoryRecordSet(
        {QStringLiteral("itemfield29"), QStringLiteral("itemfield30"), QStringLiteral("itemfield31")}, rows);
}

class Calculations : public LabelTest {
protected:
    std::array<QString, parselabels::kSlots>& globtotal = job_.globtotal;
};

TEST_F(Calculations, ExpressionsApplyOperatorsLeftToRight) {
    auto record = items({{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("2.5")}});
    // There is no precedence: 10+20*30 is (10+20)*30 = 900. A number without an operator before it
    // replaces the result, so "10 20" gives 20, and "_5 % 2," reads as "5 2" and gives 2.
    struct Case {
        const char* expression;
        double value;
    } cases[] = {
        {"", 0},
        {"7", 7},  // a one-character token at the end is read
        {"75", 75},
        {"10+20*30", 900},
        {"10 20", 20},
        {"-12", -12},
        {"10*-20", -10},
        {"itemfield29 * itemfield31", 7.5},
        {"itemfield31*2", 5},
        {"itemfield31*12", 30},
        {"itemfield31+nosuchfield", 2.5},  // a field the record lacks counts as 0
        {"10+20  ", 30},
        {"(1+2)*3", 9},  // characters that begin no token are passed over
        {"_5 % 2,", 2},
        {"1/3.0", 1 / 3.0},
        {"10/0.0", INFINITY},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.expression);
        EXPECT_DOUBLE_EQ(parselabels::subcalc(QString::fromLatin1(row.expression), &record), row.value);
    }
    EXPECT_TRUE(std::isnan(parselabels::subcalc(QStringLiteral("0/0.0"), &record)));
    EXPECT_EQ(parselabels::subcalc(QStringLiteral("itemfield29+1"), nullptr), 1);
}

TEST_F(Calculations, LineCalculationsAndRunningSums) {
    makeDatabases();
    databaseutils::OpenDatabase database(init::itemsbase);
    auto record = items({{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("1.25")},
                         {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("2.5")},
                         {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("4")}});
    // Cells from the fourth on fill slots 1 to 7. At the first record slot 1 is 1.25*2 = 2.50 and
    // slot 4 is 2*1.25+4 = 6.50, its brackets being passed over. A lone field, an operator with
    // nothing after it or a bare number leaves its slot empty, and a sum works even without its
    // closing bracket.
    const QString line = QStringLiteral(
        "<Calculations|q|db|itemfield31*itemfield29|sum(itemfield31)|itemfield31|"
        "itemfield29*(itemfield31+itemfield30)|itemfield31*|2|sum(itemfield31>");
    const QStringList expected[] = {
        {u"2.50"_qs, u"1.25"_qs, QString(), u"6.50"_qs, QString(), QString(), u"1.25"_qs},
        {u"5.00"_qs, u"3.75"_qs, QString(), u"9.00"_qs, QString(), QString(), u"3.75"_qs},
        {u"8.00"_qs, u"7.75"_qs, QString(), u"12.00"_qs, QString(), QString(), u"7.75"_qs},
    };
    for (const QStringList& filled : expected) {
        parselabels::getlinecalcs(job_, database.get(), line, &record);
        EXPECT_EQ(job_.gcalc, 8);
        EXPECT_EQ(QStringList(globtotal.begin() + 1, globtotal.begin() + 8), filled);
        record.moveNext();
    }

    // Sums are kept to two decimals at every label.
    globtotal.fill({});
    auto tiny = items({{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0.004")}});
    for (int i = 0; i < 5; ++i)
        parselabels::getlinecalcs(job_, database.get(), QStringLiteral("<C|q|d|sum(itemfield31)"), &tiny);
    // Five times 0.004 would make 0.02, but the text is rounded to 0.00 after each label and the
    // next sum starts from there.
    EXPECT_EQ(globtotal[1], QStringLiteral("0.00"));

    // Without a connection nothing happens; without a record only the slot counter starts again.
    job_.gcalc = 42;
    parselabels::getlinecalcs(job_, nullptr, line, &record);
    EXPECT_EQ(job_.gcalc, 42);
    parselabels::getlinecalcs(job_, database.get(), line, nullptr);
    EXPECT_EQ(job_.gcalc, 1);
    database.close();
}

TEST_F(Calculations, TotalTextsReadBackToTheirValues) {
    for (const double value : {0.5, -0.5, 12.5, 1234567.891, 0.0, 2e13, double(INFINITY), double(-INFINITY)}) {
        SCOPED_TRACE(value);
        const QString text = parselabels::totalText(value);
        // The text holds two decimals, so 1234567.891 comes back as 1234567.89. NaN is tested
        // apart since it equals nothing, not even itself.
        EXPECT_DOUBLE_EQ(parselabels::totalValue(text), std::round(value * 100) / 100);
    }
    EXPECT_EQ(parselabels::totalText(12.5), QStringLiteral("12.50"));
    EXPECT_EQ(parselabels::totalText(0.5), QStringLiteral("0.50"));
    EXPECT_EQ(parselabels::totalText(-0.5), QStringLiteral("-0.50"));
    EXPECT_TRUE(std::isnan(parselabels::totalValue(parselabels::totalText(std::nan("")))));
}

TEST_F(Calculations, CountsAndTotalsRunTheirQueries) {
    makeDatabases();
    addItem({QStringLiteral("A1")});
    addItem({QStringLiteral("A2")});
    execute(init::itemsbase, QStringLiteral("update items set itemfield32 = '10' where itemfield0 = 'A1'"));
    execute(init::itemsbase, QStringLiteral("update items set itemfield32 = '2.5' where itemfield0 = 'A2'"));
    window().fields[2] = QStringLiteral("A2");

    parselabels::getglobcount(job_, QStringLiteral("<Count|select count(*) from items|ambrelitems|>"));
    // This count of 2 must come first: the two calls after it find nothing, and they show that the
    // old value stays.
    EXPECT_EQ(job_.globcount, QStringLiteral("2"));
    parselabels::getglobcount(
        job_, QStringLiteral("<Count|select itemfield0 from items where itemfield0 = 'X'|ambrelitems|>"));
    EXPECT_EQ(job_.globcount, QStringLiteral("2"));  // no row: the count stays
    // A database that does not exist gives nothing, and never ends the program.
    parselabels::getglobcount(job_, QStringLiteral("<Count|select 7|nosuchdatabase|>"));
    EXPECT_EQ(job_.globcount, QStringLiteral("2"));

    // Unlike getlinecalcs, getcalcs takes the slot from gcalc as the caller set it. The sum 10 +
    // 2.5 gives 12.50 in slot 0, the prompt A2 picks 2.50 for slot 1, and a query without rows
    // leaves slot 2 empty.
    job_.gcalc = 0;
    parselabels::getcalcs(job_, QStringLiteral("<Total|select sum(itemfield32) from items|ambrelitems|>"));
    job_.gcalc = 1;
    parselabels::getcalcs(
        job_, QStringLiteral("<Total|select itemfield32 from items where itemfield0 = '%<f2>'|ambrelitems|>"));
    job_.gcalc = 2;
    parselabels::getcalcs(job_,
                          QStringLiteral("<Total|select itemfield32 from items where itemfield0 = 'X'|ambrelitems|>"));
    EXPECT_EQ(globtotal[0], QStringLiteral("12.50"));
    EXPECT_EQ(globtotal[1], QStringLiteral("2.50"));
    EXPECT_EQ(globtotal[2], QString());
}

}  // namespace
}  // namespace ambrel::testing
