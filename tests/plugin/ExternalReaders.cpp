/*
 * Runs the command-line tools zbarimg, ZXingReader and zint as child processes and turns what they
 * print into values a test can compare. The three public functions start their tool through run,
 * which writes to error when the tool cannot start or does not finish in time and then returns no
 * bytes. The parsers make an empty list of that, so a caller has to look at error to tell a tool
 * that did not run from a picture in which nothing was found. A successful run leaves error as it
 * was, so it should be empty beforehand.
 */
#include "plugin/ExternalReaders.h"

#include <QProcess>

namespace ambrel::barcodes::testing {

namespace {

QByteArray run(const QString& program, const QStringList& arguments, QString* error) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        *error = program + QStringLiteral(" could not be started; ./test.sh installs it");
        return {};
    }
    if (!process.waitForFinished(60000)) {
        process.kill();
        *error = program + QStringLiteral(" did not finish");
        return {};
    }
    return process.readAllStandardOutput();
}

}  // namespace

QList<Decoded> readWithZbar(const QString& picture, QString* error) {
    // UPC-A and UPC-E reported as such (not as EAN-13 with a leading 0); the two- and five-digit
    // add-ons as symbols of their own; interleaved 2 of 5 of any length.
    const QByteArray xml =
        run(QStringLiteral("zbarimg"),
            {QStringLiteral("--nodbus"), QStringLiteral("--quiet"), QStringLiteral("--xml"),
             QStringLiteral("-Supca.enable"), QStringLiteral("-Supce.enable"), QStringLiteral("-Sean2.enable"),
             QStringLiteral("-Sean5.enable"), QStringLiteral("-Si25.min-length=2"), picture},
            error);
    // The data is read from its CDATA section by hand: an XML parser would turn its CR into LF.
    QList<Decoded> found;
    // The blank before the name keeps "type" from matching the tail of a longer attribute name.
    // From type='X' it returns X; a missing attribute gives an empty string.
    const auto attribute = [](const QByteArray& tag, const QByteArray& name) {
        const QByteArray key = " " + name + "='";
        const qsizetype from = tag.indexOf(key);
        if (from < 0) return QString();
        const qsizetype begin = from + key.size();
        return QString::fromLatin1(tag.mid(begin, tag.indexOf('\'', begin) - begin));
    };
    qsizetype at = 0;
    while ((at = xml.indexOf("<symbol ", at)) >= 0) {
        const QByteArray symbolTag = xml.mid(at, xml.indexOf('>', at) - at);
        const qsizetype dataAt = xml.indexOf("<data", at);
        const QByteArray dataTag = xml.mid(dataAt, xml.indexOf('>', dataAt) - dataAt);
        // 9 is the length of "<![CDATA[", so begin is the first byte of the data.
        const qsizetype begin = xml.indexOf("<![CDATA[", dataAt) + 9;
        const qsizetype end = xml.indexOf("]]>", begin);
        const QByteArray content = xml.mid(begin, end - begin);
        Decoded decoded;
        decoded.symbology = attribute(symbolTag, "type");
        decoded.modifiers = attribute(symbolTag, "modifiers");
        // Blanks and line ends are trimmed around base64 only; in plain content they may belong to
        // the barcode's data.
        decoded.data = attribute(dataTag, "format") == QStringLiteral("base64")
                           ? QByteArray::fromBase64(content.trimmed())
                           : content;
        found.append(decoded);
        // Continuing behind the data keeps a "<symbol " inside the barcode's own text from
        // counting as a tag.
        at = end;
    }
    return found;
}

QList<Decoded> readWithZxing(const QString& picture, QString* error) {
    const QByteArray output = run(QStringLiteral("ZXingReader"), {picture}, error);
    QList<Decoded> found;
    Decoded current;
    bool any = false;
    for (const QByteArray& line : output.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        const QByteArray key = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // A "Text" line starts the next result and stores the one before it. Its value is not
        // used, since the exact bytes come from "Bytes".
        if (key == "Text") {
            if (any) found.append(current);
            current = {};
            any = true;
        } else if (key == "Bytes") {
            current.data = QByteArray::fromHex(value);
        } else if (key == "Format") {
            current.symbology = QString::fromLatin1(value);
        } else if (key == "Identifier") {
            current.modifiers = QString::fromLatin1(value);
        }
    }
    // No further "Text" line follows the last result, so it is stored here.
    if (any) found.append(current);
    return found;
}

QStringList zintRows(const QString& symbology, const QByteArray& data, QString* error, const QStringList& options) {
    const QByteArray output = run(QStringLiteral("zint"),
                                  QStringList{QStringLiteral("-b"), symbology, QStringLiteral("-d"),
                                              QString::fromLatin1(data), QStringLiteral("--dump")} +
                                      options,
                                  error);
    QStringList rows;
    for (const QByteArray& line : output.split('\n')) {
        const QByteArray hex = line.trimmed();
        if (hex.isEmpty()) continue;
        QString row;
        for (char digit : hex) {
            if (digit == ' ') continue;
            const int value = QByteArray(1, digit).toInt(nullptr, 16);
            // Highest bit first, so "A5" becomes "10100101"; a row's length is thus a multiple of
            // four.
            for (int bit = 3; bit >= 0; --bit) row.append((value >> bit) & 1 ? u'1' : u'0');
        }
        rows.append(row);
    }
    return rows;
}

}  // namespace ambrel::barcodes::testing
