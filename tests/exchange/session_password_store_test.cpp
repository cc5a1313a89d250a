#include "exchange/session_password_store.h"

#include "exchange/lumar_ini.h"
#include "exchange/settings_boxes.h"
#include "exchange/settings_file.h"
#include "memory_password_store.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>

namespace kestrane::exchange {
namespace {

// Through the run's storage, a keyring that keeps nothing is told at the
// first password it refuses (an empty one tells nothing), never again in the
// run, and the password typed last is read back in its place until the
// keyring keeps one; the file never holds it.
TEST(SessionPasswordStoreTest, UnreachableKeyringIsToldOnceAndTheTypedPasswordServesTheRun) {
    QTemporaryDir dir;
    MemoryPasswordStore keyring;
    keyring.reachable = false;
    SessionPasswordStore session(keyring);
    SettingsFile settings(dir.path(), session, "defaut");
    QLineEdit box;
    const SettingsBoxes boxes{{LumarIni::kMotDePasse, &box}};
    const auto passwordRecordText = [&] { return readFile(dir.path() + "/Lumar.ini").mid(158, 50); };
    const auto readPassword = [&] {
        const Result<QString> text = settings.lit_enreg_ini(LumarIni::kMotDePasse);
        EXPECT_TRUE(text.ok()) << text.message().toStdString();
        return text ? *text : QString();
    };
    const QString told =
        "Le trousseau de mots de passe de la session n'est pas accessible.\n"
        "Le mot de passe n'a pas été enregistré.";
    struct Step {
        const char* typed;
        QStringList failures;
    };
    const Step steps[] = {
        {"", {}},
        {"premier", {told}},
        {"second", {}},
        {"second", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        box.setText(step.typed);
        EXPECT_EQ(ecritParametres(settings, boxes), step.failures);
        EXPECT_EQ(readPassword(), step.typed);
        EXPECT_EQ(passwordRecordText(), QByteArray(50, ' '));
    }
    EXPECT_FALSE(settings.ecrit_enreg_ini(LumarIni::kMotDePasse, "troisieme").ok()) << "still not saved";

    keyring.reachable = true;
    box.setText("garde");
    EXPECT_TRUE(ecritParametres(settings, boxes).isEmpty());
    EXPECT_EQ(keyring.entries.value(settings.passwordKey()), "garde");
    keyring.reachable = false;
    EXPECT_EQ(readPassword(), "defaut") << "the keyring kept it: no copy is held for the run";
}

}  // namespace
}  // namespace kestrane::exchange
