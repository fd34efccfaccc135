#include "core/Init.h"
#include "platform/AtomicWriter.h"
#include "prefs/AccessPasswords.h"
#include "prefs/DamagedFiles.h"
#include "prefs/PasswordHash.h"
#include "prefs/PrefsFolder.h"
#include "prefs/PrefsTest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPasswordDigestor>

#include <pwd.h>
#include <unistd.h>

#include <functional>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;
using Level = init::UserLevel;

const QString kFile = u"Preferences/AMPrpss.prf"_s;
const QStringList kLevelKeys = {u"fullaccess"_s, u"reportsadmin"_s, u"editing"_s,
                                u"reports"_s,    u"editimport"_s,   u"readonlyp"_s};

// The file system as a user other than root meets it, where the tests run as root (root searches
// every folder whatever its permissions say): the effective user becomes nobody until the end of
// the scope, and others may search the application folder.
class AsAnotherUser {
public:
    AsAnotherUser(bool wanted, const QString& appFolder) : appFolder_(appFolder) {
        if (!wanted || ::geteuid() != 0) return;
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) {
            ADD_FAILURE() << "no user nobody to run as";
            return;
        }
        permissions_ = QFile::permissions(appFolder_);
        QFile::setPermissions(appFolder_, permissions_ | QFile::ExeOther);
        switched_ = ::seteuid(nobody->pw_uid) == 0;
        EXPECT_TRUE(switched_);
    }
    ~AsAnotherUser() {
        if (!switched_) return;
        EXPECT_EQ(::seteuid(0), 0);
        QFile::setPermissions(appFolder_, permissions_);
    }
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;

private:
    QString appFolder_;
    QFile::Permissions permissions_;
    bool switched_ = false;
};

class AccessPasswordsTest : public ambrel::testing::PrefsTest {
protected:
    void setPasswords(bool enabled, const QStringList& passwords) {
        init::prefsdictionary.setValue(u"enablepass"_s, enabled);
        for (int i = 0; i < kLevelKeys.size(); ++i) init::prefsdictionary.setValue(kLevelKeys[i], passwords.value(i));
    }
    bool enabled() const { return init::prefsdictionary.boolean(u"enablepass"_s); }
};

TEST_F(AccessPasswordsTest, AMissingFileMeansNoPasswords) {
    setPasswords(true, {u"left over"_s});
    platform::tell(init::newloadprefs());
    EXPECT_FALSE(enabled());
    EXPECT_EQ(init::prefsdictionary.value(u"enablepass"_s).typeId(), QMetaType::Bool);
    for (const QString& key : kLevelKeys) EXPECT_EQ(init::prefsdictionary.text(key), u"") << key.toStdString();
    EXPECT_EQ(init::accesslevel(u"left over"_s), std::nullopt);
}

// A Preferences folder that is a link (settings kept in a synced or backed-up folder), directly or
// through further links, is the folder it leads to: its file is read, and a file missing there
// means no passwords, as in a folder of its own.
TEST_F(AccessPasswordsTest, APreferencesFolderThatIsALinkIsTheFolderItLeadsTo) {
    setPasswords(true, {u"boss"_s});
    ASSERT_TRUE(init::newsaveprefs().ok());
    const QString folder = path(u"Preferences"_s);
    const QString kept = path(u"kept"_s);
    ASSERT_TRUE(QDir().rename(folder, kept));
    struct Case {
        const char* name;
        QStringList links;  // the Preferences folder first, each a link to the next; the last to the kept folder
        bool file;
    };
    const Case cases[] = {
        {"a link, the file there", {folder}, true},
        {"a link, no file", {folder}, false},
        {"a chain of links, the file there", {folder, path(u"second"_s), path(u"third"_s)}, true},
        {"a chain of links, no file", {folder, path(u"second"_s), path(u"third"_s)}, false},
    };
    const QByteArray whole = readFile(u"kept/AMPrpss.prf"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(u"kept/AMPrpss.prf"_s, whole);
        if (!c.file) QFile::remove(kept + u"/AMPrpss.prf"_s);
        for (qsizetype i = 0; i < c.links.size(); ++i) {
            ASSERT_TRUE(QFile::link(i + 1 < c.links.size() ? c.links.at(i + 1) : kept, c.links.at(i)));
        }
        setPasswords(false, {});
        platform::tell(init::newloadprefs());
        for (const QString& link : c.links) QFile::remove(link);
        EXPECT_EQ(responder_.messages(), QStringList());
        responder_.clear();
        EXPECT_EQ(enabled(), c.file);
        EXPECT_EQ(init::accesslevel(u"boss"_s), c.file ? std::optional(Level::FullAccess) : std::nullopt);
    }
}

