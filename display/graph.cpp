/*
 * Draws into one in-memory array of palette numbers and shows it either in a window or as numbered
 * PNG snapshots. InitGraph clears the array, picks the presenter and installs the input hooks; the
 * hooks bring the picture up to date before a read, and CloseGraph takes them out again. The
 * drawing functions clip to the screen, change only the array and then tell the window about it.
 * They do not ask whether graphics are on, so anything drawn before InitGraph is wiped by it.
 */
#include "graph.h"

#include "console.h"
#include "font8x8.h"
#include "png_picture.h"
#include "window.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>

namespace {

using console_detail::Key;

// Wide enough for the products of line deltas of any two int coordinates.
__extension__ typedef __int128 Wide;

// One byte per pixel, row by row: (5, 2) is at 2 * 640 + 5 = 1285. The array is static, so the
// pointer given to window::open stays valid for the whole run.
std::array<uint8_t, screenWidth * screenHeight> surface{};
uint8_t drawColour = 15;
uint8_t fillColour = 15;
// Stays 0 until InitGraph finds no presenter, and returns to 0 when a later call succeeds.
int result = 0;
bool active = false;

enum class Presenter { none, headless, window };
Presenter presenter = Presenter::none;
std::string snapshotFolder;
int snapshotCount = 0; // runs on over the whole run
bool terminalKeys = false;
std::string programName = "organclock";
console_detail::GraphicsInput hooks{};

constexpr int notDetected = -2;
constexpr int vgaDriver = 9;
constexpr int vgaHigh = 2;

// Takes 64-bit coordinates so that callers can pass positions beyond the int range; whatever is
// off the screen is dropped.
void plot(int64_t x, int64_t y, uint8_t colour) {
    if (x >= 0 && x < screenWidth && y >= 0 && y < screenHeight) {
        surface[static_cast<std::size_t>(y) * screenWidth + static_cast<std::size_t>(x)] = colour;
    }
}

// Headless mode needs no mark here, because a snapshot always writes the whole surface.
void changed() {
    if (presenter == Presenter::window) {
        window::markChanged();
    }
}

// Bresenham's line, both end points included, only its part on the screen.
//
// Step i of n along the major axis moves the minor axis by
// floor((2*i*m + n) / (2*n)): the pixel nearest the true line, ties toward the
// end point. The steps whose pixels are on the screen form one range, found
// directly for the major axis and by bisection for the minor one.
void drawLine(int x1, int y1, int x2, int y2, uint8_t colour) {
    // The deltas are 64-bit because the difference of two int coordinates may not fit in an int.
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int64_t majorStart = xMajor ? x1 : y1;
    const int64_t minorStart = xMajor ? y1 : x1;
    const int64_t majorDelta = xMajor ? dx : dy;
    const int64_t minorDelta = xMajor ? dy : dx;
    const int64_t majorLast = (xMajor ? screenWidth : screenHeight) - 1;
    const int64_t minorLast = (xMajor ? screenHeight : screenWidth) - 1;
    const int64_t n = std::abs(majorDelta);
    const int64_t m = std::abs(minorDelta);
    const int majorStep = majorDelta < 0 ? -1 : 1;
    const int minorStep = minorDelta < 0 ? -1 : 1;

    // First clip along the major axis. A horizontal line from x = -10 to x = 700 has n = 710 and
    // keeps steps 10 to 649, which are the columns 0 to 639.
    int64_t first = 0;
    int64_t last = n;
    if (majorStep > 0) {
        first = std::max(first, -majorStart);
        last = std::min(last, majorLast - majorStart);
    } else {
        first = std::max(first, majorStart - majorLast);
        last = std::min(last, majorStart);
    }
    if (first > last) {
        return;
    }
    // For a line from (0, 0) to (4, 2), n is 4 and m is 2, so steps 0 to 4 give the offsets 0, 1,
    // 1, 2, 2. A single point has n = 0 and must not reach the division.
    auto offset = [&](int64_t i) -> int64_t {
        return n == 0 ? 0 : static_cast<int64_t>((Wide{2} * i * m + n) / (Wide{2} * n));
    };
    // Offsets that keep the minor coordinate on the screen.
    const int64_t lowOffset = minorStep > 0 ? -minorStart : minorStart - minorLast;
    // The offset counts away from minorStart in either direction. A line going up from y = 100 can
    // therefore move at most 100 steps before it leaves the top.
    const int64_t highOffset = minorStep > 0 ? minorLast - minorStart : minorStart;
    if (offset(first) < lowOffset) {
        int64_t lo = first; // offset(lo) < lowOffset
        // Offsets never decrease with i, which is what makes bisection valid. last + 1 stands for
        // "no such step": if the loop ends there, the range is empty and nothing is drawn.
        int64_t hi = last + 1;
        while (hi - lo > 1) {
            int64_t mid = lo + (hi - lo) / 2;
            (offset(mid) < lowOffset ? lo : hi) = mid;
        }
        first = hi;
    }
    if (first <= last && offset(last) > highOffset) {
        // The mirror search finds the last step that is not too far; first - 1 stands for "none"
        // and again leaves an empty range.
        int64_t lo = first - 1;
        int64_t hi = last; // offset(hi) > highOffset
        while (hi - lo > 1) {
            int64_t mid = lo + (hi - lo) / 2;
            (offset(mid) > highOffset ? hi : lo) = mid;
        }
        last = lo;
    }
    if (first > last) {
        return;
    }
    // From here on everything drawn is on the screen: step with a remainder.
    int64_t minorOffset = offset(first);
    // The remainder must match the first visible step, not step 0, or a clipped line would shift
    // against the same line drawn whole.
    int64_t remainder =
        n == 0 ? 0 : static_cast<int64_t>((Wide{2} * first * m + n) % (Wide{2} * n));
    int64_t major = majorStart + majorStep * first;
    for (int64_t i = first; i <= last; ++i) {
        const int64_t minor = minorStart + minorStep * minorOffset;
        if (xMajor) {
            plot(major, minor, colour);
        } else {
            plot(minor, major, colour);
        }
        major += majorStep;
        // One carry per step is enough because m is never greater than n.
        remainder += 2 * m;
        if (remainder >= 2 * n) {
            remainder -= 2 * n;
            ++minorOffset;
        }
    }
}

void writeSnapshot() {
    char number[16];
    // The count goes up before use, so the first file is 0001.png. After 9999 the names simply
    // grow longer, and the buffer holds even the largest int.
    std::snprintf(number, sizeof number, "%04d.png", ++snapshotCount);
    std::string path = snapshotFolder;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += number;
    std::string problem = writePalettePng(path, surface.data(), screenWidth, screenHeight);
    if (!problem.empty()) {
        // Pending console text goes out first so that it appears before the error message.
        flushConsole();
        std::string message =
            programName + ": cannot write the snapshot " + path + ": " + problem + "\n";
        std::fputs(message.c_str(), stderr);
        std::fflush(stderr);
        endProgram(1);
    }
}

void beforeRead() {
    if (presenter == Presenter::headless) {
        writeSnapshot();
    } else if (presenter == Presenter::window) {
        window::refresh();
    }
}

// Waits for standard input alone.
void waitForStandardInput() {
    pollfd fd{0, POLLIN, 0};
    while (::poll(&fd, 1, -1) < 0 && errno == EINTR) {
    }
}

// Keys while graphics are on and standard input is a terminal: from the
// terminal and from the window, as they come.
Key nextKey() {
    // Keys already read come first, then those from the window. If neither has one, the loop waits
    // and looks again; a wait that ends without standard input being ready goes round to pick up
    // window keys.
    for (;;) {
        Key key{};
        if (console_detail::takeBufferedKey(key, 30)) {
            return key;
        }
        if (window::takeKey(key)) {
            return key;
        }
        bool inputReady = true;
        if (window::isOpen()) {
            inputReady = window::wait(true);
        } else {
            waitForStandardInput();
        }
        if (inputReady && !console_detail::readAvailableInput()) {
            runtimeError(100, "end of input");
        }
    }
}

// Standard input is no terminal: the console reads it and the window is kept
// up meanwhile.
void waitForInput() {
    window::wait(true);
}

void closeAtExit() {
    window::shutdown();
}

} // namespace

