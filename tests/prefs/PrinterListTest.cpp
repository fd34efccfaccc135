/*
 * Checks how the printer list is filled, how the default printer is set and how a row is selected
 * by its text, using the CUPS command line tools against a running scheduler. The fixture clears
 * the environment variables that could name another default printer and gives each test its own
 * HOME, so that lpoptions leaves the real one alone. Failures travel through platform::tell to
 * responder_, whose messages are compared word for word. The tests of listing texts and row
 * selection work in memory, yet need the scheduler too because they share the fixture.
 */
#include "platform/Shell.h"
#include "prefs/PrefsTest.h"
#include "prefs/PrinterList.h"
#include "prefs/RowList.h"

#include "support/TestServices.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;

// Sets an environment variable for the test's lifetime (nullopt: unset), and puts it back.
class ScopedEnv {
public:
    // The old value is read before the change. An empty before_ means the variable was unset,
    // which differs from being set to an empty value, so the destructor can restore either state.
    ScopedEnv(const char* name, std::optional<QByteArray> value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) before_ = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv() {
        if (before_)
            qputenv(name_, *before_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // The pointer alone is kept, so the name must outlive the object, as the string literals used
    // here do.
    const char* name_;
    std::optional<QByteArray> before_;
};

// Runs against the CUPS scheduler that ./test.sh starts. The default destination that lpoptions
// sets is the user's own ($HOME/.cups/lpoptions), so each test gets a home of its own.
class PrinterListTest : public ambrel::testing::PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        // A fatal failure here skips the test body; home_ is still empty then, and its reset() in
        // TearDown does nothing.
        ASSERT_FALSE(ambrel::testing::cupsServer().isEmpty());
        home_.emplace("HOME", path(u"home"_s).toLocal8Bit());
        QDir().mkpath(path(u"home"_s));
    }
    void TearDown() override {
        home_.reset();
        PrefsTest::TearDown();
    }
    static QString defaultDestination() {
        // LC_ALL=C keeps lpstat's answer in English for the comparisons. When the command fails,
        // its reason is returned instead, so a mismatch prints the cause.
        const auto run = platform::runCommand(u"lpstat"_s, {u"-d"_s}, {.environment = {u"LC_ALL=C"_s}});
        return run.ok() ? run->output.trimmed() : run.reason();
    }

    // CUPS lets these two variables override the stored default, so they stay unset for as long as
    // the fixture lives.
    ScopedEnv lpdest_{"LPDEST", std::nullopt};
    ScopedEnv printer_{"PRINTER", std::nullopt};
    std::optional<ScopedEnv> home_;
};

// The rows without the queues that the print tests beside this one make for a moment on the same
// print server ("AmbrelPage…", "AmbrelThermal…").
QStringList standing(const QStringList& rows) {
    QStringList kept;
    for (const QString& row : rows) {
        if (!row.startsWith(u"AmbrelPage"_s) && !row.startsWith(u"AmbrelThermal"_s)) kept << row;
    }
    return kept;
}

TEST_F(PrinterListTest, TheQueuesFollowTheRowsAlreadyThere) {
    init::RowList list({u"No Default Printer"_s});
    platform::tell(init::getprinterlist(list));
    EXPECT_EQ(standing(list.rows()), (QStringList{u"No Default Printer"_s, u"AmbrelLabels"_s, u"AmbrelOffice"_s}));
    EXPECT_EQ(list.listIndex(), 0);

    // The list already holds 3 rows and the two queues are added again: 3 + 2 = 5.
    platform::tell(init::getprinterlist(list));
    EXPECT_EQ(standing(list.rows()).size(), 5) << "the list is not emptied first";

    init::RowList empty;
    platform::tell(init::getprinterlist(empty));
    EXPECT_EQ(standing(empty.rows()), (QStringList{u"AmbrelLabels"_s, u"AmbrelOffice"_s}));
}

