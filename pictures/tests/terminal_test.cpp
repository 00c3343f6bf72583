// organ-pictures on a real terminal (a pty): a key's whole sequence, as the
// terminal sends it, is one key on the pictures.
#include "child.h"
#include "pictures_test_support.h"

#include <gtest/gtest.h>

#include <termios.h>
#include <unistd.h>

namespace {

// organ-pictures in a child on a terminal of its own, with snapshots.
struct Terminal {
    TempDir snapshots;
    Child child;

    Terminal() : child([] { execProgram({organPictures}); }, options(snapshots)) {}
    static RunOptions options(const TempDir& snapshots) {
        RunOptions o;
        o.terminal = true;
        o.env["ORGANCLOCK_SNAPSHOTS"] = snapshots.path;
        return o;
    }
    void type(const std::string& text) { ASSERT_TRUE(child.send(text)); }
    bool inKeyMode() {
        for (int i = 0; i < 400; ++i) {
            termios t{};
            ::tcgetattr(child.terminal(), &t);
            if ((t.c_lflag & (ICANON | ECHO)) == 0) {
                return true;
            }
            ::usleep(5000);
        }
        return false;
    }
    // Snapshot n, counted from 1 as the program numbers them.
    std::string shotPath(std::size_t n) const {
        std::string name = std::to_string(n);
        return snapshots.path + "/" + std::string(4 - name.size(), '0') + name + ".png";
    }
    // Until snapshot n is there (5 s at most): the program has come to its
    // read number n on the pictures.
    bool snapshotMade(std::size_t n) {
        for (int i = 0; i < 1000; ++i) {
            if (::access(shotPath(n).c_str(), F_OK) == 0) {
                return true;
            }
            ::usleep(5000);
        }
        return false;
    }
    Snapshot shot(std::size_t n) const { return readSnapshot(shotPath(n)); }
};

} // namespace

TEST(Terminal, ASequenceIsOneKeyOnThePictures) {
    // 1990 Enter, x, Down, PageDown: PageDown is 0 and 81, no Esc; the run
    // goes on to Up, and Esc ends it.
    Terminal t;
    ASSERT_TRUE(t.child.waitFor(yearPrompt));
    t.type("1990\n");
    ASSERT_TRUE(t.inKeyMode());
    t.type("x");
    t.type(down);
    t.type("\x1b[6~");
    // The reads of x, 0, 80, 0, 81, and the one after them.
    ASSERT_TRUE(t.snapshotMade(6)) << "the run ended at PageDown";
    EXPECT_EQ(countMismatches(t.shot(6), selectionScreen(1984, 5)), 0);
    t.type(up);
    ASSERT_TRUE(t.snapshotMade(8));
    EXPECT_EQ(countMismatches(t.shot(8), selectionScreen(1984, 4)), 0);
    t.type(esc);
    EXPECT_EQ(t.child.finish().exitCode, 0);
}