TEST_F(AccessPasswordsTest, PasswordsAreKeptAsSaltedHashesAndLogOnByLevel) {
    const QStringList passwords = {u"Boss"_s, u"reports admin"_s, u""_s, u"shared"_s, u"shared"_s, u"caf\u00e9"_s};
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "check on" : "check off");
        setPasswords(on, passwords);
        ASSERT_TRUE(init::newsaveprefs().ok());
        const QByteArray file = readFile(kFile);
        const QStringList written = recordsOf(file);
        ASSERT_EQ(written.size(), 7);
        EXPECT_EQ(firstRecords(file, 7), file);
        for (const QString& password : passwords) {
            if (!password.isEmpty()) {
                EXPECT_FALSE(file.contains(password.toUtf8())) << password.toStdString();
            }
        }
        EXPECT_EQ(written[3], u"") << "an empty password stays empty";
        EXPECT_NE(written[4], written[5]) << "each hash has its own salt";
        // Hashed on saving: the clear text does not linger in the settings either.
        EXPECT_TRUE(init::PasswordHash::isHash(init::prefsdictionary.text(u"fullaccess"_s)));

        init::prefsdictionary.clear();
        platform::tell(init::newloadprefs());
        EXPECT_EQ(enabled(), on);
        EXPECT_EQ(init::prefsdictionary.text(u"editing"_s), u"");
        struct Attempt {
            QString typed;
            std::optional<Level> level;
        };
        for (const Attempt& a :
             std::vector<Attempt>{{u"Boss"_s, Level::FullAccess},
                                  {u"boss"_s, Level::FullAccess},  // the program's one comparison ignores case
                                  {u"reports admin"_s, Level::ReportsAdmin},
                                  {u"shared"_s, Level::Reports},  // the lower level wins
                                  {u"CAF\u00c9"_s, Level::ReadOnly},
                                  {u""_s, std::nullopt},  // an empty password never grants
                                  {u"Bos"_s, std::nullopt},
                                  {u"Boss "_s, std::nullopt}}) {
            EXPECT_EQ(init::accesslevel(a.typed), a.level) << a.typed.toStdString();
        }
        // Saving again keeps the hashes as they are.
        ASSERT_TRUE(init::newsaveprefs().ok());
        EXPECT_EQ(readFile(kFile), file);
    }
}

TEST_F(AccessPasswordsTest, AHashWrittenWithTheRealCountVerifies) {
    init::PasswordHash::setIterationsForTests(std::nullopt);
    const QString stored = init::PasswordHash::hash(u"open sesame"_s);
    EXPECT_TRUE(stored.startsWith(u"pbkdf2-sha256$100000$"));
    EXPECT_TRUE(init::PasswordHash::verify(u"Open Sesame"_s, stored));
    EXPECT_FALSE(init::PasswordHash::verify(u"open sesame!"_s, stored));
}

