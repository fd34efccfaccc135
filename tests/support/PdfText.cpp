/*
 * Has pdftotext write to standard output and splits that into rows. A run not finished within 30
 * seconds marks the test failed but does not stop it.
 */
#include "support/PdfText.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace ambrel::testing {

QStringList pdfRows(const QString& file) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000)) << file.toStdString();
    QStringList rows;
    for (const QString& row : QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\n')) {
        if (!row.simplified().isEmpty()) rows << row.simplified();
    }
    return rows;
}

}  // namespace ambrel::testing
