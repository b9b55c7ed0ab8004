// The control kinds of the window: each holds only what the game reads or writes.
// Widths, fonts and colours that the game never changes live in the view's layout table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvarn {

struct TControl {
    bool Visible = false;
    int Left = 0;
    int Top = 0;
};

struct TLabel : TControl {
    std::string Caption;
    int FontSize = 0; // points
};

struct TImage : TControl {};

struct TButton : TControl {};

struct TEdit : TControl {
    std::string Text;
};

// A multi-line text box. Lines are appended one at a time; the view shows each appended line
// at once and keeps the newest in view.
struct TMemo : TControl {
    std::vector<std::string> Lines;
    int Height = 0;
    // Counts the times the memo was emptied, so that a view can tell an emptied-and-refilled
    // memo from one that only grew.
    std::uint64_t ClearCount = 0;

    void Clear() {
        Lines.clear();
        ++ClearCount;
    }
    void Add(std::string line) { Lines.push_back(std::move(line)); }
};

struct TTimer {
    bool Enabled = false;
    int Interval = 0; // milliseconds
};

// One point of a bar series: its X value is the number of points the series held before it.
struct TChartPoint {
    double X = 0;
    double Y = 0;
    std::string Label;
    std::uint32_t Color = 0;
};

struct TBarSeries {
    std::vector<TChartPoint> Points;

    void Clear() { Points.clear(); }
    void Add(double value, std::string label, std::uint32_t color) {
        Points.push_back({static_cast<double>(Points.size()), value, std::move(label), color});
    }
};

struct TChart : TControl {
    bool View3D = true;
    std::vector<std::string> Title;
};

// The colour value with which a point is drawn in its series' own colour.
inline constexpr std::uint32_t clTeeColor = 0x20000000;

} // namespace kelvarn
