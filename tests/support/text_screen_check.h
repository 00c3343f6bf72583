// Reads the text screen in a snapshot: 80 columns by 30 rows of 8x16 cells.
#pragma once

#include "screen_reader.h"
#include "snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One row of the screen as it should be: its text (UTF-8), blank after it,
// and the colour of its characters (-1: any one colour per character).
struct ScreenRow {
    std::string text;
    int colour = 7;
};

// The rows a transcript leaves on the screen, by the screen's own rules: a
// line end moves to the next row, a character in column 80 moves to the next
// row at once, and only the last 30 rows stay. The last row is the one the
// cursor ends on.
std::vector<std::string> transcriptRows(const std::string& transcript);

// Whether the snapshot shows exactly these rows from row `firstRow` on, cell
// by cell; names the first cells that differ and shows what the rows read.
testing::AssertionResult textRowsAre(const Snapshot& shot, const std::vector<ScreenRow>& rows,
                                     int firstRow = 0);

// The rows of a transcript, all in one colour, as textRowsAre takes them.
std::vector<ScreenRow> rowsIn(const std::vector<std::string>& texts, int colour = 7);

// What a row reads, for messages.
using screen_reader::readRow;
