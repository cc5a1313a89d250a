#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

namespace kestrane::exchange {

// The heights, in twips, of an exchange dialog with its advanced settings
// (server address, login, password, "Sauver les modifications") hidden below
// its lower edge, and with them shown.
struct AdvancedSettingsHeights {
    int compactTwips;
    int extendedTwips;
};

inline constexpr AdvancedSettingsHeights kForm5Heights{4920, 6225};  // server export dialog
inline constexpr AdvancedSettingsHeights kForm6Heights{6060, 7320};  // server import dialog
inline constexpr AdvancedSettingsHeights kForm9Heights{4350, 5700};  // program update dialog

// A height in twips as pixels of the screen (15 twips a pixel at 96 dpi).
int twipsToPixels(int twips);

// The caption of `Command2` while the advanced settings are hidden.
QString afficherParametresAvances();

// The click on `Command2`: a dialog lower than its extended height becomes
// extended and the button reads "Masquer les Paramètres Avancés >>>";
// otherwise it becomes compact and the button reads "Afficher les
// Paramètres Avancés >>>".
void basculeParametresAvances(QWidget& dialog, QAbstractButton& Command2, AdvancedSettingsHeights heights);

}  // namespace kestrane::exchange
