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

#include <QHash>

#include <memory>
#include <vector>

namespace ambrel::parselabels {

int DeviceGeometry::x(double mm) const { return platform::wholeNumber((offsetX + (mm + bandX) / 25.4 * 72) * scale); }
int DeviceGeometry::y(double mm) const { return platform::wholeNumber((offsetY + (mm + bandY) / 25.4 * 72) * scale); }
int DeviceGeometry::length(double mm) const { return platform::wholeNumber(mm / 25.4 * 72 * scale); }
int DeviceGeometry::points(double pt) const { return platform::wholeNumber(pt * scale); }

const QString& BandResources::today() {
    if (!today_) today_ = platform::shortDate(platform::now().date());
    return *today_;
}

const QString& BandResources::imagesFolder() {
    if (!images_) images_ = init::getanyfolder(QStringLiteral("Images")).valueOr(QString());
    return *images_;
}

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

// A band's lines as read once: a job draws the same header, body and footer for every label.
struct ParsedBand {
    struct Line {
        int number;  // in the band's text, from 1
        QString text;
        LayoutLine fields;
    };
    std::vector<Line> lines;
};

std::shared_ptr<const ParsedBand> parsed(const QString& text) {
    static QHash<QString, std::shared_ptr<const ParsedBand>> known;
    if (const auto found = known.constFind(text); found != known.constEnd()) return *found;
    auto band = std::make_shared<ParsedBand>();
    const QStringList lines = text.split(u'\r');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.isEmpty()) continue;
        if (line.startsWith(u'\n')) line.remove(0, 1);
        band->lines.push_back({int(i) + 1, line, LayoutLine(line)});
    }
    if (known.size() > 16) known.clear();
    known.insert(text, band);
    return band;
}

}  // namespace

void parselabel(const BandCall& call) {
    BandResources resources;
    linenumitems = 0;
    const DeviceGeometry geometry{
        .offsetX = call.offsetX, .offsetY = call.offsetY, .bandX = call.bandX, .bandY = call.bandY, .scale = scaler};

    const std::shared_ptr<const ParsedBand> band = parsed(call.text);
    for (const ParsedBand::Line& line : band->lines) {
        const QString& text = line.text;
        if (platform::startsWithText(text, u"<S")) {
            // A query of the band is kept as the layout's query text; the records being printed
            // stay as they are.
            lsqlstr = text.mid(5);
            continue;
        }
        const LayoutLine& fields = line.fields;
        Element element{.g = call.g,
                        .line = &fields,
                        .x = geometry.x(fields.number(2)),
                        .y = geometry.y(fields.number(3)),
                        .lineNumber = line.number,
                        .band = call.band,
                        .mode = call.mode,
                        .geometry = &geometry,
                        .resources = &resources,
                        .record = call.record,
                        .database = call.database.get(),
                        .csv = call.csv};
        element.data = builddata(call.record, fields.value(6), call.csv);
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
