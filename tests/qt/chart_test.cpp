// The analysis chart as door 2 sets it up: its title, ten green bars, no legend, and above each
// bar a mark reading its index, joined to the bar's top by an 8-pixel connector.
#include "view_fixture.h"

#include "qt/chart_view.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QValueAxis>

#include <array>

namespace kelvarn::test {
namespace {

constexpr std::array<double, 10> bars{8, 25, 4, 15, 2, 35, 13, 28, 7, 12};

class Chart : public ViewTest {
protected:
    // The chart as the door 2 sequence leaves it before asking for the code.
    void plot() {
        form.Chart1.View3D = false;
        form.Chart1.Visible = true;
        form.Chart1.Title.clear();
        form.Chart1.Title.emplace_back(
            "Analysis of codefield to get access to VIZ intelligence room");
        form.Series1.Clear();
        for (double bar : bars)
            form.Series1.Add(bar, "", clTeeColor);
        view.sync();
        QApplication::processEvents(); // lays the chart out
    }
    ChartView* chart() { return view.chartView(); }
};

TEST_F(Chart, ShowsTheTitleAndTenGreenBarsWithoutLegend) {
    EXPECT_FALSE(chart()->isVisible());
    plot();
    ASSERT_TRUE(chart()->isVisible());
    EXPECT_EQ(chart()->geometry(), QRect(8, 88, 457, 281));
    EXPECT_EQ(chart()->chart()->title(),
              "Analysis of codefield to get access to VIZ intelligence room");
    EXPECT_FALSE(chart()->chart()->legend()->isVisible());
    ASSERT_EQ(chart()->chart()->series().size(), 1);
    ASSERT_EQ(chart()->barSeries()->barSets().size(), 1);
    QBarSet* set = chart()->barSet();
    ASSERT_EQ(set->count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(set->at(i), bars[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(set->color(), QColor(0, 128, 0));
    EXPECT_DOUBLE_EQ(chart()->barSeries()->barWidth(), 0.5);
    EXPECT_LE(chart()->valueAxis()->min(), 0);
    EXPECT_GE(chart()->valueAxis()->max(), 35);
}

TEST_F(Chart, MarksReadTheIndexesAboveTheirBarsOnEightPixelConnectors) {
    plot();
    const QList<ChartView::Mark> marks = chart()->marks();
    ASSERT_EQ(marks.size(), 10);
    const QImage image = chart()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < 10; ++i) {
        const ChartView::Mark& m = marks[i];
        EXPECT_EQ(m.text, QString::number(i));
        if (i > 0) {
            EXPECT_GT(m.barTop.x(), marks[i - 1].barTop.x());
        }
        EXPECT_EQ(m.connector.p1(), m.barTop);
        EXPECT_DOUBLE_EQ(m.connector.length(), 8.0);
        EXPECT_DOUBLE_EQ(m.connector.p2().x(), m.barTop.x());
        EXPECT_LT(m.connector.p2().y(), m.barTop.y());
        EXPECT_DOUBLE_EQ(m.box.bottom(), m.connector.p2().y());
        EXPECT_NEAR(m.box.center().x(), m.barTop.x(), 0.5);

        // The bar as drawn ends where the mark's connector starts.
        const QPoint inBar = (m.barTop + QPointF(0, 3)).toPoint();
        const QPoint onConnector = (m.barTop - QPointF(0, 4)).toPoint();
        EXPECT_EQ(QColor(image.pixel(inBar)), QColor(0, 128, 0)) << i;
        bool connectorSeen = false;
        for (int dx = -1; dx <= 1; ++dx)
            connectorSeen |= QColor(image.pixel(onConnector + QPoint(dx, 0))) == QColor(0, 128, 64);
        EXPECT_TRUE(connectorSeen) << i;
    }
    // Taller bars have their marks higher.
    EXPECT_LT(marks[5].barTop.y(), marks[1].barTop.y());
    EXPECT_LT(marks[1].barTop.y(), marks[0].barTop.y());
}

TEST_F(Chart, ASecondPlotStillHasTenBars) {
    plot();
    plot();
    EXPECT_EQ(chart()->barSet()->count(), 10);
    EXPECT_EQ(chart()->marks().size(), 10);
}

TEST_F(Chart, OuterBarsMeetThePlotEdges) {
    plot();
    const QRectF plotArea = chart()->chart()->plotArea();
    const QList<ChartView::Mark> marks = chart()->marks();
    const double step = marks[1].barTop.x() - marks[0].barTop.x();
    // Each bar is half a step wide; the first begins at the left edge, the last ends at the right.
    EXPECT_NEAR(marks.front().barTop.x() - step / 4, plotArea.left(), 1.0);
    EXPECT_NEAR(marks.back().barTop.x() + step / 4, plotArea.right(), 1.0);
}

// The chart takes in its series when it first appears; what was plotted while it was hidden is
// what it shows then, exactly as when plotted in view.
TEST_F(Chart, PlottedWhileHiddenShowsTheSameWhenItAppears) {
    plot();
    const QList<ChartView::Mark> shown = chart()->marks();
    const double low = chart()->valueAxis()->min(), high = chart()->valueAxis()->max();

    TForm1 hiddenForm(platform);
    FormView hiddenView(hiddenForm, "P_kelvarn");
    hiddenView.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hiddenView));
    hiddenForm.Chart1.Title = form.Chart1.Title;
    hiddenForm.Series1.Points = form.Series1.Points;
    hiddenView.sync();
    QApplication::processEvents();
    ASSERT_FALSE(hiddenView.chartView()->isVisible());
    hiddenForm.Chart1.Visible = true;
    hiddenView.sync();
    QApplication::processEvents();

    ChartView* late = hiddenView.chartView();
    ASSERT_TRUE(late->isVisible());
    EXPECT_EQ(late->chart()->series().size(), 1);
    EXPECT_EQ(late->valueAxis()->min(), low);
    EXPECT_EQ(late->valueAxis()->max(), high);
    const QList<ChartView::Mark> marks = late->marks();
    ASSERT_EQ(marks.size(), shown.size());
    for (qsizetype i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].text, shown[i].text) << i;
        EXPECT_EQ(marks[i].barTop, shown[i].barTop) << i;
    }
}

} // namespace
} // namespace kelvarn::test
