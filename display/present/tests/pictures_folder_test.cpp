// Where F12 saves pictures, and how a picture is put in place.
#include "full_disk.h"
#include "present/picture_file.h"
#include "present/pictures_folder.h"
#include "present/png_picture.h"
#include "present/saved_pictures.h"
#include "run_program.h"
#include "screen/screen.h"
#include "system/os.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders that exist for the lookup cases, so that they need nothing on the real disk. The
// home folder is among them: the case that names it gets "" although it is there.
std::set<std::string> existing = {"/home/ana/Pictures", "/home/ana", "/srv/shots"};
bool isFolder(const std::string& path) {
    return existing.count(path) != 0;
}

// A null picturesDir is the variable not set, userDirs is the text of user-dirs.dirs, and folder
// is the answer: with a slash at its end, or "" where no folder is found.
struct FolderCase {
    const char* name;
    const char* picturesDir;
    std::string userDirs;
    std::string folder;
};

// The environment goes before the file. In both a leading $HOME becomes the home folder, and a
// path that is relative or names no existing folder gives "". A slash already at the end is not
// doubled.
const FolderCase folderCases[] = {
    {"from the environment", "/srv/shots", "", "/srv/shots/"},
    {"the environment first", "/srv/shots", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/srv/shots/"},
    {"from user-dirs.dirs", nullptr,
     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
     "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n",
     "/home/ana/Pictures/"},
    {"an absolute path", nullptr, "XDG_PICTURES_DIR=\"/srv/shots/\"", "/srv/shots/"},
    {"$HOME in the environment", "$HOME/Pictures", "", "/home/ana/Pictures/"},
    {"the home folder itself", nullptr, "XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
    {"a folder that is not there", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", ""},
    {"a relative path", "Pictures", "", ""},
    {"nothing set", nullptr, "", ""},
    {"a commented line", nullptr, "#XDG_PICTURES_DIR=\"/srv/shots\"\n", ""},
};

// All pixels 0: these tests look at where the file goes, not at what it shows.
std::array<uint8_t, screenWidth * screenHeight> picture{};

std::vector<std::string> names(const fs::path& folder) {
    return listDir(folder.string());
}

} // namespace

TEST(PicturesFolder, FromTheEnvironmentOrUserDirs) {
    for (const FolderCase& c : folderCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(picturesFolderFrom(c.picturesDir, "/home/ana", c.userDirs, isFolder), c.folder);
    }
}

TEST(PicturesFolder, PicturesArePutInPlaceWhole) {
    TempDir temporary;
    const fs::path folder = temporary.path;
    // A snapshot replaces a symbolic link of its name, not what it points to.
    writeFile((folder / "precious").string(), "keep me");
    // Writing through the link would change "precious"; the checks below want the link itself gone
    // and that file's text as it was.
    fs::create_symlink(folder / "precious", folder / "0002.png");
    PictureWritten written =
        writePngFile((folder / "0002.png").string(), picture.data(), Placing::replace);
    EXPECT_EQ(written.status.text(), "");
    EXPECT_FALSE(fs::is_symlink(folder / "0002.png"));
    EXPECT_EQ(readFile((folder / "precious").string()), "keep me");

    // A saved picture never replaces a file: the next free name.
    const std::string saved = (folder / "shot.png").string();
    // The same name is asked for three times. The path returned is the one really used, which the
    // caller needs for its message.
    for (const char* expected : {"shot.png", "shot-2.png", "shot-3.png"}) {
        written = writePngFile(saved, picture.data(), Placing::keepExisting);
        EXPECT_EQ(written.status.text(), "");
        EXPECT_EQ(written.path, (folder / expected).string());
    }
    // In byte order, so "shot-2.png" comes before "shot.png": '-' is 0x2D and '.' is 0x2E.
    EXPECT_EQ(names(folder), (std::vector<std::string>{"0002.png", "precious", "shot-2.png",
                                                       "shot-3.png", "shot.png"}))
        << "no temporary file is left";

    // A folder that cannot take the picture: nothing is left there. A
    // read-only one (root writes there all the same), and a file where the
    // folder should be.
    const std::vector<std::string> before = names(folder);
    if (::geteuid() != 0) {
        // Read and search rights still let the folder be listed, but no entry can be made in it.
        // They are widened again before the listing is compared.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        written = writePngFile((folder / "0003.png").string(), picture.data(), Placing::replace);
        EXPECT_NE(written.status.text(), "");
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(names(folder), before);
    }
    // "precious" is a file, so a path through it fails for root too, and this case needs no check
    // of the user.
    written =
        writePngFile((folder / "precious" / "0003.png").string(), picture.data(), Placing::replace);
    EXPECT_NE(written.status.text(), "");
    EXPECT_EQ(names(folder), before);
}

TEST(PicturesFolder, PicturesAreMadeUnderTheUmask) {
    // As any program's files: mode 0666 less the umask, a snapshot replacing
    // a file and a saved picture alike.
    TempDir temporary;
    // The mask belongs to the whole process and can be read only by setting it, so the old one is
    // kept here and put back at the end.
    const mode_t umaskBefore = ::umask(0);
    // For example 0666 less 022 is 0644, less 077 is 0600, and less 002 is 0664.
    for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}, mode_t{0}}) {
        SCOPED_TRACE("umask 0" + std::to_string(mask >> 6) + std::to_string((mask >> 3) & 7) +
                     std::to_string(mask & 7));
        ::umask(mask);
        const std::string path = temporary.path + "/shot.png";
        // The first round makes shot.png; the second finds that name taken and gets another, so
        // the mode is read from written.path and not from path.
        for (Placing placing : {Placing::replace, Placing::keepExisting}) {
            const PictureWritten written = writePngFile(path, picture.data(), placing);
            ASSERT_EQ(written.status.text(), "");
            struct stat info {};
            ASSERT_EQ(::stat(written.path.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
        }
        // Emptied for the next mask, so that its files are new ones and not left from this round.
        for (const std::string& name : names(temporary.path)) {
            fs::remove(temporary.path + "/" + name);
        }
    }
    ::umask(umaskBefore);
}

TEST(PicturesFolder, UserDirsIsReadOnlyWhereItIsASmallRegularFile) {
    // user-dirs.dirs as what it may be, read by the real lookup in a child
    // that has 5 s: a FIFO there must not hold it up, nor /dev/zero fill its
    // memory; both are as no file (the current folder, "").
    TempDir home;
    const std::string config = home.path + "/.config";
    const std::string pictures = home.path + "/Bilder";
    fs::create_directory(config);
    fs::create_directory(pictures);
    const std::string line = "XDG_PICTURES_DIR=\"" + pictures + "\"\n";
    // One line of 1 MiB, a comment throughout. Put after the setting it must do no harm; put
    // before, it pushes the setting past the part that is read.
    const std::string comments(1 << 20, '#');
    const std::string file = config + "/user-dirs.dirs";
    // The makers capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* name;
        void (*make)(const std::string& file, const std::string& text);
        std::string text;
        std::string folder;
    };
    auto regular = [](const std::string& at, const std::string& text) { writeFile(at, text); };
    auto linked = [](const std::string& at, const std::string& text) {
        writeFile(at + ".real", text); // as a dotfile manager links it
        fs::create_symlink(at + ".real", at);
    };
    // Nobody writes to this FIFO, so a plain open for reading would block until the child's time
    // is up.
    auto fifo = [](const std::string& at, const std::string&) { ::mkfifo(at.c_str(), 0600); };
    // A read to the end of /dev/zero never finishes, so a lookup without a check or a bound would
    // grow until stopped.
    auto zero = [](const std::string& at, const std::string&) {
        fs::create_symlink("/dev/zero", at);
    };
    auto folder = [](const std::string& at, const std::string&) { fs::create_directory(at); };
    const Case cases[] = {
        {"a regular file", regular, line, pictures + "/"},
        {"a link to a regular file", linked, line, pictures + "/"},
        {"a FIFO", fifo, "", ""},
        {"a link to /dev/zero", zero, "", ""},
        {"a folder", folder, "", ""},
        {"the line first in 1 MiB", regular, line + comments, pictures + "/"},
        {"the line after the first 64 KiB", regular, comments + "\n" + line, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all takes a file, a folder or nothing at all, and removes a link without touching
        // its target, so one call clears up after each kind of case.
        fs::remove_all(file);
        fs::remove_all(file + ".real");
        c.make(file, c.text);
        RunOptions options;
        // HOME leads to the file made here. The other two are unset because the caller's own
        // values would come first: XDG_CONFIG_HOME names another place for the file, and
        // XDG_PICTURES_DIR goes before it.
        options.env["HOME"] = home.path;
        options.env["XDG_CONFIG_HOME"] = unsetVariable;
        options.env["XDG_PICTURES_DIR"] = unsetVariable;
        options.timeoutSeconds = 5;
        // In a child, so that a lookup that hangs fails this case by its time limit instead of
        // stopping the whole test program.
        const RunResult r = runInChild(
            [] {
                const std::string found = picturesFolder();
                std::fwrite(found.data(), 1, found.size(), stdout);
                std::fflush(stdout);
            },
            "", options);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, c.folder);
    }
    fs::remove_all(file);
}

