#include "core/Datastore.h"
#include "core/ModuleState.h"
#include "platform/KeyringSecretStore.h"
#include "prefs/ConnectionFile.h"
#include "prefs/CredentialsFile.h"
#include "prefs/PrefsTest.h"

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;

using KeyringTest = ambrel::testing::PrefsTest;

// The test machines run no keyring service (the tests have a session bus of their own and
// nothing on it keeps secrets): the desktop keyring must then refuse cleanly, remember nothing,
// and leave the start-up to ask for the password.
TEST_F(KeyringTest, WithoutAKeyringServiceNothingIsRemembered) {
    platform::KeyringSecretStore keyring(u"Ambrel tests"_s);
    EXPECT_FALSE(keyring.write(u"database/librarian"_s, u"s3cret"_s).ok());
    const auto read = keyring.read(u"database/librarian"_s);
    EXPECT_TRUE(!read.ok() || !read->has_value());

    platform::setSecretStore(&keyring);
    datastore::dbusername = u"librarian"_s;
    datastore::dbpassword = u"s3cret"_s;
    ASSERT_TRUE(init::savedbaseprefs().ok());
    const platform::Status remembered = init::savedbasecredentials();
    EXPECT_FALSE(remembered.ok()) << "the operator learns that the password was not remembered";
    EXPECT_TRUE(remembered.reason().startsWith(u"The keyring could not be used"_s))
        << remembered.reason().toStdString();
    EXPECT_EQ(readFile(u"Preferences/AMdbasep.prf"_s), "librarian\n\n");

    resetModuleState();
    platform::tell(init::getdbaseprefs());
    EXPECT_EQ(datastore::dbusername, u"librarian");
    EXPECT_EQ(datastore::dbpassword, u"") << "an empty password makes the start-up ask";
}

}  // namespace
