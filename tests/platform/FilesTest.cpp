/*
 * Checks that files are replaced whole or not at all, that text is split into lines, that folders
 * are made and that pictures survive saving and loading. The fixture's helpers and the platform
 * functions are given the same relative names and reach the same files, so a test can prepare a
 * file with one and check it with the other.
 */
#include "platform/AtomicWriter.h"
#include "platform/Files.h"
#include "platform/Pictures.h"

#include "support/AppTest.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

using namespace ambrel::platform;
using FilesTest = ambrel::testing::AppTest;

TEST_F(FilesTest, AtomicWriterLeavesTheOldFileWhenTheWriteFails) {
    writeFile(QStringLiteral("settings.prf"), "old contents");
    // The new text has 20 characters, so the write breaks off partway. The limit is static: it
    // holds for later writers too, until it is cleared.
    AtomicWriter::setFailAfterBytesForTests(4);
    const Status status = writeTextFile(QStringLiteral("settings.prf"), QStringLiteral("new contents, longer"));
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.reason().isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("settings.prf")), QByteArray("old contents"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("settings.prf")});

    // Without this the write below would fail as well.
    AtomicWriter::setFailAfterBytesForTests(std::nullopt);
    ASSERT_TRUE(writeTextFile(QStringLiteral("settings.prf"), QStringLiteral("new £")).ok());
    // The text is stored as UTF-8 with no byte order mark: the pound sign becomes the two bytes C2
    // A3.
    EXPECT_EQ(readFile(QStringLiteral("settings.prf")), QByteArray("new \xC2\xA3"));
}

TEST_F(FilesTest, WriterWithoutCommitKeepsTheOldFile) {
    writeFile(QStringLiteral("counter.txt"), "1");
    {
        // The block ends the writer's life before the file is read, and a writer destroyed without
        // a commit drops what it was given.
        AtomicWriter writer(path(QStringLiteral("counter.txt")));
        ASSERT_TRUE(writer.open().ok());
        writer.write("2");
    }
    EXPECT_EQ(readFile(QStringLiteral("counter.txt")), QByteArray("1"));
}

TEST_F(FilesTest, WriteIntoAMissingFolderFailsWithAReason) {
    // The writer does not make missing parent folders; the failure comes back as a Status.
    const Status status = writeTextFile(QStringLiteral("no/such/folder/file.txt"), QStringLiteral("x"));
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.reason().isEmpty());
}

TEST_F(FilesTest, LinesSplitAtAnyLineEnd) {
    writeFile(QStringLiteral("lines.txt"), "one\rtwo\nthree\r\nfour");
    // A carriage return and line feed together count as one line end, so there are four lines and
    // no empty one before "four".
    const auto lines = readTextLines(QStringLiteral("lines.txt"));
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(*lines, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                   QStringLiteral("four")}));
    // A missing file is an error, not an empty text.
    EXPECT_FALSE(readTextFile(QStringLiteral("missing.txt")).ok());
}

TEST_F(FilesTest, FolderUnderAppIsCreated) {
    const auto folder = folderUnderApp(QStringLiteral("Preferences"));
    ASSERT_TRUE(folder.ok());
    EXPECT_TRUE(folderExists(QStringLiteral("Preferences")));
    EXPECT_EQ(*folder, path(QStringLiteral("Preferences")));
}

TEST_F(FilesTest, PicturesRoundTripInEachFormat) {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const char* format : {"PNG", "JPEG"}) {
        SCOPED_TRACE(format);
        const QImage back = pictureFromBytes(pictureToBytes(picture, format));
        // Stops here on a null picture, which has no pixel to read below.
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.size(), picture.size());
        // JPEG loses detail, so the red is only required to be near 255, while the size must match
        // exactly.
        EXPECT_GT(qRed(back.pixel(3, 3)), 200);
    }
    // A 1x1 red GIF, as the resources folder holds them (read only: nothing writes GIF).
    static const char gif[] =
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
        "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b";
    // The length is given because the data holds zero bytes, at which a C string would end; the 1
    // taken off is the literal's own closing null.
    const QImage red = pictureFromBytes(QByteArray(gif, sizeof gif - 1));
    ASSERT_FALSE(red.isNull());
    EXPECT_EQ(qRed(red.pixel(0, 0)), 255);
    ASSERT_TRUE(savePicture(picture, QStringLiteral("p.png")).ok());
    EXPECT_TRUE(loadPicture(QStringLiteral("p.png")).ok());
    EXPECT_FALSE(loadPicture(QStringLiteral("missing.jpg")).ok());
}

}  // namespace
