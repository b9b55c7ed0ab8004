// Typing anything: random characters from a fixed seed (control characters, Latin-1, non-Latin
// letters, combining marks, characters outside the basic plane) typed into every edit box and
// memo the game shows, and random keys pressed on the window, in every phase of the game. The
// game does not crash, each edit box's text is the text the game reads, and the game still
// plays to the end afterwards: a driver that acts through the handlers from whatever state the
// keys left takes it to the thank-you screen, twice.
#include "view_fixture.h"

#include "core/form/dispatch.h"
#include "core/infiltration/places.h"
#include "core/infiltration/walls.h"
#include "qt/text.h"

#include <QKeyEvent>

#include <array>
#include <deque>
#include <map>
#include <random>
#include <set>

namespace kelvarn::test {
namespace {

constexpr std::uint32_t seed = 20261215;
// Characters typed into each edit box and memo over the whole test.
constexpr int charactersPerBox = 10000;
// Keys pressed on the window in each phase.
constexpr int keysPerPhase = 300;

// Code point ranges the characters are drawn from, each range equally likely.
constexpr std::array<std::pair<char32_t, char32_t>, 16> characterRanges{{
    {0x00, 0x1f},       // control characters, NUL, Tab, Enter and Esc among them
    {0x7f, 0x7f},       // DEL
    {0x20, 0x7e},       // printable ASCII
    {0x20, 0x7e},       //
    {0xa0, 0xff},       // Latin-1
    {0x0300, 0x036f},   // combining marks
    {0x0391, 0x03c9},   // Greek
    {0x0410, 0x044f},   // Cyrillic
    {0x05d0, 0x05ea},   // Hebrew, right to left
    {0x0627, 0x064a},   // Arabic, right to left
    {0x0905, 0x0939},   // Devanagari
    {0x4e00, 0x9fff},   // CJK ideographs
    {0xac00, 0xd7a3},   // Hangul
    {0x200b, 0x200f},   // zero-width characters and direction marks
    {0xfff9, 0xfffd},   // annotation marks and the replacement character
    {0x1f600, 0x1f64f}, // emoji, outside the basic plane
}};

// The key that types a character, as a keyboard would report it.
int keyFor(char32_t c) {
    switch (c) {
    case '\r':
    case '\n':
        return Qt::Key_Return;
    case '\t':
        return Qt::Key_Tab;
    case '\b':
        return Qt::Key_Backspace;
    case 0x1b:
        return Qt::Key_Escape;
    case 0x7f:
        return Qt::Key_Delete;
    default:
        break;
    }
    if (c < 0x20) return Qt::Key_unknown;
    if (c > 0xffff) return Qt::Key_unknown;
    return static_cast<int>(QChar::toUpper(c));
}

// The keys pressed on the window: every kind, the arrows more often, so that the figure goes
// somewhere on the maps.
const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>& windowKeys() {
    static const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = [] {
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> all;
        for (int i = 0; i < 8; ++i)
            for (Qt::Key k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
                all.emplace_back(k, Qt::NoModifier);
        for (Qt::Key k : {Qt::Key_Return,   Qt::Key_Enter,    Qt::Key_Space,     Qt::Key_Tab,
                          Qt::Key_Backtab,  Qt::Key_Escape,   Qt::Key_Backspace, Qt::Key_Delete,
                          Qt::Key_Insert,   Qt::Key_Home,     Qt::Key_End,       Qt::Key_PageUp,
                          Qt::Key_PageDown, Qt::Key_F1,       Qt::Key_F4,        Qt::Key_F10,
                          Qt::Key_F12,      Qt::Key_A,        Qt::Key_Z,         Qt::Key_0,
                          Qt::Key_9,        Qt::Key_Period,   Qt::Key_Comma,     Qt::Key_Semicolon,
                          Qt::Key_Shift,    Qt::Key_Control,  Qt::Key_Alt,       Qt::Key_Meta,
                          Qt::Key_Menu,     Qt::Key_CapsLock, Qt::Key_NumLock,   Qt::Key_Pause,
                          Qt::Key_Print,    Qt::Key_unknown})
            all.emplace_back(k, Qt::NoModifier);
        for (Qt::KeyboardModifiers m :
             {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
              Qt::KeyboardModifiers(Qt::AltModifier), Qt::ControlModifier | Qt::ShiftModifier})
            for (Qt::Key k : {Qt::Key_Left, Qt::Key_Return, Qt::Key_Space, Qt::Key_Tab, Qt::Key_A,
                              Qt::Key_V, Qt::Key_Z, Qt::Key_F4})
                all.emplace_back(k, m);
        return all;
    }();
    return keys;
}

// The text a keyboard gives with a key: none for keys that type nothing.
QString keyText(Qt::Key k, Qt::KeyboardModifiers modifiers) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) {
        if (modifiers & Qt::ControlModifier) return QString(QChar(k - Qt::Key_A + 1));
        const char letter = static_cast<char>(k);
        return QString(QChar(modifiers & Qt::ShiftModifier ? letter : letter - 'A' + 'a'));
    }
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Period || k == Qt::Key_Comma ||
        k == Qt::Key_Semicolon || k == Qt::Key_Space)
        return QString(QChar(k));
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    default:
        return {};
    }
}

