// The floor of the programs' page: the same page and canvas presenter over a
// main that opens the screen and waits for a key, doing nothing else. The
// bench weighs it and times its load to that first wait.
#include "surface.h"
#include "window.h"

int main() {
    static Surface screen;
    window::open("floor-page", &screen);
    window::setCollectKeys(true);
    window::wait(false);
    return 0;
}
