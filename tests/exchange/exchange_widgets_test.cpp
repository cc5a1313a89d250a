/*
 * Exercises the settings area that Form5, Form6 and Form9 have in common, and the pictogram that
 * follows a transfer. The dialog test clicks the buttons of each form and reads the result back
 * through a SettingsFile on the same work folder. The pictogram tests set phase_transfert in the
 * flags shared with the pictogram, then call tick by hand, or let Timer1 fire where the wait
 * itself is tested. A picture counts as shown when its pixels equal those of one of the images the
 * pictogram holds.
 */
#include "exchange/form5.h"
#include "exchange/form6.h"
#include "exchange/form9.h"
#include "exchange/lumar_ini.h"
#include "exchange/settings_file.h"
#include "exchange/transfer_pictogram.h"
#include "exchange_dialog_test.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace kestrane::exchange {
namespace {

// The three exchange dialogs, opened on a work folder without settings file.
class AdvancedSettingsTest : public ExchangeDialogTest {
protected:
    // Set before a dialog opens, because this address is what Text3 shows and what goes into the
    // settings file when there is none.
    void SetUp() override { installation_.ftp_server = "ftp.circonscription.test"; }

    std::unique_ptr<QDialog> open(const QString& name) {
        if (name == "Form5") {
            return std::make_unique<Form5>(variables_, false, flags_, passwords_, installation_, QDate(2005, 11, 20),
                                           [](const QString&, const QString&) { return Status::success(); });
        }
        if (name == "Form6") {
            return std::make_unique<Form6>(ServerImportMode{}, variables_, flags_, passwords_, installation_, clock_,
                                           Form6Hooks{[](const QString&) {}, [] {}, [] {}, [](const QString&) {}});
        }
        return std::make_unique<Form9>(variables_.rep_travail, flags_, passwords_, installation_,
                                       ProgramVersion(1, 0, 0));
    }
};

TEST_F(AdvancedSettingsTest, EveryDialogShowsTheSameAreaAndSavesIt) {
    for (const QString name : {"Form5", "Form6", "Form9"}) {
        SCOPED_TRACE(name.toStdString());
        // Otherwise the second and third dialogs would open with "ftp.autre.test", saved by the
        // pass before.
        QFile::remove(SettingsFile::pathIn(variables_.rep_travail));
        const std::unique_ptr<QDialog> dialog = open(name);
        auto* Text3 = dialog->findChild<QLineEdit*>("Text3");
        auto* Text5 = dialog->findChild<QLineEdit*>("Text5");
        auto* Command2 = dialog->findChild<QPushButton*>("Command2");
        auto* Command3 = dialog->findChild<QPushButton*>("Command3");
        ASSERT_TRUE(Text3 && Text5 && Command2 && Command3);
        EXPECT_EQ(Text3->text(), "ftp.circonscription.test");
        EXPECT_EQ(dialog->findChild<QLineEdit*>("Text4")->text(), "circo");
        EXPECT_EQ(Text5->text(), "secret");
        EXPECT_EQ(Text5->echoMode(), QLineEdit::Password);
        QStringList captions;
        // Searching from the parent of Text3 keeps the dialog's other labels out of the list.
        for (const QLabel* label : Text3->parentWidget()->findChildren<QLabel*>()) {
            captions << label->text();
        }
        EXPECT_EQ(captions, QStringList({"Adresse du site", "Code d'accès", "Mot de passe"}));
        EXPECT_EQ(Command3->text(), "Sauver les modifications");
        // Used for the whole pass: after the save below, the same object must answer with the new
        // address rather than the one found here.
        const SettingsFile settings(variables_.rep_travail, passwords_, installation_.ftp_password);
        EXPECT_EQ(settings.lit_enreg_ini(LumarIni::kSite).value(), "ftp.circonscription.test")
            << "a missing file is written from the installation's defaults";

        EXPECT_EQ(Command2->text(), "Afficher les Paramètres Avancés >>>");
        // The dialog itself is not shown, so isVisible would be false in either state; isVisibleTo
        // tells whether the field would appear along with the dialog.
        EXPECT_FALSE(Text3->isVisibleTo(dialog.get()));
        const struct {
            bool shown;
            const char* caption;
            int form6Twips;
        } clicks[] = {{true, "Masquer les Paramètres Avancés >>>", 7320},
                      {false, "Afficher les Paramètres Avancés >>>", 6060}};
        for (const auto& click : clicks) {
            Command2->click();
            EXPECT_EQ(Text3->isVisibleTo(dialog.get()), click.shown);
            EXPECT_EQ(Command2->text(), click.caption);
            if (name == "Form6") {
                // The new height would otherwise wait for the event loop, which does not run here.
                // At 15 twips a pixel, 7320 gives 488 pixels with the area open and 6060 gives 404
                // with it closed.
                dialog->layout()->activate();
                EXPECT_EQ(dialog->height(), click.form6Twips / 15);
            }
        }

        // The spaces around the address must be gone from the saved value.
        Text3->setText("  ftp.autre.test  ");
        Command3->click();
        EXPECT_EQ(settings.lit_enreg_ini(LumarIni::kSite).value(), "ftp.autre.test");
        EXPECT_EQ(settings.lit_enreg_ini(LumarIni::kMotDePasse).value(), "secret");
        // Of the three settings read back, only this one depends on the dialog: "Indéfini" after
        // Form5, empty after the other two.
        EXPECT_EQ(settings.lit_enreg_ini(LumarIni::kIdentifiant).value(), name == "Form5" ? "Indéfini" : "");
    }
}

class TransferPictogramTest : public ::testing::Test {
protected:
    // Compares pixels, since QPixmap has no equality operator. A label that is not found gives
    // false instead of a null dereference.
    bool shows(const char* picture, const char* image) const {
        const auto* shown = pictogram_.findChild<QLabel*>(picture);
        const auto* held = pictogram_.findChild<QLabel*>(image);
        return shown && held && shown->pixmap().toImage() == held->pixmap().toImage();
    }

