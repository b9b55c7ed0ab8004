// Writes the page's title as the game first draws it: the layout table and the first frame, as
// the page's program sends them (page_json.h), one JSON text per line. The build puts both into
// index.html, so that the page shows the title before its program has loaded and started; the
// program then takes over the same controls. The title is the game's first screen before any
// event, with nothing asked of a player and no pause; where the game would pause or ask, or
// show an error, this program fails and so does the build.
#include "core/form/errors.h"
#include "session/game_platform.h"
#include "session/screen.h"
#include "session/session.h"
#include "web/page_json.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

namespace kelvarn {
namespace {

[[noreturn]] void notStill(const std::string& what) {
    std::fprintf(stderr, "kelvarn-title: the title is not a still screen: the game %s\n",
                 what.c_str());
    std::exit(1);
}

class TitleOnly : private GamePlatform::View, private SessionBackend {
public:
    TitleOnly() : form_(platform_), session_(form_, *this) {}

    void write() {
        std::string layout = layoutJson(applicationTitle("P_Kelvarn"));
        // The window itself has the focus, as when the page has just loaded.
        screen::Frame frame = session_.changes();
        if (std::string hint = screen::tabHint(form_, frame); !hint.empty())
            frame.told.push_back(std::move(hint));
        std::printf("%s\n%s\n", layout.c_str(), changesJson(form_, frame).c_str());
    }

private:
    void pause(int ms) override { notStill("pauses for " + std::to_string(ms) + " ms"); }
    void message(const std::string& text) override { notStill("shows a box: " + text); }
    std::optional<std::string> input(const std::string& caption, const std::string&,
                                     const std::string&, bool) override {
        notStill("asks for " + caption);
    }
    double now() override { return 0; }
    void sync() override {}
    void showError(const std::string& text) override { notStill("shows an error: " + text); }
    void closeWindow() override {}

    GamePlatform platform_{*this, 0x4b656c76u};
    TForm1 form_;
    GameSession session_;
};

} // namespace
} // namespace kelvarn

int main() {
    // The story files are where the game reads them, as in the page.
    (void)chdir("/story");
    kelvarn::TitleOnly().write();
    return 0;
}