void enterGraphics() {
    int driver = 0;
    int mode = 0;
    InitGraph(driver, mode, "");
    if (GraphResult() != 0) {
        endProgram(1);
    }
}

void prepareGraphics() {
    const char* folder = std::getenv("ORGANCLOCK_SNAPSHOTS");
    // An empty variable counts as unset, the same test as in InitGraph. With a snapshot folder no
    // window will open, so there is nothing to prepare.
    if (folder == nullptr || *folder == '\0') {
        console_detail::setIdleTask([] { window::startVideo(); });
    }
}

void InitGraph(int& driver, int& mode, const char* /*driverPath*/) {
    static bool exitHookAdded = false;
    if (!exitHookAdded) {
        addExitHook(closeAtExit);
        exitHookAdded = true;
    }
    surface.fill(0);
    drawColour = 15;
    fillColour = 15;
    // A call while graphics are already on only clears the surface and resets the colours;
    // presenter, hooks and snapshot numbering stay.
    if (!active) {
        const char* folder = std::getenv("ORGANCLOCK_SNAPSHOTS");
        if (folder != nullptr && *folder != '\0') {
            presenter = Presenter::headless;
            snapshotFolder = folder;
        } else if (window::open(programName, surface.data())) {
            presenter = Presenter::window;
        } else {
            presenter = Presenter::none;
            // active stays false here, so a later InitGraph tries to find a presenter again.
            result = notDetected;
            return;
        }
        active = true;
        terminalKeys = console_detail::inputIsTerminal();
        if (terminalKeys) {
            console_detail::setTerminalKeyMode(true);
        }
        window::setCollectKeys(terminalKeys);
        // With a terminal, nextKey supplies the keys. Without one, waitForInput is set only if
        // there is a window to keep up. hooks is static because its address stays in use until
        // CloseGraph passes null.
        hooks = {beforeRead, terminalKeys ? nextKey : nullptr,
                 presenter == Presenter::window && !terminalKeys ? waitForInput : nullptr};
        console_detail::setGraphicsInput(&hooks);
    }
    changed();
    result = 0;
    driver = vgaDriver;
    mode = vgaHigh;
}