TEST(PicturesFolder, TheSavedMessageIsUtf8) {
    // A folder whose name is not UTF-8 (ISO 8859-1's "Bilder für"): the
    // picture is saved there, and the title's message shows "?" for the byte.
    TempDir home;
    // The escape ends before "r", which is no hexadecimal digit; the name holds the single byte
    // 0xFC, which UTF-8 never uses.
    const std::string pictures = home.path + "/Bilder f\xfcr";
    fs::create_directory(pictures);
    RunOptions options;
    options.env["HOME"] = home.path;
    options.env["XDG_PICTURES_DIR"] = pictures;
    const RunResult r = runInChild(
        [] {
            const std::string message = keepInPicturesFolder({1, 2, 3}, "shot.png");
            std::fwrite(message.data(), 1, message.size(), stdout);
            std::fflush(stdout);
        },
        "", options);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "saved " + home.path + "/Bilder f?r/shot.png");
    // Read by the folder's true bytes: the "?" is in the message only, not in the path used.
    EXPECT_EQ(readFile(pictures + "/shot.png"), "\x01\x02\x03");
}

TEST(PicturesFolder, F12OnAFullFileSystem) {
    // ENOSPC from each call that makes the picture, through the OS-call seam:
    // the title's message names the file and the reason, nothing is left in
    // the folder, and the next F12 saves.
    struct Case {
        const char* name;
        void (*fail)(os::Calls& calls);
    };
    // Each case breaks one call, in the order in which saving meets them: open, write, a write
    // after some have worked, close, and the rename that gives the file its final name.
    const Case cases[] = {
        {"no room for the file", [](os::Calls& calls) { calls.open = full_disk::open; }},
        {"no room for its bytes", [](os::Calls& calls) { calls.write = full_disk::write; }},
        {"room for a part",
         [](os::Calls& calls) {
             full_disk::writesBeforeFull = 3;
             calls.write = full_disk::writeUntilFull;
         }},
        {"the failure told at close", [](os::Calls& calls) { calls.close = full_disk::close; }},
        {"no room for its name",
         [](os::Calls& calls) { calls.renameNoReplace = full_disk::rename; }},
    };
    TempDir folder;
    ::setenv("XDG_PICTURES_DIR", folder.path.c_str(), 1);
    std::vector<uint8_t> png(2000, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the entry named by the case is replaced; the other calls stay the system's.
        c.fail(os::calls);
        const std::string message = keepInPicturesFolder(png, "shot.png");
        // Put back before any check, so that the listing and the second save below run with the
        // real calls.
        os::calls = os::systemCalls;
        EXPECT_EQ(message, "cannot save " + folder.path + "/shot.png: No space left on device");
        EXPECT_EQ(names(folder.path), std::vector<std::string>{}) << "nothing is left";
        // Saved as "shot.png" and not "shot-2.png", which also shows that the failed try did not
        // take the name.
        EXPECT_EQ(keepInPicturesFolder(png, "shot.png"), "saved " + folder.path + "/shot.png");
        EXPECT_EQ(readFile(folder.path + "/shot.png"), std::string(png.begin(), png.end()));
        // The next case again expects an empty folder and the plain name free.
        fs::remove(folder.path + "/shot.png");
    }
    ::unsetenv("XDG_PICTURES_DIR");
}
