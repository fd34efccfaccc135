// Building a window the size of the main window (a 13-page panel and several hundred controls)
// from its tables, against the same widgets made and placed by hand (goal: at most 1.5 times), the
// median of repeated pairs.
#include "Goals.h"

#include "platform/widgets/Window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <deque>
#include <string>

namespace {

using namespace ambrel::platform;

constexpr int kPages = 13;
constexpr int kPerPage = 48;  // 624 controls and the panel

// The rows keep their names in a deque so that the views stay valid.
struct Tables {
    // A deque's push_back leaves its earlier elements where they are. A vector would move the
    // strings as it grew, and the names that the rows refer to would dangle.
    std::deque<std::string> names;
    std::vector<ControlSpec> rows;
};

const Tables& tables() {
    // Built on the first call and kept until the process ends, so later windows read the same
    // rows. Returning the local is fine for the names too: moving a deque keeps its strings in
    // place.
    static const Tables built = [] {
        Tables t;
        t.rows.push_back({.kind = kinds::PagePanel,
                          .name = "TabPanel1",
                          .left = 7,
                          .top = 68,
                          .width = 937,
                          .height = 530,
                          .settings = {{"PanelCount", kPages}}});
        for (int page = 0; page < kPages; ++page) {
            for (int i = 0; i < kPerPage; ++i) {
                // Numbers run on across the pages, so that no name repeats: page 2, i 5 gives 2 *
                // 48 + 5 = 101, "Control101".
                const int index = page * kPerPage + i;
                const std::string_view kind = i % 3 == 0   ? kinds::EditField
                                              : i % 3 == 1 ? kinds::StaticText
                                                           : kinds::PushButton;
                t.names.push_back("Control" + std::to_string(index));
                // Four columns of twelve rows: i 47 lands at left 20 + 3 * 220 = 680 and top 80 +
                // 11 * 40 = 520. buildByHand() must keep the same kinds, places and fonts, or the
                // ratio compares different work.
                t.rows.push_back({.kind = kind,
                                  .name = t.names.back(),
                                  .parent = {"TabPanel1"},
                                  .page = page,
                                  .left = 20 + (i % 4) * 220,
                                  .top = 80 + (i / 4) * 40,
                                  .width = 200,
                                  .height = 20,
                                  .text = "Caption",
                                  .font = {.family = "Arial", .size = 10, .bold = i % 2 == 0}});
            }
        }
        return t;
    }();
    return built;
}

class BigWindow : public Window {
public:
    BigWindow() : Window({.name = "BigWindow", .width = 950, .height = 600, .resizable = false}) {
        addControls(tables().rows);
    }
};

// The same widgets, pages and fonts made directly with Qt.
void buildByHand() {
    // The window is declared before the panel, so the panel is destroyed first and leaves the
    // window's child list; the window then does not delete an object on the stack. The pages and
    // controls are freed by their parents.
    QWidget window;
    window.setFixedSize(950, 600);
    QWidget panel(&window);
    panel.setGeometry(7, 68, 937, 530);
    std::vector<QWidget*> pages;
    for (int page = 0; page < kPages; ++page) {
        auto* widget = new QWidget(&panel);
        widget->setGeometry(0, 0, 937, 530);
        if (page != 0) widget->hide();
        pages.push_back(widget);
    }
    for (int page = 0; page < kPages; ++page) {
        for (int i = 0; i < kPerPage; ++i) {
            QWidget* parent = pages[static_cast<std::size_t>(page)];
            // The casts give the branches of the conditional one type, since QLineEdit* and
            // QLabel* do not convert to each other.
            QWidget* made = i % 3 == 0   ? static_cast<QWidget*>(new QLineEdit(QStringLiteral("Caption"), parent))
                            : i % 3 == 1 ? static_cast<QWidget*>(new QLabel(QStringLiteral("Caption"), parent))
                                         : new QPushButton(QStringLiteral("Caption"), parent);
            // Places are relative to the page, so they are the table's less the panel's 7 and 68:
            // i 5 gives 233 and 52 here, against 240 and 120 in the table.
            made->setGeometry(13 + (i % 4) * 220, 12 + (i / 4) * 40, 200, 20);
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(10);
            font.setBold(i % 2 == 0);
            made->setFont(font);
            made->setObjectName(QStringLiteral("Control%1").arg(page * kPerPage + i));
        }
    }
    benchmark::DoNotOptimize(window.children().size());
}

ambrel::bench::GoalList gGoals;

// A pair is one build from the tables against one build by hand.
void BuildMainSizedWindow(benchmark::State& state) {
    for (auto _ : state) {
        // Each window is destroyed inside the function handed to secondsOf, so both sides include
        // the teardown as well as the build.
        const ambrel::bench::Pairs pairs = ambrel::bench::runPairs(
            [] {
                return ambrel::bench::secondsOf([] {
                    BigWindow window;
                    benchmark::DoNotOptimize(window.controls().size());
                });
            },
            [] { return ambrel::bench::secondsOf([] { buildByHand(); }); });
        state.SetIterationTime(pairs.measuredSeconds().median);
        state.counters["controls"] = static_cast<double>(tables().rows.size());
        state.counters["ratio"] = pairs.ratio().median;
        gGoals.add("A window the main window's size built from its tables / the same widgets made by hand",
                   pairs.ratio(), ambrel::bench::atMost(1.5));
    }
}
// One iteration is enough because runPairs does the repeating; more would add the goal again each
// time. UseManualTime makes the report take the median set above instead of the time of the whole
// loop.
BENCHMARK(BuildMainSizedWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The platform is read when the application is made, so it must be set before that; a value
    // already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The goals are added while the benchmarks run, so they can be printed only afterwards.
    gGoals.print();
    benchmark::Shutdown();
    return 0;
}
