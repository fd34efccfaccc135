// Outcomes as the engine returns them and the window edge tells them.
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/Result.h"

#include "support/AppTest.h"

#include <memory>
#include <vector>

namespace {

using namespace ambrel::platform;
using OutcomeTest = ambrel::testing::AppTest;

// What an operation gathered on its way and how it ended, and what the operator then reads.
TEST_F(OutcomeTest, TheMessagesOfAnOutcomeAreToldInTheOrderTheyArose) {
    struct Row {
        const char* name;
        Status outcome;
        bool ok;
        Code code;
        QStringList read;  // what the operator reads, a box each
        QString reason;    // what a remote caller reads
    };
    const Status notes = Status::success().note(QStringLiteral("first")).note(QString());
    const Row table[] = {
        {"a plain success tells nothing", Status::success(), true, Code::Ok, {}, {}},
        {"a success with notices tells them",
         Status::success().note(notes).note(QStringLiteral("second")),
         true,
         Code::Ok,
         {QStringLiteral("first"), QStringLiteral("second")},
         QStringLiteral("first\nsecond")},
        {"a failure after what came before it",
         Status::failure(Code::NotFound, QStringLiteral("No such item")).after(notes),
         false,
         Code::NotFound,
         {QStringLiteral("first"), QStringLiteral("No such item")},
         QStringLiteral("first\nNo such item")},
        {"a failure without words is still a failure",
         Status::failure(Code::Ok, QString()),
         false,
         Code::Failed,
         {},
         {}},
        {"messages shown already are not shown again",
         Status::failure(Code::Unavailable, QStringLiteral("no connection")).asShown(),
         false,
         Code::Unavailable,
         {},
         QStringLiteral("no connection")},
        {"an outcome shown already adds nothing to another",
         Status::success().note(Status::failure(QStringLiteral("shown")).asShown()),
         true,
         Code::Ok,
         {},
         {}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        responder_.clear();
        tell(row.outcome);
        EXPECT_EQ(row.outcome.ok(), row.ok);
        EXPECT_EQ(row.outcome.code(), row.code);
        EXPECT_EQ(responder_.messages(), row.read);
        EXPECT_EQ(row.outcome.reason(), row.reason);
    }
}

TEST_F(OutcomeTest, AQuestionComesAfterWhatTheOperatorIsToReadFirst) {
    responder_.answerYes();
    EXPECT_TRUE(decide({.text = QStringLiteral("Go on?"),
                        .before = Status::success().note(QStringLiteral("The lookup has no connection"))}));
    ASSERT_EQ(responder_.prompts().size(), 2U);
    EXPECT_EQ(responder_.prompts()[0].text, QStringLiteral("The lookup has no connection"));
    EXPECT_EQ(responder_.prompts()[1].text, QStringLiteral("Go on?"));
}

// A result used like the pointer it holds: a null pointer is no value, and a failure keeps its words.
TEST_F(OutcomeTest, APointerResultIsTheObjectOrTheReasonThereIsNone) {
    const Result<std::unique_ptr<int>> none = Status::failure(Code::Refused, QStringLiteral("refused"));
    EXPECT_FALSE(none);
    EXPECT_EQ(none.code(), Code::Refused);
    EXPECT_EQ(none.reason(), QStringLiteral("refused"));

    Result<std::unique_ptr<int>> owned = std::make_unique<int>(7);
    ASSERT_TRUE(owned);
    EXPECT_EQ(*owned, 7);
    const std::unique_ptr<int> taken = owned.take();
    EXPECT_FALSE(owned);

    const Result<std::shared_ptr<int>> empty = std::shared_ptr<int>();
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.code(), Code::Failed);
    const Result<std::shared_ptr<int>> noneYet;
    EXPECT_FALSE(noneYet);
}

// The program ends on a failure that leaves nothing to go on with, after the operator read why.
TEST_F(OutcomeTest, QuittingWithAReasonTellsItFirst) {
    EXPECT_QUITS(quit(0, Status::failure(QStringLiteral("The database is damaged"))));
    EXPECT_EQ(responder_.messages(), QStringList{QStringLiteral("The database is damaged")});
    resetQuitForTests();
}

}  // namespace