// A damaged file keeps the check as it asked (on where it cannot tell), lets on only the levels
// whose passwords could be read, is told once however often the settings are loaded, and is left
// as it is by the saves until the passwords are set again: never rewritten as "passwords on" with
// no password that opens. A first record that is not understood over six empty password records,
// all read, asks for nothing: no password was ever set. The message says which of these it is.
TEST_F(AccessPasswordsTest, DamagedFilesFailClosedAndAreLeftAsTheyAre) {
    setPasswords(true, {u"boss"_s, u""_s, u"editor"_s});
    ASSERT_TRUE(init::newsaveprefs().ok());
    const QByteArray whole = readFile(kFile);
    // Two bytes of the full-access hash broken: its salt's and its key's separators.
    QByteArray broken = whole;
    const qsizetype hash = broken.indexOf("pbkdf2-sha256$");
    broken[broken.indexOf('$', hash + 15)] = 'x';
    broken[broken.indexOf('$', hash + 20)] = 'y';
    // Two bytes of record 1 broken, over the hashes and over the program's own file of passwords
    // off (19 bytes: "pbkdf2:false" and six empty records).
    const auto firstRecordBroken = [](QByteArray bytes) {
        bytes[2] = 'X';
        bytes[5] = 'Y';
        return bytes;
    };
    const QByteArray off = records({u"pbkdf2:false"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s});
    ASSERT_EQ(off.size(), 19);
    QByteArray offLonger = off;
    offLonger[0] = 14;  // record 1 takes two empty records with it
    QByteArray noise(200, '\0');
    for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 73 + 11) % 256);
    struct Case {
        const char* name;
        QByteArray file;
        bool enabled;
        std::optional<Level> boss;    // the level "boss" logs on to
        std::optional<Level> editor;  // and "editor"
        bool damaged;                 // told, kept beside, and left as it is
        QString wayBack;              // in what the operator is told
        QString said = {};            // and what it says follows from the damage
    };
    const QString logOn = u"log on with the Admin (Full) Access password and set them on the Passwords page"_s;
    const QString remove = u"or remove it, which switches the access passwords off"_s;
    const QString setAgain = u"set again on the Passwords page"_s;
    const QString noneSet =
        u"Every password record of it was read and is empty: no password was set, so passwords "
        u"are not asked for at the start."_s;
    const QString noRecord = u"No record of it could be read, so passwords are asked for at the start"_s;
    const QString noPassword = u"none of its passwords could be read: no password opens the program."_s;
    const std::vector<Case> cases = {
        {"whole", whole, true, Level::FullAccess, Level::Editing, false, {}},
        {"the program's own off", off, false, std::nullopt, std::nullopt, false, {}},
        {"plain true in record 1", records({u"true"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}), false, std::nullopt,
         std::nullopt, true, setAgain, noneSet},
        {"the program's own off, two bytes of record 1 broken", firstRecordBroken(off), false, std::nullopt,
         std::nullopt, true, setAgain, noneSet},
        {"the program's own off, cut to 9 bytes", off.left(9), true, std::nullopt, std::nullopt, true, remove,
         noRecord},
        {"the program's own off, record 1 longer", offLonger, true, std::nullopt, std::nullopt, true, remove,
         u"the passwords that could be read are empty, and those of Edit and Import Access, Read Only Access "
         u"could not be read."_s},
        // Hashes say that passwords were set: a first record not understood keeps the check on.
        {"two bytes of record 1 broken over hashes", firstRecordBroken(whole), true, Level::FullAccess, Level::Editing,
         true, logOn, u"only these can log on: Admin (Full) Access, Editing Access."_s},
        {"empty file", QByteArray(), true, std::nullopt, std::nullopt, true, remove, noRecord},
        {"cut after record 3", firstRecords(whole, 3), true, Level::FullAccess, std::nullopt, true, logOn},
        {"cut inside record 2", whole.left(20), true, std::nullopt, std::nullopt, true, remove, noPassword},
        {"two bytes broken", broken, true, std::nullopt, Level::Editing, true, remove,
         u"only these can log on: Editing Access."_s},
        {"a password record that is no hash",
         records({u"pbkdf2:true"_s, u"boss"_s}) + whole.mid(firstRecords(whole, 2).size()), true, std::nullopt,
         Level::Editing, true, remove},
        {"check off, cut inside record 4", records({u"pbkdf2:false"_s, u""_s, u""_s}) + "\x40pbkdf2", false,
         std::nullopt, std::nullopt, true, setAgain, u"Passwords are not asked for at the start, as the file says."_s},
    };
    // A start of its own: nothing told yet, nothing read.
    const auto freshRun = [] {
        init::detail::forgetToldDamage();
        init::detail::forgetDamagedPasswordFile();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRun();
        QFile::remove(path(kFile + u".damaged"_s));
        writeFile(kFile, c.file);
        // Loaded as the start loads it, twice, and saved as it saves.
        for (int load = 0; load < 2; ++load) {
            platform::tell(init::newloadprefs());
            ASSERT_TRUE(init::newsaveprefs().ok());
        }
        EXPECT_EQ(enabled(), c.enabled);
        EXPECT_EQ(init::accesslevel(u"boss"_s), c.boss);
        EXPECT_EQ(init::accesslevel(u"editor"_s), c.editor);
        EXPECT_EQ(QFile::exists(path(kFile + u".damaged"_s)), c.damaged);
        if (!c.damaged) {
            EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u'\n').toStdString();
            continue;
        }
        EXPECT_EQ(readFile(kFile + u".damaged"_s), c.file);
        EXPECT_EQ(readFile(kFile), c.file) << "written back";
        ASSERT_EQ(responder_.messages().size(), 1) << responder_.messages().join(u'\n').toStdString();
        const QString told = responder_.messages().first();
        responder_.clear();
        EXPECT_TRUE(told.startsWith(u"The access password file "_s + QDir::toNativeSeparators(path(kFile)) +
                                    u" is damaged: "_s))
            << told.toStdString();
        EXPECT_TRUE(told.contains(c.wayBack)) << told.toStdString();
        EXPECT_TRUE(told.contains(c.said)) << told.toStdString();
    }

    // Bytes after the last record: told, every password read, and left out by the next save.
    freshRun();
    QFile::remove(path(kFile + u".damaged"_s));
    writeFile(kFile, whole + noise);
    platform::tell(init::newloadprefs());
    EXPECT_EQ(init::accesslevel(u"boss"_s), Level::FullAccess);
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().first().contains(u"bytes that are no record of it follow its last record"_s));
    responder_.clear();
    ASSERT_TRUE(init::newsaveprefs().ok());
    EXPECT_EQ(readFile(kFile), whole);
    EXPECT_EQ(readFile(kFile + u".damaged"_s), whole + noise);

    // Passwords set again on a damaged file: it is written whole, and the next load says nothing.
    freshRun();
    writeFile(kFile, whole.left(20));
    platform::tell(init::newloadprefs());
    responder_.clear();
    setPasswords(true, {u"new boss"_s});
    ASSERT_TRUE(init::newsaveprefs().ok());
    freshRun();
    platform::tell(init::newloadprefs());
    EXPECT_TRUE(responder_.messages().isEmpty());
    EXPECT_EQ(init::accesslevel(u"new boss"_s), Level::FullAccess);

    // A whole file, or a name in its place, that cannot be reached or read at all: only a name that
    // no file has means no passwords.
    const QString folder = path(u"Preferences"_s);
    const QString gone = folder + u"/gone.prf"_s;
    struct Unreachable {
        const char* name;
        std::function<void()> make;
        std::function<void()> undo;
        QString cause;  // in what the operator is told
        bool asAnotherUser = false;
    };
    std::vector<Unreachable> unreachable = {
        {"a folder in its place",
         [&] {
             QFile::remove(path(kFile));
             QDir().mkpath(path(kFile));
         },
         [&] { QDir().rmdir(path(kFile)); }, u""_s},
        {"a link that leads nowhere",
         [&] {
             QFile::remove(path(kFile));
             QFile::link(gone, path(kFile));
         },
         [&] { QFile::remove(path(kFile)); }, u" is a link to "_s + QDir::toNativeSeparators(gone)},
        {"the preferences folder a link that leads nowhere",
         [&] {
             QDir().rename(folder, folder + u".away"_s);
             QFile::link(path(u"gone"_s), folder);
         },
         [&] {
             QFile::remove(folder);
             QDir().rename(folder + u".away"_s, folder);
         },
         u" is a link to "_s},
        {"a chain of links that leads nowhere",
         [&] {
             QDir().rename(folder, folder + u".away"_s);
             QFile::link(path(u"second"_s), folder);
             QFile::link(path(u"gone"_s), path(u"second"_s));
         },
         [&] {
             QFile::remove(folder);
             QFile::remove(path(u"second"_s));
             QDir().rename(folder + u".away"_s, folder);
         },
         u" is a link to "_s + QDir::toNativeSeparators(path(u"gone"_s))},
        {"a loop of links",
         [&] {
             QFile::remove(path(kFile));
             QFile::link(path(kFile), path(kFile));
         },
         [&] { QFile::remove(path(kFile)); }, u"Too many levels of symbolic links"_s},
        // Root searches every folder whatever its permissions say: the row runs as another user.
        {"a folder that may not be searched",
         [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner); },
         [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); },
         u"Permission denied"_s, true},
    };
    for (const Unreachable& c : unreachable) {
        SCOPED_TRACE(c.name);
        freshRun();
        writeFile(kFile, whole);
        c.make();
        {
            const AsAnotherUser user(c.asAnotherUser, folder_.path());
            platform::tell(init::newloadprefs());
        }
        c.undo();
        EXPECT_TRUE(enabled());
        EXPECT_EQ(init::accesslevel(u"boss"_s), std::nullopt);
        // Once, with its cause and the way back; the file in its place is left as it is.
        ASSERT_EQ(responder_.messages().size(), 1) << responder_.messages().join(u'\n').toStdString();
        EXPECT_TRUE(responder_.messages().first().contains(c.cause)) << responder_.messages().first().toStdString();
        EXPECT_TRUE(responder_.messages().first().contains(remove)) << responder_.messages().first().toStdString();
        EXPECT_TRUE(responder_.messages().first().contains(noRecord)) << responder_.messages().first().toStdString();
        responder_.clear();
    }
}

