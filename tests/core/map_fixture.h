// A window on the fake platform, with helpers to put the game on one of its maps and walk.
#pragma once

#include "core/form/form.h"
#include "fake_platform.h"
#include "story_dir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvarn::testing {

// The window and the platform it runs on.
struct Game {
    FakePlatform platform;
    TForm1 form{platform};

    // The figure at a position, shown.
    void placePlayer(int left, int top) {
        form.player.Left = left;
        form.player.Top = top;
        form.player.Visible = true;
    }

    // The outdoor map as the arrival leaves it: the figure on the start point, the patrol
    // picture running left at 408, Timer2 on.
    void arriveOutdoors() {
        form.Backgroundout.Visible = true;
        placePlayer(408, 408);
        form.MovinGuard2.Visible = true;
        form.Timer2.Enabled = true;
    }

    // The indoor map with the figure on the start point and no patrol picture shown.
    void showIndoors() {
        form.Backgroundin.Visible = true;
        placePlayer(408, 408);
    }

    void press(std::uint16_t key, int times = 1) {
        for (int i = 0; i < times; ++i)
            form.FormKeyDown(key);
    }

    // One 100 ms round of the patrol: each enabled patrol timer ticks once.
    void tickPatrol(int rounds = 1) {
        for (int i = 0; i < rounds; ++i) {
            if (form.Timer2.Enabled) form.Timer2Timer();
            if (form.Timer3.Enabled) form.Timer3Timer();
        }
    }

    int spottedMessages() const { return platform.count("message you have been spotted!"); }
    int codeBoxes() const { return platform.count("input Codefield|Enter the right code| -> "); }
};

// The lines of a codefield file: "<prefix> 1" .. "<prefix> n".
inline std::vector<std::string> numberedLines(const std::string& prefix, int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i)
        lines.push_back(prefix + " " + std::to_string(i));
    return lines;
}

// Both codefield files, one line more than either door reads.
inline void writeCodefields(const StoryDir& dir) {
    dir.writeLines("codedoor1.txt", "door1 line", 11);
    dir.writeLines("codedoor2.txt", "door2 line", 22);
}

} // namespace kelvarn::testing
