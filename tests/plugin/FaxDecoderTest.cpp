#include "plugin/FaxPicture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace ambrel::barcodes {
namespace {

// A raw Group 3 file written bit by bit from ITU-T T.4 code words.
class FaxBits {
public:
    FaxBits& operator<<(const char* code) {
        for (const char* c = code; *c != 0; ++c) bits_.push_back(*c == '1');
        return *this;
    }
    QByteArray bytes() const {
        QByteArray out((qsizetype(bits_.size()) + 7) / 8, '\0');
        for (std::size_t i = 0; i < bits_.size(); ++i) {
            if (bits_[i]) out[qsizetype(i / 8)] = char(out[qsizetype(i / 8)] | (0x80 >> (i % 8)));
        }
        return out;
    }

private:
    std::vector<bool> bits_;
};

constexpr const char* kEol = "000000000001";
constexpr const char* kWhite10 = "00111";
constexpr const char* kBlack10 = "0000100";
constexpr const char* kWhite1708 =
    "011000"
    "00101101";  // 1664 + 44
constexpr const char* kWhite1000 =
    "011010100"
    "00101001";  // 960 + 40

class FaxDecoderTest : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("page.g3")) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Draws the file at scale 1 on a white page a little larger than the fax.
    int draw(const QString& path, int option, QImage* page) {
        *page = QImage(1740, 80, QImage::Format_Grayscale8);
        page->fill(Qt::white);
        QPainter painter(page);
        painter.setPen(Qt::black);
        return FaxPicture::decodeFile(&painter, path, "1", option);
    }

    static bool black(const QImage& page, int x, int y) { return qGray(page.pixel(x, y)) < 128; }

    QTemporaryDir folder_;
};

TEST_F(FaxDecoderTest, DrawsEachBlackRunAsALineAndCountsRows) {
    FaxBits bits;
    bits << kEol << kWhite10 << kBlack10 << kWhite1708 << kEol << kWhite10 << kBlack10 << kWhite1708 << kEol;
    const QString path = write(bits.bytes());
    QImage page;
    EXPECT_EQ(draw(path, FaxPicture::DrawOnce, &page), 2);
    // Fax pixels 10 to 19 of row 0 go from x 11 to x 21 on drawing row 1.
    for (int x = 11; x <= 21; ++x) EXPECT_TRUE(black(page, x, 1)) << x;
    EXPECT_FALSE(black(page, 10, 1));
    EXPECT_FALSE(black(page, 22, 1));
    EXPECT_TRUE(black(page, 15, 2));
    EXPECT_FALSE(black(page, 15, 3));

    // Twice: every fax row on two drawing rows, and the counter advances by two.
    EXPECT_EQ(draw(path, FaxPicture::DrawTwice, &page), 4);
    for (int y : {1, 2, 3, 4}) EXPECT_TRUE(black(page, 15, y)) << y;
    EXPECT_FALSE(black(page, 15, 5));

    // Counting only: the same counter, nothing drawn.
    EXPECT_EQ(draw(path, FaxPicture::CountOnly, &page), 2);
    for (int y = 0; y < page.height(); ++y) EXPECT_FALSE(black(page, 15, y));
}

TEST_F(FaxDecoderTest, CountsShortRowsTwiceAndIgnoresEndsOfLineAtTheStartOfARow) {
    FaxBits shortRow;
    shortRow << kEol << kWhite1000 << kEol;
    QImage page;
    EXPECT_EQ(draw(write(shortRow.bytes()), FaxPicture::DrawOnce, &page), 2);
    EXPECT_EQ(draw(write(shortRow.bytes()), FaxPicture::DrawTwice, &page), 4);

    FaxBits onlyEnds;
    onlyEnds << kEol << kEol << kEol << kEol;
    EXPECT_EQ(draw(write(onlyEnds.bytes()), FaxPicture::DrawOnce, &page), 0);
}

TEST_F(FaxDecoderTest, StopsAtACorruptCodeKeepingWhatWasDrawn) {
    FaxBits bits;
    // After the white run, a black turn meets a bit sequence that is no black code word.
    bits << kEol << kWhite10 << kBlack10 << kWhite1708 << kEol << kWhite10 << "0000000001000" << kBlack10;
    QImage page;
    EXPECT_EQ(draw(write(bits.bytes()), FaxPicture::DrawOnce, &page), 1);
    EXPECT_TRUE(black(page, 15, 1));
}

// A file that cannot be opened draws nothing and says so, instead of answering as if a page had
// been read.
TEST_F(FaxDecoderTest, ReportsAFileThatCannotBeOpened) {
    QImage page;
    EXPECT_EQ(draw(folder_.filePath(QStringLiteral("missing.g3")), FaxPicture::DrawOnce, &page), -1);
    EXPECT_EQ(draw(QString(), FaxPicture::DrawOnce, &page), -1);
}

