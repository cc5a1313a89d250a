#include "exchange/advanced_settings.h"
#include "exchange/transfer_pictogram.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace kestrane::exchange {
namespace {

TEST(AdvancedSettings, ToggleBetweenCompactAndExtendedHeights) {
    const struct {
        const char* name;
        AdvancedSettingsHeights heights;
    } dialogs[] = {{"Form5", kForm5Heights}, {"Form6", kForm6Heights}, {"Form9", kForm9Heights}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        QDialog dialog;
        dialog.setFixedHeight(twipsToPixels(d.heights.compactTwips));
        QPushButton Command2(afficherParametresAvances(), &dialog);
        QObject::connect(&Command2, &QPushButton::clicked,
                         [&] { basculeParametresAvances(dialog, Command2, d.heights); });
        Command2.click();
        EXPECT_EQ(dialog.height(), twipsToPixels(d.heights.extendedTwips));
        EXPECT_EQ(Command2.text(), "Masquer les Paramètres Avancés >>>");
        Command2.click();
        EXPECT_EQ(dialog.height(), twipsToPixels(d.heights.compactTwips));
        EXPECT_EQ(Command2.text(), "Afficher les Paramètres Avancés >>>");
    }
    EXPECT_EQ(twipsToPixels(6225), 415);
}

class TransferPictogramTest : public ::testing::Test {
protected:
    bool shows(const char* picture, const char* image) const {
        const auto* shown = pictogram_.findChild<QLabel*>(picture);
        const auto* held = pictogram_.findChild<QLabel*>(image);
        return shown && held && shown->pixmap().toImage() == held->pixmap().toImage();
    }

    FtpFlags flags_;
    TransferPictogram pictogram_{FtpWindow::Form9, flags_};
};

TEST_F(TransferPictogramTest, TheStepUnderWayBlinks) {
    QLabel Label7;
    pictogram_.setBlinkingLabel(&Label7);
    flags_.phase_transfert = 1;
    pictogram_.start();
    pictogram_.tick();
    EXPECT_TRUE(shows("Image1", "Image4_1"));
    pictogram_.tick();
    EXPECT_TRUE(shows("Image1", "Image4_0"));

    flags_.phase_transfert = 3;
    pictogram_.tick();
    EXPECT_TRUE(shows("Image2", "Image5_1"));
    EXPECT_TRUE(shows("Image3", "Image6_1"));
    EXPECT_EQ(Label7.text(), "Téléchargement. . .");
    pictogram_.tick();
    EXPECT_TRUE(shows("Image3", "Image6_0"));
    EXPECT_EQ(Label7.text(), "Téléchargement . .");

    flags_.phase_transfert = 4;
    pictogram_.tick();
    EXPECT_FALSE(pictogram_.running());
    EXPECT_TRUE(shows("Image1", "Image4_0"));
    EXPECT_TRUE(shows("Image2", "Image5_0"));
    EXPECT_EQ(Label7.text(), "Téléchargement . .") << "the label keeps its last text";
}

TEST_F(TransferPictogramTest, ClosingWaitsForOneTickAtMost) {
    flags_.phase_transfert = 2;
    pictogram_.start();
    flags_.phase_transfert = 0;
    pictogram_.waitUntilStopped();
    EXPECT_FALSE(pictogram_.running());
}

TEST(TransferPictogramLayout, ExportDialogStartsWithItsSettingsStep) {
    FtpFlags flags;
    TransferPictogram pictogram(FtpWindow::Form5, flags);
    flags.phase_transfert = 1;
    pictogram.tick();
    const auto* left = pictogram.findChild<QLabel*>("Image2");
    const auto* on = pictogram.findChild<QLabel*>("Image5_1");
    ASSERT_TRUE(left && on);
    EXPECT_EQ(left->pixmap().toImage(), on->pixmap().toImage());
    EXPECT_TRUE(pictogram.findChild<QLabel*>("Image1") && pictogram.findChild<QLabel*>("Image4_0"));
}

}  // namespace
}  // namespace kestrane::exchange
