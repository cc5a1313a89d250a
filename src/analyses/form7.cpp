/*
 * Builds the help window as a scrolling grid, one row of icon and text for each entry of
 * helpTexts(), and computes where to open it. placeBeside is pure arithmetic on rectangles and
 * leaves moving the window to its caller.
 */
#include "analyses/form7.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrane::analyses {

namespace {

// The window's size in twips.
constexpr int kWidthTwips = 3690;
// Twips are 1440 to the inch, so at 96 dots per inch the window measures 246 x 301 pixels.
constexpr int kHeightTwips = 4515;
constexpr double kTwipsPerInch = 1440.0;
constexpr int kIconSize = 16;

}  // namespace

Form7::Form7(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Aide"));
    setFixedSize(qRound(kWidthTwips * logicalDpiX() / kTwipsPerInch),
                 qRound(kHeightTwips * logicalDpiY() / kTwipsPerInch));

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(panel);
    const QPixmap icon = style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconSize, kIconSize);
    const QStringList texts = helpTexts();
    for (int row = 0; row < texts.size(); ++row) {
        auto* picture = new QLabel;
        picture->setPixmap(icon);
        grid->addWidget(picture, row, 0, Qt::AlignTop);
        auto* text = new QLabel(texts[row]);
        text->setObjectName(QStringLiteral("Label1_%1").arg(row));
        text->setWordWrap(true);
        grid->addWidget(text, row, 1);
    }
    // The empty row below the last text takes the spare height, which keeps the texts together at
    // the top.
    grid->setRowStretch(static_cast<int>(texts.size()), 1);

    auto* scroll = new QScrollArea;
    // The panel follows the width of the scroll area, so the texts wrap to it and only vertical
    // scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(panel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

// QRect's right() and bottom() are the last pixel inside, hence the + 1. With an owner from x =
// 100 to 899, a width of 246 and a screen from 0 to 1023, 900 overflows at the right and -146 at
// the left, so x becomes 654, over the owner's right edge.
QPoint Form7::placeBeside(const QRect& owner, QSize size, const QRect& screen) {
    int x = owner.right() + 1;
    if (x + size.width() > screen.right() + 1) {
        x = owner.left() - size.width();
        if (x < screen.left()) {
            x = owner.right() + 1 - size.width();
        }
    }
    // std::clamp needs its upper bound not below the lower one. The max ensures this when the
    // window is larger than the screen, which then puts it at the screen's left or top edge.
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    const int y = std::clamp(owner.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

// The window is closed by its title bar's button, so the text that sent the
// user back to the toolbar's button to close it is not shown.
QStringList Form7::helpTexts() {
    // The position in this list is the grid row and the number in the label's object name, from
    // Label1_0 on.
    return {
        QStringLiteral("    Pour visualiser un tri à plat il suffit de sélectionner un item dans la liste déroulante."),
        QStringLiteral("    Il est possible de changer le type de représentation graphique à l'aide des "
                       "radio-boutons. A l'intérieur d'un type donné, vous pouvez changer le style d graphique."),
        QStringLiteral("    Vous pouvez grouper plusieurs tris à plat sur un même graphiqe en réalisant un sélection "
                       "multiple. Pour ce faire réalisez dans la liste déroulante une sélection puis appuyez sur "
                       "'Shift' ou'Ctrl' en même temps que vous cliquez avec la souris sur une autre sélection."),
        QStringLiteral("    La barre d'outils vous permet : de copier le graphique et/ou  ses données dans le "
                       "presse-papier, d'exporter vers Excel les données brutes et d'afficher cette aide."),
    };
}

}  // namespace kestrane::analyses
