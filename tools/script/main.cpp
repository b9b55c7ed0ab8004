// kelvarn-script: plays the game core from a script read on standard input, on a virtual clock,
// and prints the transcript and the state where the script asks for them.
//
//   kelvarn-script [--dir DIR] < scenario.script
//
// DIR (default: the current directory) is the story folder: the runner works in it, as the
// game works in its own working directory. Exit status 0 when the script ran to its end,
// 2 when a line could not be carried out or the arguments are wrong, 1 on any other failure.
#include "runner.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr const char* usage = "usage: kelvarn-script [--dir DIR] < SCRIPT\n"
                              "Commands, one a line:\n"
                              "  char C | down K [N] | type BOX TEXT | set BOX TEXT\n"
                              "  click BUTTON | tick TIMER [N] | answer [TEXT] | cancel\n"
                              "  random V... | show | transcript\n";

} // namespace

int main(int argc, char** argv) {
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--dir" && i + 1 < argc) {
            dir = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        } else {
            std::cerr << "kelvarn-script: unknown argument \"" << arg << "\"\n" << usage;
            return 2;
        }
    }
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
        std::cerr << "kelvarn-script: cannot work in \"" << dir << "\": " << std::strerror(errno)
                  << '\n';
        return 2;
    }

    try {
        kelvarn::ScriptRunner runner(std::cout);
        runner.run(std::cin);
    } catch (const kelvarn::ScriptError& e) {
        std::cout.flush();
        std::cerr << "kelvarn-script: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "kelvarn-script: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
