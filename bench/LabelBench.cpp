// 1,000 shelf labels (24 to an A4 page) printed to PDF by the label engine from a CSV file,
// against the same shapes drawn straight onto a QPdfWriter in the same run: the names and IDs in
// the same fonts, the bars of the same barcodes (worked out beforehand, drawn in one fill per
// symbol), the rules and frames.
// "ratio" is the median of the engine's time over the reference's in repeated pairs (goal: at most
// 1.5).

#include "Goals.h"

#include "labels/Barcodes.h"
#include "labels/Parselabels.h"
#include "labels/PrintDriver.h"
#include "platform/Application.h"
#include "plugin/binding/Labelcodes.h"
#include "plugin/binding/PluginLoader.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace ambrel;

constexpr int kLabels = 1000;
constexpr int kAcross = 3;
constexpr int kDown = 8;
constexpr double kWidth = 70;  // mm
constexpr double kHeight = 37;

struct Label {
    QString id;
    QString name;
    QByteArray widths;  // the barcode's width string, for the reference
};

double points(double mm) { return mm / 25.4 * 72; }

std::vector<Label> makeLabels() {
    std::vector<Label> labels;
    for (int i = 1; i <= kLabels; ++i) {
        const QString id = QStringLiteral("ITEM-%1").arg(i, 5, 10, QChar(u'0'));
        labels.push_back({id, QStringLiteral("Cordless drill %1").arg(i % 37),
                          labelcodes::CreateWidthString(barcodes::makecode(u"Code 128"_qs, id, 100, 12, 0, 1))});
    }
    return labels;
}

QString writeLayout(const QString& folder, const std::vector<Label>& labels) {
    QFile csv(QDir(folder).filePath(QStringLiteral("stock.csv")));
    if (csv.open(QIODevice::WriteOnly)) {
        for (const Label& label : labels) csv.write((label.id + u',' + label.name + u'\n').toUtf8());
    }
    const QString layout = QDir(folder).filePath(QStringLiteral("Shelf"));
    QFile file(layout);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(
            QStringList{QStringLiteral("<Label|T=10|L=0|A=3|D=8|W=70|H=37||") + csv.fileName() +
                            QStringLiteral("|PW=210|PH=297||||>"),
                        u"<Title=Shelf labels>"_qs, u"</Header>"_qs,
                        u"<Text|X=4|Y=3|W=60|H=5|Data=~1|Font=Arial|Size=10|Style=Bold|Align=|Item=1>"_qs,
                        u"<Text|X=4|Y=8|W=60|H=5|Data=~0|Font=Arial|Size=8|Style=|Align=|Item=2>"_qs,
                        u"<Barcode|X=4|Y=14|W=100|H=12|Data=~0|Type=Code 128|Width=60|Align=|Item=3|Humans=1|"_qs,
                        u"<Line|X=4|Y=31|W=62|H=0|WW=1||||>"_qs, u"<Rect|X=1|Y=1|W=68|H=35|WW=1>"_qs}
                .join(u'\r')
                .toUtf8());
    }
    return layout;
}

// A4 without margins, the painter in points as on the page printer road.
struct Pdf {
    Pdf() : writer(&buffer) {
        buffer.open(QIODevice::WriteOnly);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(1200);
        painter.begin(&writer);
        painter.scale(1200 / 72.0, 1200 / 72.0);
    }
    QBuffer buffer;
    QPdfWriter writer;
    QPainter painter;
};

qint64 engineBytes = 0;
qint64 referenceBytes = 0;

void printWithEngine(const QString& layout) {
    Pdf pdf;
    parselabels::labellayoutname = layout;
    QString query;
    std::ignore = parselabels::printlabel({.painter = &pdf.painter, .newPage = [&pdf] { pdf.writer.newPage(); }}, query,
                                          parselabels::OutputMode::Print);
    pdf.painter.end();
    engineBytes = pdf.buffer.size();
}

void drawDirectly(const std::vector<Label>& labels) {
    Pdf pdf;
    QPainter& g = pdf.painter;
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(10);
    bold.setBold(true);
    QFont plain(QStringLiteral("Arial"));
    plain.setPixelSize(8);
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(10);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int cell = int(i % (kAcross * kDown));
        if (i > 0 && cell == 0) pdf.writer.newPage();
        const double left = (cell / kDown) * kWidth;
        const double top = 10 + (cell % kDown) * kHeight;
        const Label& label = labels[i];
        g.setFont(bold);
        g.drawText(QPointF(points(left + 4), points(top + 3) + 10), label.name);
        g.setFont(plain);
        g.drawText(QPointF(points(left + 4), points(top + 8) + 8), label.id);
        double x = points(left + 4);
        const double y = points(top + 14);
        QList<QRectF> bars;
        for (char c : label.widths.left(label.widths.indexOf('\r'))) {
            const int w = static_cast<unsigned char>(c);
            if (w <= 5) bars.append(QRectF(x, y, 2 * w, 24));
            x += 2 * (w <= 5 ? w : 256 - w);
        }
        g.setPen(Qt::NoPen);
        g.setBrush(Qt::black);
        g.drawRects(bars.constData(), int(bars.size()));
        g.setBrush(Qt::NoBrush);
        g.setFont(small);
        g.drawText(QPointF(points(left + 20), y + 34), label.id);
        g.fillRect(QRectF(points(left + 4), points(top + 31), points(62), 1), Qt::black);
        g.setPen(QPen(Qt::black, 1));
        g.drawRect(QRectF(points(left + 1), points(top + 1), points(68), points(35)));
    }
    g.end();
    referenceBytes = pdf.buffer.size();
}

bench::GoalList gGoals;

void LabelsToPdf(benchmark::State& state) {
    QTemporaryDir folder;
    platform::setAppFolderForTests(folder.path());
    const std::vector<Label> labels = makeLabels();
    const QString layout = writeLayout(folder.path(), labels);
    // One untimed run of each first: the font database, the glyph caches and the plug-in are made
    // once per process, and whichever ran first would pay for both.
    printWithEngine(layout);
    drawDirectly(labels);
    for (auto _ : state) {
        // Two seconds of each, about a dozen pairs: on a loaded machine the ratio of a few wanders.
        const bench::Pairs pairs =
            bench::runPairs([&] { return bench::secondsOf([&] { printWithEngine(layout); }); },
                            [&] { return bench::secondsOf([&] { drawDirectly(labels); }); }, {.seconds = 2});
        state.SetIterationTime(pairs.measuredSeconds().median);
        state.counters["labels"] = kLabels;
        state.counters["pdf_bytes"] = double(engineBytes);
        state.counters["reference_pdf_bytes"] = double(referenceBytes);
        state.counters["ratio"] = pairs.ratio().median;
        gGoals.add("1,000 labels to PDF through the label engine / the same shapes drawn straight", pairs.ratio(),
                   bench::atMost(1.5));
    }
    platform::setAppFolderForTests({});
}
BENCHMARK(LabelsToPdf)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const auto plugin = labelcodes::PluginLoader::instance().load(QCoreApplication::applicationDirPath());
    if (!plugin) {
        fprintf(stderr, "%s\n", qPrintable(plugin.reason()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    gGoals.print();
    benchmark::Shutdown();
    return 0;
}