TEST_F(PrinterListTest, ListingsAreCutIntoQueueNames) {
    struct Case {
        const char* name;
        QString listing;
        QStringList queues;
    };
    // A name starts after the 11 characters of "device for " and ends at the first colon. In
    // "device for Front:Desk: ..." that colon is at index 16, which leaves "Front". With 11
    // characters or fewer before the colon the line still counts, but its name is empty. A CR LF
    // pair yields no extra queue.
    const std::vector<Case> cases = {
        {"line feeds",
         u"device for Office: ipp://host/printers/Office\ndevice for Labels: usb://Zebra\n"_s,
         {u"Office"_s, u"Labels"_s}},
        {"carriage returns",
         u"device for Office: file:///dev/null\rdevice for Labels: lpd://x\r"_s,
         {u"Office"_s, u"Labels"_s}},
        {"CR LF", u"device for Office: file:///dev/null\r\n"_s, {u"Office"_s}},
        {"a last line without a line end is left out", u"device for Office: a\ndevice for Labels: b"_s, {u"Office"_s}},
        {"cut at the first colon", u"device for Front:Desk: socket://10.0.0.9\n"_s, {u"Front"_s}},
        {"11 characters or fewer before the colon", u"device for : x\nshort: y\n"_s, {u""_s, u""_s}},
        {"nothing", u""_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(init::printerqueues(c.listing), c.queues);
    }
}

TEST_F(PrinterListTest, SettingTheDefaultPrinter) {
    platform::tell(init::SetDefaultPrinter(u"AmbrelOffice"_s));
    EXPECT_EQ(defaultDestination(), u"system default destination: AmbrelOffice");
    platform::tell(init::SetDefaultPrinter(u"AmbrelLabels"_s));
    EXPECT_EQ(defaultDestination(), u"system default destination: AmbrelLabels");
    EXPECT_TRUE(responder_.messages().isEmpty());

    // A name with blanks and shell characters reaches lpoptions as one word, and is refused as
    // an unknown queue; nothing of it runs.
    const QString marker = path(u"ran"_s);
    platform::tell(init::SetDefaultPrinter(u"No such; touch "_s + marker));
    EXPECT_EQ(responder_.messages(), QStringList{u"Error code: 1\nlpoptions: Unknown printer or class."_s});
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_EQ(defaultDestination(), u"system default destination: AmbrelLabels");
}

TEST_F(PrinterListTest, WithoutThePrintSystemNothingIsListedAndTheOperatorLearnsWhy) {
    {
        // The override ends with this block, because the second half needs lpstat to be found on
        // PATH again.
        ScopedEnv noTools("PATH", path(u"no tools here"_s).toLocal8Bit());
        init::RowList list({u"No Default Printer"_s});
        platform::tell(init::getprinterlist(list));
        EXPECT_EQ(list.rows(), QStringList{u"No Default Printer"_s});
        platform::tell(init::SetDefaultPrinter(u"AmbrelOffice"_s));
        EXPECT_EQ(responder_.messages(),
                  (QStringList{u"The list of printers could not be read.\nCannot run lpstat: execve: No such file or "
                               "directory"_s,
                               u"Error code: 127\nCannot run lpoptions: execve: No such file or directory"_s}));
    }
    // The tools are there, the scheduler is not: lpstat's own words.
    responder_.clear();
    ScopedEnv noScheduler("CUPS_SERVER", path(u"no scheduler here"_s).toLocal8Bit());
    init::RowList list;
    platform::tell(init::getprinterlist(list));
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(responder_.messages(),
              QStringList{u"The list of printers could not be read.\nlpstat: Scheduler is not running."_s});
}

TEST_F(PrinterListTest, SelectingARowByItsText) {
    struct Case {
        const char* name;
        QString text;
        int index;
    };
    const std::vector<Case> cases = {
        {"first of two equal rows", u"Daily"_s, 1},
        {"letter case is ignored", u"weekly"_s, 2},
        {"no row", u"Monthly"_s, -1},
        {"empty text", u""_s, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        init::RowList list({u"Do not evaluate"_s, u"Daily"_s, u"Weekly"_s, u"Daily"_s});
        // Row 3 is selected beforehand, so each expected index differs from the start: the first
        // "Daily" is row 1, and a text without a row clears the selection to -1.
        list.setListIndex(3);
        init::SetMenuSelection(&list, c.text);
        EXPECT_EQ(list.listIndex(), c.index);
    }
    init::SetMenuSelection(nullptr, u"Daily"_s);  // no list: nothing happens
}

}  // namespace
