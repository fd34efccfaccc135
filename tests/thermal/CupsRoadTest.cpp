// The program's road to a thermal printer, through the test CUPS scheduler: a layout of
// LabelTemplates over the embedded databases, printed by the label engine with the thermal
// driver, reaches a raw queue whose device is a socket of the test, byte for byte. Queue names
// that a shell would read reach lpr as one argument, and lpr's refusal is told.

#include "core/Init.h"
#include "labels/LabelServices.h"
#include "labels/LabelTest.h"
#include "labels/ThermalRoad.h"
#include "platform/Shell.h"
#include "prefs/PrefsFolder.h"
#include "support/TestServices.h"
#include "thermal/PrintQueue.h"
#include "thermal/TestLabels.h"
#include "thermal/ThermalDriver.h"
#include "thermal/ThermalTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace ambrel::testing {
namespace {

const platform::CommandOptions kCups{.environment = {u"LC_ALL=C"_qs}};

class CupsRoad : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        ASSERT_FALSE(cupsServer().isEmpty());
        init::preffolder();
        ASSERT_TRUE(listener_.listen(QHostAddress::LocalHost));
        QObject::connect(&listener_, &QTcpServer::newConnection, &listener_, [this] {
            while (QTcpSocket* printer = listener_.nextPendingConnection()) {
                QObject::connect(printer, &QTcpSocket::readyRead, printer,
                                 [this, printer] { received_ += printer->readAll(); });
                QObject::connect(printer, &QTcpSocket::disconnected, printer, [this, printer] {
                    received_ += printer->readAll();
                    ++jobs_;
                    printer->deleteLater();
                });
            }
        });
        // A raw queue of this test whose printer is the listener.
        static int made = 0;
        queue_ = QStringLiteral("AmbrelThermal%1x%2").arg(QCoreApplication::applicationPid()).arg(++made);
        const auto added = platform::runCommand(
            u"lpadmin"_qs,
            {u"-p"_qs, queue_, u"-E"_qs, u"-v"_qs, QStringLiteral("socket://127.0.0.1:%1").arg(listener_.serverPort())},
            kCups);
        ASSERT_TRUE(added.ok() && added->exitCode == 0) << (added ? added->errors : added.reason()).toStdString();
        parselabels::LabelServices::current().thermal = driver_;
        settings_.gport = queue_;
        settings_.copies = u"2"_qs;
        settings_.labelTo = u"0"_qs;  // every label
    }
    void TearDown() override {
        std::ignore = platform::runCommand(u"lpadmin"_qs, {u"-x"_qs, queue_}, kCups);
        LabelTest::TearDown();
    }

    // The bytes of the next job that reaches the printer.
    QByteArray nextJob() {
        const int before = jobs_;
        QElapsedTimer clock;
        clock.start();
        while (jobs_ == before && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_GT(jobs_, before) << "no job reached the printer";
        return std::exchange(received_, QByteArray());
    }

    // Items and a label layout of LabelTemplates over them: a bold description, the ID as Code 128
    // with its text, centred, and a right-aligned line.
    void assetLabels() {
        makeDatabases();
        addItem({u"A0001"_qs, u"Projector"_qs});
        addItem({u"A0002"_qs, u"Laptop \u00e9t\u00e9"_qs});
        addItem({u"A0003"_qs, u"Camera"_qs});
        useLayout(
            {u"<Label|T=0|L=0|A=1|D=1|W=76|H=52|select itemfield0, itemfield1 from items order by "
             u"itemfield0|ambrelitems|PW=76|PH=52||||>"_qs,
             u"<Title=Asset Label>"_qs, u"</Header>"_qs,
             u"<Text|X=3|Y=3|W=70|H=6|Data=itemfield1|Font=Arial|Size=12|Style=Bold|Align=|Item=1>"_qs,
             u"<Barcode|X=3|Y=12|W=100|H=15|Data=itemfield0|Type=Code 128|Width=70|Align=Centre|Item=2|Humans=1|"_qs,
             u"<Text|X=3|Y=32|W=70|H=5|Data=\"Orvandel Library\"|Font=Arial|Size=8|Style=|Align=Right|Item=3>"_qs},
            u"Labels/Asset Label"_qs);
    }

    QTcpServer listener_;
    QByteArray received_;
    int jobs_ = 0;
    QString queue_;
    std::shared_ptr<thermal::ThermalDriver> driver_ = std::make_shared<thermal::ThermalDriver>();
    parselabels::ThermalSettings settings_;
};

TEST_F(CupsRoad, LabelsOfTheEngineArriveByteForByte) {
    assetLabels();
    struct Case {
        const char* golden;
        QString make;
    } cases[] = {{"cups-road-ez", u"Orvandel"_qs}, {"cups-road-zpl", u"Zebra"_qs}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.golden);
        settings_.make = row.make;
        ASSERT_TRUE(parselabels::thermalprintlabel(1, settings_).ok());
        const QByteArray arrived = nextJob();
        EXPECT_EQ(arrived, readFile(u"Preferences/spool"_qs));
        EXPECT_EQ(arrived, golden(QString::fromLatin1(row.golden), arrived));
    }
    // Picture output: each label's set-up and rows, as the spool holds them.
    settings_.make = u"Orvandel"_qs;
    settings_.resolution = u"203"_qs;
    ASSERT_TRUE(parselabels::thermalprintlabel(0, settings_).ok());
    const QByteArray pictures = nextJob();
    EXPECT_EQ(pictures, readFile(u"Preferences/spool"_qs));
    EXPECT_EQ(pictures.count("~G\r"), 3);
    EXPECT_EQ(pictures.count("\rE\r"), 3);
    EXPECT_GT(pictures.size(), 3 * 416 * (76 + 3));
}

