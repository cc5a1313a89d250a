/*
 * Checks the enlarged view of a chart: its opening size, worked out from the screen's available
 * area, and its behaviour when resized. The first test only computes sizes. The second gives the
 * window a drawing function that records each size it is asked for, then compares the window, the
 * last drawing and the label's pixmap.
 */
#include "analyses/form2.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>

namespace kestrane::analyses {
namespace {

TEST(Form2, OpensAsWideAsTheScreenAndHalfAsHigh) {
    struct Case {
        const char* screen;
        QSize available;
        QSize window;
    };
    // The height is half the width, 1280 giving 640, unless the screen is too low: 3840 would need
    // 1920 rows where 1080 are available, so the height becomes 1080 and the width 2 * 1080 =
    // 2160.
    const Case cases[] = {
        {"1280 x 1024", {1280, 1024}, {1280, 640}},
        {"1920 x 1080", {1920, 1080}, {1920, 960}},
        {"15360 twips wide at 96 dpi", {1024, 768}, {1024, 512}},
        {"too low for half its width", {3840, 1080}, {2160, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(Form2::enlargedSize(c.available), c.window);
    }
}

// Only the width follows the user: the height stays half of it, and the
// chart is drawn again at the window's new size.
TEST(Form2, KeepsItsRatioAndRedrawsTheChartAtItsSize) {
    QList<QSize> drawn;
    Form2 form([&drawn](QSize size) {
        drawn << size;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    });
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Visualisation agrandie du graphique"));
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const QSize opening = Form2::enlargedSize(QApplication::primaryScreen()->availableGeometry().size());
    EXPECT_EQ(form.size(), opening);
    form.show();

    // The height asked for is dropped: 600 / 2 = 300.
    form.resize(600, 500);
    EXPECT_EQ(form.size(), QSize(600, 300));
    form.resize(600, 120);
    EXPECT_EQ(form.size(), QSize(600, 300)) << "the lower edge alone changes nothing";
    ASSERT_FALSE(drawn.isEmpty());
    // Only the last drawing is compared, so the number of redraws on the way is left open.
    EXPECT_EQ(drawn.last(), QSize(600, 300));
    const auto* Image1 = form.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(Image1, nullptr);
    EXPECT_EQ(Image1->pixmap().size(), QSize(600, 300));
}

}  // namespace
}  // namespace kestrane::analyses
