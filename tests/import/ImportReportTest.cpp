// What the end of an import tells the operator: the file's lines and records, the records written
// (new and changed) and those already as the file has them, each one number for one thing, in the
// singular where it is one.
#include "import/ImportReport.h"

#include <gtest/gtest.h>

namespace ambrel::importstuff {
namespace {

using namespace Qt::StringLiterals;

ImportReport report(ImportReport counts, const QList<SkippedRecord>& skipped = {}) {
    for (const SkippedRecord& record : skipped) counts.skip(record.record, record.reason, record.line);
    return counts;
}

TEST(ImportReport, TheSummaryCountsEveryRecordOnce) {
    struct Case {
        const char* name;
        ImportReport report;
        QString summary;
    };
    const Case cases[] = {
        {"a clean import", report({.records = 10000, .lines = 10000, .inserted = 10000}),
         u"10000 records were read from 10000 lines.\n10000 records were written (10000 new, 0 changed)."_s},
        // Records left as they were are not written ones.
        {"the same file again", report({.records = 10000, .lines = 10000, .updated = 2, .unchanged = 9998}),
         u"10000 records were read from 10000 lines.\n2 records were written (0 new, 2 changed).\n"
         u"9998 records were unchanged."_s},
        {"one of each",
         report({.records = 3, .lines = 4, .firstLineSkipped = true, .inserted = 1, .unchanged = 1},
                {{3, u"empty ID"_s, 4}}),
         u"3 records were read from 4 lines, the first line passed over as column names.\n"
         u"1 record was written (1 new, 0 changed).\n1 record was unchanged.\n1 record was not imported:\n"
         u"Record 3 (line 4): empty ID"_s},
        {"a record on two lines", report({.records = 1, .lines = 2, .updated = 1}),
         u"1 record was read from 2 lines.\n1 record was written (0 new, 1 changed)."_s},
        {"an empty file", report({}), u"No records were read from the file."_s},
        {"a header alone", report({.lines = 1, .firstLineSkipped = true}),
         u"No records were read from the file, the first line passed over as column names."_s},
        {"a run that stopped",
         report({.records = 600, .lines = 600, .inserted = 499, .stopped = SkippedRecord{501, u"disk full"_s, 501}}),
         u"The import stopped at record 501 (line 501): disk full\n"
         u"499 records were written before it (499 new, 0 changed)."_s},
        // The synchronisation's skipped records without a line: none is named.
        {"no line known", report({.records = 1, .lines = 1}, {{1, u"too long"_s}}),
         u"1 record was read from 1 line.\n0 records were written (0 new, 0 changed).\n"
         u"1 record was not imported:\nRecord 1: too long"_s},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.report.summary(u"import"_s), row.summary);
    }
    EXPECT_EQ(report({.inserted = 1, .unchanged = 2, .cancelled = true}).cancelNote(),
              u"1 record was written before the cancel (1 new, 0 changed). 2 records were unchanged."_s);
}

}  // namespace
}  // namespace ambrel::importstuff