int GraphResult() {
    return result;
}

void CloseGraph() {
    if (!active) {
        return;
    }
    // The last snapshot is taken while the presenter is still set. The surface is not cleared, so
    // its pixels can be read after closing.
    if (presenter == Presenter::headless) {
        writeSnapshot();
    }
    console_detail::setGraphicsInput(nullptr);
    if (terminalKeys) {
        console_detail::setTerminalKeyMode(false);
        terminalKeys = false;
    }
    window::close();
    presenter = Presenter::none;
    active = false;
}

void SetColor(int colour) {
    // Only the low four bits count, so 17 becomes 1 and each stored value is a valid palette
    // index.
    drawColour = static_cast<uint8_t>(colour & 15);
}

void SetFillStyle(int /*pattern*/, int colour) {
    fillColour = static_cast<uint8_t>(colour & 15);
}

void Line(int x1, int y1, int x2, int y2) {
    drawLine(x1, y1, x2, y2, drawColour);
    changed();
}

void Rectangle(int x1, int y1, int x2, int y2) {
    drawLine(x1, y1, x2, y1, drawColour);
    drawLine(x2, y1, x2, y2, drawColour);
    drawLine(x2, y2, x1, y2, drawColour);
    drawLine(x1, y2, x1, y1, drawColour);
    changed();
}

void Bar(int x1, int y1, int x2, int y2) {
    // The corners may come in any order and both edges are filled: x from 700 to 600 covers
    // columns 600 to 639.
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), screenWidth - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), screenHeight - 1);
    if (left > right || top > bottom) {
        return;
    }
    for (int y = top; y <= bottom; ++y) {
        auto row = surface.begin() + static_cast<std::ptrdiff_t>(y) * screenWidth;
        std::fill(row + left, row + right + 1, fillColour);
    }
    changed();
}

void OutTextXY(int x, int y, std::string_view text) {
    // 64 bits keep the advance from overflowing when x is near the largest int.
    int64_t cellX = x;
    for (char c : text) {
        if (cellX >= screenWidth) {
            break;
        }
        // A cell partly off the left edge is still drawn: at x = -3, plot drops columns 0 to 2 and
        // keeps the other five.
        if (cellX + 8 > 0) {
            const unsigned char* glyph = fontGlyphs[static_cast<unsigned char>(c)];
            for (int row = 0; row < 8; ++row) {
                for (int column = 0; column < 8; ++column) {
                    // The top bit is the leftmost pixel. Clear bits are skipped, so the background
                    // shows through the text.
                    if ((glyph[row] & (0x80 >> column)) != 0) {
                        plot(cellX + column, int64_t{y} + row, drawColour);
                    }
                }
            }
        }
        cellX += 8;
    }
    if (!text.empty()) {
        changed();
    }
}

void PutPixel(int x, int y, int colour) {
    plot(x, y, static_cast<uint8_t>(colour & 15));
    changed();
}

const uint8_t* surfacePixels() {
    return surface.data();
}

int surfacePixel(int x, int y) {
    if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight) {
        return -1;
    }
    return surface[static_cast<std::size_t>(y) * screenWidth + static_cast<std::size_t>(x)];
}

bool graphicsActive() {
    return active;
}

void setProgramName(std::string_view name) {
    programName = name;
    window::setProgramName(name);
}
