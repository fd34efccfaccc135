/*
 * Prepares a printer language with adjusted settings for a test, and reads, or on request
 * rewrites, the golden file a result is compared with.
 */
#include "thermal/ThermalTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace ambrel::testing {

LanguageRun::LanguageRun(const QString& make, const std::function<void(parselabels::ThermalSettings&)>& change)
    : language(thermal::languageOf(make)) {
    settings.make = make;
    // An empty function, the default, is skipped because calling it would throw.
    if (change) change(settings);
}

QByteArray golden(const QString& name, const QByteArray& made) {
    const QString path = QDir(QStringLiteral(AMBREL_GOLDEN_FOLDER)).filePath(name + QStringLiteral(".bin"));
    QFile file(path);
    if (qEnvironmentVariable("AMBREL_UPDATE_GOLDEN") == u"1") {
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(made);
        // Returning the given bytes lets a comparison pass while golden files are being rewritten.
        return made;
    }
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no golden file " << path.toStdString();
    return file.readAll();
}

}  // namespace ambrel::testing
