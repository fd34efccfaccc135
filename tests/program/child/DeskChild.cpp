// One more desk on the same databases, in a process of its own as a second copy of the program
// would be: it opens a record on a record page of its own, puts a text into one field, saves the
// page as leaving it does, and ends. The tests of several desks run it beside the program.
//
//   record_desk_child <host:port of a MariaDB server> <database> <table> <ID> <column> <text>
//
// The server's user and password come in AMBREL_DESK_USER and AMBREL_DESK_PASSWORD. Each message of
// the save is printed on a line of its own, each question after "asked: " (answered No), and then
// "saved" or "not saved".
#include "core/Datastore.h"
#include "data/records/RecordStore.h"
#include "support/MemoryScreen.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

using namespace ambrel;

void print(const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 7) return 2;
    const auto argument = [argv](int n) { return QString::fromLocal8Bit(argv[n]); };
    datastore::server = platform::DatabaseBackend::MySql;
    datastore::host = argument(1);
    datastore::dbusername = qEnvironmentVariable("AMBREL_DESK_USER");
    datastore::dbpassword = qEnvironmentVariable("AMBREL_DESK_PASSWORD");
    const datastore::RecordKindRow* kind = datastore::recordKind(argument(3));
    if (kind == nullptr) return 2;
    *kind->database = argument(2);

    testing::MemoryScreen page;
    datastore::setRecordScreen(&page);
    page.setPage(kind->page);
    const QString id = argument(4);
    const platform::Status opened = datastore::dbitemgoto(id, kind->table, 0);
    for (const QString& message : opened.messages()) print(message);
    if (page.text(kind->fields, kind->field(0)) != id) {
        print(QStringLiteral("not opened"));
        return 1;
    }
    page.setText(kind->fields, kind->field(argument(5).toInt()), argument(6));
    const platform::Decide no = [](const platform::Question& question) {
        print(QStringLiteral("asked: ") + question.text);
        return false;
    };
    const platform::Status saved =
        datastore::dbupdate(kind->table, {.addNew = no, .overwrite = no, .changedElsewhere = no});
    for (const QString& message : saved.messages()) print(message);
    print(saved.ok() ? QStringLiteral("saved") : QStringLiteral("not saved"));
    datastore::setRecordScreen(nullptr);
    return saved.ok() ? 0 : 1;
}
