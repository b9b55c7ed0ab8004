/*
 * Lays out values as bars at positions 0, 1, 2 and so on, and paints each bar's X value over the
 * finished chart. setData compares its input with the title_, xs_ and ys_ it kept and hands Qt
 * only what differs. marks works out the mark positions anew from those values and the current
 * layout, and drawForeground paints them. The series and axes are filled from the constructor on
 * but join the chart at the first showEvent. Zoom is left to the view's transform, so layout and
 * marks stay in unzoomed units.
 */
#include "qt/chart_view.h"

#include "qt/text.h"
#include "view/chart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QTransform>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace kelvarn {

namespace {

QColor qcolour(layout::Colour c) {
    return {c.r, c.g, c.b};
}

const QColor barColour = qcolour(chart::barColour);
const QColor connectorColour = qcolour(chart::connectorColour);
const QColor textColour = qcolour(chart::textColour);
const QColor markFill = qcolour(chart::markFill);

QFont chartFont(int pixels) {
    QFont font(QString::fromLatin1(chart::font.data(), static_cast<qsizetype>(chart::font.size())));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

ChartView::ChartView(QWidget* parent)
    : QChartView(parent), series_(new QBarSeries(this)), set_(new QBarSet(QStringLiteral("Bar"))),
      axisX_(new QValueAxis(this)), axisY_(new QValueAxis(this)) {
    QChart* c = chart();
    c->setBackgroundBrush(Qt::black);
    c->setBackgroundRoundness(0);
    c->setBackgroundPen(Qt::NoPen);
    c->setPlotAreaBackgroundVisible(false);
    c->legend()->hide();
    c->setAnimationOptions(QChart::NoAnimation);

    set_->setColor(barColour);
    set_->setPen(Qt::NoPen);
    series_->append(set_);
    series_->setBarWidth(chart::barWidth);

    for (QValueAxis* axis : {axisX_, axisY_}) {
        axis->setLabelsFont(chartFont(chart::labelPixels));
        axis->setLabelsBrush(textColour);
        axis->setLinePen(QPen(qcolour(chart::axisLineColour)));
        axis->setGridLinePen(QPen(qcolour(chart::gridColour)));
        axis->setTickType(QValueAxis::TicksDynamic);
        // Ticks are counted from 0 in steps of the interval: with a step of 5 and a range of -3 to
        // 12 they fall at 0, 5 and 10.
        axis->setTickAnchor(0);
        axis->setLabelFormat(QStringLiteral("%g"));
    }
    axisX_->setTickInterval(1);
    axisX_->setGridLineVisible(false);

    setBackgroundBrush(Qt::black);
    setFrameShape(QFrame::NoFrame);
    setRubberBand(QChartView::NoRubberBand);
    setDragMode(QGraphicsView::NoDrag);
    setInteractive(false);
    setFocusPolicy(Qt::NoFocus);
    setData({}, {});
}

void ChartView::showEvent(QShowEvent* event) {
    // The series and its axes join the chart when it is first shown, and its title gets its
    // font: laid out while hidden, as it is from the title screen on, they would cost start-up
    // time and memory for nothing.
    if (!attached_) {
        attached_ = true;
        QChart* c = chart();
        c->setTitleFont(chartFont(chart::titlePixels));
        c->setTitleBrush(textColour);
        // attachAxis takes effect only when the series and the axis are both in the chart, so it
        // comes last.
        c->addSeries(series_);
        c->addAxis(axisX_, Qt::AlignBottom);
        c->addAxis(axisY_, Qt::AlignLeft);
        series_->attachAxis(axisX_);
        series_->attachAxis(axisY_);
    }
    QChartView::showEvent(event);
}

void ChartView::setZoom(qreal zoom) {
    if (zoom == zoom_) return;
    zoom_ = zoom;
    setTransform(QTransform::fromScale(zoom, zoom));
    resizeEvent(nullptr);
}

// A null event means that only the zoom changed; that call goes on even at zoom 1, to undo an
// earlier zoom's layout. At zoom 1.5 a view of 600 by 300 gets a chart of 400 by 200, which the
// transform draws at 600 by 300. The zoom must be above zero, as the size is divided by it.
void ChartView::resizeEvent(QResizeEvent* event) {
    if (event) QChartView::resizeEvent(event);
    if (zoom_ == 1 && event) return;
    // The chart keeps the size of its control; the view's transform shows it at the zoom.
    chart()->resize(QSizeF(size()) / zoom_);
    // QChartView's own resize raises the view's minimum size to the chart's, which would keep a
    // view zoomed below 1 from shrinking.
    setMinimumSize(0, 0);
    setSceneRect(chart()->geometry());
}

void ChartView::setData(const std::vector<std::string>& title,
                        const std::vector<TChartPoint>& points) {
    const auto same = [&] {
        if (title != title_ || points.size() != ys_.size()) return false;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (points[i].X != xs_[i] || points[i].Y != ys_[i]) return false;
        return true;
    };
    // The constructor's call with no data equals the empty fields; without this flag it would
    // return early and leave the axes without their range and step.
    const bool first = !applied_;
    applied_ = true;
    if (!first && same()) return;

    std::vector<double> xs, ys;
    for (const TChartPoint& p : points) {
        xs.push_back(p.X);
        ys.push_back(p.Y);
    }

    if (title != title_ || first) {
        QStringList lines;
        for (const std::string& line : title)
            lines << toDisplay(line);
        chart()->setTitle(lines.join(QLatin1Char('\n')));
        title_ = title;
    }

    // The bars depend on the Y values alone; a change of X values only reaches the marks, through
    // the repaint at the end.
    if (ys != ys_ || first) {
        set_->remove(0, set_->count());
        QList<qreal> values;
        for (double y : ys)
            values << y;
        set_->append(values);

        const chart::IndexRange index = chart::indexRange(ys.size());
        axisX_->setRange(index.low, index.high);
        const chart::Axis axis = chart::valueAxis(ys);
        axisY_->setRange(axis.low, axis.high);
        axisY_->setTickInterval(axis.step);
    }
    xs_ = std::move(xs);
    ys_ = std::move(ys);
    viewport()->update();
}

QList<ChartView::Mark> ChartView::marks() const {
    QList<Mark> out;
    const QFont font = chartFont(chart::labelPixels);
    const QFontMetricsF metrics(font);
    for (std::size_t i = 0; i < ys_.size(); ++i) {
        Mark mark;
        mark.text = QString::number(xs_[i]);
        const QPointF value(static_cast<double>(i), ys_[i]);
        mark.barTop = chart()->mapToScene(chart()->mapToPosition(value, series_));
        const QPointF end = mark.barTop - QPointF(0, chart::connectorLength);
        mark.connector = QLineF(mark.barTop, end);
        const double width = metrics.horizontalAdvance(mark.text) + 6;
        const double height = metrics.height() + 2;
        // Centred on top of the connector: for an end at (100, 70) and a box of 30 by 16, x runs
        // from 85 to 115 and y from 54 to 70.
        mark.box = QRectF(end.x() - width / 2, end.y() - height, width, height);
        out << mark;
    }
    return out;
}

void ChartView::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    // The painter and the marks both use scene coordinates, so the marks scale with the zoom.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setFont(chartFont(chart::labelPixels));
    for (const Mark& mark : marks()) {
        painter->setPen(QPen(connectorColour, 1));
        painter->drawLine(mark.connector);
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(markFill);
        painter->drawRect(mark.box);
        painter->drawText(mark.box, Qt::AlignCenter, mark.text);
    }
    painter->restore();
}

} // namespace kelvarn