    // Declared before the pictogram, which is constructed with it.
    FtpFlags flags_;
    TransferPictogram pictogram_{FtpWindow::Form9, flags_};
};

TEST_F(TransferPictogramTest, TheStepUnderWayBlinks) {
    QLabel Label7;
    pictogram_.setBlinkingLabel(&Label7);
    flags_.phase_transfert = 1;
    // Nothing in this test runs the event loop, so the picture advances only through the calls to
    // tick.
    pictogram_.start();
    pictogram_.tick();
    EXPECT_TRUE(shows("Image1", "Image4_1"));
    pictogram_.tick();
    EXPECT_TRUE(shows("Image1", "Image4_0"));

    // Moving on to phase 3 leaves Image2 on its _1 image, while Image3 and the dots of the label
    // alternate from tick to tick.
    flags_.phase_transfert = 3;
    pictogram_.tick();
    EXPECT_TRUE(shows("Image2", "Image5_1"));
    EXPECT_TRUE(shows("Image3", "Image6_1"));
    EXPECT_EQ(Label7.text(), "Téléchargement. . .");
    pictogram_.tick();
    EXPECT_TRUE(shows("Image3", "Image6_0"));
    EXPECT_EQ(Label7.text(), "Téléchargement . .");

    flags_.phase_transfert = 4;
    // This tick ends the blinking and puts the pictures back to their _0 images.
    pictogram_.tick();
    EXPECT_FALSE(pictogram_.running());
    EXPECT_TRUE(shows("Image1", "Image4_0"));
    EXPECT_TRUE(shows("Image2", "Image5_0"));
    EXPECT_EQ(Label7.text(), "Téléchargement . .") << "the label keeps its last text";
}

// The wait counts the ticks of Timer1; a second tick stops the timer itself,
// so that a pictogram that keeps blinking fails the test instead of hanging it.
TEST_F(TransferPictogramTest, ClosingWaitsForOneTickAtMost) {
    auto* Timer1 = pictogram_.findChild<QTimer*>("Timer1");
    ASSERT_TRUE(Timer1);
    int ticks = 0;
    QObject::connect(Timer1, &QTimer::timeout, [&] {
        if (++ticks > 1) {
            Timer1->stop();
        }
    });
    // A pictogram that was not started must let the wait return without a tick; a blinking one
    // needs the single tick that stops it.
    const struct {
        bool started;
        int ticks;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.started ? "blinking" : "stopped");
        ticks = 0;
        flags_.phase_transfert = 2;
        if (c.started) {
            pictogram_.start();
        }
        // Back to 0 before the wait, so that the next tick finds no step under way and stops the
        // timer.
        flags_.phase_transfert = 0;
        pictogram_.waitUntilStopped();
        EXPECT_FALSE(pictogram_.running());
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_TRUE(shows("Image1", "Image4_0"));
        EXPECT_TRUE(shows("Image2", "Image5_0"));
    }
}

TEST(TransferPictogramLayout, ExportDialogStartsWithItsSettingsStep) {
    FtpFlags flags;
    TransferPictogram pictogram(FtpWindow::Form5, flags);
    flags.phase_transfert = 1;
    pictogram.tick();
    // For Form5, phase 1 lights Image2 with Image5_1, where the Form9 pictogram above lights
    // Image1 with Image4_1.
    const auto* left = pictogram.findChild<QLabel*>("Image2");
    const auto* on = pictogram.findChild<QLabel*>("Image5_1");
    ASSERT_TRUE(left && on);
    EXPECT_EQ(left->pixmap().toImage(), on->pixmap().toImage());
    // Image1 and Image4_0 exist in this layout too, although its first step shows on Image2.
    EXPECT_TRUE(pictogram.findChild<QLabel*>("Image1") && pictogram.findChild<QLabel*>("Image4_0"));
}

}  // namespace
}  // namespace kestrane::exchange
