// The analysis chart: one bar series, flat, with a mark above each bar that reads the bar's X
// value, joined to the bar's top by a short connector.
#pragma once

#include "core/form/controls.h"

#include <QChartView>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
class QBarSeries;
class QBarSet;
class QValueAxis;
QT_END_NAMESPACE

namespace kelvarn {

class ChartView : public QChartView {
    Q_OBJECT

public:
    // A mark as drawn, in the chart's scene coordinates (those of the view's viewport).
    struct Mark {
        QString text;
        QPointF barTop;   // where the bar ends, at its centre
        QLineF connector; // from the bar's top up to the mark
        QRectF box;       // the mark itself
    };

    explicit ChartView(QWidget* parent = nullptr);

    // Shows these title lines and points; does nothing when they are what is shown already.
    void setData(const std::vector<std::string>& title, const std::vector<TChartPoint>& points);

    QBarSeries* barSeries() const { return series_; }
    QBarSet* barSet() const { return set_; }
    QValueAxis* valueAxis() const { return axisY_; }
    QList<Mark> marks() const;

    // The chart as the window shows it at this zoom: laid out at its own size and drawn larger
    // or smaller, text and all.
    void setZoom(qreal zoom);

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QBarSeries* series_;
    QBarSet* set_;
    QValueAxis* axisX_;
    QValueAxis* axisY_;
    qreal zoom_ = 1;
    bool applied_ = false;
    bool attached_ = false; // the series and its axes are in the chart
    std::vector<std::string> title_;
    std::vector<double> xs_;
    std::vector<double> ys_;
};

} // namespace kelvarn
