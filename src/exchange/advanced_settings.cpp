#include "exchange/advanced_settings.h"

#include <QAbstractButton>
#include <QWidget>

namespace kestrane::exchange {

namespace {

constexpr int kTwipsPerPixel = 15;

}  // namespace

int twipsToPixels(int twips) { return twips / kTwipsPerPixel; }

QString afficherParametresAvances() { return QStringLiteral("Afficher les Paramètres Avancés >>>"); }

void basculeParametresAvances(QWidget& dialog, QAbstractButton& Command2, AdvancedSettingsHeights heights) {
    const int extended = twipsToPixels(heights.extendedTwips);
    if (dialog.height() < extended) {
        dialog.setFixedHeight(extended);
        Command2.setText(QStringLiteral("Masquer les Paramètres Avancés >>>"));
    } else {
        dialog.setFixedHeight(twipsToPixels(heights.compactTwips));
        Command2.setText(afficherParametresAvances());
    }
}

}  // namespace kestrane::exchange
