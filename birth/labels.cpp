/*
 * Holds what the year chart and the 24-hour chart share: the row of organ labels, its drawing, and
 * the moving and naming of the selection. The index selectedOrgan serves both phaseLabelRow and
 * organByPhase, so the two have to stay in the same order.
 */
#include "birth.h"
#include "organ.h"
#include "screen/graph.h"
#include "text/keys.h"

const ChartLabel phaseLabelRow[12] = {
    {7, "+VB", 10},   {32, " +TR", 11},  {64, " -MC", 3}, {102, " -R", 5},
    {135, " +V", 13}, {172, "+IG", 12},  {201, " -C", 4}, {231, " -RP", 6},
    {267, " +E", 14}, {298, " +GI", 15}, {332, " -P", 7}, {368, " -F", 2},
};

void drawLabels(const ChartLabel (&labels)[12], int y) {
    for (const ChartLabel& label : labels) {
        SetColor(label.colour);
        OutTextXY(label.x, y, label.text);
    }
}

std::string selectedLabelWords() {
    std::string_view label = phaseLabelRow[selectedOrgan].text;
    // Drops the blanks that only place the text, so " +TR" becomes "+TR"; a label therefore needs
    // at least one other character.
    label.remove_prefix(label.find_first_not_of(' '));
    const char* code = organByPhase(selectedOrgan).code;
    return std::string(label) + ", " + std::string(organName(code));
}

void moveSelectedOrgan() {
    // The second codes of the Right and Left arrows ("M" and "K" alike).
    if (lastKey == keys::right) {
        ++selectedOrgan;
    }
    if (lastKey == keys::left) {
        --selectedOrgan;
    }
    // Right from 11 gives 12 and goes to 0; Left from 0 gives -1 and goes to 11.
    if (selectedOrgan > 11) {
        selectedOrgan = 0;
    }
    if (selectedOrgan < 0) {
        selectedOrgan = 11;
    }
}
