#include "labels/BandRenderer.h"

#include "import/CSVRecordSet.h"
#include "labels/DataTemplate.h"
#include "labels/Elements.h"
#include "labels/ExportRows.h"
#include "labels/LayoutLine.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "prefs/PrefsFolder.h"

namespace ambrel::parselabels {

int DeviceGeometry::x(double mm) const { return platform::wholeNumber((offsetX + (mm + bandX) / 25.4 * 72) * scale); }
int DeviceGeometry::y(double mm) const { return platform::wholeNumber((offsetY + (mm + bandY) / 25.4 * 72) * scale); }
int DeviceGeometry::length(double mm) const { return platform::wholeNumber(mm / 25.4 * 72 * scale); }
int DeviceGeometry::points(double pt) const { return platform::wholeNumber(pt * scale); }

namespace {

using Renderer = void (*)(const Element&);

struct Kind {
    QStringView prefix;
    Renderer render;
};

constexpr Kind kKinds[] = {
    {u"<I", &renderIndicator}, {u"<L", &renderLine}, {u"<R", &renderRectangle},
    {u"<P", &renderPicture},   {u"<T", &renderText}, {u"<B", &renderBarcode},
};

}  // namespace

void parselabel(const BandCall& call) {
    const std::optional<QString> images = init::getanyfolder(QStringLiteral("Images"));
    linenumitems = 0;
    const QString today = platform::shortDate(platform::now().date());
    const DeviceGeometry geometry{
        .offsetX = call.offsetX, .offsetY = call.offsetY, .bandX = call.bandX, .bandY = call.bandY, .scale = scaler};

    const QStringList lines = call.text.split(u'\r');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString text = lines.at(i);
        if (text.isEmpty()) continue;
        if (text.startsWith(u'\n')) text.remove(0, 1);
        if (platform::startsWithText(text, u"<S")) {
            // A query of the band is kept as the layout's query text; the records being printed
            // stay as they are.
            lsqlstr = text.mid(5);
            continue;
        }
        const LayoutLine line(text);
        Element element{.g = call.g,
                        .line = &line,
                        .x = geometry.x(line.number(2)),
                        .y = geometry.y(line.number(3)),
                        .lineNumber = int(i) + 1,
                        .band = call.band,
                        .mode = call.mode,
                        .geometry = &geometry,
                        .today = today,
                        .record = call.record,
                        .database = call.database.get(),
                        .csv = call.csv,
                        .imagesFolder = images.value_or(QString())};
        element.data = builddata(call.record, line.value(6), call.csv);
        for (const Kind& kind : kKinds) {
            if (platform::startsWithText(text, kind.prefix)) {
                kind.render(element);
                break;
            }
        }
    }

    if (call.mode == OutputMode::CsvFile) outputdatatofile(call.stream, RowKind::Csv);
    if (call.mode == OutputMode::TabFile) outputdatatofile(call.stream, RowKind::Tab);
    if (call.mode == OutputMode::List) outputtolistbox();
}

}  // namespace ambrel::parselabels
