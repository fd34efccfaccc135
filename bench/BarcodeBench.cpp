// The plug-in's encoders against libzint on typical label data, in the same run: repeated pairs
// encode the table with both, and the counters report the median ratio (zint's time over ours;
// above 1 means the plug-in is faster; goal: at least 1 for the whole table). The plug-in's work is
// what the label engine asks of it: the bar-font string (with its rows and text) and its width
// string.

#include "Goals.h"

#include "plugin/BarFont.h"
#include "plugin/BarcodeMethods.h"

#include <zint.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using ambrel::barcodes::BarcodeMethods;
using ambrel::barcodes::BarFont;
using ambrel::barcodes::Symbology;

struct LabelDatum {
    Symbology symbology;
    int zintSymbology;
    const char* data;
};

// Item, user and location IDs, book and retail numbers as labels carry them.
const std::vector<LabelDatum> kTable = {
    {Symbology::Ean13, BARCODE_EANX, "501234567890"},      {Symbology::Ean13, BARCODE_EANX, "978030640615"},
    {Symbology::Ean13, BARCODE_EANX, "400638133393"},      {Symbology::Ean13, BARCODE_EANX, "590123412345"},
    {Symbology::Ean13, BARCODE_EANX, "977031784700"},      {Symbology::Ean13, BARCODE_EANX, "871125300120"},
    {Symbology::Code128, BARCODE_CODE128, "ITEM-000123"},  {Symbology::Code128, BARCODE_CODE128, "USR00017"},
    {Symbology::Code128, BARCODE_CODE128, "123456789012"}, {Symbology::Code128, BARCODE_CODE128, "LOAN/2026/0042"},
    {Symbology::Code128, BARCODE_CODE128, "Projector 7"},  {Symbology::Code128, BARCODE_CODE128, "AB1234CD5678"},
    {Symbology::Code39, BARCODE_CODE39, "ITEM000123"},     {Symbology::Code39, BARCODE_CODE39, "LOC-12"},
    {Symbology::Code39, BARCODE_CODE39, "USER 42"},        {Symbology::Code39, BARCODE_CODE39, "A-1234-B"},
    {Symbology::Code39, BARCODE_CODE39, "LAPTOP.17"},      {Symbology::Code39, BARCODE_CODE39, "2026$0042"},
};

std::vector<LabelDatum> rowsOf(int which) {
    if (which < 0) return kTable;
    const Symbology wanted = which == 0 ? Symbology::Ean13 : which == 1 ? Symbology::Code128 : Symbology::Code39;
    std::vector<LabelDatum> rows;
    for (const LabelDatum& row : kTable) {
        if (row.symbology == wanted) rows.push_back(row);
    }
    return rows;
}

void encodeWithPlugin(const std::vector<LabelDatum>& rows, const std::vector<QByteArray>& data) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QByteArray barFont = BarcodeMethods::barcode(rows[i].symbology, data[i], 100, 26, 0, 1);
        benchmark::DoNotOptimize(BarFont::createWidthString(barFont));
    }
}

void encodeWithZint(const std::vector<LabelDatum>& rows) {
    for (const LabelDatum& row : rows) {
        zint_symbol* symbol = ZBarcode_Create();
        symbol->symbology = row.zintSymbology;
        benchmark::DoNotOptimize(ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(row.data),
                                                 static_cast<int>(std::strlen(row.data))));
        benchmark::DoNotOptimize(symbol->width);
        ZBarcode_Delete(symbol);
    }
}

ambrel::bench::GoalList gGoals;

// A pair is the table encoded a hundred times by libzint and a hundred times by the plug-in; the
// ratio is zint's time over the plug-in's.
void LabelTable(benchmark::State& state) {
    constexpr int kEach = 100;
    const std::vector<LabelDatum> rows = rowsOf(static_cast<int>(state.range(0)));
    // The label engine hands the plug-in the byte strings it already holds.
    std::vector<QByteArray> data;
    for (const LabelDatum& row : rows) data.emplace_back(row.data);
    for (auto _ : state) {
        const ambrel::bench::Pairs pairs = ambrel::bench::runPairs(
            [&] {
                return ambrel::bench::secondsOf([&] {
                    for (int n = 0; n < kEach; ++n) encodeWithZint(rows);
                });
            },
            [&] {
                return ambrel::bench::secondsOf([&] {
                    for (int n = 0; n < kEach; ++n) encodeWithPlugin(rows, data);
                });
            });
        state.SetIterationTime(pairs.referenceSeconds().median / kEach);
        state.counters["plugin_us"] = pairs.referenceSeconds().median / kEach * 1e6;
        state.counters["zint_us"] = pairs.measuredSeconds().median / kEach * 1e6;
        state.counters["zint_over_plugin"] = pairs.ratio().median;
        if (state.range(0) < 0) {
            gGoals.add("The whole table: libzint's time / the plug-in's", pairs.ratio(), ambrel::bench::atLeast(1));
        }
    }
    state.SetLabel(state.range(0) < 0    ? "whole table"
                   : state.range(0) == 0 ? "EAN-13"
                   : state.range(0) == 1 ? "Code 128"
                                         : "Code 39");
}

BENCHMARK(LabelTable)->Arg(-1)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    gGoals.print();
    benchmark::Shutdown();
    return 0;
}
