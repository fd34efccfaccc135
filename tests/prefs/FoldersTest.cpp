/*
 * Checks that the Preferences folder and other named folders are created beside the application,
 * and that asking again returns the same folder with its contents intact. Both calls work on the
 * real file system under the test's own path. Names are judged before anything is created, so a
 * refused name yields one message and leaves nothing on disk.
 */
#include "core/Init.h"
#include "prefs/PrefsFolder.h"
#include "prefs/PrefsTest.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;

using FoldersTest = ambrel::testing::PrefsTest;

TEST_F(FoldersTest, ThePreferencesFolderIsMadeOnceBesideTheApplication) {
    EXPECT_TRUE(init::prefolder.isEmpty());
    init::preffolder();
    EXPECT_EQ(QFileInfo(init::prefolder).absoluteFilePath(), QFileInfo(path(u"Preferences"_s)).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(path(u"Preferences"_s)).isDir());
    // The marker file would vanish if the second call made the folder anew.
    writeFile(u"Preferences/keep.txt"_s, "kept");
    init::preffolder();
    EXPECT_EQ(readFile(u"Preferences/keep.txt"_s), "kept");
    EXPECT_EQ(init::preffile(u"AMPrefs.prf"_s), QDir(init::prefolder).filePath(u"AMPrefs.prf"_s));
}

TEST_F(FoldersTest, NamedFoldersBesideTheApplication) {
    const auto images = init::getanyfolder(u"Images"_s);
    ASSERT_TRUE(images);
    EXPECT_EQ(QFileInfo(*images).absoluteFilePath(), QFileInfo(path(u"Images"_s)).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(*images).isDir());

    writeFile(u"Images/logo.png"_s, "png");
    EXPECT_EQ(init::getanyfolder(u"Images"_s).value(), *images);
    EXPECT_EQ(readFile(u"Images/logo.png"_s), "png");

    // A plain file of that name is handed back as it is.
    writeFile(u"Notes"_s, "text");
    const auto notes = init::getanyfolder(u"Notes"_s);
    ASSERT_TRUE(notes);
    EXPECT_TRUE(QFileInfo(*notes).isFile());

    // Names that would leave the application folder, or that no folder can have (a NUL, more than
    // 255 bytes), are not folder names: refused before anything is made.
    for (const QString& name : {u""_s, u".."_s, u"../outside"_s, u"/tmp"_s, u"a\\b"_s, u":outside"_s,
                                u"ab"_s + QChar(0) + u"c"_s, QString(256, u'x'), QString(128, u'\u00e9')}) {
        // The last name has only 128 characters but takes 256 bytes in UTF-8, so the limit must
        // count bytes, not characters.
        SCOPED_TRACE(name.toStdString());
        const platform::Result<QString> refused = init::getanyfolder(name);
        EXPECT_FALSE(refused);
        EXPECT_EQ(refused.status().messages(), QStringList{u"Cannot create folder"_s});
    }
    EXPECT_FALSE(QFileInfo::exists(path(u"../outside"_s)));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + u"/:outside"_s));
    // A name cut off at its NUL would have created this folder.
    EXPECT_FALSE(QFileInfo::exists(path(u"ab"_s)));
    // Exactly 255 bytes, the longest name still accepted.
    const auto longest = init::getanyfolder(QString(255, u'x'));
    ASSERT_TRUE(longest);
    EXPECT_TRUE(QFileInfo(*longest).isDir());
}

}  // namespace