// Each character as the constant minus its code, as earlier versions kept the file.
QString scrambled(const QString& text, char32_t constant) {
    std::u32string codes = text.toStdU32String();
    for (char32_t& code : codes) code = constant - code;
    return QString::fromStdU32String(codes);
}

// A file of an earlier version: records scrambled with a constant of its own, written as UTF-8 or
// one byte a character. It is read, logged on to and, at the first save, written hashed.
TEST_F(AccessPasswordsTest, AScrambledFileOfAnEarlierVersionIsReadAndHashedAtTheNextSave) {
    const QStringList passwords = {u"Boss"_s, u""_s, u"Editor"_s, u""_s, u""_s, u"caf\u00e9"_s};
    struct Case {
        const char* name;
        char32_t constant;
        bool oneByte;
        bool enabled;
    };
    for (const Case& c : std::vector<Case>{{"one byte a character", 255, true, true},
                                           {"UTF-8", 255, false, true},
                                           {"UTF-8, check off", 255, false, false},
                                           {"a constant beyond one byte", 0x2000, false, true}}) {
        SCOPED_TRACE(c.name);
        QStringList texts = {scrambled(c.enabled ? u"true"_s : u"false"_s, c.constant)};
        for (const QString& password : passwords) texts << scrambled(password, c.constant);
        QByteArray file;
        for (const QString& text : texts) {
            const QByteArray bytes = c.oneByte ? text.toLatin1() : text.toUtf8();
            file.append(char(bytes.size())).append(bytes);
        }
        writeFile(kFile, file);
        platform::tell(init::newloadprefs());
        EXPECT_EQ(responder_.messages(), QStringList());
        EXPECT_EQ(enabled(), c.enabled);
        EXPECT_EQ(init::accesslevel(u"boss"_s), Level::FullAccess);
        EXPECT_EQ(init::accesslevel(u"EDITOR"_s), Level::Editing);
        EXPECT_EQ(init::accesslevel(u"Caf\u00c9"_s), Level::ReadOnly);

        ASSERT_TRUE(init::newsaveprefs().ok());
        const QStringList written = recordsOf(readFile(kFile));
        ASSERT_EQ(written.size(), 7);
        EXPECT_EQ(written[0], c.enabled ? u"pbkdf2:true"_s : u"pbkdf2:false"_s);
        EXPECT_TRUE(init::PasswordHash::isHash(written[1]));
        EXPECT_EQ(written[2], u"");
        EXPECT_TRUE(init::PasswordHash::isHash(written[3]));
        init::prefsdictionary.clear();
        platform::tell(init::newloadprefs());
        EXPECT_EQ(enabled(), c.enabled);
        EXPECT_EQ(init::accesslevel(u"BOSS"_s), Level::FullAccess);
        EXPECT_EQ(init::accesslevel(u"editor"_s), Level::Editing);
    }

    // A record with a character beyond the constant holds no password: that level cannot log on,
    // the others can, the check stays as record 1 says and the operator is told.
    writeFile(kFile,
              records({scrambled(u"true"_s, 200), scrambled(u"Boss"_s, 200), u"\u00ff"_s, u""_s, u""_s, u""_s, u""_s}));
    platform::tell(init::newloadprefs());
    EXPECT_TRUE(enabled());
    EXPECT_EQ(init::accesslevel(u"boss"_s), Level::FullAccess);
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().first().contains(u"record 3 holds no password that can be read."_s));
}

