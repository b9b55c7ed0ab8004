// Closing the window while a handler runs: the close takes effect when the handler has
// returned. In a pause the handler goes on to its end; a modal box open at the close ends as if
// closed, and so does every box the handler opens after it; then the window closes and no
// further event runs a handler.
#include "view_fixture.h"

#include "qt/qt_platform.h"

#include <QCloseEvent>
#include <QDialog>

namespace kelvarn::test {
namespace {

// A close as the window system delivers it to the window when no box blocks it.
void sendClose(QWidget& window) {
    QCloseEvent close;
    QApplication::sendEvent(window.windowHandle(), &close);
}

using CloseInAPause = ViewTest;

TEST_F(CloseInAPause, RevealRunsToItsEndThenTheWindowClosesAndTakesNoMoreEvents) {
    story.writeLines("coded.txt", "coded", 5);
    story.writeLines("translation.txt", "translation", 7);
    key(Qt::Key_Return);
    QTest::keyClicks(edit("edtentername"), "Falcon");
    QTest::keyClick(edit("edtentername"), Qt::Key_Return);
    ASSERT_TRUE(button("btnshow")->isVisible());

    bool visibleAtClose = false;
    int pausesAfterClose = -1;
    platform.onEvent = [&](const std::string& event) {
        if (event != "sleep 250") return;
        if (pausesAfterClose < 0) {
            sendClose(view);
            visibleAtClose = view.isVisible();
        }
        ++pausesAfterClose;
    };
    QTest::mouseClick(button("btnshow"), Qt::LeftButton);
    platform.onEvent = nullptr;

    EXPECT_TRUE(visibleAtClose) << "the window stays while the handler runs";
    EXPECT_EQ(pausesAfterClose, 4) << "the pause of the close and the four after it";
    EXPECT_EQ(form.MemoCoded.Lines,
              (std::vector<std::string>{"coded 1", "coded 2", "coded 3", "coded 4", "coded 5"}));
    EXPECT_FALSE(view.isVisible());

    // "Decode" was shown by the reveal; a click on it after the close runs nothing.
    button("btndecode")->click();
    key(Qt::Key_Return);
    EXPECT_TRUE(form.Memotrans.Lines.empty());
    EXPECT_FALSE(form.Memotrans.Visible);
    EXPECT_EQ(platform.count("sleep 500"), 0);
}

TEST_F(CloseInAPause, CloseWithNoHandlerRunningClosesAtOnce) {
    sendClose(view);
    EXPECT_FALSE(view.isVisible());
    key(Qt::Key_Return);
    EXPECT_FALSE(form.edtentername.Visible);
}

// The real boxes of the game's platform; only the pauses take no time.
class InstantPauses : public QtPlatform {
public:
    using QtPlatform::QtPlatform;
    void Sleep(int ms) override {
        if (screen()) screen()->showNow();
        paused += ms;
    }
    int paused = 0;
};

enum class CloseBy {
    Event,   // a close event sent to the window
    Request, // a close request from the X11 window manager, which Qt would drop under a box
    Window   // the window's own close, as Wayland's compositor asks for it
};

struct BoxCase {
    const char* name;
    const char* kind; // "message", "input" or "error"
    QString title;
    QString text;
    std::function<void(TForm1&, StoryDir&)> setUp;
    Qt::Key key; // pressed on the window; Qt::Key_unknown: "Show Message" is clicked
    // The state the handler leaves, checked after the window has closed.
    std::function<void(const TForm1&)> leaves;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}
const char* closeName(CloseBy by) {
    switch (by) {
    case CloseBy::Event:
        return "ByEvent";
    case CloseBy::Request:
        return "ByRequest";
    case CloseBy::Window:
        return "ByWindow";
    }
    return "";
}

void PrintTo(CloseBy by, std::ostream* os) {
    *os << closeName(by);
}

void outdoorAt(TForm1& form, int left, int top) {
    form.Backgroundout.Visible = true;
    form.player.Visible = true;
    form.player.Left = left;
    form.player.Top = top;
}

const BoxCase boxCases[] = {
    {"spotted", "message", "P_kelvarn", "you have been spotted!",
     [](TForm1& form, StoryDir&) { outdoorAt(form, 169, 400); }, Qt::Key_Left,
     [](const TForm1& form) {
         EXPECT_EQ(form.player.Left, 408);
         EXPECT_EQ(form.player.Top, 408);
         EXPECT_TRUE(form.player.Visible);
     }},
    {"door1", "input", "Codefield", "Enter the right code",
     [](TForm1& form, StoryDir& story) {
         story.writeLines("codedoor1.txt", "codefield one", 10);
         outdoorAt(form, 408, 11);
     },
     Qt::Key_Up,
     [](const TForm1& form) {
         // The box closed gives the empty default, and so do the two entries after it: the
         // figure is back outside on the start point, the patrol going again.
         EXPECT_TRUE(form.Backgroundout.Visible);
         EXPECT_FALSE(form.Backgroundin.Visible);
         EXPECT_TRUE(form.player.Visible);
         EXPECT_EQ(form.player.Left, 408);
         EXPECT_EQ(form.player.Top, 408);
         EXPECT_FALSE(form.Memcode.Visible);
         EXPECT_TRUE(form.Timer2.Enabled);
         EXPECT_EQ(form.Memcode.Lines.back(), "codefield one 10");
     }},
    {"error", "error", "P_kelvarn", "File not found.",
     [](TForm1& form, StoryDir&) {
         char enter = '\r';
         form.edtenternameKeyPress(enter);
     },
     Qt::Key_unknown,
     [](const TForm1& form) {
         EXPECT_FALSE(form.MemoCoded.Visible);
         EXPECT_TRUE(form.btnshow.Visible);
     }},
};

class CloseWithABoxOpen : public ::testing::TestWithParam<std::tuple<BoxCase, CloseBy>> {
protected:
    StoryDir story;
    InstantPauses platform{applicationTitle("/usr/games/P_Kelvarn")};
    TForm1 form{platform};
    FormView view{form, applicationTitle("/usr/games/P_Kelvarn")};

