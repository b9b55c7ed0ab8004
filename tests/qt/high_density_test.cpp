// The window on a high-density screen (two device pixels to a pixel): texts drawn at the
// screen's density rather than drawn small and scaled up, pictures in their places, and the
// chart's marks over their bars.
#include "view_fixture.h"

#include "qt/chart_view.h"

namespace kelvarn::test {
namespace {

constexpr int density = 2;

bool isGreen(QRgb pixel) {
    return qGreen(pixel) >= 64 && qRed(pixel) <= 32 && qBlue(pixel) <= 32;
}

class HighDensity : public ViewTest {
protected:
    // The window as a screen of this density shows it.
    QImage render(int dpr) {
        QImage image(QSize(layout::clientWidth, layout::clientHeight) * dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::magenta);
        view.render(&image);
        image.setDevicePixelRatio(1);
        return image;
    }

    static QRect greenBounds(const QImage& image, const QRect& area) {
        QRect bounds;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (isGreen(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
        return bounds;
    }
};

TEST_F(HighDensity, LabelTextIsDrawnAtTheScreensDensityNotScaledUp) {
    const QImage normal = render(1);
    const QImage dense = render(density);
    const QRect label = view.painted("Label1").rect;
    const QRect area(label.topLeft() * density, label.size() * density);

    // The caption stands where it stands at one pixel a pixel, twice as large.
    const QRect small = greenBounds(normal, label);
    const QRect large = greenBounds(dense, area);
    ASSERT_FALSE(small.isEmpty());
    EXPECT_NEAR(large.left(), small.left() * density, density + 1);
    EXPECT_NEAR(large.top(), small.top() * density, density + 1);
    EXPECT_NEAR(large.width(), small.width() * density, 2 * density + 2);
    EXPECT_NEAR(large.height(), small.height() * density, 2 * density + 2);

    // Drawn anew, not the small caption with each pixel doubled: the outlines differ.
    const QImage doubled = normal.scaled(normal.size() * density);
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            differing += isGreen(dense.pixel(x, y)) != isGreen(doubled.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(differing, small.width() * 2) << "the caption looks scaled up";
}

TEST_F(HighDensity, APictureCoversItsControlTwiceAsLarge) {
    hideEverything();
    form.player.Visible = true;
    form.player.Left = 100;
    form.player.Top = 60;
    view.setPicture("player", solidPicture(50, 50, QColor(200, 40, 40)));
    view.sync();
    const QImage dense = render(density);
    const auto red = [&](int x, int y) { return qRed(dense.pixel(x, y)) > 150; };
    // Inside the control's 41 x 41 pixels, and not a device pixel beyond them.
    EXPECT_TRUE(red(100 * density, 60 * density));
    EXPECT_TRUE(red(141 * density - 1, 101 * density - 1));
    EXPECT_FALSE(red(141 * density, 80 * density));
    EXPECT_FALSE(red(120 * density, 101 * density));
    EXPECT_FALSE(red(100 * density - 1, 80 * density));
}

TEST_F(HighDensity, ChartMarksStandOverTheirBars) {
    form.Chart1.View3D = false;
    form.Chart1.Visible = true;
    form.Chart1.Title.assign(1, "Analysis of codefield to get access to VIZ intelligence room");
    form.Series1.Clear();
    for (double bar : {8, 25, 4, 15, 2, 35, 13, 28, 7, 12})
        form.Series1.Add(bar, "", clTeeColor);
    view.sync();
    QApplication::processEvents();

    const QImage dense = render(density);
    ChartView* chart = view.chartView();
    const QPoint origin =
        chart->mapTo(&view, QPoint(0, 0)) + chart->viewport()->mapTo(chart, QPoint(0, 0));
    const QList<ChartView::Mark> marks = chart->marks();
    ASSERT_EQ(marks.size(), 10);
    for (const ChartView::Mark& mark : marks) {
        const auto at = [&](QPointF p) { return dense.pixel(((p + origin) * density).toPoint()); };
        // The mark's pale box a little inside its left edge, over the bar's centre.
        const QPointF inBox(mark.box.left() + 2, mark.box.center().y());
        EXPECT_GT(qBlue(at(inBox)), 180) << mark.text.toStdString();
        // The connector halfway between the bar and the mark.
        const QRgb connector = at(mark.connector.center());
        EXPECT_TRUE(qGreen(connector) >= 100 && qRed(connector) <= 40) << mark.text.toStdString();
        // The bar just below its top.
        EXPECT_TRUE(isGreen(at(mark.barTop + QPointF(0, 3)))) << mark.text.toStdString();
    }
}

} // namespace
} // namespace kelvarn::test
