// text_screen_rows PICTURE FIRST COUNT: the colours of the text screen's rows
// FIRST to FIRST + COUNT - 1 in a PNG of the screen at its own scale, a line
// each (see screen_reader::colourRow), for the real-window tests. Exit code 0,
// or 2 with a line on standard error when the picture cannot be read.
#include "screen_reader.h"
#include "snapshot.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: text_screen_rows PICTURE.png FIRST COUNT\n", stderr);
        return 2;
    }
    try {
        const Snapshot picture = readPicture(argv[1]);
        const int first = std::stoi(argv[2]);
        const int count = std::stoi(argv[3]);
        for (int row = first; row < first + count; ++row) {
            std::puts(screen_reader::colourRow(picture, row).c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "text_screen_rows: %s\n", e.what());
        return 2;
    }
    return 0;
}
