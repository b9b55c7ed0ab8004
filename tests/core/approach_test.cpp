// The helicopter approach: Timer1Timer tick by tick, from the city to the outdoor map.
#include "core/form/dispatch.h"
#include "core/form/form.h"
#include "fake_platform.h"
#include "form_snapshot.h"
#include "story_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelvarn {
namespace {

using formstate::changed;
using formstate::names;
using formstate::snapshot;

using Lines = std::vector<std::string>;

struct CaptionPoint {
    int left;
    int line; // 1 .. 6
};

// Where each explanation line appears.
constexpr CaptionPoint captionPoints[] = {{10, 1},  {110, 2}, {220, 3},
                                          {330, 4}, {440, 5}, {540, 6}};

std::string explanationLine(const std::string& prefix, int line) {
    return prefix + " " + std::to_string(line);
}

// Everything the arrival sets, and the helicopter's step that leads to it.
const std::vector<std::string> arrivalEffects{
    "Backgroundout.Visible", "Boston.Visible",      "Heli.Visible",  "player.Left", "player.Top",
    "player.Visible",        "MovinGuard2.Visible", "Timer2.Enabled"};

// Lets a test add the one field that is particular to its tick to the shared arrivalEffects. The
// left side is taken by value, so the shared list itself stays unchanged.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each test gets a new fixture, so no flight carries over into the next test. The form is
// constructed with the platform, so fake must stay declared before form.
class Approach : public ::testing::Test {
protected:
    StoryDir dir;
    FakePlatform fake;
    TForm1 form{fake};

    // Puts a test at the start of the flight: a six-line explanation file, and the click that
    // turns Timer1 on. Tests that begin further along set Heli.Left themselves afterwards.
    void SetUp() override {
        dir.writeLines("explanation.txt", "expl", 6);
        form.btntakeClick();
        // As the earlier ticks of the flight left it.
        Bind(form.BriefingFile, "explanation.txt");
    }

    // One tick of Timer1, run as the window runs it: gives the error display's text, if any.
    std::optional<std::string> tick() {
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // so only compile in functions that return void.
        EXPECT_TRUE(form.Timer1.Enabled) << "Timer1 ticks only while it is on";
        return runHandler([&] { form.Timer1Timer(); });
    }

