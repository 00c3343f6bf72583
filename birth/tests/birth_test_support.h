// Shared pieces of the birth-tables end-to-end tests.
#pragma once

#include "activity_oracle.h"
#include "run_program.h"
#include "stand_in_lp.h"

#include <cstdlib>
#include <string>
#include <vector>

inline const std::string birthTables = BIRTH_TABLES;

// The introduction and the birth data dialogue as the console shows it when the
// answers come from a script (answers are not echoed).
inline const std::string entryIntro =
    "      This operation may to give the year\"s characteristics\n"
    "  of organ\"s reflectionary activity for any year related to the\n"
    "                 birthday of a certain person.\n";
inline const std::string yearPrompt = "  Year of Birth = ";
inline const std::string dayPrompt = "   Day of Birth = ";
inline const std::string monthPrompt = " Month of Birth = ";
inline const std::string timeInstructions =
    "  Please input time of your birth as follows: 21 hour 33 minute - \" 21.33 \"\n"
    "    If You don\"t know the time of your birth, please input \"0\".\n";
inline const std::string hourPrompt = "   Hour of Birth = ";
inline const std::string chartYearPrompt = "Year  = ";
inline const std::string yearMessage =
    "  Thise is mistake! Please input correct number from 1900 to 2020.\n";
inline const std::string dayMessage =
    "   Thise is mistake! Please input correct number from 1 to 31.\n";
inline const std::string monthMessage =
    "    Thise is Mistake! Please input correct number from 1 to 12.\n";
inline const std::string timeMessage =
    "   Thise is mistake! Please input correct number from 00.00 to 23.59.\n";

inline const std::string tableIntro =
    "        This operation may to give the 19-dayes\"s table    \n"
    "        of perscentage relations between reflectionary activity \n"
    "                      of 12 main human organs\n";
inline const std::string headerLine =
    "   VB   TR   MC   R    V   IG    C    RP   E   GI    P    F ";

// The typical entry: born 1.1.1950 at an unknown time, the year 2000 charted.
inline const std::string typicalEntry = "1950\n1\n1\n0\n2000\n";
inline const std::string typicalEntryDialogue = entryIntro + yearPrompt + dayPrompt + monthPrompt +
                                                timeInstructions + hourPrompt + chartYearPrompt;

// Keys that take the year chart from its full picture to the table: any key,
// Esc, one more key.
inline const std::string yearChartKeys = "x\x1bz";

inline const std::string hourIntro =
    "             This operation may to give the 24-hour's table    \n"
    "        of perscentage relations between reflectionary activity \n"
    "         of 12 main human organs for any day of choicing year. \n";
// The twenty-four-hour part answered shortly: 1.1, any key, Esc, a line, no printing, Enter.
inline const std::string hourRun = "1\n1\nx\x1b\nn\n\n";

// The nineteen-day table's rows in a transcript: what stands between its column
// header and the twenty-four-hour introduction.
inline std::string nineteenDayRows(const std::string& out) {
    std::size_t start = out.find(std::string(headerLine) + "\n\n");
    std::size_t end = out.find(hourIntro);
    if (start == std::string::npos || end == std::string::npos || end < start) {
        return "(no table)";
    }
    start += std::string(headerLine).size() + 2;
    return out.substr(start, end - start);
}

inline std::string field5(int v) {
    std::string s = std::to_string(v);
    return std::string(s.size() < 5 ? 5 - s.size() : 0, ' ') + s;
}

// The twenty rows of the nineteen-day table, each with `lineEnd`.
inline std::string expectedRows(int startDayNumber, int chartCycle, int birthDay, int birthCycle,
                                const std::string& lineEnd) {
    std::string rows;
    for (int d = startDayNumber; d <= startDayNumber + 19; ++d) {
        for (int k = 0; k < 12; ++k) {
            rows += field5(activity_oracle::dailyPercent(k, d, {chartCycle, birthDay, birthCycle}));
        }
        rows += lineEnd;
    }
    return rows;
}

// The twenty-five rows of the 24-hour table of the typical entry (born at 0:00)
// for 1 January, each with `lineEnd`.
inline std::string hourRows(const std::string& lineEnd) {
    std::string rows;
    for (int h = 0; h <= 24; ++h) {
        for (int k = 0; k < 12; ++k) {
            rows +=
                field5(activity_oracle::hourPercent(k, 1, h, 0, activity_oracle::typicalPerson));
        }
        rows += lineEnd;
    }
    return rows;
}

// An lp stand-in that keeps each job as job-1, job-2, ... in `folder`, numbered
// in the order the program started them (by process id), whatever order their
// shells happen to run in; `work` holds the jobs until they are whole, so
// that a job in `folder` is all that lp read. (The program hands each job
// over, and waits for its lp to end, before it starts the next.)
inline std::string fakeLp(const std::string& folder, const std::string& work) {
    return "#!/bin/sh\n"
           "work='" +
           work +
           "'\n"
           ": > \"$work/started-$$\"\n"
           "cat > \"$work/job-$$\"\n"
           "n=1\n"
           "for started in \"$work\"/started-*; do\n"
           "    [ \"${started##*-}\" -lt $$ ] && n=$((n + 1))\n"
           "done\n"
           "mv \"$work/job-$$\" '" +
           folder + "/job-'$n\n";
}

// An lp of its own on the program's PATH: the stand-in above, keeping its jobs
// in `jobs`, or the given script; snapshots in `snapshots`.
struct StandInPrinter {
    TempDir jobs, snapshots, work;
    StandInLp client;
    RunOptions options;
    explicit StandInPrinter(const std::string& lpScript) : client(lpScript) {
        options.env["PATH"] = client.path();
        options.env["ORGANCLOCK_SNAPSHOTS"] = snapshots.path;
    }
    StandInPrinter() : StandInPrinter("") { client.replace(fakeLp(jobs.path, work.path)); }
    // `arguments` after the program's name.
    RunResult run(const std::string& input, const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> argv = {birthTables};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return runProgram(argv, input, options);
    }
    // Job n, counted from 1.
    std::string job(int n = 1) const { return readFile(jobs.path + "/job-" + std::to_string(n)); }
};

// The nineteen-day table's answers: the date 1.1, these names and this
// answer to "Print (P)", then Enter after the table.
inline std::string tableAnswers(const std::string& name, const std::string& family,
                                const std::string& printAnswer) {
    return "1\n1\n" + name + "\n" + family + "\n" + printAnswer + "\n\n";
}

// The typical entry, then the table for the birthday with these names and
// this answer to "Print (P)", then the 24-hour part.
inline std::string tableInput(const std::string& name, const std::string& family,
                              const std::string& printAnswer) {
    return typicalEntry + yearChartKeys + tableAnswers(name, family, printAnswer) + hourRun;
}

// The typical run with a look at TR on each chart (Right, Enter, Esc), the
// 24-hour chart closed with the line "seen", and both tables given this
// answer to "Print (P)".
inline std::string typicalRunInput(const std::string& printAnswer) {
    const std::string right = "\x1b[C";
    return typicalEntry + "x" + right + "\r\x1bz" + tableAnswers("Name", "Family", printAnswer) +
           "1\n1\n" + "x" + right + "\r\x1b" + "seen\n" + printAnswer + "\n\n";
}
