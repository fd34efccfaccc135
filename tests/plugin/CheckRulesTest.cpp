/*
 * Checks three kinds of calculation against tables of known answers: check characters, the written
 * form of book numbers, and the zero suppression of UPC-E. In the tables a row pairs an input
 * without its check character with the expected result, and the loop traces the row's name so that
 * a failure tells which one broke. No state passes between rows, so their order does not matter.
 * The UPC-E test ends by feeding an expanded number to the EAN rule, which ties the two
 * calculations together.
 */
#include "plugin/BookNumbers.h"
#include "plugin/CheckRules.h"
#include "plugin/UpcE.h"

#include <gtest/gtest.h>

namespace ambrel::barcodes {
namespace {

// Numbers as their issuers publish them, check character included.
TEST(CheckRules, GivePublishedCheckCharacters) {
    struct Row {
        const char* name;
        // A plain function pointer, so a rule that takes just the body is listed directly. Rules
        // with an optional result or a second parameter are wrapped in lambdas without captures,
        // which convert to it; '?' then stands for no check character.
        char (*rule)(const QByteArray& body);
        QByteArray body;
        char check;
    };
    // Three rows worked out: 03600029145 with weights 3 and 1 from the right sums to 58, and 2
    // completes 60. 030640615 with weights 10 to 2 sums to 130, 130 mod 11 = 9, and 11 - 9 = 2.
    // PZN 0000003 gives 3 x 7 = 21, 21 mod 11 = 10, which no digit can express.
    const Row rows[] = {
        {"EAN-13 4006381333931", &CheckRules::ean, "400638133393", '1'},
        {"UPC-A 036000291452", &CheckRules::ean, "03600029145", '2'},
        {"SSCC 106141411234567897 (the GS1 standard)", &CheckRules::ean, "10614141123456789", '7'},
        {"ISBN 0-306-40615-2", &CheckRules::modulo11, "030640615", '2'},
        {"ISBN 0-8044-2957-X", &CheckRules::modulo11, "080442957", 'X'},
        // The ISSN's weights 8 to 2 are the Limerick number's.
        {"ISSN 0317-8471", &CheckRules::modulo11, "0317847", '1'},
        {"ISSN 0378-5955", &CheckRules::modulo11, "0378595", '5'},
        {"MSI 12345674", &CheckRules::msiModulo10, "1234567", '4'},
        {"MSI 123456741, the second check", &CheckRules::msiModulo10, "12345674", '1'},
        {"library Codabar", &CheckRules::library, "1234567890123", '7'},
        {"PZN-12345678 (IFA)", [](const QByteArray& d) { return CheckRules::pzn(d).value_or('?'); }, "1234567", '8'},
        {"PZN with remainder 10: never issued", [](const QByteArray& d) { return CheckRules::pzn(d).value_or('?'); },
         "0000003", '?'},
        {"personal number 1234567T", [](const QByteArray& d) { return CheckRules::modulo23Letter(d); }, "1234567", 'T'},
        {"personal number 1234567FA", [](const QByteArray& d) { return CheckRules::modulo23Letter(d, 'A'); }, "1234567",
         'F'},
        {"UPS 1Z999AA10123456784", &CheckRules::upsTracking, "999AA1012345678", '4'},
        {"UPS 1Z12345E6605272234", &CheckRules::upsTracking, "12345E660527223", '4'},
        // 8114074 = 7 x 1159153 + 3.
        {"air waybill serial 8114074", &CheckRules::airWaybill, "8114074", '3'},
        {"Code 39 modulo 43", [](const QByteArray& d) { return CheckRules::modulo43(d).value_or('?'); }, "CODE 39",
         'R'},
        {"Code 39 modulo 43 of a small letter",
         [](const QByteArray& d) { return CheckRules::modulo43(d).value_or('?'); }, "Code", '?'},
        // 65 + 66 = 131.
        {"Code 10", &CheckRules::code10, "AB", '1'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.rule(row.body), row.check);
    }
    // Telepen: "ABC" sums to 198, 198 mod 127 = 71, and 127 - 71 = 56; a sum of 127 gives 0.
    EXPECT_EQ(CheckRules::telepen("ABC"), 56);
    EXPECT_EQ(CheckRules::telepen("\x7f"), 0);
}

TEST(CheckRules, WriteBookNumbersWithTheirOwnCheckCharacters) {
    EXPECT_EQ(BookNumbers::isbn("030640615"), "ISBN 0-306-40615-2");
    EXPECT_EQ(BookNumbers::isbn("080442957"), "ISBN 0-8044-2957-X");
    EXPECT_EQ(BookNumbers::isbn("140289462"), "ISBN 1-4028-9462-7");
    EXPECT_EQ(BookNumbers::isbn("155404295"), "ISBN 1-55404-295-X");
    // Group 3's registrant ranges are not held: no hyphens.
    EXPECT_EQ(BookNumbers::isbn("349913599"), "ISBN 349913599X");
    EXPECT_EQ(BookNumbers::issn("0317847"), "ISSN 0317-8471");
    // The input is twelve digits with the prefix 979 and the 0 after it. The publisher part varies
    // in length, four digits in 2306 and three in 000, and the hyphens follow it.
    EXPECT_EQ(BookNumbers::ismn("979023067118"), "ISMN 979-0-2306-7118-7");
    EXPECT_EQ(BookNumbers::ismn("979026000043"), "ISMN 979-0-2600-0043-8");
    EXPECT_EQ(BookNumbers::ismn("979000099912"), "ISMN 979-0-000-99912-1");
}

// The zero-suppression rules of the UPC standard, both ways.
TEST(CheckRules, SuppressAndExpandUpcENumbers) {
    struct Row {
        const char* name;
        QByteArray upcA;  // eleven digits
        QByteArray upcE;  // six digits; empty when the number cannot be suppressed
    };
    // The last digit of the short form tells how to expand it. 425261 ends in 1: manufacturer 42 +
    // 1 + 00 and product 00 + 526, after number system 0, give 04210000526.
    const Row rows[] = {
        {"UPC-E 04252614 is UPC-A 042100005264", "04210000526", "425261"},
        {"manufacturer ending 000 to 200", "01200000345", "123450"},
        {"manufacturer ending 00", "03450000012", "345123"},
        {"manufacturer ending 0", "01234000005", "123454"},
        {"product 5 to 9", "01234500007", "123457"},
        {"product 4 after a manufacturer not ending in 0", "01234500004", ""},
        {"too many product digits", "01234567890", ""},
        {"number system 1", "11200000345", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QByteArray> suppressed = UpcE::suppress(row.upcA);
        // A refused number comes back as no value, which turns into the empty array that such rows
        // expect.
        EXPECT_EQ(suppressed.value_or(QByteArray()), row.upcE);
        if (!row.upcE.isEmpty()) {
            EXPECT_EQ(UpcE::expand(row.upcE), row.upcA);
        }
    }
    // The short form carries the check digit of the full number: 04210000526 sums to 46 with
    // weights 3 and 1 from the right, so 4 completes 50.
    EXPECT_EQ(CheckRules::ean(UpcE::expand("425261")), '4');
}

}  // namespace
}  // namespace ambrel::barcodes
