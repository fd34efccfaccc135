// The sharing servers as the operator switches them on in the settings window: a browser books an
// item out and in through the program's own booking pages, another program reads and changes the
// databases through the IP share, and unticking stops each server.
#include "app/ShellFixture.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "mainmod/DueBackDate.h"
#include "net/ServerSocket.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/EditField.h"
#include "prefs/SettingsFile.h"
#include "support/NetworkAddress.h"
#include "support/WaitFor.h"
#include "ui/UiTestHelpers.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SharingServers.h"
#include "ui/settings/Showprefs.h"
#include "ui/settings/settings.h"

#include <QDir>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace ambrel::app::test {
namespace {

using namespace Qt::StringLiterals;

// Drives the shipped pages inside a frame as a person would: fills the book-out form and sends it,
// reloads the page that answered, then sends the book-in form, and writes what each page said.
const QByteArray kDriver = R"(<!DOCTYPE html><html><body>
<iframe id="f" src="/Bookout.html" width="420" height="700"></iframe><pre id="log"></pre>
<script>
const f = document.getElementById('f');
const log = (t) => { document.getElementById('log').textContent += t + '\n'; };
let step = 0;
f.onload = () => {
  const d = f.contentDocument;
  if (step === 0) {
    log('due: ' + d.getElementById('dueback').value);
    d.getElementById('userid').value = 'U1';
    d.getElementById('itemid').value = 'I1';
    d.getElementById('dueback').value = '01/02/2027';
    step = 1; d.getElementById('book').click();
  } else if (step === 1) {
    log('out: ' + d.getElementById('message').textContent);
    step = 10; f.contentWindow.location.reload();
  } else if (step === 10) {
    log('reload: ' + d.getElementById('message').textContent);
    step = 2; f.src = '/Bookin.html';
  } else if (step === 2) {
    d.getElementById('itemid').value = 'I1';
    step = 3; d.getElementById('book').click();
  } else if (step === 3) {
    log('in: ' + d.getElementById('message').textContent);
  }
};
</script></body></html>)";

class SharingRoadTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ui::installSharingServers();
        QDir shipped(QStringLiteral(AMBREL_WEBSHARE_SOURCE));
        for (const QString& page : shipped.entryList(QDir::Files)) writeFile(u"webshare/"_s + page, readShipped(page));
        writeFile(u"webshare/drive.html"_s, kDriver);
    }

    static QByteArray readShipped(const QString& page) {
        QFile file(QStringLiteral(AMBREL_WEBSHARE_SOURCE "/") + page);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool execute(const QString& database, const QString& statement) {
        databaseutils::OpenDatabase db(database);
        if (!db) return false;
        const bool done = databaseutils::datasqlexecute(*db, statement).ok();
        db.close();
        return done;
    }

    QStringList column(const QString& database, const QString& statement) {
        QStringList values;
        databaseutils::OpenDatabase db(database);
        if (!db) return values;
        if (auto records = databaseutils::datasqlselect(*db, statement)) {
            for (; !records->eof(); records->moveNext()) values << records->idxField(1)->stringValue();
            records->close();
        }
        db.close();
        return values;
    }

    // A program's output once it has ended (the event loop runs meanwhile, so the servers answer).
    // A browser's first start on a loaded machine can take longer than the usual wait.
    QByteArray run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(
            ambrel::testing::waitFor([&] { return process.state() == QProcess::NotRunning; }, std::chrono::seconds(60)))
            << program.toStdString();
        return process.readAllStandardOutput();
    }

    QByteArray chromium(const QStringList& arguments) {
        QTemporaryDir profile;
        return run(u"chromium"_s, QStringList{u"--headless"_s, u"--no-sandbox"_s, u"--disable-gpu"_s,
                                              u"--user-data-dir="_s + profile.path()} +
                                      arguments);
    }
};

