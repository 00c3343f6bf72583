#include "console/console.h"
#include "pictures.h"
#include "program/program.h"
#include "screen/graph.h"
#include "text/keys.h"

#include <string>

int16_t selectedRow;
unsigned char lastKey;

namespace {

bool isRow(int row) {
    return row >= 1 && row <= 12;
}

// Clears legend row n's band: its text and any highlight box on it.
void clearBand(int row) {
    SetFillStyle(solidFill, 0);
    Bar(391, 20 * row + 130, 629, 20 * row + 147);
}

// A light-blue box around the first nine characters of the row's label.
void drawHighlight(int row) {
    SetFillStyle(solidFill, 9);
    Bar(392, 20 * row + 130, 470, 20 * row + 147);
    SetFillStyle(solidFill, 0);
    Bar(395, 20 * row + 132, 467, 20 * row + 145);
}

} // namespace

void selectOrgans() {
    // The wheel stays until any key; then its area is cleared.
    setPictureWords("the organ wheel of " + std::to_string(chartYear));
    setKeyHint("any key: clear the wheel", hint_keys::any);
    lastKey = static_cast<unsigned char>(readKey());
    SetFillStyle(solidFill, 0);
    Bar(1, 1, 388, 389);
    // The year's row; GI's 13 is wrapped to row 1 by the first pass.
    selectedRow = static_cast<int16_t>(wheelIndex + 1);

    for (;;) {
        setKeyHint("Up/Down: organ, Enter: relative diagram, Esc: end",
                   hint_keys::upDown | hint_keys::enter | hint_keys::esc);
        lastKey = static_cast<unsigned char>(readKey());
        if (lastKey == keys::down) {
            ++selectedRow;
        }
        if (isRow(selectedRow - 1)) {
            clearBand(selectedRow - 1);
        }
        if (lastKey == keys::up) {
            --selectedRow;
        }
        if (isRow(selectedRow + 1)) {
            clearBand(selectedRow + 1);
        }
        if (selectedRow > 12) {
            selectedRow = 1;
        }
        if (selectedRow < 1) {
            selectedRow = 12;
        }
        wheelIndex = static_cast<int16_t>(selectedRow - 1);
        drawHighlight(selectedRow);
        drawOrganLegend();
        setHighlightWords(legendWords(wheelIndex));
        if (lastKey == keys::enter) {
            drawSecondPictureFrame();
            drawRelativeActivityDiagram();
        }
        if (lastKey == keys::esc) {
            endOrganPictures();
        }
    }
}
