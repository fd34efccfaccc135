// The serial-number page: the width field takes digits and editing keys only, counters are padded
// when they are left and when the window is saved, and the prefix and suffix fields follow the
// record store's next-ID globals while they are typed into.
#include "ui/settings/SettingsFixture.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/StaticText.h"
#include "ui/settings/SerialNumbers.h"
#include "ui/settings/SettingsBindings.h"
#include "ui/settings/Showprefs.h"

namespace ambrel::ui::test {
namespace {

using SerialNumberPageTest = SettingsFixture;

TEST_F(SerialNumberPageTest, TheWidthFieldTakesDigitsAndEditingKeysOnly) {
    init::prefsdictionary.setValue(QStringLiteral("serialdigits"), QStringLiteral("6"));
    platform::EditField& digits = window().field(u"serialdigits");
    EXPECT_EQ(digits.text(), QStringLiteral("6"));
    // 7 is typed; a letter, a minus sign, a full stop and a blank are swallowed; Backspace, the
    // arrows and Delete edit; Tab and Return go through.
    type(digits, QStringLiteral("7a-. \x1c\x08\x1d\t\r"));
    EXPECT_EQ(digits.text(), QStringLiteral("7"));
    type(digits, QStringLiteral("\x7f"));
    EXPECT_EQ(digits.text(), QStringLiteral("7"));
    struct Key {
        char16_t key;
        bool through;
    };
    const Key keys[] = {{u'0', true},  {u'9', true},  {8, true},   {9, true},     {13, true},
                        {28, true},    {31, true},    {127, true}, {u'a', false}, {u'-', false},
                        {u'.', false}, {u' ', false}, {3, false},  {27, false},   {u'\u0660', false}};
    for (const Key& key : keys)
        EXPECT_EQ(serialnumbers::widthKey(QString(QChar(key.key))), key.through) << int(key.key);
}

TEST_F(SerialNumberPageTest, ACounterIsPaddedToTheStoredWidthWhenItIsLeft) {
    init::prefsdictionary.setValue(QStringLiteral("serialdigits"), QStringLiteral("6"));
    settings& w = window();
    struct Case {
        const char16_t* field;
        QString typed;
        QString shown;
        const QString* global;
        QString globalHolds;
    };
    const Case cases[] = {
        {u"itemserialstart", QStringLiteral("12"), QStringLiteral("000012"), &datastore::nextitembody,
         QStringLiteral("000012")},
        {u"itemserialstart", QStringLiteral("1234567"), QStringLiteral("234567"), &datastore::nextitembody,
         QStringLiteral("234567")},
        {u"itemserialstart", QString(), QStringLiteral("000000"), &datastore::nextitembody, QStringLiteral("000000")},
        // The item counter keeps a blank; the user and location counters are trimmed.
        {u"itemserialstart", QStringLiteral("42 "), QStringLiteral("00042 "), &datastore::nextitembody,
         QStringLiteral("00042 ")},
        {u"userserialstart", QStringLiteral("42 "), QStringLiteral("00042 "), &datastore::nextuserbody,
         QStringLiteral("00042")},
        {u"locserialstart", QStringLiteral("123"), QStringLiteral("000123"), &datastore::nextlocbody,
         QStringLiteral("000123")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString() + " '" + c.typed.toStdString() + "'");
        platform::EditField& counter = w.field(QString::fromUtf16(c.field));
        counter.setText(c.typed);
        leave(counter);
        EXPECT_EQ(counter.text(), c.shown);
        EXPECT_EQ(*c.global, c.globalHolds);
    }
}

// The width field's own text counts only when the window is saved; leaving it pads the stored
// counters, not the fields.
TEST_F(SerialNumberPageTest, TheWidthInTheFieldCountsWhenTheWindowIsSaved) {
    init::prefsdictionary.setValue(QStringLiteral("serialdigits"), QStringLiteral("6"));
    init::prefsdictionary.setValue(QStringLiteral("itemserialstart"), QStringLiteral("12"));
    init::prefsdictionary.setValue(QStringLiteral("userserialstart"), QStringLiteral("5"));
    settings& w = window();
    platform::EditField& digits = w.field(u"serialdigits");
    digits.setText(QStringLiteral("4"));
    leave(digits);
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("itemserialstart")), QStringLiteral("000012"));
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("userserialstart")), QStringLiteral("000005"));
    EXPECT_EQ(w.field(u"itemserialstart").text(), QStringLiteral("12"));
    w.field(u"locserialstart").setText(QStringLiteral("123"));
    leave(w.field(u"locserialstart"));
    EXPECT_EQ(w.field(u"locserialstart").text(), QStringLiteral("000123"));

    struct Case {
        const char* width;
        const char* counter;  // stored as the location counter
        const char* global;
    };
    const Case cases[] = {
        {"4", "0123", "0123"},
        {"8", "00000123", "00000123"},
        {"0", "", ""},
        {"", "", ""},
        {"3.7", "123", "123"},
        // A width past the widest counter is held to it.
        {"999999999999", "000000000000000000123", "000000000000000000123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        w.field(u"locserialstart").setText(QStringLiteral("123"));
        digits.setText(QString::fromLatin1(c.width));
        screensaveprefs();
        EXPECT_EQ(w.field(u"locserialstart").text(), QString::fromLatin1(c.counter));
        EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("locserialstart")), QString::fromLatin1(c.counter));
        EXPECT_EQ(datastore::nextlocbody, QString::fromLatin1(c.global));
        EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("serialdigits")), QString::fromLatin1(c.width));
    }
}

