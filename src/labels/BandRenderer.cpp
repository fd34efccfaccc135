/*
 * Lays out one band by passing each layout element to the renderer of its kind. For every line but
 * a query, parselabel turns the position into device units, takes the element's setup from the
 * job, merges the data template with the current record and only then calls the renderer. The date
 * and the images folder are looked up on first need and shared by the band's elements through one
 * BandResources. An export row goes out after the last element has run.
 */
#include "labels/BandRenderer.h"

#include "labels/DataTemplate.h"
#include "labels/Elements.h"
#include "labels/ExportRows.h"
#include "labels/Layout.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "prefs/PrefsFolder.h"

namespace ambrel::parselabels {

// Millimetres from the band's origin become points, 72 to 25.4 mm, and the offset is added in
// points before scaling. With offsetX 5, bandX 10 and scale 2, an mm of 15.4 gives (5 + 72) * 2 =
// 154.
int DeviceGeometry::x(double mm) const { return platform::wholeNumber((offsetX + (mm + bandX) / 25.4 * 72) * scale); }
int DeviceGeometry::y(double mm) const { return platform::wholeNumber((offsetY + (mm + bandY) / 25.4 * 72) * scale); }
// A length is no position, so neither the offset nor the band's origin enters it.
int DeviceGeometry::length(double mm) const { return platform::wholeNumber(mm / 25.4 * 72 * scale); }
int DeviceGeometry::points(double pt) const { return platform::wholeNumber(pt * scale); }

const QString& BandResources::today() {
    if (!today_) today_ = platform::shortDate(platform::now().date());
    return *today_;
}

const QString& BandResources::imagesFolder() {
    // A failed lookup is kept as an empty string, so it is not tried again for this band.
    if (!images_) images_ = init::getanyfolder(QStringLiteral("Images")).valueOr(QString());
    return *images_;
}

namespace {

using Renderer = void (*)(const ElementCall&);

Renderer rendererOf(ElementKind kind) {
    switch (kind) {
        case ElementKind::Indicator:
            return &renderIndicator;
        case ElementKind::Line:
            return &renderLine;
        case ElementKind::Rectangle:
            return &renderRectangle;
        case ElementKind::Picture:
            return &renderPicture;
        case ElementKind::Text:
            return &renderText;
        case ElementKind::Barcode:
            return &renderBarcode;
        case ElementKind::Query:
            break;
    }
    // parselabel calls the result without a null test, so query lines must be taken out before,
    // and a new kind needs a case above.
    return nullptr;
}

}  // namespace

void parselabel(PrintJob& job, const Block& block, const BandCall& call) {
    BandResources resources;
    job.linenumitems = 0;
    const DeviceGeometry geometry{.offsetX = job.settings.offsetX,
                                  .offsetY = job.settings.offsetY,
                                  .bandX = call.bandX,
                                  .bandY = call.bandY,
                                  .scale = job.scaler};

    for (const Element& line : block.elements()) {
        if (line.kind == ElementKind::Query) {
            // A query of the band is kept as the layout's query text; the records being printed
            // stay as they are.
            job.lsqlstr = line.text.mid(5);
            continue;
        }
        const LayoutLine& fields = line.fields;
        ElementSetup& setup = job.setups.of(fields, line.text, geometry.scale);
        // The template is taken apart only while the setup holds none; merging it with the record
        // happens on every call.
        if (!setup.data) setup.data = templateParts(fields.value(6));
        ElementCall element{.job = &job,
                            .g = call.g,
                            .line = &fields,
                            .setup = &setup,
                            .x = geometry.x(fields.number(2)),
                            .y = geometry.y(fields.number(3)),
                            .lineNumber = line.number,
                            .band = call.band,
                            .geometry = &geometry,
                            .resources = &resources,
                            .record = call.record,
                            .database = call.database,
                            .csv = call.csv};
        element.data = builddata(job, call.record, *setup.data, call.csv);
        rendererOf(line.kind)(element);
    }

    if (job.mode() == OutputMode::CsvFile) outputdatatofile(job, RowKind::Csv);
    if (job.mode() == OutputMode::TabFile) outputdatatofile(job, RowKind::Tab);
    if (job.mode() == OutputMode::List) outputtolistbox(job, call.record);
}

}  // namespace ambrel::parselabels
