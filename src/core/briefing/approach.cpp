// The helicopter approach: one pixel a tick over the city, six captions, then the outdoor map.
#include "core/form/form.h"

#include <array>

namespace kelvarn {

namespace {

constexpr int arrivalLeft = 580;
constexpr int stepPause = 20;
constexpr int hideCaptionLeft = 575;

// The flight positions at which the explanation lines appear, line 1 first.
constexpr auto captionLefts = std::to_array({10, 110, 220, 330, 440, 540});

} // namespace

void TForm1::Timer1Timer() {
    Bind(BriefingFile, "explanation.txt");
    Open(BriefingFile);

    if (Heli.Left >= arrivalLeft) {
        Timer1.Enabled = false;
    } else {
        Heli.Left = Heli.Left + 1;
        platform_.Sleep(stepPause);
    }

    std::array<std::string, captionLefts.size()> lines;
    for (auto& line : lines)
        line = ReadLine(BriefingFile);

    for (std::size_t i = 0; i < captionLefts.size(); ++i) {
        if (Heli.Left == captionLefts[i]) labexpl.Caption = lines[i];
    }
    if (Heli.Left == hideCaptionLeft) labexpl.Visible = false;

    // The tick that reaches 580 and the tick after it both run the arrival.
    if (Heli.Left == arrivalLeft) {
        Backgroundout.Visible = true;
        Boston.Visible = false;
        Heli.Visible = false;
        toStartPoint();
        player.Visible = true;
        MovinGuard2.Visible = true;
        Timer2.Enabled = true;
    }
}

} // namespace kelvarn
