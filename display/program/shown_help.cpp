// The words for what the programs show. The organs' names are given here
// only (the help, and organName() for a screen reader): the pictures and
// tables name the organs by their codes alone.
#include "program/private/shown_help.h"

#include "program/program.h"

namespace {

// Holds the help's wording as constant tables and hands it out by program name. Small term tables
// are grouped into one section array for each program, which shownSections() returns as a span,
// while organName() searches the organ table itself, so the help and a screen reader give the same
// names. The tables are static and constant, so spans of them stay valid for the whole run. A
// table must stand above the section array that refers to it.
constexpr HelpTerm organs[] = {
    {"GI", "large intestine"},
    {"E", "stomach"},
    {"RP", "spleen and pancreas"},
    {"C", "heart"},
    {"IG", "small intestine"},
    {"V", "bladder"},
    {"R", "kidney"},
    {"MC", "pericardium"},
    {"TR", "triple burner"},
    {"VB", "gall bladder"},
    {"F", "liver"},
    {"P", "lung"},
};

// This and the next two texts are shared by the tables of both programs, so a change here shows in
// both helps.
constexpr std::string_view peakDate = "the date of the organ's yearly peak, day.month";
constexpr std::string_view peakHour =
    "the hour of the organ's daily peak: the even hour that names its two-hour slot, 02 to 24 "
    "(24 is midnight)";
constexpr std::string_view peak = "the organ's peak, whose date and hour follow";

// The ranges include both ends: the 19-day table has 20 rows, the day asked for and the 19 after
// it, and the 24-hour table has 25, hours 0 to 24.
constexpr HelpTerm birthShown[] = {
    {"(+), (-)",
     "the organ's polarity, plus or minus; under the charts it stands before the code, as in "
     "+VB and -F"},
    {"-max", peak},
    {"D:", peakDate},
    {"H:", peakHour},
    {"%", "an organ's activity for the person, in percent of its greatest: a term of the date "
          "shown added to one of the birth date, each the greater the nearer that date's day of "
          "the year, year of the twelve-year cycle and (for the 24-hour chart and table) hour "
          "come to the organ's peak"},
    {"year chart", "each organ's activity on every day of the year charted, a dotted curve in "
                   "the organ's colour: percent up the left side, the months along the bottom"},
    {"24-hour chart", "the same over the hours of one day of that year, the hours along the "
                      "bottom"},
    {"19-day table", "the percentages of 20 days from the day asked for, a row a day, a column "
                     "an organ in its colour: VB TR MC R V IG C RP E GI P F"},
    {"24-hour table", "the percentages of the hours 0 to 24 of the day asked for, a row an "
                      "hour, the columns as in the 19-day table"},
};

// The numbers hang together: twelve petals 30 degrees apart fill the circle, and six places is the
// farthest two organs can stand apart, hence 0 percent there and 50 at three. For the cycles, 1950
// falls in the one that starts in 1948, which is 1900 plus four times twelve.
constexpr HelpTerm picturesShown[] = {
    {"(+), (-)", "the organ's polarity, plus or minus"},
    {"-max", peak},
    {"D:", peakDate},
    {"H:", peakHour},
    {"Y:", "the organ's year in the current twelve-year cycle, the one that holds the year "
           "asked for (the cycles start in 1900 and every twelfth year on)"},
    {"the wheel", "a petal for each organ in its colour, GI's to the left and the others "
                  "clockwise 30 degrees apart in the legend's order; the hand points to the "
                  "organ of the year asked for"},
    {"second picture",
     "after Enter, each organ's activity relative to the one highlighted, by how far apart "
     "they stand in the legend: 100 for itself (MAX, left), 50 three places away (MIDDLE), 0 "
     "six places away (MIN, right); as petals, and as percentages beside the panel"},
};

// The panel on the right of organ-pictures' first picture, in Russian.
constexpr HelpTerm panel[] = {
    {"СОСТОЯНИЯ БОЛЕЗНИ", "states of illness: the panel's heading"},
    {"ПРОЯВЛЕНИЕ", "manifestation: the first state"},
    {"СОХРАНЕНИЕ", "retention: the second state"},
    {"НАКОПЛЕНИЕ", "accumulation: the third state"},
    {"МЕТОДЫ ЛЕЧЕНИЯ", "methods of treatment: the gray word under each state"},
    {"АКТИВНЫЕ", "active: under manifestation"},
    {"УМЕРЕННЫЕ", "moderate: under retention"},
    {"ПАССИВНЫЕ", "passive: under accumulation"},
    {"подьем", "rise: over the + percentages of the second picture"},
    {"спад", "decline: over the - percentages"},
    {"тони-/зация", "tonization (toning up), one word over two lines: under the + percentages"},
    {"седа-/тация", "sedation (calming), one word over two lines: under the - percentages"},
};

// Used for the year of birth only. The "Year" entries of both programs spell the same range out
// inside a longer text, so a new limit has to be entered there as well.
constexpr std::string_view anyYear = "1900 to 2020, or to 9999 with --any-year";

// The digits after the point are minutes, not a fraction of an hour, and a single digit counts as
// tens: 21.5 reads as 21.50, so 50 minutes and not 30.
constexpr HelpTerm birthQuestions[] = {
    {"Year of Birth", anyYear},
    {"Day of Birth", "1 to 31, not checked against the month"},
    {"Month of Birth", "1 to 12"},
    {"Hour of Birth",
     "the time of birth as hours.minutes, 0.00 to 23.59: 21.33 for 21:33, so 21.5 is 21:50; "
     "0 when it is not known; with --ask-again also as 21:33 or 21,33"},
    {"Year", "the year charted, 1900 to 2020, or to 9999 with --any-year"},
    {"Day, Month", "a date of the year charted, 1 to 31 and 1 to 12: the first of the "
                   "19-day table's days, then the day of the 24-hour chart"},
    {"Name, Family", "any text, for the printed table's heading: 15 and 22 characters of it"},
    {"Print (P)", "P or p prints the table; any other answer, an empty one too, does not"},
};

constexpr HelpTerm picturesQuestions[] = {
    {"Year", "the year pictured, 1900 to 2020, or to 9999 with --any-year"},
};

// Stands under the questions of both programs, as the closing paragraph of their last section.
constexpr std::string_view wrongAnswers =
    "An answer out of range is told so and asked again. One that is not a well-formed number "
    "ends the run with exit code 106, or with --ask-again is asked again as one out of range.";

// The order here is the order in which callers get the sections. Each span takes its length from
// the array named, so a row added to a term table needs no count changed.
constexpr HelpSection birthSections[] = {
    {"Organs, by their codes on the charts and in the tables", organs, ""},
    {"What is shown", birthShown, ""},
    {"Questions", birthQuestions, wrongAnswers},
};

// Only this program has the panel, so its words get a section here and not above.
constexpr HelpSection picturesSections[] = {
    {"Organs, by their codes on the pictures", organs, ""},
    {"What is shown", picturesShown, ""},
    {"The panel's words", panel, ""},
    {"Questions", picturesQuestions, wrongAnswers},
};

} // namespace

// Compares the whole code, case included: "GI" gives "large intestine", but "gi" comes back as
// "gi".
std::string_view organName(std::string_view code) {
    for (const HelpTerm& organ : organs) {
        if (organ.term == code) {
            return organ.text;
        }
    }
    // This view is the caller's own text, not one of the static names, so it lasts only as long as
    // what the caller passed in.
    return code;
}

std::span<const HelpSection> shownSections(std::string_view program) {
    if (program == "organ-pictures") {
        return picturesSections;
    }
    // Any name but "organ-pictures" ends here, an unknown one too; no name gives an empty span.
    return birthSections;
}
