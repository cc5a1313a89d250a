/*
 * Draws graphs of each kind and style off screen and examines the pixels, texts and line geometry
 * that result. A helper loads data into a Graph, which keeps it apart from what is shown:
 * setDrawMode with kDraw puts it on the screen, kClear takes it off and kCopy sends the picture to
 * the clipboard. Drawing must therefore come after the data, kind and style are set. linePieces is
 * checked by itself, with no graph.
 */
#include "chartstate/graph/graph.h"
#include "chartstate/graph/graph_palette.h"
#include "chartstate/graph/line_style.h"
#include "document_readers.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <set>

namespace kestrane::graph {
namespace {

// Colours that no text, axis or background of the graph uses.
const QList<int> kPointColours = {13, 10, 9, 12, 11};
// Unequal heights in no sorted order; fill adds the set number, so set 1 holds 13, 31, 8, 26, 19
// and set 2 holds 14, 32, 9, 27, 20.
const QList<double> kValues = {12, 30, 7, 25, 18};
// The number of styles of each kind, GraphType 1 to 11.
const int kStyleCounts[] = {8, 8, 6, 8, 2, 8, 8, 3, 1, 8, 4};

// One or more sets of five points in the sampled colours, with labels.
void fill(Graph& graph, int sets) {
    graph.setDataReset(1);
    graph.setNumPoints(5);
    graph.setNumSets(sets);
    for (int set = 1; set <= sets; ++set) {
        graph.setThisSet(set);
        for (int point = 0; point < 5; ++point) {
            graph.setGraphData(kValues.at(point) + set);
            graph.setColorData(kPointColours.at(point));
            graph.setLabelText(QStringLiteral("Valeur %1").arg(point + 1));
        }
    }
}

// Counts exact matches of red, green and blue, leaving alpha out, so pixels blended at an
// antialiased edge don't count. The image must have 32-bit pixels, since its rows are read as
// QRgb; callers convert to RGB32 first.
int pixelsOf(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            count +=
                qRed(line[x]) == colour.red() && qGreen(line[x]) == colour.green() && qBlue(line[x]) == colour.blue();
        }
    }
    return count;
}

TEST(GraphDrawing, EveryKindShowsEveryPointInItsColour) {
    for (int type = 1; type <= 11; ++type) {
        SCOPED_TRACE(type);
        Graph graph;
        fill(graph, 1);
        graph.setGraphType(type);
        graph.setGraphStyle(0);
        graph.setDrawMode(Graph::kDraw);
        const QImage image = graph.renderImage(QSize(600, 400)).convertToFormat(QImage::Format_RGB32);
        for (int colour : kPointColours) {
            // More than a dozen pixels of the exact colour are needed, so a point hidden behind
            // another or reduced to a few dots fails.
            EXPECT_GT(pixelsOf(image, paletteColour(colour)), 12) << "colour " << colour;
        }
    }
}

