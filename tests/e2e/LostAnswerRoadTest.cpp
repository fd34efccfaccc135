// The shipped program on the test MariaDB server through a relay that drops the connection at a
// commit: an edit of an item and a new item left with Ctrl+M whose commit never reaches the
// server, and an edit whose answer is lost once the server applied it. What the message box says
// (read from the screen) is what the server holds, while the message is up and after it; the page
// keeps its edit, and Update writes it. Screenshots go to build/pictures/lost-*.png.
#include "Controls.h"
#include "RoadTest.h"
#include "ServerDatabases.h"

#include "core/Init.h"
#include "data/TestBackends.h"
#include "support/DroppingRelay.h"
#include "support/TestServices.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;
using namespace ambrel;
using namespace ambrel::e2e::controls;
using ambrel::testing::DroppingRelay;

constexpr QPoint kMake{160, 202 + kMenuBar};    // item page: Itemfield 2
constexpr QPoint kUpdate{773, 566 + kMenuBar};  // item page: Box4 15 "Update"

class LostAnswerRoadTest : public ambrel::e2e::RoadTest {
protected:
    LostAnswerRoadTest() : RoadTest(u"lost"_s) {}

    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        ambrel::e2e::makeServerDatabases(server_);
        ASSERT_TRUE(server_.exec(u"use `%1`"_s.arg(init::itemsbase)));
        ASSERT_TRUE(
            server_.exec(u"insert into items (itemfield0, itemfield1, itemfield7, itemfield29) values "
                         u"('X24', 'Saw', 'IN', '1')"_s));
        const ambrel::testing::MysqlServer server = ambrel::testing::mysqlServer();
        relay_ = std::make_unique<DroppingRelay>(server.host, server.port);
        ASSERT_NE(relay_->port(), 0);
    }
    void TearDown() override {
        RoadTest::TearDown();
        relay_.reset();
        ambrel::e2e::dropServerDatabases(server_);
    }

    // The program on the server's databases through the relay, with the log-on in an earlier
    // version's file (the test desktop has no keyring); its main window's id.
    QString start() {
        ambrel::e2e::writeConnection(home_.path(),
                                     ambrel::e2e::serverDatabasesAt(u"127.0.0.1:%1"_s.arg(relay_->port())), server_);
        return startPrepared();
    }

    // A column of item X24 or of another item, as the server holds it; nothing without the row.
    std::optional<QString> stored(const QString& id, int column) {
        EXPECT_TRUE(server_.exec(u"use `%1`"_s.arg(init::itemsbase)));
        const QStringList values = server_.column(
            u"select coalesce(itemfield%1, '') from items where itemfield0 = '%2'"_s.arg(column).arg(id));
        if (values.isEmpty()) return std::nullopt;
        return values.first();
    }

    // Ctrl+M with the relay armed: the message that comes, read while it is up and answered; the
    // value of the column on the server while it was up.
    struct Told {
        QString text;
        std::optional<QString> meanwhile;
    };
    Told leaveWithTheCommitDropped(const QString& main, DroppingRelay::Drop drop, const QString& id, int column,
                                   const QString& step) {
        relay_->dropAtCommit(1, drop);
        desktop_.keys({u"ctrl+m"_s});
        const std::optional<QString> message = waitForMessage(main);
        EXPECT_TRUE(message) << desktop_.windowNames(program_.processId()).join(u", ").toStdString();
        if (!message) return {};
        ambrel::e2e::Desktop::settle();
        desktop_.screenshot(step);
        Told told{.text = desktop_.read(*message).simplified(), .meanwhile = stored(id, column)};
        desktop_.activate(*message);
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(desktop_.waitUntilGone(*message));
        EXPECT_TRUE(relay_->dropped());
        // Whatever the program does after the message it has done once it has handled the answer.
        desktop_.settle(main);
        desktop_.screenshot(step + u"-answered"_s);
        return told;
    }
    // Whether the main window shows the item page: its title, read from the screen.
    bool onTheItemPage(const QString& main) {
        return desktop_.read(main, QRect(0, 20, 560, 50)).contains(u"Item Details"_s);
    }

    ambrel::testing::MariaDb server_;
    std::unique_ptr<DroppingRelay> relay_;
};

TEST_F(LostAnswerRoadTest, WhatTheDeskSaysOfALostCommitIsWhatTheServerHolds) {
    const QString main = start();
    ASSERT_FALSE(main.isEmpty());

    // X24 opened from the item register; its Make typed.
    desktop_.keys({u"ctrl+i"_s});
    desktop_.xdotool({u"mousemove"_s, u"--window"_s, main, QString::number(kFirstRow.x()),
                      QString::number(kFirstRow.y()), u"click"_s, u"--repeat"_s, u"2"_s, u"1"_s});
    ambrel::e2e::Desktop::settle();
    desktop_.click(main, kMake);
    desktop_.type(u"Acme"_s);

    // The commit never reaches the server: nothing changed, as told, then or after.
    Told told = leaveWithTheCommitDropped(main, DroppingRelay::Drop::BeforeSent, u"X24"_s, 2, u"save-not-sent"_s);
    EXPECT_TRUE(told.text.contains(u"could not be saved"_s)) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(u"Nothing has been changed"_s)) << told.text.toStdString();
    EXPECT_EQ(told.meanwhile, QString());
    EXPECT_EQ(stored(u"X24"_s, 2), QString());
    EXPECT_TRUE(onTheItemPage(main));
    // Update saves it.
    desktop_.click(main, kUpdate);
    ambrel::e2e::Desktop::settle();
    EXPECT_EQ(stored(u"X24"_s, 2), u"Acme"_s);

    // The answer lost after the server applied it: saved, as told, and the page left.
    desktop_.click(main, kMake);
    desktop_.keys({u"ctrl+a"_s});
    desktop_.type(u"Bosch"_s);
    told = leaveWithTheCommitDropped(main, DroppingRelay::Drop::AfterApplied, u"X24"_s, 2, u"save-answer-lost"_s);
    EXPECT_TRUE(told.text.contains(u"was saved, although"_s)) << told.text.toStdString();
    EXPECT_EQ(told.meanwhile, u"Bosch"_s);
    EXPECT_FALSE(onTheItemPage(main));

    // A new item whose commit never reaches the server: not added, as told; Update adds it once,
    // and leaving it then says nothing more.
    desktop_.activate(main);
    desktop_.keys({u"ctrl+n"_s});
    ambrel::e2e::Desktop::settle();
    desktop_.click(main, kDescription);
    desktop_.type(u"Ladder"_s);
    const QStringList ids = server_.column(u"select itemfield0 from items"_s);
    told = leaveWithTheCommitDropped(main, DroppingRelay::Drop::BeforeSent, u"X24"_s, 2, u"add-not-sent"_s);
    EXPECT_TRUE(told.text.contains(u"could not be added"_s)) << told.text.toStdString();
    EXPECT_EQ(server_.column(u"select itemfield0 from items"_s), ids);
    EXPECT_TRUE(onTheItemPage(main));
    desktop_.click(main, kUpdate);
    ambrel::e2e::Desktop::settle();
    EXPECT_EQ(server_.column(u"select itemfield1 from items order by itemfield1"_s),
              (QStringList{u"Ladder"_s, u"Saw"_s}));
    desktop_.keys({u"ctrl+m"_s});
    ambrel::e2e::Desktop::settle();
    EXPECT_TRUE(others(main).isEmpty()) << "a message on leaving the added item";
    desktop_.screenshot(u"added-and-left"_s);

    desktop_.keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));
    EXPECT_EQ(program_.exitCode(), 0);
}

}  // namespace
