// Whole folder trees copied, merged, moved and removed on real folders: links, a link that leads
// back up the tree, and copies that fail on the way.
#include "ui/settings/FolderTree.h"

#include "platform/AtomicWriter.h"
#include "support/AppTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace ambrel::ui::folders {
namespace {

// Runs the folder functions on real files below the test's own folder and compares whole listings
// before and after. Each test builds its input with writeFile, mkpath and link, calls the
// functions with absolute paths from path(), and reads the result back through tree(), so a
// missing, extra or altered entry shows up in one comparison. The failure test also shares a
// static write limit in AtomicWriter, which has to be cleared before a copy can succeed again.
class FolderTreeTest : public testing::AppTest {
protected:
    // Every file and folder under the folder, as relative paths ("sub/" for a folder) with the
    // text of each file ("a=one").
    QStringList tree(const QString& relative) const {
        const QString root = path(relative);
        QStringList entries;
        // Hidden and System bring dot files and dangling links into the listing, so leftovers
        // cannot go unnoticed. Without FollowSymlinks the walk lists a link to a folder as "name/"
        // but does not enter it, so entries below such a name prove that a real folder is there.
        QDirIterator walk(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QFileInfo entry(walk.next());
            const QString name = QDir(root).relativeFilePath(entry.filePath());
            entries << (entry.isDir() ? name + u'/'
                                      : name + u'=' + QString::fromUtf8(readFile(relative + u'/' + name)));
        }
        // The iterator promises no order, so the lists are sorted to make them comparable.
        entries.sort();
        return entries;
    }
    // The target is absolute, the link's own place relative to the test folder. A failed ASSERT
    // leaves only this helper, and the calling test runs on.
    void link(const QString& target, const QString& relative) const {
        ASSERT_TRUE(QFile::link(target, path(relative))) << relative.toStdString();
    }
};

TEST_F(FolderTreeTest, ACopyMakesTheSameTreeAndAMergeReplacesOnlyFilesOfTheSameName) {
    writeFile(QStringLiteral("from/a"), "one");
    writeFile(QStringLiteral("from/sub/deep/b"), "two");
    // An empty folder has no file whose copying would create it, so it has to be carried over for
    // its own sake.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("from/empty"))));
    ASSERT_TRUE(copyfolder(path(QStringLiteral("from")), path(QStringLiteral("to"))).ok());
    EXPECT_EQ(tree(QStringLiteral("to")), tree(QStringLiteral("from")));

    // The target overlaps on purpose: "a" exists on both sides, "keep" only here, and "sub" on
    // both sides with different contents, so "deep/b" must land beside "mine".
    writeFile(QStringLiteral("into/a"), "old a");
    writeFile(QStringLiteral("into/keep"), "kept");
    writeFile(QStringLiteral("into/sub/mine"), "mine");
    ASSERT_TRUE(copyfolder3(path(QStringLiteral("from")), path(QStringLiteral("into"))).ok());
    EXPECT_EQ(tree(QStringLiteral("into")),
              (QStringList{QStringLiteral("a=one"), QStringLiteral("empty/"), QStringLiteral("keep=kept"),
                           QStringLiteral("sub/"), QStringLiteral("sub/deep/"), QStringLiteral("sub/deep/b=two"),
                           QStringLiteral("sub/mine=mine")}));
}

TEST_F(FolderTreeTest, ASourceThatIsNoFolderChangesNothing) {
    writeFile(QStringLiteral("file"), "x");
    for (const QString& source : {path(QStringLiteral("file")), path(QStringLiteral("missing"))}) {
        EXPECT_TRUE(copyfolder(source, path(QStringLiteral("to"))).ok());
        EXPECT_TRUE(copyfolder3(source, path(QStringLiteral("to"))).ok());
        EXPECT_TRUE(movefolder(source, path(QStringLiteral("to"))).ok());
        EXPECT_TRUE(deletefolder(source).ok());
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("to"))));
    }
    EXPECT_EQ(readFile(QStringLiteral("file")), QByteArray("x"));
}

