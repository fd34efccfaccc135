// The layouts that come with the program and an application folder that an earlier version set
// up: the program carries this version's layouts and knows every version it ever shipped; a start
// brings a layout that is as some version shipped it up to date, keeps one the operator changed and
// puts the new one beside it, and puts in one the folder never had, each told once.
#include "labels/ShippedLayouts.h"
#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace ambrel::parselabels {
namespace {

using namespace Qt::StringLiterals;

QByteArray bytesOf(const QString& path) { return platform::readBinaryFile(path).valueOr(QByteArray()); }

QString hashOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A layout in data/LabelTemplates that the table of versions does not know was changed without
// scripts/shipped-layouts.sh: a start would take the earlier version for the operator's own.
TEST(ShippedLayouts, TheProgramCarriesEveryShippedLayoutAndKnowsItsVersion) {
    const QDir delivered(QStringLiteral(AMBREL_DELIVERED_LAYOUTS));
    QDirIterator files(delivered.path(), QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString path = delivered.relativeFilePath(files.next());
        SCOPED_TRACE(path.toStdString());
        ++count;
        const QByteArray bytes = bytesOf(delivered.filePath(path));
        EXPECT_EQ(bytesOf(QDir(shippedLayoutsFolder()).filePath(path)), bytes);
        const QString hash = hashOf(bytes);
        const auto versions = shippedLayoutVersions();
        EXPECT_TRUE(std::any_of(versions.begin(), versions.end(), [&](const ShippedLayoutVersion& v) {
            return v.path == path && v.sha256 == hash;
        })) << "run scripts/shipped-layouts.sh";
    }
    EXPECT_GT(count, 10);
}

class ShippedLayoutsTest : public ::testing::Test {
protected:
    // This version's layouts, and the versions shipped before.
    void ship(const std::map<QString, QByteArray>& layouts) {
        for (const auto& [path, bytes] : layouts) write(shipped_, path, bytes);
    }
    void earlier(const QString& path, const QByteArray& bytes) { known_.push_back({path, hashOf(bytes)}); }
    void write(const QTemporaryDir& folder, const QString& path, const QByteArray& bytes) {
        const QString file = folder.filePath(path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(platform::writeBinaryFile(file, bytes).ok());
    }
    QStringList start(bool newFolder = false) {
        // Every version, this one's among them, as the generated table holds them.
        versions_.clear();
        current_.clear();
        for (const Known& known : known_) versions_.push_back({known.path, known.hash});
        QDirIterator files(shipped_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            current_.push_back({QDir(shipped_.path()).relativeFilePath(file), hashOf(bytesOf(file))});
        }
        for (const Known& known : current_) versions_.push_back({known.path, known.hash});
        const platform::Status told = updateShippedLayouts({.shipped = shipped_.path(),
                                                            .folder = folder_.path(),
                                                            .record = record_.filePath(u"AMlayouts.prf"_s),
                                                            .versions = versions_,
                                                            .newFolder = newFolder});
        EXPECT_TRUE(told.ok());
        return told.messages();
    }
    // The folder's files and their bytes.
    std::map<QString, QByteArray> folder() const {
        std::map<QString, QByteArray> found;
        QDirIterator files(folder_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            found[QDir(folder_.path()).relativeFilePath(file)] = bytesOf(file);
        }
        return found;
    }

    struct Known {
        QString path;
        QString hash;
    };
    QTemporaryDir shipped_;
    QTemporaryDir folder_;
    QTemporaryDir record_;
    // The texts the versions' views point into.
    std::vector<Known> known_;
    std::vector<Known> current_;
    std::vector<ShippedLayoutVersion> versions_;
};

TEST_F(ShippedLayoutsTest, AnUnchangedLayoutIsBroughtUpToDateAndAChangedOneKeptWithTheNewBesideIt) {
    ship({{u"Invoice"_s, "<Label|v3|>\r"},
          {u"Reports/List"_s, "<Label|list 2|>\r"},
          {u"Label"_s, "<Label|a|>\r"},
          {u"Card"_s, "<Label|card|>\r"},
          {u"Missing"_s, "<Label|m|>\r"}});
    earlier(u"Invoice"_s, "<Label|v1|>\r");
    earlier(u"Invoice"_s, "<Label|v2|>\r");
    earlier(u"Reports/List"_s, "<Label|list 1|>\r");
    // As an earlier version left the folder, without a record: the Invoice as it shipped it, the
    // list as the operator changed it, the label as this version ships it too, the card (which no
    // version shipped otherwise) changed, and no "Missing" (never offered to the folder).
    write(folder_, u"Invoice"_s, "<Label|v1|>\r");
    write(folder_, u"Reports/List"_s, "<Label|my list|>\r");
    write(folder_, u"Label"_s, "<Label|a|>\r");
    write(folder_, u"Card"_s, "<Label|my card|>\r");

    const std::map<QString, QByteArray> updated{{u"Card"_s, "<Label|my card|>\r"},
                                                {u"Invoice"_s, "<Label|v3|>\r"},
                                                {u"Label"_s, "<Label|a|>\r"},
                                                {u"Missing"_s, "<Label|m|>\r"},
                                                {u"Reports/List"_s, "<Label|my list|>\r"},
                                                {u"Reports/List (as shipped)"_s, "<Label|list 2|>\r"}};
    EXPECT_EQ(start(), (QStringList{u"These layouts that come with Ambrel were not in the folder "_s +
                                        QDir::toNativeSeparators(folder_.path()) +
                                        u" and are there now (one you remove stays removed):\n\"Missing\""_s,
                                    u"Layouts that come with Ambrel are new in this version, and yours were "
                                    u"changed:\n\"Reports/List\": yours is kept as it is, and the new one is beside "
                                    u"it as \"Reports/List (as shipped)\"."_s}));
    EXPECT_EQ(folder(), updated);

    // Told once: the next start finds everything as it left it, and the operator may take the new
    // ones away or change this version's label: nothing is put back or offered.
    EXPECT_EQ(start(), QStringList());
    EXPECT_EQ(folder(), updated);
    ASSERT_TRUE(QFile::remove(folder_.filePath(u"Reports/List (as shipped)"_s)));
    ASSERT_TRUE(QFile::remove(folder_.filePath(u"Missing"_s)));
    write(folder_, u"Label"_s, "<Label|my a|>\r");
    EXPECT_EQ(start(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(folder_.filePath(u"Reports/List (as shipped)"_s)));
    EXPECT_FALSE(QFileInfo::exists(folder_.filePath(u"Missing"_s)));
    EXPECT_EQ(bytesOf(folder_.filePath(u"Label"_s)), "<Label|my a|>\r");

    // A later version ships another list: offered, and told, once more.
    earlier(u"Reports/List"_s, "<Label|list 2|>\r");
    ship({{u"Reports/List"_s, "<Label|list 3|>\r"}});
    EXPECT_EQ(start().size(), 1);
    EXPECT_EQ(bytesOf(folder_.filePath(u"Reports/List (as shipped)"_s)), "<Label|list 3|>\r");
    EXPECT_EQ(bytesOf(folder_.filePath(u"Reports/List"_s)), "<Label|my list|>\r");

    // One put beside by an earlier version is brought up to date with it; one the operator changed
    // under that name too is left alone.
    earlier(u"Reports/List"_s, "<Label|list 3|>\r");
    ship({{u"Reports/List"_s, "<Label|list 4|>\r"}});
    EXPECT_EQ(start().size(), 1);
    EXPECT_EQ(bytesOf(folder_.filePath(u"Reports/List (as shipped)"_s)), "<Label|list 4|>\r");
    write(folder_, u"Reports/List (as shipped)"_s, "<Label|mine too|>\r");
    earlier(u"Reports/List"_s, "<Label|list 4|>\r");
    ship({{u"Reports/List"_s, "<Label|list 5|>\r"}});
    EXPECT_EQ(start(), QStringList());
    EXPECT_EQ(bytesOf(folder_.filePath(u"Reports/List (as shipped)"_s)), "<Label|mine too|>\r");
}

// On the first start the layouts that the folder holds already are the operator's own: the
// earlier version's is brought up to date, and nothing is offered beside another.
TEST_F(ShippedLayoutsTest, OnTheFirstStartTheFoldersOwnLayoutsAreTheOperators) {
    ship({{u"Invoice"_s, "<Label|v2|>\r"}, {u"List"_s, "<Label|list 2|>\r"}});
    earlier(u"Invoice"_s, "<Label|v1|>\r");
    earlier(u"List"_s, "<Label|list 1|>\r");
    write(folder_, u"Invoice"_s, "<Label|v1|>\r");
    write(folder_, u"List"_s, "<Label|my list|>\r");
    EXPECT_EQ(start(true), QStringList());
    EXPECT_EQ(folder(),
              (std::map<QString, QByteArray>{{u"Invoice"_s, "<Label|v2|>\r"}, {u"List"_s, "<Label|my list|>\r"}}));
    EXPECT_EQ(start(), QStringList());
}

// A folder that never had the layouts (made by a version older than them, or whose connection file
// was written by hand) gets every one at its start, told once; one the operator then removes stays
// removed, and what cannot be read says how to have it back. A first start sets its folder up
// without a word.
TEST_F(ShippedLayoutsTest, AFolderThatNeverHadTheLayoutsGetsThemAndOneRemovedStaysRemoved) {
    ship({{u"Invoice"_s, "<Label|v1|>\r"}, {u"Reports/List"_s, "<Label|list|>\r"}});
    ASSERT_TRUE(QDir(folder_.path()).removeRecursively());
    const QStringList told = start();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().endsWith(u"(one you remove stays removed):\n\"Invoice\"\n\"Reports/List\""_s))
        << told.first().toStdString();
    const std::map<QString, QByteArray> all{{u"Invoice"_s, "<Label|v1|>\r"}, {u"Reports/List"_s, "<Label|list|>\r"}};
    EXPECT_EQ(folder(), all);
    EXPECT_EQ(start(), QStringList());

    ASSERT_TRUE(QFile::remove(folder_.filePath(u"Reports/List"_s)));
    EXPECT_EQ(start(), QStringList());
    EXPECT_EQ(folder(), (std::map<QString, QByteArray>{{u"Invoice"_s, "<Label|v1|>\r"}}));

    ASSERT_TRUE(QDir(folder_.path()).removeRecursively());
    ASSERT_TRUE(QFile::remove(record_.filePath(u"AMlayouts.prf"_s)));
    EXPECT_EQ(start(true), QStringList());
    EXPECT_EQ(folder(), all);
}

// The message that a layout cannot be read tells how to have back one that comes with the program
// and is gone from the folder, and nothing for the rest.
TEST(ShippedLayouts, AGoneShippedLayoutIsToldHowToHaveItBack) {
    const QTemporaryDir folder;
    const QString record = folder.filePath(u"Preferences/AMlayouts.prf"_s);
    const QString layouts = folder.filePath(u"LabelTemplates"_s);
    ASSERT_TRUE(QDir().mkpath(layouts));
    ASSERT_TRUE(platform::writeBinaryFile(layouts + u"/Invoice"_s, "<Label|mine|>\r").ok());
    struct Case {
        const char* name;
        QString layout;
        std::optional<QString> advice;
    } const cases[] = {
        // No record names it (none there yet): the next start puts it back.
        {"gone from a group", layouts + u"/Popular Reports/Show Overdue Items"_s,
         u"\"Popular Reports/Show Overdue Items\" comes with Ambrel: start Ambrel again to have it back."_s},
        {"there", layouts + u"/Invoice"_s, std::nullopt},
        {"not shipped", layouts + u"/My Own"_s, std::nullopt},
        {"outside the folder", folder.filePath(u"ItemLabel"_s), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(removedLayoutAdvice(layouts, c.layout, record), c.advice);
    }
    // A record written by hand that names it twice: both lines go, and none that only ends with it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(record).path()));
    ASSERT_TRUE(platform::writeBinaryFile(record,
                                          "ab12 Show Overdue Items\ncd34 Popular Reports/Show Overdue "
                                          "Items\nef56 Show Overdue Items\n")
                    .ok());
    EXPECT_EQ(removedLayoutAdvice(layouts, layouts + u"/Show Overdue Items"_s, record),
              u"\"Show Overdue Items\" comes with Ambrel: to have it back, take the lines \"ab12 Show Overdue Items\" "
              u"and \"ef56 Show Overdue Items\" out of "_s +
                  QDir::toNativeSeparators(record) + u" and start Ambrel again."_s);
}

// A shipped layout whose path ends another's ("Item List", "Popular Reports/Item List"): the way
// back names its line of the record whole, so that the operator takes out that line and no other,
// and the next start puts back that layout alone.
TEST(ShippedLayouts, TheWayBackToALayoutWhosePathEndsAnothersNamesItsOwnLine) {
    QStringList paths;
    const QDir shipped(shippedLayoutsFolder());
    QDirIterator files(shipped.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) paths << shipped.relativeFilePath(files.next());
    QStringList ending;
    for (const QString& path : paths) {
        if (std::any_of(paths.begin(), paths.end(),
                        [&](const QString& other) { return other != path && other.endsWith(path); })) {
            ending << path;
        }
    }
    // The shipped list has such paths: the test would prove nothing without them.
    ASSERT_TRUE(ending.contains(u"Show Overdue Items"_s)) << paths.join(u", ").toStdString();
    for (const QString& path : ending) {
        SCOPED_TRACE(path.toStdString());
        const QTemporaryDir folder;
        const QString layouts = folder.filePath(u"LabelTemplates"_s);
        const QString record = folder.filePath(u"AMlayouts.prf"_s);
        const auto start = [&](bool newFolder) {
            return updateShippedLayouts({.shipped = shipped.path(),
                                         .folder = layouts,
                                         .record = record,
                                         .versions = shippedLayoutVersions(),
                                         .newFolder = newFolder});
        };
        ASSERT_TRUE(start(true).ok());
        const QString gone = QDir(layouts).filePath(path);
        const QByteArray bytes = bytesOf(gone);
        ASSERT_TRUE(QFile::remove(gone));
        ASSERT_TRUE(start(false).ok());
        ASSERT_FALSE(QFileInfo::exists(gone));

        const QString line = hashOf(bytes) + u' ' + path;
        EXPECT_EQ(removedLayoutAdvice(layouts, gone, record),
                  u"\""_s + path + u"\" comes with Ambrel: to have it back, take the line \""_s + line +
                      u"\" out of "_s + QDir::toNativeSeparators(record) + u" and start Ambrel again."_s);
        // The advice followed: that one line out, and the start puts back that one layout.
        QStringList lines = QString::fromUtf8(bytesOf(record)).split(u'\n');
        ASSERT_EQ(lines.count(line), 1);
        lines.removeOne(line);
        ASSERT_TRUE(platform::writeBinaryFile(record, lines.join(u'\n').toUtf8()).ok());
        const platform::Status told = start(false);
        ASSERT_EQ(told.messages().size(), 1);
        EXPECT_TRUE(told.messages().first().endsWith(u":\n\""_s + path + u'"'))
            << told.messages().first().toStdString();
        EXPECT_EQ(bytesOf(gone), bytes);
    }
}

// The record reads back what it wrote; lines that are no pair of a hash and a path are passed over.
TEST(ShippedLayouts, TheRecordReadsBackWhatItWrote) {
    const LayoutRecord record{{u"Invoice"_s, u"ab12"_s}, {u"Popular Reports/Item List"_s, u"cd34"_s}};
    EXPECT_EQ(readLayoutRecord(layoutRecordBytes(record)), record);
    EXPECT_EQ(readLayoutRecord("\n ab\nab \nno-blank\nef56 Label\r\n"), (LayoutRecord{{u"Label\r"_s, u"ef56"_s}}));
}

}  // namespace
}  // namespace ambrel::parselabels
