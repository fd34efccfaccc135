#include "labels/LabelEngine.h"

#include "data/UpgradeExport.h"
#include "labels/Barcodes.h"
#include "platform/Numbers.h"

namespace ambrel::parselabels {

void installLabelEngine() {
    databaseutils::setMakecode([](const QString& symbology, const QString& code, double size, double height,
                                  double ratio, int humanReadable, int extra) {
        return QString::fromLatin1(barcodes::makecode(symbology, code, platform::wholeNumber(size),
                                                      platform::wholeNumber(height), platform::wholeNumber(ratio),
                                                      humanReadable, extra));
    });
}

}  // namespace ambrel::parselabels