TEST(GraphDrawing, EveryStyleOfAKindDrawsDifferently) {
    for (int type = 1; type <= 11; ++type) {
        Graph graph;
        fill(graph, 3);
        graph.setGraphType(type);
        // Identical pictures collapse into one element, so two styles that draw alike make the set
        // smaller than the style count: kind 3 needs six distinct pictures.
        std::set<QByteArray> pictures;
        for (int style = 0; style < kStyleCounts[type - 1]; ++style) {
            graph.setGraphStyle(style);
            graph.setDrawMode(Graph::kDraw);
            const QImage image = graph.renderImage(QSize(300, 200));
            pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
        EXPECT_EQ(pictures.size(), static_cast<std::size_t>(kStyleCounts[type - 1])) << "type " << type;
    }
}

TEST(GraphDrawing, TheScreenChangesOnlyWhenDrawnOrCleared) {
    Graph graph;
    fill(graph, 1);
    // The legend text is stored at once but appears among the shown entries after the next kDraw.
    graph.setLegendText(QStringLiteral("40,00% /  20"));
    EXPECT_TRUE(graph.legendEntries().isEmpty());
    const QImage clear = graph.renderImage(QSize(200, 100));

    graph.setDrawMode(Graph::kDraw);
    EXPECT_EQ(graph.legendEntries(), QStringList{QStringLiteral("40,00% /  20")});
    // Emptying the data leaves the drawn picture and its legend in place until the draw mode is
    // set again.
    graph.setDataReset(1);
    EXPECT_EQ(graph.legendEntries(), QStringList{QStringLiteral("40,00% /  20")});
    EXPECT_NE(graph.renderImage(QSize(200, 100)), clear);

    graph.setDrawMode(Graph::kClear);
    EXPECT_TRUE(graph.legendEntries().isEmpty());
    EXPECT_EQ(graph.renderImage(QSize(200, 100)), clear);
}

TEST(GraphDrawing, ANoteIsWrittenOnlyWhileTheGraphIsClear) {
    Graph graph;
    const QImage clear = graph.renderImage(QSize(300, 200));
    graph.setNote(QStringLiteral("Aucun élève pour ce niveau"));
    EXPECT_EQ(graph.shownNote(), QStringLiteral("Aucun élève pour ce niveau"));
    EXPECT_NE(graph.renderImage(QSize(300, 200)), clear);

    fill(graph, 1);
    graph.setDrawMode(Graph::kDraw);
    EXPECT_TRUE(graph.shownNote().isEmpty());
    // Clearing brings back the note: drawing hid it without discarding it.
    graph.setDrawMode(Graph::kClear);
    EXPECT_EQ(graph.shownNote(), QStringLiteral("Aucun élève pour ce niveau"));
    graph.setNote(QString());
    EXPECT_EQ(graph.renderImage(QSize(300, 200)), clear);
}

// The picture shows every point in its colour; the clipboard gets that same
// picture, and the graph painted into a PDF writes the points' labels there.
TEST(GraphDrawing, PictureGoesToTheClipboardAndIntoPdf) {
    Graph graph;
    // Picture takes the widget's own size, unlike renderImage, which is given one.
    graph.resize(320, 240);
    fill(graph, 2);
    graph.setDrawMode(Graph::kDraw);
    const QImage picture = graph.Picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(320, 240));
    for (int colour : kPointColours) {
        EXPECT_GT(pixelsOf(picture, paletteColour(colour)), 12) << "colour " << colour;
    }
    graph.setDrawMode(Graph::kCopy);
    // Both sides are brought to RGB32, as images of different formats don't compare equal.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("graphe.pdf"));
    {
        // The inner block destroys the painter, then the writer, which completes the PDF before
        // pdfText reads it.
        QPdfWriter writer(path);
        QPainter painter(&writer);
        graph.paintPicture(painter, QRectF(0, 0, writer.width(), writer.height() / 2.0));
    }
    const QString text = printing::testing::pdfText(path);
    // Finding the labels as text shows they were painted as text and not as part of a bitmap.
    for (int point = 1; point <= 5; ++point) {
        EXPECT_TRUE(text.contains(QStringLiteral("Valeur %1").arg(point))) << point << " not in " << text.toStdString();
    }
}

// The flat sort of the pupils' C.S.P as the flat sort fills it: seven
// values, then "Non renseigné", their legend texts and the smallest texts.
void fillSocialGroups(Graph& graph, int sets) {
    const QStringList labels = {QStringLiteral("Sans emploi"),         QStringLiteral("Agriculteur / Pêcheur"),
                                QStringLiteral("Ouvrier / Employé"),   QStringLiteral("Cadre moyen"),
                                QStringLiteral("Cadre supérieur"),     QStringLiteral("Artisan / Commerçant"),
                                QStringLiteral("Profession libérale"), QStringLiteral("Non renseigné")};
    const QList<double> counts = {3, 12, 40, 21, 9, 14, 6, 5};
    graph.setDrawMode(Graph::kClear);
    graph.setDataReset(1);
    graph.setNumPoints(8);
    graph.setNumSets(sets);
    for (int set = 1; set <= sets; ++set) {
        graph.setThisSet(set);
        for (int point = 0; point < 8; ++point) {
            graph.setGraphData(counts.at(point) + set);
            // The list has seven colours, for points 0 to 6; the test for 7 keeps at() within it.
            // Colour 15 thus serves two points, 4 and 7.
            graph.setColorData(point == 7 ? 15 : QList<int>{13, 0, 10, 9, 15, 12, 11}.at(point));
            graph.setLabelText(labels.at(point));
            // The legend has one entry per point, not per set, so the first pass alone writes it.
            // Point 0 gives "3,00% /  3".
            if (set == 1) {
                graph.setLegendText(QStringLiteral("%1,00% /  %2").arg(counts.at(point)).arg(counts.at(point)));
            }
        }
        graph.setFontUse(2);
        graph.setFontSize(50);
    }
}