// A link is copied as what it points to; one that leads back up the tree ends there instead of
// copying for ever; removing a tree removes its links and never what they point to.
TEST_F(FolderTreeTest, LinksAreFollowedOnceWhenCopiedAndNeverWhenRemoved) {
    writeFile(QStringLiteral("outside/file"), "theirs");
    writeFile(QStringLiteral("outside/inner/deep"), "deep");
    writeFile(QStringLiteral("tree/own"), "mine");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("tree/sub"))));
    link(path(QStringLiteral("outside/file")), QStringLiteral("tree/linked-file"));
    link(path(QStringLiteral("outside")), QStringLiteral("tree/linked-folder"));
    // This link closes the loop tree/sub/up -> tree. The copy is expected to hold "sub/" with
    // nothing in it, not even an empty "up".
    link(path(QStringLiteral("tree")), QStringLiteral("tree/sub/up"));

    ASSERT_TRUE(copyfolder(path(QStringLiteral("tree")), path(QStringLiteral("copy"))).ok());
    EXPECT_EQ(tree(QStringLiteral("copy")),
              (QStringList{QStringLiteral("linked-file=theirs"), QStringLiteral("linked-folder/"),
                           QStringLiteral("linked-folder/file=theirs"), QStringLiteral("linked-folder/inner/"),
                           QStringLiteral("linked-folder/inner/deep=deep"), QStringLiteral("own=mine"),
                           QStringLiteral("sub/")}));
    // tree() reads through links, so "linked-file=theirs" would look the same for a link; only
    // this check shows that a file was made.
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("copy/linked-file"))).isSymLink());

    ASSERT_TRUE(deletefolder(path(QStringLiteral("tree"))).ok());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tree"))));
    EXPECT_EQ(tree(QStringLiteral("outside")), (QStringList{QStringLiteral("file=theirs"), QStringLiteral("inner/"),
                                                            QStringLiteral("inner/deep=deep")}));
}

TEST_F(FolderTreeTest, AMoveTakesTheWholeTreeAndRemovesTheSource) {
    writeFile(QStringLiteral("from/a"), "one");
    writeFile(QStringLiteral("from/sub/b"), "two");
    // Listed before the move, because the source is gone afterwards.
    const QStringList moved = tree(QStringLiteral("from"));
    ASSERT_TRUE(movefolder(path(QStringLiteral("from")), path(QStringLiteral("to"))).ok());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("from"))));
    EXPECT_EQ(tree(QStringLiteral("to")), moved);
}

// A copy that breaks off leaves the file it was to replace whole, and a move keeps the file whose
// copy failed where it was.
TEST_F(FolderTreeTest, ACopyThatFailsReplacesNothing) {
    writeFile(QStringLiteral("from/a"), "new contents of a");
    writeFile(QStringLiteral("into/a"), "old");
    // The new text has 17 bytes, so a limit of 4 breaks the copy off partway. The limit holds
    // until it is reset below; the checks in between are EXPECTs, which let the test reach that
    // reset even when one fails.
    platform::AtomicWriter::setFailAfterBytesForTests(4);
    const platform::Status merged = copyfolder3(path(QStringLiteral("from")), path(QStringLiteral("into")));
    EXPECT_FALSE(merged.ok());
    EXPECT_EQ(readFile(QStringLiteral("into/a")), QByteArray("old"));

    const platform::Status moved = movefolder(path(QStringLiteral("from")), path(QStringLiteral("to")));
    EXPECT_FALSE(moved.ok());
    EXPECT_EQ(readFile(QStringLiteral("from/a")), QByteArray("new contents of a"));

    writeFile(QStringLiteral("lists/datalist1"), "old list");
    const platform::Status replaced =
        replaceFolderWithCopy(path(QStringLiteral("from")), path(QStringLiteral("lists")));
    EXPECT_FALSE(replaced.ok());
    platform::AtomicWriter::setFailAfterBytesForTests(std::nullopt);
    EXPECT_EQ(tree(QStringLiteral("lists")), QStringList{QStringLiteral("datalist1=old list")});
    // Hidden entries are listed too, so a half-made copy left beside "lists" would show. "to" is
    // there because the failed move had already created it.
    EXPECT_EQ(
        QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList{QStringLiteral("from"), QStringLiteral("into"), QStringLiteral("lists"), QStringLiteral("to")}));

    // Unlike the merge, a replacement keeps nothing of the old folder: "datalist1" is gone and
    // only "a" remains.
    ASSERT_TRUE(replaceFolderWithCopy(path(QStringLiteral("from")), path(QStringLiteral("lists"))).ok());
    EXPECT_EQ(tree(QStringLiteral("lists")), QStringList{QStringLiteral("a=new contents of a")});
}

// A file replaced by itself stays whole.
TEST_F(FolderTreeTest, AFileReplacedByItselfStaysWhole) {
    writeFile(QStringLiteral("Preferences/bgt.jpg"), "picture");
    // Source and target are one path, so emptying the target before reading the source would lose
    // the picture.
    ASSERT_TRUE(
        replaceWithCopy(path(QStringLiteral("Preferences/bgt.jpg")), path(QStringLiteral("Preferences/bgt.jpg"))).ok());
    EXPECT_EQ(readFile(QStringLiteral("Preferences/bgt.jpg")), QByteArray("picture"));
}

}  // namespace
}  // namespace ambrel::ui::folders
