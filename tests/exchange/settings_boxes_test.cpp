/*
 * Checks that ecritParametres refuses a whole set of boxes when one of them holds a control
 * character. Each case first saves four valid boxes, then spoils one and saves again. The second
 * save must return a single message naming the spoiled box and leave both the settings file and
 * the keyring as the first save left them.
 */
#include "exchange/settings_boxes.h"

#include "exchange/lumar_ini.h"
#include "exchange/settings_file.h"
#include "memory_password_store.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>

namespace kestrane::exchange {
namespace {

// "Sauver les modifications" with a box holding a control character, which
// would reach the server as a command of its own: the box is named and
// nothing is saved, neither the file nor the password.
TEST(SettingsBoxesTest, ControlCharacterInABoxSavesNothing) {
    struct Case {
        int record;
        QString text;
        const char* message;
    };
    // The zero character is added as a QChar, since a zero inside the literal would end the text
    // there.
    const Case cases[] = {
        {LumarIni::kIdentifiant, "CIRC01\r\nMKD X", "L'identifiant de la circonscription"},
        {LumarIni::kSite, "ftp.circo.example\nMKD X", "L'adresse du site"},
        {LumarIni::kCodeAcces, "circo\r\nMKD INJECTED\r\nUSER circo", "Le code d'accès"},
        {LumarIni::kMotDePasse, QString("secret") + QChar(0) + "x", "Le mot de passe"},
        {LumarIni::kMotDePasse, "sec\tret", "Le mot de passe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        QTemporaryDir dir;
        MemoryPasswordStore keyring;
        SettingsFile settings(dir.path(), keyring, "defaut");
        QLineEdit identifier("CIRC01"), site("ftp.circo.example"), login("circo"), password("secret");
        const SettingsBoxes boxes{{LumarIni::kIdentifiant, &identifier},
                                  {LumarIni::kSite, &site},
                                  {LumarIni::kCodeAcces, &login},
                                  {LumarIni::kMotDePasse, &password}};
        ASSERT_TRUE(ecritParametres(settings, boxes).isEmpty());
        // Taken after a successful save, so that a refused save which still blanked the file or
        // dropped the password would show below.
        const QByteArray saved = readFile(SettingsFile::pathIn(dir.path()));
        const auto kept = keyring.entries;

        // The index holds only while the records count from 1 in the order of the list above, so
        // that record 4 is boxes[3].
        boxes[c.record - 1].second->setText(c.text);
        EXPECT_EQ(ecritParametres(settings, boxes),
                  QStringList(QString::fromUtf8(c.message) +
                              " contient un caractère de contrôle (retour à la ligne, tabulation…) : les paramètres "
                              "n'ont pas été enregistrés."));
        EXPECT_EQ(readFile(SettingsFile::pathIn(dir.path())), saved);
        EXPECT_EQ(keyring.entries, kept);
    }
}

}  // namespace
}  // namespace kestrane::exchange