    void SetUp() override {
        platform.attach(&view);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    static std::vector<QDialog*> openBoxes() {
        std::vector<QDialog*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QDialog*>(w); box && box->isVisible())
                boxes.push_back(box);
        return boxes;
    }
};

TEST_P(CloseWithABoxOpen, BoxEndsHandlerRunsToItsEndThenTheWindowCloses) {
    const auto& [c, by] = GetParam();
    c.setUp(form, story);
    view.sync();

    std::vector<QString> seen;
    bool visibleAtClose = false;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            seen.push_back(QString(box->icon() == QMessageBox::Critical ? "error" : "message") +
                           "|" + box->windowTitle() + "|" + box->text());
        else if (auto* input = qobject_cast<QInputDialog*>(modal))
            seen.push_back("input|" + input->windowTitle() + "|" + input->labelText());
        else
            seen.push_back("other");
        if (seen.size() > 1) {
            // A box after the close must not wait for the player.
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        visibleAtClose = view.isVisible();
        if (by == CloseBy::Event)
            sendClose(view);
        else if (by == CloseBy::Request)
            view.requestClose();
        else
            view.windowHandle()->close();
    });
    poll.start();
    if (c.key == Qt::Key_unknown) {
        QTest::mouseClick(view.control("btnshow"), Qt::LeftButton);
    } else {
        QTest::keyClick(view.windowHandle(), c.key);
    }
    poll.stop();

    ASSERT_EQ(seen.size(), 1u) << "one box, ended by the close";
    EXPECT_EQ(seen[0], QString(c.kind) + "|" + c.title + "|" + c.text);
    EXPECT_TRUE(visibleAtClose);
    EXPECT_TRUE(openBoxes().empty());
    EXPECT_FALSE(view.isVisible());
    c.leaves(form);
}

INSTANTIATE_TEST_SUITE_P(, CloseWithABoxOpen,
                         ::testing::Combine(::testing::ValuesIn(boxCases),
                                            ::testing::Values(CloseBy::Event, CloseBy::Request,
                                                              CloseBy::Window)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    closeName(std::get<1>(param.param));
                         });

} // namespace
} // namespace kelvarn::test
