/*
 * Fixture code that lets tests run label layouts and look at what comes out. A test names a layout
 * file through a global, fills small databases if it needs records, and then runs a job into a
 * list, a picture or a PDF file. SetUp points the engine's globals at the fixture's own window and
 * list, and TearDown takes them away again, so the helpers are for use between the two. PDF output
 * is read back by running the poppler tools as child processes.
 */
#include "labels/LabelTest.h"

#include "core/Init.h"
#include "data/Gateway.h"
#include "data/upgrade/Setup.h"
#include "labels/LabelServices.h"
#include "labels/PrintDriver.h"
#include "labels/Renderer.h"
#include "plugin/binding/PluginLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace ambrel::testing {

void LabelTest::SetUpTestSuite() {
    const auto status = labelcodes::PluginLoader::instance().load(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(status.ok()) << status.reason().toStdString();
}

// The services are reset before the window is put into them, as a reset afterwards would drop it.
// The fixture keeps its own shared pointer, so a test can still read captions and titles from the
// window after a job.
void LabelTest::SetUp() {
    AppTest::SetUp();
    databaseutils::resetConnections();
    parselabels::LabelServices::reset();
    window_ = std::make_shared<parselabels::DetachedWindow>();
    parselabels::LabelServices::current().window = window_;
    parselabels::templist = &list_;
}

// The global list pointer goes first, because list_ ends with the fixture and the pointer must not
// outlive it. The base class is torn down last, mirroring SetUp.
void LabelTest::TearDown() {
    parselabels::templist = nullptr;
    parselabels::LabelServices::reset();
    databaseutils::resetConnections();
    AppTest::TearDown();
}

// The CR stands between lines and not after the last one. The name is relative to LabelTemplates,
// while the global and the returned value hold the full path.
QString LabelTest::useLayout(const QStringList& lines, const QString& name) {
    writeFile(QStringLiteral("LabelTemplates/") + name, lines.join(u'\r').toUtf8());
    parselabels::labellayoutname = path(QStringLiteral("LabelTemplates/") + name);
    return parselabels::labellayoutname;
}

void LabelTest::makeDatabases() {
    // Making the files takes seconds, and every test runs in a process of its own: the first
    // makes them into a folder beside the test program (one per build of it), the others copy.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString prefix = QStringLiteral("labels-databases-%1-").arg(program.fileName());
    // The modification time in milliseconds is part of the folder's name, so a rebuilt program
    // finds no folder of its own and makes fresh databases. A program "labeltests" changed at
    // 1700000000000 looks for "labels-databases-labeltests-1700000000000".
    const QString made =
        QDir(program.absolutePath()).filePath(prefix + QString::number(program.lastModified().toMSecsSinceEpoch()));
    const QStringList names{QStringLiteral("*.amb")};
    if (!QDir(made).exists()) {
        init::initialsetup = init::SetupState::CreateDatabases;
        ASSERT_TRUE(databaseutils::initialisedatabasesA());
        init::initialsetup = init::SetupState::Ready;
        databaseutils::resetConnections();
        // The files are gathered under a unique name and then renamed in one step, so another
        // process sees either no folder or a full one. Automatic removal is off because the folder
        // is to outlive this object; if the rename fails, it is removed by hand.
        QTemporaryDir staging(made + QStringLiteral("-XXXXXX"));
        staging.setAutoRemove(false);
        for (const QString& file : QDir(folder_.path()).entryList(names, QDir::Files))
            ASSERT_TRUE(QFile::copy(path(file), QDir(staging.path()).filePath(file)));
        // Another test may have got there first; its files are as good.
        if (!QDir().rename(staging.path(), made)) QDir(staging.path()).removeRecursively();
        // The copies of this program's earlier builds are of no more use.
        const QRegularExpression earlier(u'^' + QRegularExpression::escape(prefix) + QStringLiteral("\\d+$"));
        // The pattern wants digits up to the end of the name. That spares another process's
        // staging folder, which has a further "-" and letters, and the folders of other test
        // programs.
        for (const QFileInfo& old : QDir(program.absolutePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (earlier.match(old.fileName()).hasMatch() &&
                old.absoluteFilePath() != QFileInfo(made).absoluteFilePath())
                QDir(old.absoluteFilePath()).removeRecursively();
        }
        // The test that made the databases already has them in its own folder. Going on to the
        // copy below would fail, since QFile::copy does not overwrite a file.
        return;
    }
    for (const QString& file : QDir(made).entryList(names, QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(made).filePath(file), path(file)));
}

// The ASSERT lines leave this function but not the calling test, which goes on after a failure is
// recorded. Values are bound to the question marks in order, so they need no quoting in the
// statement.
void LabelTest::execute(const QString& database, const QString& statement, const QVariantList& values) {
    databaseutils::OpenDatabase connection(database);
    ASSERT_NE(connection, nullptr);
    ASSERT_TRUE(databaseutils::datasqlexecute(*connection, statement, values).ok()) << statement.toStdString();
    connection.close();
}

namespace {

// For "users", "userfield" and 2 this gives "insert into users (userfield0,userfield1) values
// (?,?)". Columns past the count are not named and take the table's default.
QString insertOf(const QString& table, const QString& prefix, int count) {
    QStringList columns;
    QStringList marks;
    for (int i = 0; i < count; ++i) {
        columns << prefix + QString::number(i);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(u','), marks.join(u','));
}

QVariantList valuesOf(const QStringList& columns) {
    QVariantList values;
    for (const QString& column : columns) values << column;
    return values;
}

}  // namespace

void LabelTest::addItem(const QStringList& columns) {
    execute(init::itemsbase, insertOf(QStringLiteral("items"), QStringLiteral("itemfield"), int(columns.size())),
            valuesOf(columns));
}

void LabelTest::addUser(const QStringList& columns) {
    execute(init::userbase, insertOf(QStringLiteral("users"), QStringLiteral("userfield"), int(columns.size())),
            valuesOf(columns));
}

// Nothing here hands the list to the job; it is reached through templist, which SetUp set.
// Clearing it first keeps rows of an earlier job out of the result.
QList<QStringList> LabelTest::listRows(QString query) {
    list_.clear();
    platform::tell(parselabels::printlabel({}, query, parselabels::OutputMode::List));
    return list_.rows();
}

// The white fill is needed because a new QImage holds undefined pixels.
QImage LabelTest::render(parselabels::OutputMode mode, int widthPoints, int heightPoints, QString query) {
    QImage picture(widthPoints, heightPoints, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    platform::tell(parselabels::printlabel({.painter = &painter}, query, mode));
    painter.end();
    return picture;
}

// A file that cannot be loaded gives a default Layout, so the failure shows in the job's result
// and not here.
parselabels::Layout LabelTest::namedLayout() {
    return parselabels::Layout::load(parselabels::labellayoutname).valueOr(parselabels::Layout());
}

parselabels::PrintJob LabelTest::renderPdf(const QString& file, double widthMm, double heightMm,
                                           parselabels::OutputMode mode, int firstPage, int lastPage) {
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    QPainter painter(&writer);
    // The writer counts 1200 dots to the inch, so this scale makes one painter unit a point: 25.4
    // mm is 72 units or 1200 dots.
    painter.scale(1200 / 72.0, 1200 / 72.0);
    parselabels::PrintJob job({.mode = mode,
                               .firstPage = firstPage,
                               .lastPage = lastPage,
                               .newPage = [&writer] { writer.newPage(); },
                               .list = &list_});
    platform::tell(parselabels::render(namedLayout(), job, painter));
    // Ending the painter completes the PDF file, which must happen before the poppler tools read
    // it.
    painter.end();
    return job;
}

namespace {

// A program that cannot start, runs past 60 seconds or exits with another code than 0 records a
// test failure and gives empty output. The caller still goes on with that.
QByteArray runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

}  // namespace

QImage LabelTest::pdfPage(const QString& file, int page, int dotsPerInch) {
    const QString prefix = file + QStringLiteral("-page");
    // With -singlefile the tool writes exactly prefix.png; without it a page number would be added
    // to the name and the load below would miss the file. Pages count from 1.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), file, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

QString LabelTest::pdfText(const QString& file, int page) {
    return QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                              QString::number(page), file, QStringLiteral("-")}));
}

// A line such as "Pages:   3" loses its first six characters and the blanks, leaving 3. Without
// such a line, as after a failed run, the result is -1.
int LabelTest::pdfPageCount(const QString& file) {
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {file}));
    for (const QString& line : info.split(u'\n')) {
        if (line.startsWith(u"Pages:")) return line.mid(6).trimmed().toInt();
    }
    return -1;
}

QString LabelTest::savePicture(const QImage& picture, const QString& name) {
    QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER));
    const QString file = QDir(QStringLiteral(AMBREL_PICTURE_FOLDER)).filePath(name);
    picture.save(file);
    return file;
}

// A point outside the picture counts as not dark. The grey value weighs the colours, so pure red
// (87) is dark while yellow (215) is not.
bool dark(const QImage& image, int x, int y) {
    if (!image.valid(x, y)) return false;
    return qGray(image.pixel(x, y)) < 128;
}

}  // namespace ambrel::testing
