#pragma once

#include "chartstate/drawn_text.h"

#include <QDialog>
#include <QImage>
#include <QList>

#include <functional>

class QLabel;

namespace kestrane::analyses {

// Form2: "Visualisation agrandie du graphique", one chart shown as wide as
// the screen and half as high. The window keeps that ratio whatever the user
// does to its edges: only its width follows the user.
class Form2 : public QDialog {
    Q_OBJECT
public:
    // Draws the chart into a new picture of the given size.
    using PictureSource = std::function<QImage(QSize size)>;

    // The chart comes from `picture`, drawn again at each new size of the window.
    explicit Form2(PictureSource picture, QWidget* parent = nullptr);

    // The texts a chart draws into a picture of the given size.
    using TextSource = std::function<QList<chartstate::DrawnText>(QSize size)>;
    // Where the texts of the chart come from, to tell what the window shows.
    void setTextSource(TextSource texts) { texts_ = std::move(texts); }
    // The texts of the picture shown, placed in the window.
    QList<chartstate::DrawnText> drawnTexts() const;

    // The window's size on a screen of `screen`: its whole width and half as
    // high; on a screen too low for that, its whole height and twice as wide.
    static QSize enlargedSize(QSize screen);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize screenSize() const;

    PictureSource picture_;
    TextSource texts_;
    QLabel* Image1 = nullptr;
};

}  // namespace kestrane::analyses
