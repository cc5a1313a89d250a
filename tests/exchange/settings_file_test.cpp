/*
 * Checks how SettingsFile splits the settings between Lumar.ini and a password store: the password
 * goes to the store while its place in the file is filled with blanks. The tests save and read a
 * password with a store that can be reached or not, and start from a file that already holds one
 * in the clear. A read can thus be answered by the store, the file or the default given to the
 * constructor.
 */
#include "exchange/settings_file.h"

#include "exchange/lumar_ini.h"
#include "exchange/session_password_store.h"
#include "memory_password_store.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace kestrane::exchange {
namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    QString path() const { return dir_.path() + "/Lumar.ini"; }

    // The password record is the 50 bytes at offsets 158 to 207. A shorter file gives fewer bytes,
    // so it cannot pass for a blanked record.
    QByteArray passwordRecordText() const { return readFile(path()).mid(158, 50); }

    // Writes through LumarIni directly, not SettingsFile, so the password stays readable in the
    // file. A failed ASSERT here ends only this helper, not the calling test.
    void writeClearFile(const QString& password) const {
        LumarIni ini;
        ini.setText(LumarIni::kIdentifiant, "CIRC01");
        ini.setText(LumarIni::kSite, "ftp.circo.example");
        ini.setText(LumarIni::kCodeAcces, "circ01");
        ini.setText(LumarIni::kMotDePasse, password);
        ASSERT_TRUE(ini.write(path()).ok());
    }

    // Uses EXPECT because ASSERT cannot stand in a function that returns a value; a failed read
    // gives an empty string and the test goes on.
    QString read(const SettingsFile& settings, int record) const {
        const Result<QString> text = settings.lit_enreg_ini(record);
        EXPECT_TRUE(text.ok()) << text.message().toStdString();
        return text ? *text : QString();
    }

    QTemporaryDir dir_;
    MemoryPasswordStore passwords_;
};

TEST_F(SettingsFileTest, PasswordGoesToTheStorageAndTheFileGetsBlanks) {
    SettingsFile settings(dir_.path(), passwords_, "defaut");
    ASSERT_TRUE(settings.ecrit_enreg_ini(LumarIni::kSite, "ftp.circo.example").ok());
    // The outer blanks are dropped on the way: the store and the read below both give "s3cret".
    ASSERT_TRUE(settings.ecrit_enreg_ini(LumarIni::kMotDePasse, "  s3cret ").ok());
    EXPECT_EQ(passwordRecordText(), QByteArray(50, ' '));
    EXPECT_EQ(passwords_.entries.value(settings.passwordKey()), "s3cret");
    EXPECT_EQ(read(settings, LumarIni::kMotDePasse), "s3cret");
    EXPECT_EQ(read(settings, LumarIni::kSite), "ftp.circo.example");
    EXPECT_TRUE(SettingsFile::exists(dir_.path()));
}

TEST_F(SettingsFileTest, ClearPasswordOfAnEarlierFileIsReadThenMovedAtTheNextSave) {
    writeClearFile("ancien");
    SettingsFile settings(dir_.path(), passwords_, "defaut");
    EXPECT_EQ(read(settings, LumarIni::kMotDePasse), "ancien");
    ASSERT_TRUE(settings.ecrit_enreg_ini(LumarIni::kMotDePasse, read(settings, LumarIni::kMotDePasse)).ok());
    EXPECT_EQ(passwordRecordText(), QByteArray(50, ' '));
    EXPECT_EQ(read(settings, LumarIni::kMotDePasse), "ancien");
    EXPECT_EQ(read(settings, LumarIni::kIdentifiant), "CIRC01");
}

TEST_F(SettingsFileTest, UnreachableStorageSavesNothingInTheClear) {
    passwords_.reachable = false;
    SettingsFile settings(dir_.path(), passwords_, "defaut");
    const Status saved = settings.ecrit_enreg_ini(LumarIni::kMotDePasse, "nouveau");
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.message().contains("n'a pas été enregistré"));
    EXPECT_EQ(passwordRecordText(), QByteArray(50, ' '));
    // Neither the store nor the blanked record holds a password, so the default is what remains.
    EXPECT_EQ(read(settings, LumarIni::kMotDePasse), "defaut");
}

// A password that an earlier version wrote in the clear leaves the file: at
// once into a keyring that can keep it; without one, at the next save, the
// run keeping it so that the dialogs still connect with it.
TEST_F(SettingsFileTest, ClearPasswordOfAnEarlierFileLeavesTheFile) {
    struct Case {
        const char* name;
        bool keyringReachable;
        QByteArray recordBeforeSave;  // once the dialog has read the file
        QString keyringAfterSave;
        bool saved;
    };
    const QByteArray blank(50, ' ');
    const QByteArray clear = QByteArray("ancien").leftJustified(50, ' ');
    const Case cases[] = {
        {"reachable keyring", true, blank, "ancien", true},
        {"no keyring", false, clear, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeClearFile("ancien");
        MemoryPasswordStore keyring;
        keyring.reachable = c.keyringReachable;
        SessionPasswordStore run(keyring);
        SettingsFile settings(dir_.path(), run, "defaut");
        QStringList shown;
        for (int record = LumarIni::kIdentifiant; record <= LumarIni::kMotDePasse; ++record) {
            shown << read(settings, record);
        }
        EXPECT_EQ(shown.last(), "ancien");
        EXPECT_EQ(passwordRecordText(), c.recordBeforeSave);

        bool saved = true;
        for (int record = LumarIni::kIdentifiant; record <= LumarIni::kMotDePasse; ++record) {
            // The write stands left of && so that it runs even after an earlier failure; the other
            // way round, one refusal would skip the remaining records.
            saved = settings.ecrit_enreg_ini(record, shown[record - 1]).ok() && saved;
        }
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(passwordRecordText(), blank);
        EXPECT_EQ(keyring.entries.value(settings.passwordKey()), c.keyringAfterSave);
        // Without a keyring, the record is blank and the keyring empty by now, so only `run` can
        // still supply the password.
        EXPECT_EQ(read(settings, LumarIni::kMotDePasse), "ancien") << "the password serves the run";
        EXPECT_EQ(read(settings, LumarIni::kSite), "ftp.circo.example");
    }
}

TEST_F(SettingsFileTest, EachWorkFolderHasItsOwnEntry) {
    QTemporaryDir other;
    const SettingsFile first(dir_.path(), passwords_, {});
    const SettingsFile second(other.path(), passwords_, {});
    // The key depends on the work folder, so two folders sharing one store keep separate
    // passwords.
    EXPECT_NE(first.passwordKey(), second.passwordKey());
    EXPECT_TRUE(first.passwordKey().endsWith("/Lumar.ini"));
}

}  // namespace
}  // namespace kestrane::exchange
