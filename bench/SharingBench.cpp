// The sharing servers under load, each against a reference doing the same work in the same run:
// - static files (a 100 KB page, a 1 MB picture) to wrk with 100 connections from 100 loopback
//   addresses, against nginx serving the same folder with one worker (goal: at least 0.25 of its
//   throughput, the median of seven pairs of two-second runs); the servers keep the program's limits;
// - a web booking's round trip as a browser makes it (the POST, then the page its answer sends the
//   browser to) against the same two steps without the POST's road: the web entry point called in
//   the process, then the same page asked for (goal: at most 2 times), the median of repeated pairs
//   of turns of 20 bookings;
// - a 100-row window of the IP share at rows 1 and 99,901 of 100,000 items, request to reply,
//   against the same statement with LIMIT/OFFSET on a connection to the same file that is already
//   open, its rows read into the same reply text (goal: at most 2 times), the median of repeated
//   pairs of ten of each;
// - 100 clients booking different items for 30 seconds, each going on to the page its answer sends
//   it to: every request answered (the load ends once every booking under way has its page), every
//   booking logged exactly once, every item's status as its last booking left it.
#include "EmbeddedDatabases.h"
#include "FreePort.h"
#include "Goals.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/WebBooking.h"
#include "mainmod/DueBackDate.h"
#include "net/ServerSocket.h"
#include "platform/Application.h"
#include "sharing/HttpRequest.h"
#include "sharing/ShareConnection.h"
#include "sharing/WebConnection.h"
#include "sharing/WebFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ambrel;

QString gFolder;
QStringList gSummary;
// The figures that have goals, printed with them at the end.
bench::GoalList gGoals;

// Runs the event loop until the condition holds or the time is up.
bool pumpUntil(const std::function<bool()>& condition, int milliseconds = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return condition();
}

struct Servers {
    net::ServerSocket web;
    net::ServerSocket share;
    Servers() {
        // The program's own limits: wrk's clients and the booking clients come from many loopback
        // addresses, as a crowd on the network does.
        web.port = 0;
        share.port = 0;
        web.onAddSocket([results = std::make_shared<sharing::BookingResults>()] {
            return new sharing::WebConnection({.folder = sharing::webFolder(), .results = results});
        });
        share.onAddSocket([] { return new sharing::ShareConnection({}); });
        std::ignore = web.listen();
        std::ignore = share.listen();
    }
};

Servers& servers() {
    static Servers running;
    return running;
}

bool execute(const QString& database, const QString& statement, const QVariantList& values = {}) {
    databaseutils::OpenDatabase db(database);
    if (!db) return false;
    const bool done = databaseutils::datasqlexecute(*db, statement, values).ok();
    db.close();
    return done;
}

// One exchange with a server of this process: the reply, read until the server closes.
QByteArray exchange(quint16 port, const QByteArray& request) {
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    client.write(request);
    QByteArray reply;
    pumpUntil([&] {
        reply += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    });
    return reply + client.readAll();
}

// The loopback addresses that the load's clients come from.
constexpr int kClientAddresses = 100;

// A program's standard output, the event loop running meanwhile so that our server answers; its
// connections come from kClientAddresses loopback addresses.
QByteArray runPumping(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(AMBREL_SPREAD_CLIENTS));
    environment.insert(QStringLiteral("AMBREL_SPREAD_ADDRESSES"), QString::number(kClientAddresses));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    pumpUntil([&] { return process.state() == QProcess::NotRunning; }, 120000);
    return process.readAllStandardOutput() + process.readAllStandardError();
}

// How long each wrk run lasts: seven pairs of runs decide, rather than one long run of each.
constexpr int kWrkSeconds = 2;

double wrkRequestsPerSecond(const QString& url) {
    const QByteArray out = runPumping(QStringLiteral("wrk"), {QStringLiteral("-t2"), QStringLiteral("-c100"),
                                                              QStringLiteral("-d%1s").arg(kWrkSeconds), url});
    const QRegularExpressionMatch found =
        QRegularExpression(QStringLiteral("Requests/sec:\\s*([0-9.]+)")).match(QString::fromUtf8(out));
    const QRegularExpressionMatch errors =
        QRegularExpression(QStringLiteral("Non-2xx or 3xx responses: (\\d+)")).match(QString::fromUtf8(out));
    if (errors.hasMatch()) return -1;
    return found.hasMatch() ? found.captured(1).toDouble() : -1;
}