TEST_F(SharingRoadTest, ABrowserBooksThroughThePagesOnceTheOperatorTicksWebSharing) {
    writeEmbeddedConnectionFile();
    init::prefsdictionary.setValue(u"startedg"_s, false);
    init::prefsdictionary.setValue(u"loanperiod"_s, u"3"_s);
    ASSERT_TRUE(init::saveprefs().ok());
    start();
    ASSERT_TRUE(execute(init::userbase, u"insert into users (userfield0) values ('U1')"_s));
    ASSERT_TRUE(execute(init::itemsbase,
                        u"insert into items (itemfield0, itemfield7, itemfield29) values ('I1', 'IN', '1')"_s));

    ui::MainWindow& w = mainWindow();
    w.mserversocket().port = 0;  // a port of the system's choice, so that no real server is met
    ui::showprefs(ui::InternetTopic);
    // What the start and the settings window showed (no print service, say) is no concern here.
    const qsizetype shown = responder_.messages().size();
    ui::settings::instance().checkBox(u"CheckBox10").setValue(true);
    ASSERT_TRUE(w.mserversocket().isListening());
    const QString base = u"http://127.0.0.1:%1"_s.arg(w.mserversocket().listeningPort());

    const QByteArray log = chromium({u"--virtual-time-budget=20000"_s, u"--dump-dom"_s, base + u"/drive.html"_s});
    // The book-out page offers the desk's default due-back date.
    EXPECT_TRUE(log.contains("due: " + mainmod::defaultDueBackText().toUtf8())) << log.toStdString();
    EXPECT_TRUE(log.contains("out: Last item Booked Out: I1")) << log.toStdString();
    // A reload of the answering page books nothing again, and says so.
    EXPECT_TRUE(log.contains("reload: This form was already sent: Last item Booked Out: I1")) << log.toStdString();
    EXPECT_TRUE(log.contains("in: Last item Booked In: I1")) << log.toStdString();
    EXPECT_EQ(column(init::logbase, u"select status from log where itemid = 'I1' order by status desc"_s),
              (QStringList{u"OUT"_s, u"IN"_s}));
    EXPECT_EQ(column(init::itemsbase, u"select itemfield7 from items where itemfield0 = 'I1'"_s), QStringList{u"IN"_s});

    // The page as a phone shows it.
    const QString picture = QStringLiteral(AMBREL_PICTURE_FOLDER "/webshare-bookout.png");
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER)));
    QFile::remove(picture);
    chromium({u"--window-size=420,640"_s, u"--screenshot="_s + picture, base + u"/Bookout.html"_s});
    EXPECT_TRUE(QFileInfo::exists(picture));

    // Unticked, the server is gone.
    ui::settings::instance().checkBox(u"CheckBox10").setValue(false);
    EXPECT_FALSE(w.mserversocket().isListening());
    EXPECT_EQ(run(u"curl"_s, {u"-s"_s, base + u"/"_s}), QByteArray());
    // Nothing of what the peers did reached the host's screen.
    EXPECT_EQ(responder_.messages().size(), shown) << responder_.messages().join(u'\n').toStdString();
}

TEST_F(SharingRoadTest, AnotherProgramUsesTheDatabasesOnceTheOperatorTicksIpSharing) {
    writeEmbeddedConnectionFile();
    init::prefsdictionary.setValue(u"startedg"_s, false);
    ASSERT_TRUE(init::saveprefs().ok());
    start();
    ui::MainWindow& w = mainWindow();
    w.mServerSocket2().port = 0;
    ui::showprefs(ui::InternetTopic);
    // What the start and the settings window showed (no print service, say) is no concern here.
    const qsizetype shown = responder_.messages().size();
    ui::settings::instance().checkBox(u"CheckBox11").setValue(true);
    ASSERT_TRUE(w.mServerSocket2().isListening());
    const quint16 port = w.mServerSocket2().listeningPort();
    auto ask = [&](const QByteArray& line, const QHostAddress& from = QHostAddress(QHostAddress::LocalHost)) {
        QTcpSocket client;
        client.bind(from, 0);
        client.connectToHost(from, port);
        client.write(line + "\r\n");
        QByteArray reply;
        ambrel::testing::waitFor([&] {
            reply += client.readAll();
            return client.state() == QAbstractSocket::UnconnectedState;
        });
        return reply + client.readAll();
    };
    const int before = init::numitems;
    EXPECT_EQ(ask(init::itemsbase.toUtf8() + "|insert into items (itemfield0, itemfield1) values ('S1', 'Saw')"), "OK");
    EXPECT_EQ(init::numitems, before + 1);
    EXPECT_EQ(ask(init::itemsbase.toUtf8() + "|select itemfield0, itemfield1 from items"), "S1|Saw|\r");
    EXPECT_EQ(ask(init::itemsbase.toUtf8() + "|select nothing from items").isEmpty(), false);
    // Nothing of what the peers did reached the host's screen.
    EXPECT_EQ(responder_.messages().size(), shown) << responder_.messages().join(u'\n').toStdString();

    // Another machine is refused until the operator names it beside the box.
    if (const std::optional<QNetworkAddressEntry> network = ambrel::testing::thisMachineOnANetwork()) {
        const QByteArray count = init::itemsbase.toUtf8() + "|select count(*) from items";
        EXPECT_EQ(ask(count, network->ip()), "Invalid Command");
        ui::settings::instance().field(u"ipshareallowed").setText(network->ip().toString());
        ui::test::click(*ui::settings::instance().Box2(1).widget(), 3, 3);  // OK
        EXPECT_FALSE(ui::settings::existingInstance());
        EXPECT_EQ(ask(count, network->ip()), "1|\r");
        ui::showprefs(ui::InternetTopic);
    }
    ui::settings::instance().checkBox(u"CheckBox11").setValue(false);
    EXPECT_FALSE(w.mServerSocket2().isListening());
}

}  // namespace
}  // namespace ambrel::app::test
