// The floor of the programs' page: the same page and canvas presenter over a
// main that shows the screen and waits for a key, doing nothing else. The
// bench weighs it and times its load to that first wait.
#include "canvas_presenter.h"

#include <string>

int main() {
    static Surface screen;
    std::string why;
    const std::unique_ptr<Presenter> canvas = canvas::open("floor-page", "floor-page", why);
    canvas->show(screen);
    canvas->keepKeys(true);
    canvas->nextEvent(Wait::forKey);
    return 0;
}