// At the size the graph takes in the main window at its own size, and
// enlarged, every kind and style of graph draws each of its texts whole:
// unshortened, inside the graph and within its room (a label under its
// category, an axis value beside the plot, a scatter graph's points inside
// the plot's sides).
TEST(GraphDrawing, EveryTextOfEveryKindIsDrawnWhole) {
    // The style counts add up to 64, so two sizes and two set counts make 256 drawings.
    for (const QSize size : {QSize(471, 372), QSize(1024, 512)}) {
        for (int sets : {1, 3}) {
            for (int type = 1; type <= 11; ++type) {
                for (int style = 0; style < kStyleCounts[type - 1]; ++style) {
                    SCOPED_TRACE(QStringLiteral("%1x%2, %3 sets, type %4 style %5")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(sets)
                                     .arg(type)
                                     .arg(style)
                                     .toStdString());
                    Graph graph;
                    fillSocialGroups(graph, sets);
                    graph.setGraphType(type);
                    graph.setGraphStyle(style);
                    graph.setDrawMode(Graph::kDraw);
                    const QList<chartstate::DrawnText> texts = graph.drawnTexts(size);
                    EXPECT_FALSE(texts.isEmpty());
                    for (const chartstate::DrawnText& text : texts) {
                        EXPECT_TRUE(text.readWhole() && QRectF(QPointF(0, 0), QSizeF(size)).contains(text.place))
                            << text.text.toStdString() << " drawn \"" << text.shown.toStdString() << "\"";
                    }
                }
            }
        }
    }
}

TEST(GraphDrawing, EachPointOwnsTheLineHalfwayToItsNeighbours) {
    // The segment midpoints are (1, 0) and (3, 1): piece 0 covers the line up to the first, piece
    // 1 lies between both, and piece 2 goes from its point back to the second.
    const std::vector<QPointF> points = {{0, 0}, {2, 0}, {4, 2}};
    for (bool smooth : {false, true}) {
        for (bool closed : {false, true}) {
            SCOPED_TRACE(QStringLiteral("smooth %1 closed %2").arg(smooth).arg(closed).toStdString());
            const std::vector<QPainterPath> pieces = linePieces(points, smooth, closed);
            ASSERT_EQ(pieces.size(), points.size());
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                // A piece with two neighbours is made of two strokes, both starting at its own
                // point and going outwards, so it holds two moves.
                int starts = 0;
                for (int e = 0; e < pieces[i].elementCount(); ++e) {
                    const QPainterPath::Element element = pieces[i].elementAt(e);
                    if (element.isMoveTo()) {
                        EXPECT_EQ(QPointF(element), points[i]) << "piece " << i;
                        ++starts;
                    }
                }
                // The first and last points of an open line have one neighbour.
                EXPECT_EQ(starts, closed || (i > 0 && i + 1 < pieces.size()) ? 2 : 1) << "piece " << i;
            }
            if (!smooth && !closed) {
                // Halfway from (0, 0) to (2, 0). In this case piece 0 has a single straight
                // stroke, so its current position is that stroke's end.
                EXPECT_EQ(pieces[0].currentPosition(), QPointF(1, 0));
            }
        }
    }
}

}  // namespace
}  // namespace kestrane::graph