// A key copies the text before it; the item parts as typed, the others trimmed. Saving writes the
// keys as typed and leaves these globals as the typing left them.
TEST_F(SerialNumberPageTest, PrefixesAndSuffixesFollowTheirGlobalsAsTheyAreTyped) {
    settings& w = window();
    platform::EditField& itemPrefix = w.field(u"itemprefix");
    type(itemPrefix, QStringLiteral("A"));
    EXPECT_EQ(datastore::nextitemprefix, QString());
    type(itemPrefix, QStringLiteral("B"));
    EXPECT_EQ(datastore::nextitemprefix, QStringLiteral("A"));
    leave(itemPrefix);
    EXPECT_EQ(datastore::nextitemprefix, QStringLiteral("AB"));

    platform::EditField& userPrefix = w.field(u"userprefix");
    type(userPrefix, QStringLiteral(" U\r"));
    EXPECT_EQ(datastore::nextuserprefix, QStringLiteral("U"));
    // Every prefix and suffix field follows its own global when it is left.
    for (const char16_t* name : {u"itemsuffix", u"usersuffix", u"locprefix", u"locsuffix"}) {
        platform::EditField& part = w.field(QString::fromUtf16(name));
        type(part, QStringLiteral(" Q "));
        leave(part);
    }
    EXPECT_EQ(datastore::nextitemsuffix, QStringLiteral(" Q "));
    EXPECT_EQ(datastore::nextusersuffix, QStringLiteral("Q"));
    EXPECT_EQ(datastore::nextlocprefix, QStringLiteral("Q"));
    EXPECT_EQ(datastore::nextlocsuffix, QStringLiteral("Q"));

    datastore::nextuserprefix = QStringLiteral("kept");
    screensaveprefs();
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("userprefix")), QStringLiteral(" U"));
    EXPECT_EQ(datastore::nextuserprefix, QStringLiteral("kept"));
    // The transaction number is stored as typed, never padded.
    w.field(u"dispnumbody").setText(QStringLiteral("7"));
    screensaveprefs();
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("dispnumbody")), QStringLiteral("7"));
}

// Loading sets the fields and writes no global; Cancel keeps the globals that typing changed and
// the keys as they were.
TEST_F(SerialNumberPageTest, LoadingWritesNoGlobalAndCancelKeepsWhatTypingChanged) {
    init::prefsdictionary.setValue(QStringLiteral("itemprefix"), QStringLiteral("BK"));
    init::prefsdictionary.setValue(QStringLiteral("itemserialstart"), QStringLiteral("000009"));
    init::data1title = QStringLiteral("book copy");
    showprefs(SerialNumbersTopic);
    settings& w = window();
    EXPECT_EQ(w.field(u"itemprefix").text(), QStringLiteral("BK"));
    EXPECT_EQ(w.screentext(28).text(), QStringLiteral("Next Book Copy Serial Number"));
    EXPECT_EQ(datastore::nextitemprefix, QString());
    EXPECT_EQ(datastore::nextitembody, QString());
    type(w.field(u"itemprefix"), QStringLiteral("X\r"));
    press(0);
    EXPECT_EQ(datastore::nextitemprefix, QStringLiteral("BKX"));
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("itemprefix")), QStringLiteral("BK"));
}

}  // namespace
}  // namespace ambrel::ui::test
