// P_Kelvarn: the platform, the window and its control set; then the event loop until the
// window is closed. No game code runs before the first key or click.
#include "qt/game.h"

int main(int argc, char** argv) {
    return kelvarn::runGame(argc, argv);
}