// Characters that the printer's language cannot send are named, label by label, before the print
// goes, and the operator sends it all the same or not at all; a language whose code page or encoding
// holds them sends them as they are.
TEST_F(CupsRoad, CharactersTheLanguageCannotSendAreNamedBeforeThePrintGoes) {
    makeDatabases();
    addItem({u"A0001"_qs, u"Plain"_qs});
    addItem({u"A0002"_qs, u"Zo\u00eb \u013f\u65e5\u672c \u20ac caf\u00e9"_qs});
    useLayout({u"<Label|T=0|L=0|A=1|D=1|W=76|H=52|select itemfield0, itemfield1 from items order by "
               u"itemfield0|ambrelitems|PW=76|PH=52||||>"_qs,
               u"</Header>"_qs, u"<Text|X=3|Y=3|W=70|H=6|Data=itemfield1|Font=Arial|Size=12|Style=|Align=|Item=1>"_qs},
              u"Labels/Names"_qs);
    const auto asked = [](const char* language, const QString& characters) {
        return QStringLiteral(
                   "The thermal printer's language %1 cannot send these characters; they would print as "
                   "\"?\":\nLabel 2: %2\nPrint the labels all the same?")
            .arg(QLatin1String(language), characters);
    };
    const QString beyondLatin1 = u"\u013f \u65e5 \u672c \u20ac"_qs;
    struct Case {
        const char* name;
        QString make;
        QString question;  // none: nothing to ask
        bool send;
        QByteArray arrives;
    } cases[] = {
        {"EZ, not sent", u"Orvandel"_qs, asked("EZ", beyondLatin1), false, {}},
        {"EZ, sent all the same", u"Orvandel"_qs, asked("EZ", beyondLatin1), true, "Zo\xEB ??? ? caf\xE9"},
        {"EPL: the euro sign in Windows-1252", u"Eltron"_qs, asked("EPL", u"\u013f \u65e5 \u672c"_qs), true,
         "Zo\xEB ??? \x80 caf\xE9"},
        {"ZPL: every character in UTF-8", u"Zebra"_qs, QString(), true,
         "Zo\xC3\xAB \xC4\xBF\xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC caf\xC3\xA9"},
    };
    int sent = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        settings_.make = row.make;
        QStringList questions;
        const platform::Status printed =
            parselabels::thermalprintlabel(1, settings_, [&questions, &row](const platform::Question& question) {
                questions << question.text;
                return row.send;
            });
        EXPECT_EQ(questions, row.question.isEmpty() ? QStringList() : QStringList{row.question});
        if (!row.send) {
            EXPECT_EQ(printed.code(), platform::Code::Declined);
            EXPECT_TRUE(printed.messages().isEmpty());
            continue;
        }
        ASSERT_TRUE(printed.ok()) << printed.reason().toStdString();
        ++sent;
        const QByteArray job = nextJob();
        EXPECT_TRUE(job.contains(row.arrives)) << job.toStdString();
        EXPECT_TRUE(job.contains("Plain"));
    }
    // The print that was not sent never reached the printer.
    EXPECT_EQ(jobs_, sent);
}

TEST_F(CupsRoad, AQueueIsOneArgumentAndItsRefusalIsTold) {
    const QString injected = path(u"injected"_qs);
    const QString names[] = {u"No Such Queue"_qs,
                             u"quote\" and 'quote'"_qs,
                             u"-P"_qs,
                             u"-x"_qs,
                             u"\u00c9tiquettes d'\u00e9t\u00e9"_qs,
                             u"x; touch "_qs + injected,
                             u"$(touch "_qs + injected + u')',
                             u"`touch "_qs + injected + u'`'};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        settings_.gport = name;
        const platform::Status sent = driver_->print(settings_, thermal::testLabel(u"Orvandel"_qs).value());
        // lpr's own words, after the name it was run by.
        EXPECT_TRUE(sent.reason().startsWith(
            QStringLiteral("The labels could not be sent to the print queue \"%1\".\nExit code 1: ").arg(name)))
            << sent.reason().toStdString();
        EXPECT_TRUE(sent.reason().endsWith(u"lpr: Error - The printer or class does not exist."_qs));
    }
    EXPECT_FALSE(QFile::exists(injected));
    // The queue of the test takes the test label as it is.
    settings_.gport = queue_;
    ASSERT_TRUE(driver_->print(settings_, thermal::testLabel(u"Orvandel"_qs).value()).ok());
    EXPECT_EQ(nextJob(), thermal::testLabel(u"Orvandel"_qs).value().join());
}

TEST_F(CupsRoad, TheQueuesOfTheSchedulerAreListed) {
    const platform::Result<QStringList> queues = thermal::printQueues();
    ASSERT_TRUE(queues.ok()) << queues.reason().toStdString();
    EXPECT_TRUE(queues->contains(queue_));
    EXPECT_TRUE(queues->contains(u"AmbrelOffice"_qs));
}

}  // namespace
}  // namespace ambrel::testing
