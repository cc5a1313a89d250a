// Runs inside tests/support/with_keyring.sh: a D-Bus session with an unlocked
// Secret Service of its own.
#include "exchange/keychain_password_store.h"
#include "exchange/lumar_ini.h"
#include "exchange/settings_file.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

namespace kestrane::exchange {
namespace {

TEST(KeychainPasswordStore, KeepsAndGivesBackAPassword) {
    KeychainPasswordStore store;
    const Result<std::optional<QString>> absent = store.read("ftp:/nulle/part/Lumar.ini");
    ASSERT_TRUE(absent.ok()) << absent.message().toStdString();
    EXPECT_FALSE(absent->has_value());
    ASSERT_TRUE(store.write("ftp:/ici/Lumar.ini", "mot de passé").ok());
    const Result<std::optional<QString>> kept = store.read("ftp:/ici/Lumar.ini");
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept->value_or(QString()), "mot de passé");
}

// A window waiting for the keyring shows the busy pointer meanwhile, and only
// then.
TEST(KeychainPasswordStore, WaitsUnderTheBusyPointer) {
    KeychainPasswordStore store;
    QObject duringTheWait;
    std::optional<Qt::CursorShape> pointer;
    QTimer::singleShot(0, &duringTheWait, [&pointer] {
        const QCursor* cursor = QApplication::overrideCursor();
        pointer = cursor ? cursor->shape() : Qt::ArrowCursor;
    });
    ASSERT_TRUE(store.write("ftp:/attente/Lumar.ini", "secret").ok());
    EXPECT_EQ(pointer, Qt::BusyCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A program that quits while the keyring has not answered yet gets no answer:
// the password is not reported as kept.
TEST(KeychainPasswordStore, AQuitDuringTheWaitIsNoAnswer) {
    KeychainPasswordStore store;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(); });
    EXPECT_FALSE(store.write("ftp:/quitte/Lumar.ini", "secret").ok());
    // Ends the quit, so that the waits of the next tests run again.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
}

TEST(KeychainPasswordStore, ClearPasswordOfAnEarlierFileMovesToTheKeyring) {
    QTemporaryDir work;
    LumarIni earlier;
    earlier.setText(LumarIni::kSite, "ftp.circo.example");
    earlier.setText(LumarIni::kMotDePasse, "ancien");
    ASSERT_TRUE(earlier.write(work.path() + "/Lumar.ini").ok());

    KeychainPasswordStore store;
    SettingsFile settings(work.path(), store, "defaut");
    Result<QString> password = settings.lit_enreg_ini(LumarIni::kMotDePasse);
    ASSERT_TRUE(password.ok());
    EXPECT_EQ(*password, "ancien");
    ASSERT_TRUE(settings.ecrit_enreg_ini(LumarIni::kMotDePasse, *password).ok());

    QFile file(work.path() + "/Lumar.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), 208);
    EXPECT_FALSE(bytes.contains("ancien"));
    EXPECT_EQ(bytes.mid(158, 50), QByteArray(50, ' '));
    EXPECT_EQ(store.read(settings.passwordKey())->value_or(QString()), "ancien");
    EXPECT_EQ(*settings.lit_enreg_ini(LumarIni::kMotDePasse), "ancien");
}

}  // namespace
}  // namespace kestrane::exchange