class TypingAnything : public ViewTest {
protected:
    std::mt19937 random{seed};
    std::map<std::string, int> typed; // characters typed into each box
    std::set<std::string> phasesSeen;

    void SetUp() override {
        ViewTest::SetUp();
        story.copyGameData();
    }

    char32_t randomCharacter() {
        const auto& range = characterRanges[random() % characterRanges.size()];
        return range.first + static_cast<char32_t>(random() % (range.second - range.first + 1));
    }

    // Types one character into a box as the keyboard delivers it: to the box with the focus.
    void typeCharacter(QWidget* box, char32_t c, int key = 0,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QString text = QString::fromUcs4(&c, 1);
        if (key == 0) key = keyFor(c);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(box, &release);
    }

    // Where the game stands, named after what the player sees.
    std::string phase() const {
        if (form.btnagain.Visible) return "thanks";
        if (form.Password.Visible && form.Formula1.Visible) return "puzzle";
        if (form.Password.Visible) return "hacking";
        // Both maps can show at once (Enter on the window brings back the codename prompt, and
        // from it the briefing and a flight that lands over the indoor map): then the door zone
        // opens door 1.
        if (form.Backgroundout.Visible && form.player.Visible) return "outdoor";
        if (form.Backgroundin.Visible && form.player.Visible) return "indoor";
        if (form.Timer1.Enabled) return "flight";
        if (form.btntake.Visible) return "assignment";
        if (form.btnshow.Visible) return "briefing";
        if (form.edtentername.Visible) return "codename";
        return "title";
    }

    // The boxes a player can type into now.
    std::vector<const layout::Control*> visibleBoxes() const {
        std::vector<const layout::Control*> shown;
        for (const layout::Control& c : layout::controls)
            if ((c.kind == layout::Kind::Edit || c.kind == layout::Kind::Memo) &&
                view.control(c.name)->isVisible())
                shown.push_back(&c);
        return shown;
    }

    // Random keys on the window, then random characters into each box shown, until each box
    // has taken its share or its own key handler hides it (Enter in the codename box).
    void typeAnything() {
        const auto& keys = windowKeys();
        for (int i = 0; i < keysPerPhase; ++i) {
            phasesSeen.insert(phase());
            const auto& [k, modifiers] = keys[random() % keys.size()];
            // To the control with the focus, or the window, as the keyboard delivers it; the
            // event loop does not turn, so that no timer ticks in real time.
            QWidget* focus = QApplication::focusWidget();
            QTest::sendKeyEvent(QTest::Click, focus ? focus : &view, k, keyText(k, modifiers),
                                modifiers);
        }
        phasesSeen.insert(phase());
        for (const layout::Control* c : visibleBoxes())
            typeInto(*c, charactersPerBox);
    }