// Damaged files and scales: nothing overflows. A row far wider than any page is damage, and
// decoding stops there; a scale too large to draw is drawn at the largest one that is not.
TEST_F(FaxDecoderTest, ARowWiderThanAnyPageStopsAndAHugeScaleIsBounded) {
    FaxBits endless;
    endless << kEol;
    for (int i = 0; i < 900000; ++i) endless << "000000011111";  // extended make-up code: 2,560 white
    endless << "00110101" << kBlack10 << kEol;                   // white 0, black 10
    QImage page;
    EXPECT_EQ(draw(write(endless.bytes()), FaxPicture::DrawOnce, &page), 0);
    for (int y = 0; y < page.height(); ++y) EXPECT_FALSE(black(page, 15, y)) << y;

    FaxBits bits;
    bits << kEol << kWhite10 << kBlack10 << kWhite1708 << kEol;
    const QString path = write(bits.bytes());
    page = QImage(400, 40, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(Qt::black);
    EXPECT_EQ(FaxPicture::decodeFile(&painter, path, "1e9", FaxPicture::DrawOnce), 1);
    painter.end();
    // Pixels 10 to 19 of row 0 at the largest scale, about 15 units a pixel.
    EXPECT_TRUE(black(page, 200, 15));
    EXPECT_FALSE(black(page, 100, 15));
}

TEST_F(FaxDecoderTest, OpensPathsOfAnyLength) {
    QString folder = folder_.path();
    for (int i = 0; i < 6; ++i) folder += QStringLiteral("/") + QString(60, QChar(u'a' + i));
    ASSERT_TRUE(QDir().mkpath(folder));
    FaxBits bits;
    bits << kEol << kWhite10 << kBlack10 << kWhite1708 << kEol;
    const QString path = folder + QStringLiteral("/page.g3");
    ASSERT_GT(path.size(), 300);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bits.bytes());
    file.close();
    QImage page;
    EXPECT_EQ(draw(path, FaxPicture::DrawOnce, &page), 1);
}

// The strip of a one-strip TIFF file: the raw fax data that libtiff encoded.
QByteArray tiffStrip(const QByteArray& tiff) {
    const bool little = tiff.startsWith("II");
    const auto u16 = [&](qsizetype at) {
        const auto* p = reinterpret_cast<const uchar*>(tiff.constData() + at);
        return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    };
    const auto u32 = [&](qsizetype at) {
        const auto* p = reinterpret_cast<const uchar*>(tiff.constData() + at);
        return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    };
    const quint32 directory = u32(4);
    quint32 offset = 0, count = 0;
    for (int i = 0; i < u16(directory); ++i) {
        const qsizetype entry = directory + 2 + 12 * i;
        const quint32 value = u16(entry + 2) == 3 ? u16(entry + 8) : u32(entry + 8);
        if (u16(entry) == 273) offset = value;
        if (u16(entry) == 279) count = value;
    }
    return tiff.mid(offset, count);
}

// A page that libtiff encodes (ppm2tiff, from libtiff-tools): runs of every terminating length,
// make-up codes, a row that starts black and an extended make-up run.
TEST_F(FaxDecoderTest, DrawsAPageThatLibtiffEncoded) {
    constexpr int kWidth = 2048;
    std::vector<std::vector<bool>> rows;
    std::vector<bool> row(kWidth, false);
    int x = 0;
    for (int run = 1; x < FaxPicture::kColumns; ++run) {  // alternating runs of 1, 2, 3 … pixels
        for (int i = 0; i < run && x < FaxPicture::kColumns; ++i) row[std::size_t(x++)] = run % 2 == 0;
    }
    rows.push_back(row);
    row.assign(kWidth, false);
    for (x = 0; x < 700; ++x) row[std::size_t(x)] = true;  // starts black: a white run of 0
    for (x = 900; x < 1650; ++x) row[std::size_t(x)] = true;
    rows.push_back(row);
    row.assign(kWidth, false);
    for (x = 1800; x < kWidth; ++x) row[std::size_t(x)] = true;  // white 1800: extended make-up
    rows.push_back(row);
    row.assign(kWidth, false);
    for (x = 64; x < 128 + 64 + 5; ++x) row[std::size_t(x)] = true;
    rows.push_back(row);

    QByteArray pbm =
        QByteArrayLiteral("P4\n") + QByteArray::number(kWidth) + ' ' + QByteArray::number(rows.size()) + '\n';
    for (const auto& bits : rows) {
        for (int i = 0; i < kWidth; i += 8) {
            char byte = 0;
            for (int j = 0; j < 8; ++j) byte = char((byte << 1) | (bits[std::size_t(i + j)] ? 1 : 0));
            pbm.append(byte);
        }
    }
    const QString source = write(pbm, QStringLiteral("page.pbm"));
    const QString tiff = folder_.filePath(QStringLiteral("page.tif"));
    QProcess encoder;
    encoder.start(QStringLiteral("ppm2tiff"), {QStringLiteral("-c"), QStringLiteral("g3:1d"), QStringLiteral("-r"),
                                               QStringLiteral("10000"), source, tiff});
    ASSERT_TRUE(encoder.waitForStarted()) << "ppm2tiff (libtiff-tools) is missing; ./test.sh installs it";
    ASSERT_TRUE(encoder.waitForFinished());
    ASSERT_EQ(encoder.exitCode(), 0) << encoder.readAllStandardError().toStdString();
    QFile tiffFile(tiff);
    ASSERT_TRUE(tiffFile.open(QIODevice::ReadOnly));
    const QString raw = write(tiffStrip(tiffFile.readAll()), QStringLiteral("page.g3"));

    QImage page(2100, 20, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(Qt::black);
    // Each row begins with an end of line, so the last row is drawn but never ended.
    EXPECT_EQ(FaxPicture::decodeFile(&painter, raw, "1", FaxPicture::DrawOnce), int(rows.size()) - 1);
    painter.end();
    for (std::size_t y = 0; y < rows.size(); ++y) {
        SCOPED_TRACE(y);
        int wrong = 0;
        for (int fx = 0; fx < FaxPicture::kColumns - 1; ++fx) {
            const bool isBlack = rows[y][std::size_t(fx)];
            const bool follows = fx > 0 && rows[y][std::size_t(fx - 1)];
            const bool drawn = black(page, fx + 1, int(y) + 1);
            // A line covers its run and one pixel more.
            if (isBlack != drawn && !(drawn && follows)) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        // Nothing beyond the page's width.
        for (int px = FaxPicture::kColumns + 2; px < page.width(); ++px) EXPECT_FALSE(black(page, px, int(y) + 1));
    }
}

}  // namespace
}  // namespace ambrel::barcodes
