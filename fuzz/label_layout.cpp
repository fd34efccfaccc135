// The label and report engine: a layout file and a small record go through a job without a fault
// or a hang. The input is the layout file's bytes, a form feed, then a comma-separated file: its
// records are the layout's records when the layout names no database of the program, and its first
// record fills the main window's fields. The databases hold an item, a user and a location.
// Checked: the layout file is written back byte for byte and reads as the text of its lines, a
// preview drawn twice is the same picture (no job leaves state that the next one sees), and the
// CSV export of the layout reads back as the rows of its list export.
#include "DatabaseSupport.h"
#include "FuzzSupport.h"

#include "core/Init.h"
#include "import/CSVRecordSet.h"
#include "import/Importstuff.h"
#include "labels/DetachedWindow.h"
#include "labels/LabelServices.h"
#include "labels/Layout.h"
#include "labels/MemoryList.h"
#include "labels/Parselabels.h"
#include "labels/PrintDriver.h"
#include "labels/QueryPlaceholders.h"
#include "platform/Dates.h"
#include "platform/ScriptedResponder.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <limits>
#include <memory>

using namespace ambrel;
using parselabels::OutputMode;

namespace {

constexpr int kPreviewSize = 160;  // points: a corner of the page is enough to draw every element

QString appFile(const QString& name) { return QDir(fuzzing::appFolder()).filePath(name); }

// A layout file's text with every line end made a CR, as the engine has always read it.
QString engineText(const QByteArray& bytes) {
    QString text = platform::textFromFileBytes(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(u'\n', u'\r');
    return text;
}

// The layout as the engine reads it, its data source turned to the CSV file unless it names one
// of the program's databases: the target reads no file that the input did not write.
QByteArray layoutFile(const QByteArray& bytes) {
    const QString text = engineText(bytes);
    const qsizetype lineEnd = text.indexOf(u'\r');
    QStringList fields = text.left(lineEnd).split(u'|');
    if (fields.size() >= 9 && !fields[8].isEmpty() &&
        !parselabels::isConfiguredDatabase(parselabels::databaseForKey(fields[8]))) {
        fields[8] = appFile(QStringLiteral("records.csv"));
    }
    return (fields.join(u'|') + (lineEnd < 0 ? QString() : text.mid(lineEnd))).toUtf8();
}

QStringList firstRecord() {
    importstuff::CSVRecordSet reader(appFile(QStringLiteral("records.csv")));
    QStringList fields;
    for (int i = 1; i <= reader.fieldCount(); ++i) fields.append(reader.idxField(i)->stringValue());
    return fields;
}

// The engine's providers afresh, with a window whose fields hold the record.
std::shared_ptr<parselabels::DetachedWindow> freshEngine(const QStringList& record) {
    parselabels::LabelServices::reset();
    auto window = std::make_shared<parselabels::DetachedWindow>();
    for (qsizetype i = 0; i < record.size(); ++i) {
        window->items[int(i)] = record[i];
        window->users[int(i)] = record[i];
    }
    window->searchText = record.value(0);
    parselabels::LabelServices::current().window = window;
    parselabels::labellayoutname = appFile(QStringLiteral("layout"));
    return window;
}

QImage preview(const QStringList& record) {
    const auto window = freshEngine(record);
    QImage picture(kPreviewSize, kPreviewSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QString query;
    std::ignore = parselabels::printlabel({.painter = &painter}, query, OutputMode::Screen);
    painter.end();
    fuzzing::check(!parselabels::indraw, "the job has ended");
    return picture;
}

QList<QStringList> listRows(const QStringList& record) {
    const auto window = freshEngine(record);
    parselabels::MemoryList list(parselabels::kSlots);
    parselabels::templist = &list;
    QString query;
    std::ignore = parselabels::printlabel({}, query, OutputMode::List);
    parselabels::templist = nullptr;
    return list.rows();
}

QList<QStringList> csvRows(const QStringList& record) {
    const auto window = freshEngine(record);
    const QString file = appFile(QStringLiteral("export.csv"));
    QFile::remove(file);
    fuzzing::responder().choosePath(file);
    QString query;
    std::ignore = parselabels::printlabel({}, query, OutputMode::CsvFile);
    QList<QStringList> rows;
    for (importstuff::CSVRecordSet reader(file); !reader.eof(); reader.moveNext()) {
        QStringList fields;
        for (int i = 1; i <= reader.fieldCount(); ++i) fields.append(reader.idxField(i)->stringValue());
        rows.append(fields);
    }
    return rows;
}

QString shown(const QList<QStringList>& rows) {
    QStringList lines;
    for (const QStringList& row : rows) lines.append(u'[' + row.join(QStringLiteral("][")) + u']');
    return lines.join(u'\n');
}

// A label without texts is a list row holding only its first cell's "1", and an empty CSV line.
bool sameRow(const QStringList& listed, const QStringList& exported) {
    return listed == exported || (listed == QStringList{QStringLiteral("1")} && exported == QStringList{QString()});
}

// Made once; the engine calls it before it times the inputs, a replay with the first input.
bool setUp() {
    static const bool made = [] {
        const bool databases = fuzzing::makeDatabases({
            {init::itemsbase,
             QStringLiteral("insert into items (itemfield0, itemfield1, itemfield7) values ('A1', 'Drill', 'IN')")},
            {init::userbase, QStringLiteral("insert into users (userfield0, userfield1) values ('U1', 'Ann')")},
            {init::locbase, QStringLiteral("insert into locations (locfield0) values ('L1')")},
        });
        fuzzing::registerPlugin();
        // Dates and times on labels: every drawing of a layout sees the same moment.
        platform::setClock([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 30)); });
        // Every record in one list, as in one file.
        importstuff::grecordlimit = std::numeric_limits<int>::max();
        return databases;
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::check(setUp(), "the databases are made");
    fuzzing::restoreDatabases();
    fuzzing::clearMessages();

    const QByteArray input = fuzzing::bytes(data, size);
    const qsizetype split = input.indexOf('\f');
    const QByteArray layout = input.left(split);
    const parselabels::Layout read = parselabels::Layout::read(layout);
    fuzzing::check(read.bytes() == layout, "the layout is written back byte for byte");
    fuzzing::check(read.text() == engineText(layout), "the layout reads as the text of its lines");
    fuzzing::writeAppFile(QStringLiteral("layout"), layoutFile(layout));
    fuzzing::writeAppFile(QStringLiteral("records.csv"), split < 0 ? QByteArray() : input.mid(split + 1));
    const QStringList record = firstRecord();

    const QImage first = preview(record);
    fuzzing::check(preview(record) == first, "a preview drawn again is the same picture");

    const QList<QStringList> listed = listRows(record);
    QList<QStringList> exported = csvRows(record);
    // The CSV file's first line holds the headings when the layout has a header.
    if (exported.size() == listed.size() + 1) exported.removeFirst();
    bool same = exported.size() == listed.size();
    for (qsizetype i = 0; same && i < listed.size(); ++i) same = sameRow(listed[i], exported[i]);
    fuzzing::check(same, "the CSV export reads back as the list's rows",
                   shown(listed) + QStringLiteral("\n<>\n") + shown(exported));
    return 0;
}
