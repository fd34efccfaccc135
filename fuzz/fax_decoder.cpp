// The fax decoder, called through the program's binding: any file, scale and option draw without
// a fault, and the row counter stays within the page.
#include "FuzzSupport.h"

#include "plugin/binding/Labelcodes.h"

#include <QImage>
#include <QPainter>

using namespace ambrel;

// The input: the option (first byte), the scale text up to the first newline (at most 16 bytes),
// then the fax file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (fuzzing::startApplication(), fuzzing::registerPlugin(), true);
    (void)started;
    const QByteArray input = fuzzing::bytes(data, size);
    if (input.isEmpty()) return 0;
    const int option = static_cast<unsigned char>(input[0]) % 4;
    const qsizetype scaleEnd = input.indexOf('\n', 1);
    const qsizetype fileStart = scaleEnd < 0 || scaleEnd > 17 ? 1 : scaleEnd + 1;
    const QByteArray scale = fileStart > 1 ? input.mid(1, fileStart - 2) : QByteArrayLiteral("1");
    const QString path = fuzzing::appFolder() + QStringLiteral("/page.g3");
    fuzzing::writeAppFile(QStringLiteral("page.g3"), input.mid(fileStart));

    QImage page(256, 256, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    QPainter painter(&page);
    const int rows = labelcodes::FaxDecode(&painter, path, scale, option);
    fuzzing::check(rows >= 0 && rows <= 2160, "the row counter stays within the page", QString::number(rows));
    return 0;
}
