#pragma once

#include "chartstate/chart_model.h"
#include "chartstate/diag/chart_content.h"
#include "chartstate/drawn_text.h"
#include "platform/status.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <memory>

namespace kestrane::chartstate {

class ChartScene;

// The chart control: a chart model drawn with Qt Charts. The operations on the
// chart's content (DefineGroupDataSet, GPlotLineColor, SLegendStrings,
// TitleString, AxisAutoAxis) are the model's: they change the model only, and
// UpdateGraph redraws from it. The control's extent follows its size on screen
// and is what a save writes.
class DIAG : public QWidget {
    Q_OBJECT

public:
    // index is the control's element number in its control array, sent with Click.
    explicit DIAG(int index = 0, QWidget* parent = nullptr);
    ~DIAG() override;

    int index() const { return index_; }

    const ChartModel& model() const { return model_; }
    ChartModel& model() { return model_; }
    // Takes a whole state and redraws.
    void setModel(const ChartModel& model);

    // Loads a chart-state file (see chartstate::SerializeLoadFile) and redraws
    // when it was read; fails when it could not be opened or was damaged.
    Status SerializeLoadFile(const QString& sFilename);
    // Saves the state with the control's current extent.
    Status SerializeSaveFile(const QString& sFilename) const;

    // Rebuilds the drawing from the model and repaints.
    void UpdateGraph();

    // Puts the chart's picture (at the control's size) on the clipboard.
    bool CopyToClipboard() const;

    // The chart drawn into a new image of the given size; an empty size means
    // the control's size on screen.
    QImage renderImage(QSize size = QSize()) const;

    // What the chart shows, for a drawing laid out for paper (paper_chart.h).
    const ChartContent& content() const;

    // The chart drawn into a new image of the given size as the control would
    // draw itself at that size: its texts, lines and legend grow with it, in
    // the proportion of that size to the control's own (the enlarged view).
    QImage enlargedImage(QSize size) const;
    // The texts enlargedImage draws at that size, with their fonts and places.
    QList<DrawnText> enlargedTexts(QSize size) const;

    // The texts the chart draws at the given size (an empty size: the
    // control's size on screen).
    QList<DrawnText> drawnTexts(QSize size = QSize()) const;

    // The extent, in pixels of this screen.
    QSize sizeHint() const override;

signals:
    // A left click on the chart, with the control's index.
    void Click(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Once placed, the control's extent is its size on screen.
    void extentFromSize();
    // How much larger than the control a drawing of the given size is.
    double enlargement(QSize size) const;

    int index_;
    ChartModel model_;
    std::unique_ptr<ChartScene> scene_;
};

}  // namespace kestrane::chartstate
