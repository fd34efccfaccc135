// The keyboard wedge on the test X server: what it types arrives in a window of the test as the
// characters that were sent; what a reader sends is typed as it comes.
#include "ReaderTest.h"

#include "handheld/KeyboardWedge.h"
#include "handheld/QuenbyReader.h"
#include "handheld/XTestKeyboard.h"

#include <QDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#undef Status
#undef None

using namespace Qt::StringLiterals;

namespace ambrel::handheld {
namespace {

// A window on the test X server that has the keyboard focus and collects what is typed into it.
class TypingTarget {
public:
    explicit TypingTarget(const QByteArray& display) : x_(XOpenDisplay(display.constData())) {
        if (x_ == nullptr) return;
        window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 300, 100, 0, 0, 0);
        XSelectInput(x_, window_, KeyPressMask | FocusChangeMask | ExposureMask);
        XMapRaised(x_, window_);
        XSync(x_, False);
        // The window is mapped once it is exposed; only then can it take the focus.
        XEvent event;
        XWindowEvent(x_, window_, ExposureMask, &event);
        XSetInputFocus(x_, window_, RevertToParent, CurrentTime);
        XSync(x_, False);
    }
    ~TypingTarget() {
        if (x_ == nullptr) return;
        XDestroyWindow(x_, window_);
        XCloseDisplay(x_);
    }
    bool ok() const { return x_ != nullptr; }

    // What has been typed so far: Return as CR.
    QString typed() {
        XSync(x_, False);
        while (XPending(x_) > 0) {
            XEvent event;
            XNextEvent(x_, &event);
            if (event.type != KeyPress) continue;
            char text[8] = {};
            KeySym sym = 0;
            const int n = XLookupString(&event.xkey, text, sizeof text, &sym, nullptr);
            typed_ += QString::fromLatin1(text, n);
        }
        return typed_;
    }

private:
    ::Display* x_;
    Window window_ = 0;
    QString typed_;
};

class KeyboardWedgeTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        display_ = qgetenv("AMBREL_TEST_DISPLAY");
        ASSERT_FALSE(display_.isEmpty()) << "AMBREL_TEST_DISPLAY names no X server (scripts/services.sh starts one)";
        // One test at a time types on the display: the keyboard focus is the display's, not the test's.
        const QByteArray lock = (QDir::tempPath() + u"/ambrel-typing"_s + QString::fromLatin1(display_)).toLocal8Bit();
        typing_ = ::open(lock.constData(), O_CREAT | O_RDWR, 0666);
        ASSERT_GE(typing_, 0);
        ASSERT_EQ(flock(typing_, LOCK_EX), 0);
        platform::Result<std::unique_ptr<XTestKeyboard>> opened = XTestKeyboard::open(display_);
        ASSERT_TRUE(opened.ok()) << opened.reason().toStdString();
        keyboard_ = std::move(opened.value());
    }

    void TearDown() override {
        keyboard_.reset();
        if (typing_ >= 0) ::close(typing_);
        ReaderTest::TearDown();
    }

    QByteArray display_;
    int typing_ = -1;
    std::unique_ptr<XTestKeyboard> keyboard_;
};

QString printableAscii() {
    QString all;
    for (char16_t c = 32; c <= 126; ++c) all += QChar(c);
    return all;
}

TEST_F(KeyboardWedgeTest, ShiftGoesDownForExactlyTheCharactersTheLayoutShifts) {
    // The test server's layout is the US one on a 105-key keyboard, whose extra keys type "<", "("
    // and ")" without Shift; every other character is typed as on the main block.
    const QString shifted = u"~!@#$%^&*_+{}|:\">?ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    for (const QChar c : printableAscii()) {
        SCOPED_TRACE(QString(c).toStdString());
        const std::optional<KeyStroke> stroke = keyboard_->stroke(c.unicode());
        ASSERT_TRUE(stroke.has_value());
        EXPECT_EQ(stroke->shift, shifted.contains(c));
    }
    EXPECT_FALSE(keyboard_->stroke(u'\x7f').has_value());
    EXPECT_EQ(keyboard_->stroke(u'a')->key, keyboard_->stroke(u'A')->key);
}

TEST_F(KeyboardWedgeTest, TypedTextArrivesUnchanged) {
    struct Case {
        const char* name;
        QString sent;
        QString arrives;
    };
    const Case cases[] = {
        {"every printable character", printableAscii(), printableAscii()},
        {"barcodes on lines", u"9780141036144\r5012345678900\rA-100/7\r"_s,
         u"9780141036144\r5012345678900\rA-100/7\r"_s},
        {"code 39 with its signs", u"*CODE-39 $/+%*\r"_s, u"*CODE-39 $/+%*\r"_s},
        {"a line feed after CR, and control characters",
         u"AB\r\n\x01"
         "C\x7f\u00e9D"_s,
         u"AB\rCD"_s},
        {"a tab", u"ID\t42\r"_s, u"ID\t42\r"_s},
        {"nothing", u""_s, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypingTarget target(display_);
        ASSERT_TRUE(target.ok());
        KeyboardWedge wedge(*keyboard_, systemClock());
        EXPECT_TRUE(wedge.sendkeys(c.sent).ok());
        EXPECT_EQ(target.typed(), c.arrives);
    }
}

TEST_F(KeyboardWedgeTest, AReadersDownloadIsTypedAsItComes) {
    testing::SimulatedReader& reader = simulate(testing::SimulatedReader::Model::Quenby,
                                                {.baud = 4800, .bitsPerByte = 11, .pauseEvery = 30, .pauseMs = 600});
    reader.holdDownload("Vode Zavuzidarod\r\n9780141036144\r\nA1\r\nDownload Done\r\n");
    TypingTarget target(display_);
    ASSERT_TRUE(target.ok());
    QuenbyReader quenby(port_);
    ASSERT_EQ(quenby.connect(reader.port(), {reader.port()}).result, QuenbyReader::Connection::Result::Opened);
    KeyboardWedge wedge(*keyboard_, systemClock());
    const QuenbyReader::Download outcome = quenby.download(QuenbyReader::Destination::Keyboard, &wedge);
    EXPECT_EQ(outcome.result, QuenbyReader::Download::Result::Typed) << outcome.cause.toStdString();
    EXPECT_EQ(target.typed(), u"Quenby Orvandel\r9780141036144\rA1\rDownload Done\r"_s);
}

}  // namespace
}  // namespace ambrel::handheld