// A hash record of the password "boss" with the given rounds and sizes.
QString bossRecord(int iterations, int saltBytes, int keyBytes) {
    const QByteArray salt(saltBytes, 's');
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, QByteArrayLiteral("boss"),
                                                              salt, iterations, quint64(keyBytes));
    return u"pbkdf2-sha256$%1$%2$%3"_s.arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

// A record asking for more work than the program ever puts in would hold up every log-on (ten
// million rounds take about half a minute per level): it grants nothing, even when it matches.
TEST_F(AccessPasswordsTest, OnlyHashesOfTheProgramsOwnStrengthAreAccepted) {
    struct Case {
        const char* name;
        QString record;
        std::optional<Level> boss;
    };
    const std::vector<Case> cases = {
        {"the program's own form", bossRecord(1000, 16, 32), Level::FullAccess},
        {"one round more than the program writes", bossRecord(100001, 16, 32), std::nullopt},
        {"a longer key", bossRecord(1000, 16, 33), std::nullopt},
        {"a shorter salt", bossRecord(1000, 8, 32), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(kFile, records({u"pbkdf2:true"_s, c.record, u""_s, u""_s, u""_s, u""_s, u""_s}));
        platform::tell(init::newloadprefs());
        EXPECT_TRUE(enabled());
        EXPECT_EQ(init::accesslevel(u"boss"_s), c.boss);
    }
    // Not even looked at: verifying it would take minutes.
    EXPECT_FALSE(init::PasswordHash::isHash(u"pbkdf2-sha256$10000000$c2FsdHNhbHRzYWx0c2FsdA==$"_s +
                                            QString::fromLatin1(QByteArray(32, 'k').toBase64())));
}

TEST_F(AccessPasswordsTest, AFailedWriteLeavesThePreviousFile) {
    setPasswords(true, {u"boss"_s});
    ASSERT_TRUE(init::newsaveprefs().ok());
    const QByteArray before = readFile(kFile);
    setPasswords(false, {});
    platform::AtomicWriter::setFailAfterBytesForTests(5);
    EXPECT_FALSE(init::newsaveprefs().ok());
    platform::AtomicWriter::setFailAfterBytesForTests(std::nullopt);
    EXPECT_EQ(readFile(kFile), before);
    platform::tell(init::newloadprefs());
    EXPECT_TRUE(enabled());
    EXPECT_EQ(init::accesslevel(u"BOSS"_s), Level::FullAccess);
}

}  // namespace
