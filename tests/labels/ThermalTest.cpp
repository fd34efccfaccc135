// The thermal print road: command mode at the printer's scale, each label framed by its start
// and end commands, the spool file handed to the queue, and normal output afterwards; picture
// output hands over each label as drawn.

#include "labels/LabelTest.h"
#include "labels/RecordingThermal.h"
#include "labels/ThermalRoad.h"
#include "platform/Numbers.h"

#include <QPainter>
#include <QRegularExpression>

namespace ambrel::testing {
namespace {

class Thermal : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        parselabels::LabelServices::current().thermal = driver_;
        settings_ = {.resolution = u"300"_qs,
                     .width1 = u"76"_qs,
                     .FeedLength = u"52"_qs,
                     .copies = u"2"_qs,
                     .gport = u"Labels"_qs,
                     .labelTo = u"0"_qs};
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

    platform::Status print(int mode) { return parselabels::thermalprintlabel(mode, settings_); }

    std::shared_ptr<RecordingThermal> driver_ = std::make_shared<RecordingThermal>();
    parselabels::ThermalSettings settings_;
};

TEST_F(Thermal, EveryLabelBecomesCommands) {
    const QImage before = drawn();
    ASSERT_TRUE(print(1).ok());
    const double scale = 4.16;
    // The header's empty title line sends nothing; the rule draws nothing in command mode.
    const auto label = [&](const QString& id) {
        return QStringList{
            u"start:76|52|0"_qs,
            QStringLiteral("text:%1|%2|10||%3|0|").arg(dots(2, scale)).arg(dots(3, scale) + 41).arg(id),
            QStringLiteral("barcode:%1|%2|15|4|Code 39|Y|%3|0|").arg(dots(2, scale)).arg(dots(10, scale)).arg(id),
            // The footer stands at the label's length less its height: 42 mm.
            QStringLiteral("text:%1|%2|8||end|0|").arg(dots(2, scale)).arg(dots(42, scale) + 33), u"end:2"_qs};
    };
    const QStringList expected = label(u"A1"_qs) + label(u"A2"_qs) + QStringList{u"close"_qs, u"send:Labels"_qs};
    EXPECT_EQ(driver_->commands, expected);
    for (const double during : driver_->scales) EXPECT_EQ(during, scale);
    // Afterwards the layout is drawn as before, at scale 1, and nothing goes to the printer.
    driver_->commands.clear();
    EXPECT_EQ(drawn(), before);
    EXPECT_TRUE(driver_->commands.isEmpty());
}

TEST_F(Thermal, PictureOutputSendsEachLabelDrawn) {
    ASSERT_TRUE(print(0).ok());
    // 76 by 52 mm at 12 dots a millimetre, one picture a label; the rule is drawn.
    EXPECT_EQ(driver_->commands,
              (QStringList{u"picture:912x624"_qs, u"picture:912x624"_qs, u"close"_qs, u"send:Labels"_qs}));
    ASSERT_EQ(driver_->pictures.size(), 2);
    savePicture(driver_->pictures.at(0), QStringLiteral("thermal-picture-1.png"));
    savePicture(driver_->pictures.at(1), QStringLiteral("thermal-picture-2.png"));
    EXPECT_TRUE(
        dark(driver_->pictures.at(0).convertToFormat(QImage::Format_RGB32), dots(20, 4.16), dots(30, 4.16) + 2));
    EXPECT_NE(driver_->pictures.at(0), driver_->pictures.at(1));  // A1 and A2, each on a blank label
}

TEST_F(Thermal, EveryResolutionPrintsAtItsOwnScale) {
    struct Case {
        const char* name;
        QString resolution;
        double scale;
    } cases[] = {
        // The two resolutions printed from the start keep their figures.
        {"300", u"300"_qs, 4.16},           {"203", u"203"_qs, 2.819},
        {"152.4", u"152.4"_qs, 152.4 / 72}, {"289.56", u"289.56"_qs, 289.56 / 72},
        {"304.8", u"304.8"_qs, 304.8 / 72}, {"400", u"400"_qs, 400.0 / 72},
        {"406", u"406"_qs, 406.0 / 72},     {"a typed 600", u"600"_qs, 600.0 / 72},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        driver_->scales.clear();
        settings_.resolution = row.resolution;
        ASSERT_TRUE(print(1).ok());
        ASSERT_FALSE(driver_->scales.isEmpty());
        EXPECT_DOUBLE_EQ(driver_->scales.first(), row.scale);
    }
    // The picture: 50.5 mm at 8 dots a millimetre is 404 dots.
    settings_.resolution = u"203"_qs;
    settings_.width1 = u"50.5"_qs;
    driver_->commands.clear();
    ASSERT_TRUE(print(0).ok());
    EXPECT_EQ(driver_->commands.first(), u"picture:404x416"_qs);
}

TEST_F(Thermal, TheLabelRangeChoosesTheLabels) {
    struct Case {
        const char* name;
        QString from;
        QString to;
        QStringList ends;
    } cases[] = {
        {"the first only", u"1"_qs, u"1"_qs, {u"end:2"_qs}},
        {"the second only", u"2"_qs, u"2"_qs, {u"end:2"_qs}},
        {"both", u"1"_qs, u"2"_qs, {u"end:2"_qs, u"end:2"_qs}},
        {"no last: all", u"1"_qs, QString(), {u"end:2"_qs, u"end:2"_qs}},
        {"past the records", u"3"_qs, u"5"_qs, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        driver_->commands.clear();
        settings_.labelFrom = row.from;
        settings_.labelTo = row.to;
        ASSERT_TRUE(print(1).ok());
        EXPECT_EQ(driver_->commands.filter(QRegularExpression(u"^end:"_qs)), row.ends);
        // Two texts a label: the record's and the footer's.
        EXPECT_EQ(driver_->commands.filter(QRegularExpression(u"^text:"_qs)).size(), row.ends.size() * 2);
    }
    // The second label alone carries the second record.
    driver_->commands.clear();
    settings_.labelFrom = settings_.labelTo = u"2"_qs;
    ASSERT_TRUE(print(1).ok());
    EXPECT_EQ(driver_->commands.filter(u"|A2|"_qs).size(), 2);  // its text and its barcode
    EXPECT_TRUE(driver_->commands.filter(u"|A1|"_qs).isEmpty());
}

TEST_F(Thermal, FailuresAreToldAndNothingIsSent) {
    const QImage before = drawn();
    struct Case {
        const char* name;
        QString resolution;
        QString width;
        QString length;
        bool portOpens;
        const char* told;
    } cases[] = {
        {"a resolution of no number", u"fine"_qs, u"76"_qs, u"52"_qs, true, "not a number of dots per inch"},
        {"no width", u"300"_qs, u"0"_qs, u"52"_qs, true, "gives no picture"},
        {"no length", u"300"_qs, u"76"_qs, QString(), true, "gives no picture"},
        {"a spool file that cannot be opened", u"300"_qs, u"76"_qs, u"52"_qs, false, "no spool"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        driver_->commands.clear();
        driver_->opened = false;
        settings_.resolution = row.resolution;
        settings_.width1 = row.width;
        settings_.FeedLength = row.length;
        driver_->portOpens = row.portOpens;
        const platform::Status printed = print(1);
        EXPECT_FALSE(printed.ok());
        EXPECT_TRUE(printed.reason().contains(QString::fromLatin1(row.told))) << printed.reason().toStdString();
        EXPECT_TRUE(driver_->commands.isEmpty());  // nothing written, nothing sent
        EXPECT_EQ(driver_->opened, !row.portOpens);
        EXPECT_EQ(drawn(), before);  // normal output at scale 1
        EXPECT_TRUE(driver_->commands.isEmpty());
    }
    parselabels::LabelServices::current().thermal.reset();
    settings_ = {};
    EXPECT_EQ(print(1).reason(), u"No thermal printer driver is installed."_qs);
}

}  // namespace
}  // namespace ambrel::testing