// nginx with one worker on the same folder; `keepAlive` false closes each connection after its
// answer, as the web booking server does.
class Nginx {
public:
    Nginx(bool keepAlive) : port_(freePort()) {
        const QString root = sharing::webFolder();
        const QString config = gFolder + QStringLiteral("/nginx-%1.conf").arg(keepAlive);
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(
            QStringLiteral("daemon off; worker_processes 1; pid %1/nginx.pid; error_log %1/nginx-error.log;\n"
                           "events { worker_connections 1024; }\n"
                           "http { access_log off; keepalive_timeout %2; types { image/jpeg jpg; text/html html; }\n"
                           "  client_body_temp_path %1; proxy_temp_path %1; fastcgi_temp_path %1;\n"
                           "  uwsgi_temp_path %1; scgi_temp_path %1;\n"
                           "  server { listen 127.0.0.1:%3; root %4; } }\n")
                .arg(gFolder, keepAlive ? QStringLiteral("65") : QStringLiteral("0"))
                .arg(port_)
                .arg(root)
                .toUtf8());
        file.close();
        process_.start(QStringLiteral("/usr/sbin/nginx"), {QStringLiteral("-c"), config, QStringLiteral("-e"),
                                                           gFolder + QStringLiteral("/nginx-error.log")});
        pumpUntil(
            [&] {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, port_);
                return probe.waitForConnected(100);
            },
            5000);
    }
    ~Nginx() {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    QString url(const QString& file) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(file); }

private:
    quint16 port_;
    QProcess process_;
};

// A pair is a wrk run against our server and one against nginx closing each connection as ours
// does; nginx keeping its connections is run once beside them, for comparison.
void StaticFile(benchmark::State& state, const QString& file) {
    for (auto _ : state) {
        std::vector<double> ours;
        std::vector<double> ratios;
        bool ran = true;
        std::ignore = bench::runPairs([&](bool oursFirst) {
            double served = 0;
            double closing = 0;
            const auto ourRun = [&] {
                served = wrkRequestsPerSecond(
                    QStringLiteral("http://127.0.0.1:%1/%2").arg(servers().web.listeningPort()).arg(file));
            };
            const auto nginxRun = [&] {
                const Nginx nginx(false);
                closing = wrkRequestsPerSecond(nginx.url(file));
            };
            if (oursFirst) ourRun();
            nginxRun();
            if (!oursFirst) ourRun();
            ran = ran && served > 0 && closing > 0;
            ours.push_back(served);
            if (closing > 0) ratios.push_back(served / closing);
            return bench::PairSeconds{.measured = kWrkSeconds, .reference = kWrkSeconds};
        });
        double keeping = 0;
        {
            const Nginx nginx(true);
            keeping = wrkRequestsPerSecond(nginx.url(file));
        }
        if (!ran || keeping <= 0) {
            state.SkipWithError("wrk or nginx did not run");
            return;
        }
        const bench::Spread ratio = bench::Spread::of(ratios, "pairs");
        const double served = bench::Spread::of(ours).median;
        state.SetIterationTime(1);
        state.counters["ours_rps"] = served;
        state.counters["nginx_keepalive_rps"] = keeping;
        state.counters["ratio"] = ratio.median;
        gSummary << QStringLiteral(
                        "%1: %2 requests/s (median of %3 runs); / nginx closing each connection %4 (median of "
                        "the pairs); nginx keeping connections %5 (ratio %6)")
                        .arg(file)
                        .arg(served, 0, 'f', 0)
                        .arg(ratio.count)
                        .arg(ratio.median, 0, 'f', 2)
                        .arg(keeping, 0, 'f', 0)
                        .arg(served / keeping, 0, 'f', 2);
        gGoals.add(QStringLiteral("%1: requests a second / nginx's closing each connection").arg(file).toStdString(),
                   ratio, bench::atLeast(0.25));
    }
}
BENCHMARK_CAPTURE(StaticFile, page100k, QStringLiteral("page100k.html"))->Iterations(1)->UseManualTime();
BENCHMARK_CAPTURE(StaticFile, picture1m, QStringLiteral("picture1m.jpg"))->Iterations(1)->UseManualTime();