    void typeInto(const layout::Control& c, int upTo) {
        const std::string name(c.name);
        QWidget* box = view.control(c.name);
        box->setFocus(Qt::MouseFocusReason); // as a click into it would
        for (int& n = typed[name]; n < upTo && box->isVisible();) {
            typeCharacter(box, randomCharacter());
            // Now and then the box is emptied, as a player would, with Ctrl+A and Delete.
            if (++n % 250 == 0) {
                typeCharacter(box, 0x01, Qt::Key_A, Qt::ControlModifier);
                typeCharacter(box, 0x7f);
            }
        }
        // What the box shows is what the game reads.
        if (auto* edit = qobject_cast<QLineEdit*>(box)) {
            const auto& text = static_cast<const TEdit&>(c.core(form));
            EXPECT_EQ(text.Text, fromDisplay(edit->text())) << name << " in " << phase();
        }
    }

    // Runs a handler as the window does; the story is whole, so no handler fails.
    template <class Handler> void act(Handler&& handler) {
        EXPECT_EQ(runHandler(std::forward<Handler>(handler)), std::nullopt) << phase();
        view.sync();
    }
    void pressOnWindow(char c) {
        act([&] {
            char key = c;
            form.FormKeyPress(key);
        });
    }

    // The arrow keys that take the figure from where it stands into the door zone, unseen,
    // by a breadth-first search over the steps of the game itself (a scratch window with the
    // same maps and guards shows where each step ends and whether a guard sees it).
    std::vector<std::uint16_t> wayToTheDoor() const {
        FakePlatform scratchPlatform;
        TForm1 scratch(scratchPlatform);
        scratch.Backgroundout.Visible = form.Backgroundout.Visible;
        scratch.Backgroundin.Visible = form.Backgroundin.Visible;
        for (auto [to, from] : {std::pair{&scratch.MovinGuard1, &form.MovinGuard1},
                                std::pair{&scratch.MovinGuard2, &form.MovinGuard2}}) {
            to->Visible = from->Visible;
            to->Left = from->Left;
            to->Top = from->Top;
        }
        scratch.player.Visible = true;

        constexpr int minLeft = -64, maxLeft = 720, minTop = -64, maxTop = 512;
        constexpr int width = maxLeft - minLeft + 1;
        auto index = [&](int left, int top) {
            return static_cast<std::size_t>((top - minTop) * width + (left - minLeft));
        };
        std::vector<std::int32_t> cameFrom(static_cast<std::size_t>(width * (maxTop - minTop + 1)),
                                           -1);
        std::vector<std::uint16_t> keyTo(cameFrom.size(), 0);
        std::deque<std::pair<int, int>> queue{{form.player.Left, form.player.Top}};
        cameFrom[index(form.player.Left, form.player.Top)] = -2;
        while (!queue.empty()) {
            const auto [left, top] = queue.front();
            queue.pop_front();
            for (std::uint16_t k : {VK_UP, VK_LEFT, VK_RIGHT, VK_DOWN}) {
                int l = left + (k == VK_RIGHT) - (k == VK_LEFT);
                int t = top + (k == VK_DOWN) - (k == VK_UP);
                applyWallRules(l, t);
                const bool arrived = doorZone.contains(l, t);
                if (!arrived) {
                    scratch.player.Left = left;
                    scratch.player.Top = top;
                    const std::size_t before = scratchPlatform.transcript().size();
                    scratch.FormKeyDown(k);
                    // The one box a step can open says that a guard has seen the figure.
                    if (scratchPlatform.transcript().size() != before) continue;
                    l = scratch.player.Left;
                    t = scratch.player.Top;
                }
                if (l < minLeft || l > maxLeft || t < minTop || t > maxTop) continue;
                const std::size_t at = index(l, t);
                if (cameFrom[at] != -1) continue;
                cameFrom[at] = static_cast<std::int32_t>(index(left, top));
                keyTo[at] = k;
                if (arrived) {
                    std::vector<std::uint16_t> way;
                    for (std::size_t i = at; cameFrom[i] >= 0;
                         i = static_cast<std::size_t>(cameFrom[i]))
                        way.insert(way.begin(), keyTo[i]);
                    return way;
                }
                queue.emplace_back(l, t);
            }
        }
        return {};
    }

