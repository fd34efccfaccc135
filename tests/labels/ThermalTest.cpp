// The thermal print road: command mode at the printer's scale, each label framed by its start
// and end commands, the spool file handed to the queue, and normal output afterwards; picture
// output hands over each label as drawn.

#include "labels/LabelTest.h"
#include "labels/RecordingThermal.h"
#include "labels/ThermalRoad.h"
#include "platform/Numbers.h"

#include <QPainter>

namespace ambrel::testing {
namespace {

class Thermal : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        parselabels::LabelServices::current().thermal = driver_;
        driver_->settings_ = {.resolution = u"300"_qs,
                              .width1 = u"76"_qs,
                              .FeedLength = u"52"_qs,
                              .copies = u"2"_qs,
                              .gport = u"Labels"_qs};
        writeFile(QStringLiteral("stock.csv"), "A1\nA2\n");
        useLayout({QStringLiteral("<Label|T=0|L=0|A=1|D=1|W=76|H=52||") + path(u"stock.csv"_qs) +
                       QStringLiteral("|PW=76|PH=52||||>"),
                   u"<Title=Shelf>"_qs, u"</Header>"_qs,
                   u"<Text|X=2|Y=3|W=40|H=5|Data=~0|Font=Arial|Size=10|Style=|Align=|Item=1>"_qs,
                   u"<Barcode|X=2|Y=10|W=100|H=15|Data=~0|Type=Code 39|Width=60|Align=|Item=1|Humans=1|"_qs,
                   u"<Line|X=0|Y=30|W=70|H=0|WW=2||||>"_qs, u"<Footer=10=>"_qs,
                   u"<Text|X=2|Y=0|W=40|H=5|Data=\"end\"|Font=Arial|Size=8|Style=|Align=|Item=1>"_qs, u"</Footer>"_qs});
    }

    static int dots(double mm, double scale) { return platform::wholeNumber(mm / 25.4 * 72 * scale); }

    // The layout drawn on a picture by the page printer road's mode.
    QImage drawn() { return render(parselabels::OutputMode::Print, 300, 200); }

    std::shared_ptr<RecordingThermal> driver_ = std::make_shared<RecordingThermal>();
};

TEST_F(Thermal, EveryLabelBecomesCommands) {
    const QImage before = drawn();
    parselabels::thermalprintlabel(1);
    const double scale = 4.16;
    // The header's title line is a text of its own; the rule draws nothing in command mode.
    const auto label = [&](const QString& id) {
        return QStringList{
            u"start:76|52|0"_qs, QStringLiteral("text:0|%1|0|||0|").arg(0),
            QStringLiteral("text:%1|%2|10||%3|0|").arg(dots(2, scale)).arg(dots(3, scale) + 41).arg(id),
            QStringLiteral("barcode:%1|%2|15|4|Code 39|Y|%3|0|").arg(dots(2, scale)).arg(dots(10, scale)).arg(id),
            // The footer stands at the label's length less its height: 42 mm.
            QStringLiteral("text:%1|%2|8||end|0|").arg(dots(2, scale)).arg(dots(42, scale) + 33), u"end:2"_qs};
    };
    const QStringList expected = label(u"A1"_qs) + label(u"A2"_qs) + QStringList{u"close"_qs, u"send:spool>Labels"_qs};
    EXPECT_EQ(driver_->commands, expected);
    for (const double during : driver_->scales) EXPECT_EQ(during, scale);
    // Afterwards the layout is drawn as before, at scale 1, and nothing goes to the printer.
    driver_->commands.clear();
    EXPECT_EQ(drawn(), before);
    EXPECT_TRUE(driver_->commands.isEmpty());
}

TEST_F(Thermal, PictureOutputSendsEachLabelDrawn) {
    parselabels::thermalprintlabel(0);
    // 76 by 52 mm at 12 dots a millimetre, one picture a label; the rule is drawn.
    EXPECT_EQ(driver_->commands,
              (QStringList{u"picture:912x624"_qs, u"picture:912x624"_qs, u"close"_qs, u"send:spool>Labels"_qs}));
    ASSERT_EQ(driver_->pictures.size(), 2);
    savePicture(driver_->pictures.at(0), QStringLiteral("thermal-picture-1.png"));
    savePicture(driver_->pictures.at(1), QStringLiteral("thermal-picture-2.png"));
    EXPECT_TRUE(
        dark(driver_->pictures.at(0).convertToFormat(QImage::Format_RGB32), dots(20, 4.16), dots(30, 4.16) + 2));
    EXPECT_NE(driver_->pictures.at(0), driver_->pictures.at(1));  // A1 and A2, each on a blank label
}

TEST_F(Thermal, ResolutionsAndSizes) {
    const QImage before = drawn();
    driver_->settings_.resolution = QStringLiteral("203");
    parselabels::thermalprintlabel(1);
    ASSERT_FALSE(driver_->scales.isEmpty());
    EXPECT_EQ(driver_->scales.first(), 2.819);

    struct Case {
        const char* name;
        QString resolution;
        QString width;
        QString length;
        bool portOpens;
    } cases[] = {
        {"a resolution with no scale", u"400"_qs, u"76"_qs, u"52"_qs, true},
        {"no width", u"300"_qs, u"0"_qs, u"52"_qs, true},
        {"no length", u"300"_qs, u"76"_qs, QString(), true},
        {"a spool file that cannot be opened, or the log", u"300"_qs, u"76"_qs, u"52"_qs, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        driver_->commands.clear();
        driver_->opened = false;
        driver_->settings_.resolution = row.resolution;
        driver_->settings_.width1 = row.width;
        driver_->settings_.FeedLength = row.length;
        driver_->portOpens = row.portOpens;
        parselabels::thermalprintlabel(1);
        EXPECT_TRUE(driver_->commands.isEmpty());  // nothing written, nothing sent
        EXPECT_EQ(driver_->opened, !row.portOpens);
        EXPECT_EQ(drawn(), before);  // normal output at scale 1
        EXPECT_TRUE(driver_->commands.isEmpty());
    }
}

}  // namespace
}  // namespace ambrel::testing