QByteArray bookingPost(const QString& action, const QString& item) {
    const QByteArray body = "action=" + action.toUtf8() + "&userid=U1&itemid=" + item.toUtf8() + "&page=answer.html";
    return "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The answering page for a mark no longer kept: as long to make and send as the page a booking's
// answer sends the browser to.
const QByteArray kForgottenPage = "GET /answer.html?booking=0 HTTP/1.1\r\nHost: x\r\n\r\n";

// The request for the page that the answer to a post sends the browser to (its Location).
QByteArray resultRequest(const QByteArray& reply) {
    const qsizetype at = reply.indexOf("\r\nLocation: ");
    if (at < 0) return {};
    const qsizetype from = at + 12;
    return "GET " + reply.mid(from, reply.indexOf("\r\n", from) - from) + " HTTP/1.1\r\nHost: x\r\n\r\n";
}

// A pair is a turn of 20 bookings of B1 out and in by POST and the page it is sent to, and 20 by the
// entry point each followed by a request for the same page (its outcome no longer kept, it says
// so): the same two requests' work but the POST's own road. Both leave B1 in.
void WebBookingRoundTrip(benchmark::State& state) {
    constexpr int kTurn = 20;
    for (auto _ : state) {
        bool answered = true;
        const bench::Pairs pairs = bench::runPairs(
            [&] {
                return bench::secondsOf([&] {
                    for (int i = 0; i < kTurn; ++i) {
                        const QByteArray reply =
                            exchange(servers().web.listeningPort(),
                                     bookingPost(i % 2 == 0 ? QStringLiteral("bookout") : QStringLiteral("bookin"),
                                                 QStringLiteral("B1")));
                        // As a browser does: on to the page that the answer sends it to.
                        answered =
                            answered &&
                            exchange(servers().web.listeningPort(), resultRequest(reply)).contains("Last item Booked");
                    }
                });
            },
            [&] {
                return bench::secondsOf([&] {
                    for (int i = 0; i < kTurn; ++i) {
                        QString message;
                        // A posted book-out without a due-back date is due on the default date, as here.
                        answered = answered &&
                                   (i % 2 == 0 ? datastore::webdbbookout(QStringLiteral("U1"), QStringLiteral("B1"),
                                                                         mainmod::defaultDueBackText(), message)
                                               : datastore::webdbbookin(QStringLiteral("U1"), QStringLiteral("B1"), {},
                                                                        message));
                        answered = answered &&
                                   exchange(servers().web.listeningPort(), kForgottenPage).contains("HTTP/1.1 200");
                    }
                });
            });
        if (!answered) state.SkipWithError("a booking was refused");
        const double post = pairs.measuredSeconds().median / kTurn;
        const double direct = pairs.referenceSeconds().median / kTurn;
        state.SetIterationTime(post);
        state.counters["post_ms"] = post * 1000;
        state.counters["direct_ms"] = direct * 1000;
        state.counters["ratio"] = pairs.ratio().median;
        gSummary << QStringLiteral(
                        "web booking: %1 ms a POST and its page, %2 ms a direct call and the page (medians of %3 "
                        "turns of %4)")
                        .arg(post * 1000, 0, 'f', 2)
                        .arg(direct * 1000, 0, 'f', 2)
                        .arg(pairs.ratio().count)
                        .arg(kTurn);
        gGoals.add("A web booking's POST and its page / the entry point called in the process and the page",
                   pairs.ratio(), bench::atMost(2));
    }
}
BENCHMARK(WebBookingRoundTrip)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A POST of `bytes` as large as a booking request may be: a fifth header block, the rest body.
QByteArray paddedPost(qsizetype bytes) {
    const QByteArray body(bytes * 4 / 5, 'b');
    const QByteArray head = "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    return head + "X-Pad: " + QByteArray(bytes / 5 - head.size() - 12, 'h') + "\r\n\r\n" + body;
}

// The seconds of framing `request` as a client that trickles it a byte at a time sends it.
double trickled(const QByteArray& request, bool& framed) {
    return bench::secondsOf([&] {
        sharing::RequestFramer framer;
        for (const char byte : request) framer.add(QByteArrayView(&byte, 1));
        framed = framed && framer.framed().state == sharing::Framing::Complete;
    });
}

// A request trickled a byte at a time costs the window's thread time in proportion to its size: a
// pair is the largest request (16 KiB of header, 64 KiB of body) against sixteen of a sixteenth of
// its size, the same number of bytes.
void TrickledRequest(benchmark::State& state) {
    const QByteArray large = paddedPost(80 * 1024);
    const QByteArray small = paddedPost(5 * 1024);
    for (auto _ : state) {
        bool framed = sharing::frameRequest(large).state == sharing::Framing::Complete;
        const bench::Pairs pairs = bench::runPairs([&] { return trickled(large, framed); },
                                                   [&] {
                                                       double seconds = 0;
                                                       for (int i = 0; i < 16; ++i) seconds += trickled(small, framed);
                                                       return seconds;
                                                   });
        if (!framed) state.SkipWithError("a request was not framed");
        state.SetIterationTime(pairs.measuredSeconds().median);
        state.counters["ratio"] = pairs.ratio().median;
        gGoals.add("A request of 80 KiB trickled a byte at a time / sixteen of 5 KiB", pairs.ratio(), bench::atMost(2));
    }
}
BENCHMARK(TrickledRequest)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void ShareWindow(benchmark::State& state) {
    const int first = static_cast<int>(state.range(0));
    const QString statement = QStringLiteral("select itemfield0, itemfield1 from items");
    const QByteArray request = init::itemsbase.toUtf8() + '|' + QByteArray::number(first) + '|' +
                               QByteArray::number(first + 99) + '|' + statement.toUtf8() + "\r\n";
    const QString file = datastore::datalocation + init::itemsbase + QStringLiteral(".amb");
    const QString windowed = statement + QStringLiteral(" limit 100 offset ?");
    const QString connection = QStringLiteral("share-reference");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (!db.open()) state.SkipWithError("cannot open the reference connection");
        for (auto _ : state) {
            // A pair is ten exchanges against ten runs of the statement.
            constexpr int kRuns = 10;
            QByteArray reply;
            QString rows;
            const bench::Pairs pairs = bench::runPairs(
                [&] {
                    return bench::secondsOf([&] {
                        for (int i = 0; i < kRuns; ++i) reply = exchange(servers().share.listeningPort(), request);
                    });
                },
                [&] {
                    return bench::secondsOf([&] {
                        for (int i = 0; i < kRuns; ++i) {
                            QSqlQuery query(db);
                            query.setForwardOnly(true);
                            query.prepare(windowed);
                            query.addBindValue(first - 1);
                            query.exec();
                            rows.clear();
                            while (query.next())
                                rows += query.value(0).toString().trimmed() + u'|' +
                                        query.value(1).toString().trimmed() + QStringLiteral("|\r");
                        }
                    });
                });
            if (reply.count('\r') != 100 || QString::fromUtf8(reply) != rows)
                state.SkipWithError("not the same 100 rows");
            const bench::Spread ours = pairs.measuredSeconds().times(1000.0 / kRuns);
            const double plain = pairs.referenceSeconds().median * 1000 / kRuns;
            state.SetIterationTime(ours.median / 1000);
            state.counters["share_ms"] = ours.median;
            state.counters["open_connection_ms"] = plain;
            state.counters["ratio"] = pairs.ratio().median;
            gSummary << QStringLiteral(
                            "share window at row %1: %2 ms, the same statement on an open connection %3 ms "
                            "(medians of %4 pairs of %5)")
                            .arg(first)
                            .arg(ours.median, 0, 'f', 2)
                            .arg(plain, 0, 'f', 2)
                            .arg(ours.count)
                            .arg(kRuns);
            // The first window's statement takes a tenth of a millisecond: the connection's own cost
            // (connect, request, reply, close) is most of the exchange, and its time is the goal.
            if (first == 1) {
                gGoals.add("A share window at row 1, connection included", ours, bench::under(1), " ms");
            } else {
                gGoals.add(QStringLiteral("A share window at row %1 / the same statement on an open connection")
                               .arg(first)
                               .toStdString(),
                           pairs.ratio(), bench::atMost(2));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}
BENCHMARK(ShareWindow)->Arg(1)->Arg(99901)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A client that books its own item out and in, one booking at a time, for as long as it runs; as a
// browser, it goes on to the page that each answer sends it to, which says what came of the booking.
// A booking is under way from its POST until its page has come (or a step went unanswered).
class BookingClient {
public:
    BookingClient(int index, quint16 port) : item_(QStringLiteral("L%1").arg(index)), index_(index), port_(port) {}
    void start() { send(); }
    // No booking is started after this; the one under way goes on to its page.
    void stop() { stopping_ = true; }
    bool idle() const { return !underWay_; }
    int sent = 0;
    int answered = 0;    // bookings whose answer and page both came
    int unanswered = 0;  // bookings of which a step got nothing back
    int booked = 0;      // answers that said the booking was made
    QString lastDone;    // "OUT" or "IN"
    const QString& item() const { return item_; }

private:
    void send() {
        if (stopping_) return;
        underWay_ = true;
        exchange(bookingPost(sent % 2 == 0 ? QStringLiteral("bookout") : QStringLiteral("bookin"), item_));
        ++sent;
    }
    void exchange(const QByteArray& request) {
        socket_ = std::make_unique<QTcpSocket>();
        reply_.clear();
        QTcpSocket* s = socket_.get();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { reply_ += s->readAll(); });
        QObject::connect(s, &QTcpSocket::disconnected, s, [this] { finished(); });
        const QHostAddress from(QStringLiteral("127.0.0.%1").arg(2 + index_ % kClientAddresses));
        s->bind(from, 0);
        s->connectToHost(from, port_);
        s->write(request);
    }
    void finished() {
        reply_ += socket_->readAll();
        socket_.release()->deleteLater();
        if (reply_.isEmpty()) {
            ++unanswered;
            done();
            return;
        }
        // The answer to the POST says what came of the booking; the browser goes on to its page.
        if (const QByteArray page = resultRequest(reply_); !page.isEmpty()) {
            if (reply_.contains("Last item Booked Out")) {
                ++booked;
                lastDone = QStringLiteral("OUT");
            } else if (reply_.contains("Last item Booked In")) {
                ++booked;
                lastDone = QStringLiteral("IN");
            }
            QTimer::singleShot(0, &alive_, [this, page] { exchange(page); });
            return;
        }
        ++answered;
        done();
    }
    void done() {
        underWay_ = false;
        // The next booking waits for the event loop; it goes with the client, which may end first.
        QTimer::singleShot(0, &alive_, [this] { send(); });
    }

    QString item_;
    int index_;
    quint16 port_;
    bool stopping_ = false;
    bool underWay_ = false;
    std::unique_ptr<QTcpSocket> socket_;
    QByteArray reply_;
    QObject alive_;
};

void BookingLoad(benchmark::State& state) {
    constexpr int kClients = 100;
    for (int i = 0; i < kClients; ++i)
        execute(init::itemsbase,
                QStringLiteral("insert into items (itemfield0, itemfield7, itemfield29) values (?, 'IN', '1')"),
                {QStringLiteral("L%1").arg(i)});
    for (auto _ : state) {
        std::vector<std::unique_ptr<BookingClient>> clients;
        for (int i = 0; i < kClients; ++i)
            clients.push_back(std::make_unique<BookingClient>(i, servers().web.listeningPort()));
        QElapsedTimer timer;
        timer.start();
        for (auto& client : clients) client->start();
        pumpUntil([] { return false; }, static_cast<int>(state.range(0)) * 1000);
        for (auto& client : clients) client->stop();
        // Every booking under way goes on to its page.
        pumpUntil([&] {
            return std::all_of(clients.begin(), clients.end(), [](const auto& client) { return client->idle(); });
        });
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        int sent = 0;
        int answered = 0;
        int unanswered = 0;
        int booked = 0;
        int wrong = 0;
        databaseutils::OpenDatabase log(init::logbase);
        databaseutils::OpenDatabase items(init::itemsbase);
        for (const auto& client : clients) {
            sent += client->sent;
            answered += client->answered;
            unanswered += client->unanswered;
            booked += client->booked;
            auto logged = databaseutils::datasqlselect(
                *log, QStringLiteral("select count(*) from log where itemid = ?"), {client->item()});
            auto status = databaseutils::datasqlselect(
                *items, QStringLiteral("select itemfield7 from items where itemfield0 = ?"), {client->item()});
            const int rows = logged ? logged->idxField(1)->stringValue().toInt() : -1;
            const QString now = status ? status->idxField(1)->stringValue() : QString();
            if (logged) logged->close();
            if (status) status->close();
            if (rows != client->booked || now != (client->lastDone.isEmpty() ? QStringLiteral("IN") : client->lastDone))
                ++wrong;
        }
        log.close();
        items.close();
        if (unanswered != 0 || answered != sent) state.SkipWithError("a request was not answered");
        if (wrong != 0) state.SkipWithError("an item's log or status does not match its bookings");
        state.SetIterationTime(seconds);
        state.counters["requests"] = sent;
        state.counters["per_second"] = sent / seconds;
        state.counters["unmatched_items"] = wrong;
        gSummary << QStringLiteral(
                        "load: %1 clients, %2 bookings sent in %3 s (%4/s), %5 answered with their page, %6 "
                        "unanswered, %7 made, %8 items whose log or status does not match")
                        .arg(kClients)
                        .arg(sent)
                        .arg(seconds, 0, 'f', 1)
                        .arg(sent / seconds, 0, 'f', 0)
                        .arg(answered)
                        .arg(unanswered)
                        .arg(booked)
                        .arg(wrong);
        gGoals.check(QStringLiteral("%1 clients booking for %2 s: every request answered, every booking logged "
                                    "once, every item as its last booking left it")
                         .arg(kClients)
                         .arg(state.range(0))
                         .toStdString(),
                     unanswered == 0 && answered == sent && wrong == 0);
    }
}
BENCHMARK(BookingLoad)->Arg(30)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

bool prepare() {
    platform::setAppFolderForTests(gFolder);
    if (!bench::makeEmbeddedDatabases(gFolder + QStringLiteral("/data"))) return false;
    init::prefsdictionary.setValue(QStringLiteral("duedatequantity"), QStringLiteral("Do not evaluate"));
    init::prefsdictionary.setValue(QStringLiteral("loanperiod"), QStringLiteral("30"));
    QDir().mkpath(sharing::webFolder());
    QByteArray page = "<html><body>%data1title %message ";
    page += QByteArray(100 * 1024 - page.size() - 15, 'x') + "</body></html>\n";
    QByteArray picture(1024 * 1024, '\0');
    for (qsizetype i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 31);
    const QList<std::pair<QString, QByteArray>> files = {{QStringLiteral("page100k.html"), page},
                                                         {QStringLiteral("picture1m.jpg"), picture},
                                                         {QStringLiteral("answer.html"), "%message"}};
    for (const auto& [name, bytes] : files) {
        QFile file(sharing::webFolder() + u'/' + name);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(bytes);
    }
    execute(init::userbase, QStringLiteral("insert into users (userfield0) values ('U1')"));
    execute(init::itemsbase,
            QStringLiteral("insert into items (itemfield0, itemfield7, itemfield29) values ('B1', 'IN', '1')"));
    // 100,000 items for the share's windows, in one transaction.
    databaseutils::OpenDatabase db(init::itemsbase);
    if (!db) return false;
    std::ignore = databaseutils::datasqlexecute(*db, QStringLiteral("begin"));
    for (int i = 0; i < 100000; ++i) {
        std::ignore = databaseutils::datasqlexecute(
            *db, QStringLiteral("insert into items (itemfield0, itemfield1) values (?, ?)"),
            {QStringLiteral("S%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("Item %1").arg(i)});
    }
    std::ignore = databaseutils::datasqlexecute(*db, QStringLiteral("commit"));
    db.close();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The booking step shows its wait cursor, which needs a display; none is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::unique_ptr<QTemporaryDir> folder = bench::memoryFolder();
    if (!folder->isValid()) return 1;
    gFolder = folder->path();
    if (!prepare()) {
        std::fprintf(stderr, "the databases or the web folder could not be made in %s\n", qPrintable(gFolder));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    for (const QString& line : gSummary) std::printf("%s\n", qPrintable(line));
    gGoals.print();
    benchmark::Shutdown();
    return 0;
}