    void walkToTheDoor(const std::string& code) {
        const std::vector<std::uint16_t> way = wayToTheDoor();
        ASSERT_FALSE(way.empty()) << "no way to the door from " << form.player.Left << ","
                                  << form.player.Top;
        platform.answer(code);
        for (std::uint16_t k : way)
            act([&] { form.FormKeyDown(k); });
    }

    // One step of a game towards its end, from whatever state the keys left.
    void playOn() {
        const std::string now = phase();
        if (now == "puzzle" && form.PWD.Text.empty()) {
            act([&] { form.getpasswordClick(); });
        } else if (now == "puzzle" || now == "hacking") {
            if (now == "hacking" && form.labBegin.Caption == "Press Space") {
                pressOnWindow(' ');
                return;
            }
            form.Password.Text = "magpie";
            act([&] {
                char enter = '\r';
                form.PasswordKeyPress(enter);
            });
        } else if (now == "indoor") {
            walkToTheDoor("571");
        } else if (now == "outdoor") {
            walkToTheDoor("384");
        } else if (now == "flight") {
            for (int i = 0; i < 150 && form.Timer1.Enabled; ++i)
                act([&] { form.Timer1Timer(); });
        } else if (now == "assignment") {
            act([&] { form.btntakeClick(); });
        } else if (now == "briefing") {
            if (form.btnAss.Visible)
                act([&] { form.btnAssClick(); });
            else if (form.btndecode.Visible)
                act([&] { form.btndecodeClick(); });
            else
                act([&] { form.btnshowClick(); });
        } else if (now == "codename") {
            form.edtentername.Text = "Falcon";
            act([&] {
                char enter = '\r';
                form.edtenternameKeyPress(enter);
            });
        } else {
            pressOnWindow('\r');
        }
    }

    std::string inputs() const {
        std::string all;
        for (const auto& e : platform.transcript())
            if (e.rfind("input", 0) == 0 || e.rfind("message", 0) == 0) all += e + "\n";
        return all;
    }

    // Random typing in each phase, each followed by a step of the game, until its end.
    void playToTheEndTypingAnything() {
        for (int step = 0; step < 200 && phase() != "thanks"; ++step) {
            typeAnything();
            playOn();
        }
        ASSERT_EQ(phase(), "thanks")
            << "player at " << form.player.Left << "," << form.player.Top
            << (form.player.Visible ? " shown" : " hidden")
            << "; last event: " << platform.transcript().back() << "; inputs: " << inputs();
        EXPECT_EQ(form.Label1.Caption, "Thank you for playing kelvarn");
        EXPECT_TRUE(form.Label1.Visible);
    }
};

TEST_F(TypingAnything, InEveryBoxAndPhaseTheGameStillPlaysToTheEndTwice) {
    // Memcode shows only while a handler runs (the door sequences and the plan): it takes its
    // characters in door 2's long pause.
    platform.onEvent = [&](const std::string& event) {
        if (event != "sleep 5000") return;
        view.sync();
        for (const layout::Control& c : layout::controls)
            if (c.name == "Memcode") typeInto(c, charactersPerBox);
    };

    playToTheEndTypingAnything();
    typeAnything();
    EXPECT_EQ(phasesSeen,
              (std::set<std::string>{"title", "codename", "briefing", "assignment", "flight",
                                     "outdoor", "indoor", "hacking", "puzzle", "thanks"}));
    act([&] { form.btnagainClick(); });
    playToTheEndTypingAnything();
    EXPECT_EQ(platform.count("error "), 0);

    for (const layout::Control& c : layout::controls) {
        if (c.kind != layout::Kind::Edit && c.kind != layout::Kind::Memo) continue;
        // Enter in the codename box hides it: it takes what comes before the first Enter.
        if (c.name == "edtentername")
            EXPECT_GT(typed["edtentername"], 0);
        else
            EXPECT_EQ(typed[std::string(c.name)], charactersPerBox) << c.name;
    }
}

} // namespace
} // namespace kelvarn::test
