// P_Kelvarn in a web page: the story files are embedded in the program at /story, the folder
// the game runs in; the game waits for the page's first key or click.
#include "core/form/errors.h"
#include "web/web_game.h"

#include <unistd.h>

int main() {
    // The story files are where the game reads them, in its working directory; when the folder
    // is missing, the reader reports it as the game's own error.
    (void)chdir("/story");
    kelvarn::WebGame game(kelvarn::applicationTitle("P_Kelvarn"));
    game.run();
    return 0;
}
