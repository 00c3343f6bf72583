/*
 * Compares the text screen in a snapshot with the rows a test expects. transcriptRows lays a
 * program's output out as screen rows, rowsIn gives them a colour, and textRowsAre checks them
 * cell by cell through glyphColour. Text is split into code points first, so that one character
 * stands for one column whatever its length in UTF-8.
 */
#include "text_screen_check.h"

#include "screen_reader.h"
#include "text/cp866.h"
#include "text/utf8.h"

namespace {

using screen_reader::columns;
using screen_reader::glyphColour;
using screen_reader::rows;

std::vector<char32_t> characters(const std::string& utf8) {
    std::vector<char32_t> out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        long cp = decodeUtf8(utf8, pos);
        // A negative result becomes one "?", so it still takes up a column.
        out.push_back(cp < 0 ? U'?' : static_cast<char32_t>(cp));
    }
    return out;
}

} // namespace

std::vector<std::string> transcriptRows(const std::string& transcript) {
    // There is a row from the start, so an empty transcript gives one empty row.
    std::vector<std::string> all(1);
    std::size_t column = 0;
    for (char32_t c : characters(transcript)) {
        if (c == '\n') {
            all.emplace_back();
            column = 0;
            continue;
        }
        appendUtf8(all.back(), c);
        // The row ends at its 80th character without waiting for a line end: 80 characters and
        // then "\n" leave the full row, an empty one, and the row the cursor is on.
        if (++column == columns) {
            all.emplace_back();
            column = 0;
        }
    }
    if (all.size() > rows) {
        // Of 32 rows the first two go, as if scrolled off the top.
        all.erase(all.begin(), all.end() - rows);
    }
    return all;
}

std::vector<ScreenRow> rowsIn(const std::vector<std::string>& texts, int colour) {
    std::vector<ScreenRow> out;
    for (const std::string& text : texts) {
        out.push_back({text, colour});
    }
    return out;
}

testing::AssertionResult textRowsAre(const Snapshot& shot, const std::vector<ScreenRow>& expected,
                                     int firstRow) {
    int wrong = 0;
    std::string report;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const int row = firstRow + static_cast<int>(i);
        const std::vector<char32_t> text = characters(expected[i].text);
        bool rowWrong = false;
        for (int column = 0; column < columns; ++column) {
            // Columns after the text must be blank, so leftovers on the screen count as
            // differences. Characters past column 80 are not compared.
            const char32_t c = column < static_cast<int>(text.size())
                                   ? text[static_cast<std::size_t>(column)]
                                   : U' ';
            const int byte = unicodeToCp866(c);
            // A character with no code page 866 byte gets -1 and cannot match.
            const int colour =
                byte < 0 ? -1 : glyphColour(shot, row, column, static_cast<unsigned char>(byte));
            const bool blank = c == U' ';
            // A blank must have nothing lit, whatever colour the row expects; another character
            // must be lit, and a negative expected colour accepts whichever one it has.
            const bool ok =
                blank ? colour == 0
                      : colour > 0 && (expected[i].colour < 0 || colour == expected[i].colour);
            if (!ok && !rowWrong) {
                rowWrong = true;
                // A row counts once, at its first wrong cell. Four rows are described at most, but
                // `wrong` goes on counting the others.
                if (++wrong <= 4) {
                    report += "\n  row " + std::to_string(row) + " column " +
                              std::to_string(column) + ": reads \"" + readRow(shot, row) +
                              "\"\n      expected \"" + expected[i].text + "\" in colour " +
                              std::to_string(expected[i].colour);
                }
            }
        }
    }
    if (wrong == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << wrong << " rows differ:" << report;
}
