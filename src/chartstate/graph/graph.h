#pragma once

#include "chartstate/drawn_text.h"
#include "chartstate/graph/graph_data.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <optional>

namespace kestrane::graph {

// The graph control: data sets of points drawn as one of eleven kinds of
// graph, in one of its styles, with QPainter only. The program fills it
// member by member (NumPoints, NumSets, ThisSet, GraphData, ColorData,
// LabelText, LegendText...) and shows it with DrawMode 2; what is on screen
// changes only then, or when DrawMode 1 clears it.
class Graph : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int DrawMode READ DrawMode WRITE setDrawMode)
    Q_PROPERTY(int NumPoints READ NumPoints WRITE setNumPoints)
    Q_PROPERTY(int NumSets READ NumSets WRITE setNumSets)
    Q_PROPERTY(int ThisSet READ ThisSet WRITE setThisSet)
    Q_PROPERTY(int GraphType READ GraphType WRITE setGraphType)
    Q_PROPERTY(int GraphStyle READ GraphStyle WRITE setGraphStyle)
    Q_PROPERTY(int FontUse READ FontUse WRITE setFontUse)
    Q_PROPERTY(int FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(QString QuickData READ QuickData)

public:
    // The drawing modes the program uses.
    static constexpr int kClear = 1;
    static constexpr int kDraw = 2;
    static constexpr int kCopy = 4;

    explicit Graph(QWidget* parent = nullptr);

    // 1 clears the graph on screen, 2 draws it from its data, 4 puts its
    // picture on the clipboard; other modes do nothing.
    void setDrawMode(int mode);
    int DrawMode() const { return drawMode_; }
    // 1 discards the data (values, colours, labels, legend).
    void setDataReset(int reset);

    void setNumPoints(int count) { data_.setNumPoints(count); }
    int NumPoints() const { return data_.NumPoints(); }
    void setNumSets(int count) { data_.setNumSets(count); }
    int NumSets() const { return data_.NumSets(); }
    void setThisSet(int set) { data_.setThisSet(set); }
    int ThisSet() const { return data_.ThisSet(); }
    void setGraphData(double value) { data_.setGraphData(value); }
    void setColorData(int colour) { data_.setColorData(colour); }
    void setLabelText(const QString& text) { data_.setLabelText(text); }
    void setLegendText(const QString& text) { data_.setLegendText(text); }
    void setFontUse(int use) { data_.setFontUse(use); }
    int FontUse() const { return data_.FontUse(); }
    void setFontSize(int size) { data_.setFontSize(size); }
    int FontSize() const { return data_.FontSize(); }
    void setGraphType(int type) { data_.setGraphType(type); }
    int GraphType() const { return data_.GraphType(); }
    void setGraphStyle(int style) { data_.setGraphStyle(style); }
    int GraphStyle() const { return data_.GraphStyle(); }

    // The data as the program filled it.
    const GraphData& data() const { return data_; }
    // The data as text (see GraphData::quickData).
    QString QuickData() const { return data_.quickData(); }
    // The legend entries on screen, in order; empty when the graph is clear.
    QStringList legendEntries() const;

    // A short text written across the middle of the graph while it is clear
    // (DrawMode 1), to tell why there is nothing to draw; empty for none.
    // It stays until it is changed.
    void setNote(const QString& text);
    // The note as the screen shows it: empty while the graph is drawn.
    QString shownNote() const { return shown_ ? QString() : note_; }

    // The graph as drawn on screen, at the control's size.
    QImage Picture() const { return renderImage(); }
    // The graph as drawn on screen, into a new image of `size` (the
    // control's size when empty); a null image for an empty size.
    QImage renderImage(QSize size = QSize()) const;
    // The graph drawn as at `size` on screen into an image `pixelRatio` times
    // as fine (for print); null for an empty size or a ratio not above 0.
    QImage renderImage(QSize size, qreal pixelRatio) const;
    // Draws the graph as shown on screen into `area` of any paint device
    // (printer, PDF writer), as vectors; each text drawn is added to `texts`
    // when given, with the room it had.
    void paintPicture(QPainter& painter, const QRectF& area, QList<chartstate::DrawnText>* texts = nullptr) const;
    // The texts the graph draws as shown on screen at `size` (the control's
    // size when empty), note included.
    QList<chartstate::DrawnText> drawnTexts(QSize size = QSize()) const;

signals:
    // The user double-clicked the graph.
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    GraphData data_;
    std::optional<GraphData> shown_;
    QString note_;
    int drawMode_ = 0;
};

}  // namespace kestrane::graph