    // Checks the values the arrival sets, where arrivalEffects only names the fields. Heli.Left
    // and Timer1.Enabled are left to the callers, because the first arrival tick moves the
    // helicopter and leaves the timer on, while the one after it does the reverse.
    void expectArrived() {
        EXPECT_TRUE(form.Backgroundout.Visible);
        EXPECT_FALSE(form.Boston.Visible);
        EXPECT_FALSE(form.Heli.Visible);
        EXPECT_EQ(form.player.Left, 408);
        EXPECT_EQ(form.player.Top, 408);
        EXPECT_TRUE(form.player.Visible);
        EXPECT_TRUE(form.MovinGuard2.Visible);
        EXPECT_TRUE(form.Timer2.Enabled);
    }
};

TEST_F(Approach, FullFlightFromZeroTakes581TicksAnd580PausesOf20Ms) {
    ASSERT_EQ(form.Heli.Left, 0);
    Lines captions;
    int ticks = 0;
    // The bound of 1000 ends the loop should Timer1 never turn itself off, so the test fails on
    // its tick count instead of hanging.
    while (form.Timer1.Enabled && ticks < 1000) {
        ASSERT_FALSE(tick().has_value());
        ++ticks;
        // Keeps a caption only when it differs from the last one kept, so hundreds of ticks shrink
        // to the sequence shown. The first tick always adds its caption, which is the empty one at
        // Left 1.
        if (captions.empty() || captions.back() != form.labexpl.Caption)
            captions.push_back(form.labexpl.Caption);
    }

    // 580 ticks move the helicopter one pixel each, from 0 to 580, and each pauses once. One more
    // tick turns the timer off without a pause, hence 581 ticks but 580 sleeps, and 580 times 20
    // gives a clock of 11600.
    EXPECT_EQ(ticks, 581);
    EXPECT_EQ(fake.transcript(), Lines(580, "sleep 20"));
    EXPECT_EQ(fake.clock(), 11600);
    EXPECT_EQ(form.Heli.Left, 580);
    EXPECT_EQ(form.Heli.Top, 8);
    EXPECT_EQ(captions, (Lines{"", "expl 1", "expl 2", "expl 3", "expl 4", "expl 5", "expl 6"}));
    EXPECT_FALSE(form.labexpl.Visible);
    expectArrived();
}

TEST_F(Approach, CaptionIsSetAtItsSixPointsOnlyAndTheLabelHiddenAt575) {
    int ticks = 0;
    while (form.Timer1.Enabled && ticks < 1000) {
        // Marked before each tick, so that a caption set anywhere else shows.
        form.labexpl.Caption = "-";
        ASSERT_FALSE(tick().has_value());
        ++ticks;
        // Read after the tick, so it is the position the step reached. The last tick does not
        // step: Left stays at 580, which is no caption point, and the mark must survive.
        const int left = form.Heli.Left;
        std::string expected = "-";
        for (const CaptionPoint& p : captionPoints)
            if (left == p.left) expected = explanationLine("expl", p.line);
        ASSERT_EQ(form.labexpl.Caption, expected) << "Heli.Left " << left;
        ASSERT_EQ(form.labexpl.Visible, left < 575) << "Heli.Left " << left;
    }
    EXPECT_EQ(ticks, 581);
}

TEST_F(Approach, FromNineToTenSetsLineOneAndFromTenToElevenLeavesIt) {
    form.Heli.Left = 9;
    form.labexpl.Caption = "before";

    ASSERT_FALSE(tick().has_value());
    EXPECT_EQ(form.Heli.Left, 10);
    EXPECT_EQ(form.labexpl.Caption, "expl 1");

    // Other lines in the file now: the caption still stays as it is between the points.
    dir.writeLines("explanation.txt", "changed", 6);
    // Had this tick set the caption again, it would read "changed 1" from the rewritten file.
    ASSERT_FALSE(tick().has_value());
    EXPECT_EQ(form.Heli.Left, 11);
    EXPECT_EQ(form.labexpl.Caption, "expl 1");
}

TEST_F(Approach, ExplanationIsReadAfreshFromItsFirstLineAtEveryTick) {
    for (const CaptionPoint& p : captionPoints) {
        // A different file before each tick: the tick must open it anew and read from its top.
        const std::string prefix = "at" + std::to_string(p.left);
        dir.writeLines("explanation.txt", prefix, 6);
        // One short of the point, so that the tick's own step lands on it. For the point at 110
        // the tick goes from 109 to 110 and must show "at110 2".
        form.Heli.Left = p.left - 1;

        ASSERT_FALSE(tick().has_value());

        EXPECT_EQ(form.labexpl.Caption, explanationLine(prefix, p.line)) << "Left " << p.left;
    }
}

TEST_F(Approach, StepComesBeforeThePauseAndTheCaptionAfterIt) {
    form.Heli.Left = 9;
    form.labexpl.Caption = "before";
    int pauses = 0;
    // The callback looks at the form in the middle of the tick, during the pause: Left has already
    // gone from 9 to 10, but the caption is still the old one.
    fake.onEvent = [&](const std::string& event) {
        ++pauses;
        EXPECT_EQ(event, "sleep 20");
        EXPECT_EQ(form.Heli.Left, 10);
        EXPECT_EQ(form.labexpl.Caption, "before");
    };

    ASSERT_FALSE(tick().has_value());

    // Without this count the test would pass even if the callback, and the checks in it, never
    // ran.
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(form.labexpl.Caption, "expl 1");
    EXPECT_EQ(form.Heli.Top, 8);
}

TEST_F(Approach, LabelIsHiddenAt575WithItsCaptionKept) {
    form.Heli.Left = 574;
    form.labexpl.Caption = "expl 6";

    ASSERT_FALSE(tick().has_value());
    EXPECT_EQ(form.Heli.Left, 575);
    EXPECT_FALSE(form.labexpl.Visible);
    EXPECT_EQ(form.labexpl.Caption, "expl 6");

    // A second tick, from 575 to 576, shows that the label stays hidden beyond the exact point.
    ASSERT_FALSE(tick().has_value());
    EXPECT_FALSE(form.labexpl.Visible);
    EXPECT_EQ(form.labexpl.Caption, "expl 6");
}

TEST_F(Approach, ArrivalAt580ShowsTheOutdoorMapWhileTimer1IsStillOn) {
    form.Heli.Left = 579;
    // The label is put in the state it has this late in the flight, so that it cannot appear among
    // the changes.
    form.labexpl.Visible = false;
    form.labexpl.Caption = "expl 6";
    const auto before = snapshot(form);
    fake.onEvent = [&](const std::string&) {
        // The arrival comes after the step's pause.
        EXPECT_FALSE(form.Backgroundout.Visible);
        EXPECT_TRUE(form.Heli.Visible);
    };

    ASSERT_FALSE(tick().has_value());

    // Compares the whole form, so a field changed beyond the listed ones fails the test too.
    EXPECT_EQ(changed(before, snapshot(form)), names(arrivalEffects + Lines{"Heli.Left"}));
    EXPECT_EQ(form.Heli.Left, 580);
    EXPECT_TRUE(form.Timer1.Enabled);
    expectArrived();
    EXPECT_EQ(form.MovinGuard2.Left, 408);
    EXPECT_EQ(fake.transcript(), Lines{"sleep 20"});
}

TEST_F(Approach, TickAfterArrivalStopsTimer1WithoutPauseAndRunsTheArrivalAgain) {
    form.Heli.Left = 579;
    ASSERT_FALSE(tick().has_value());
    (void)fake.takeTranscript();
    // Between the two ticks: the player has walked off, and every other effect is undone, so
    // that the second arrival must do each of them again.
    form.player.Left = 420;
    // The snapshot comparison sees only fields whose value differs, so each one must be moved off
    // its arrival value first. A player left at 408 would be missing from the changes even if the
    // tick had set it again.
    form.player.Top = 400;
    form.player.Visible = false;
    form.Backgroundout.Visible = false;
    form.Boston.Visible = true;
    form.Heli.Visible = true;
    form.MovinGuard2.Visible = false;
    form.Timer2.Enabled = false;
    form.labexpl.Caption = "kept";
    const auto before = snapshot(form);

    ASSERT_FALSE(tick().has_value());

    EXPECT_EQ(changed(before, snapshot(form)), names(arrivalEffects + Lines{"Timer1.Enabled"}));
    EXPECT_FALSE(form.Timer1.Enabled);
    EXPECT_EQ(form.Heli.Left, 580);
    expectArrived();
    EXPECT_EQ(form.labexpl.Caption, "kept");
    EXPECT_TRUE(fake.takeTranscript().empty());
}

TEST_F(Approach, SecondGameSkipsTheFlightAtItsFirstTick) {
    // As the first game left it: the helicopter at 580, the label hidden, the patrol elsewhere.
    form.Heli.Left = 580;
    form.Heli.Visible = false;
    form.Boston.Visible = false;
    form.labexpl.Visible = false;
    form.labexpl.Caption = "expl 6";
    form.MovinGuard2.Left = 300;
    form.player.Left = 420;
    form.player.Top = -5;
    form.Timer1.Enabled = false;
    // Starts the second game, which turns Timer1 back on. The snapshot follows the click, so only
    // the tick's own changes are compared.
    form.btntakeClick();
    const auto before = snapshot(form);

    ASSERT_FALSE(tick().has_value());

    EXPECT_EQ(changed(before, snapshot(form)), names(arrivalEffects + Lines{"Timer1.Enabled"}));
    EXPECT_FALSE(form.Timer1.Enabled);
    expectArrived();
    // The arrival shows the patrol but does not move it, so it stays at 300 where the first game
    // left it.
    EXPECT_EQ(form.MovinGuard2.Left, 300);
    EXPECT_EQ(form.labexpl.Caption, "expl 6");
    EXPECT_FALSE(form.labexpl.Visible);
    EXPECT_TRUE(fake.transcript().empty());
    EXPECT_EQ(fake.clock(), 0);
}

TEST_F(Approach, ShortExplanationGivesEmptyCaptions) {
    dir.write("explanation.txt", "only one\nand two\n");
    const Lines expected{"only one", "and two", "", "", "", ""};
    for (const CaptionPoint& p : captionPoints) {
        form.Heli.Left = p.left - 1;
        form.labexpl.Caption = "x";
        ASSERT_FALSE(tick().has_value());
        EXPECT_EQ(form.labexpl.Caption, expected[static_cast<std::size_t>(p.line - 1)])
            << "Left " << p.left;
    }
}

// A missing explanation.txt stops each tick before the helicopter moves, wherever it is.
class MissingExplanation : public Approach, public ::testing::WithParamInterface<int> {};

TEST_P(MissingExplanation, TickFailsWithoutEffectAndTheApproachResumesOnceTheFileIsBack) {
    const int left = GetParam();
    form.Heli.Left = left;
    dir.remove("explanation.txt");
    const auto before = snapshot(form);

    // The second attempt shows that one failed tick leaves nothing behind that changes how the
    // next one fails.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const auto error = tick();
        ASSERT_TRUE(error.has_value()) << "attempt " << attempt;
        EXPECT_EQ(*error, "File not found.");
        EXPECT_EQ(snapshot(form), before) << "attempt " << attempt;
        EXPECT_TRUE(form.Timer1.Enabled);
    }
    // No pause was recorded, so both ticks failed before reaching the step's sleep.
    EXPECT_TRUE(fake.transcript().empty());

    dir.writeLines("explanation.txt", "expl", 6);
    ASSERT_FALSE(tick().has_value());
    // Below 580 the tick flies on as usual; from 579 it reaches 580 with the timer still on. At
    // 580 there is no step left, so the tick stops the timer and arrives.
    if (left < 580) {
        EXPECT_EQ(form.Heli.Left, left + 1);
        EXPECT_EQ(fake.transcript(), Lines{"sleep 20"});
        EXPECT_TRUE(form.Timer1.Enabled);
    } else {
        EXPECT_EQ(form.Heli.Left, 580);
        EXPECT_TRUE(fake.transcript().empty());
        EXPECT_FALSE(form.Timer1.Enabled);
        expectArrived();
    }
}

// The start, then the positions one step before the first caption, before the label is hidden and
// before the arrival, and last the finished flight.
INSTANTIATE_TEST_SUITE_P(Approach, MissingExplanation, ::testing::Values(0, 9, 574, 579, 580));

} // namespace
} // namespace kelvarn
