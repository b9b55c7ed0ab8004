#include "core/form/form.h"

namespace kelvarn {

// A character typed while the window itself has the focus. The two branches are independent,
// and neither changes the character.
void TForm1::FormKeyPress(char& key) {
    if (key == '\r') enterOnWindow();
    openPuzzle(key);
}

} // namespace kelvarn
