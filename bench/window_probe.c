/* Times a program's window on an X display (the bench's window rows): starts
 * COMMAND in a terminal of its own (a pseudo-terminal, as from a user's
 * terminal: keys on a chart come from the window too), types the file INPUT
 * there, waits SETTLE milliseconds, then types the last answer LAST and
 * watches the
 * display with the Damage extension: the first top-level window created from
 * then on is the program's, and the time is taken at which the damage
 * reported on it first covers the whole window ("presented") and at which the
 * last damage came before QUIET milliseconds without one ("last frame").
 * Then, with -k N, it focuses the window and sends it arrow keys with the
 * XTest extension, one at a time, each after the window's damage for the one
 * before has ended: two to start, then N counted, and the program's processor
 * time over the N (all its threads, from /proc) is divided by N. The program
 * is ended with SIGTERM at the end.
 *
 *   window_probe [-i INPUT] [-l LAST] [-s SETTLE] [-q QUIET] [-k N] -- COMMAND [ARG...]
 *
 * Prints one line, milliseconds from the writing of LAST:
 *   presented_ms P last_frame_ms F damages D key_cpu_us K key_box X,Y,W,H
 * (key_box: the bounding box of the last key's damage). Exit code 1 when the
 * window never appears or is never covered, or a key changes nothing.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { cellSize = 16 };

struct Probe {
    Display* display;
    int terminal; /* the pseudo-terminal's master side */
    int damageBase;
    Window root;
    Window target;
    Damage damage;
    int width, height;
    int cellsX, cellsY, uncovered;
    unsigned char* covered; /* cellsX * cellsY, 1 once a damage covered the cell */
    int64_t presentedNs, lastDamageNs;
    int damages;
    int boxLeft, boxTop, boxRight, boxBottom; /* since resetBox */
};

static int64_t nowNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

static void fail(const char* message) {
    fprintf(stderr, "window_probe: %s\n", message);
    exit(1);
}

static void resetBox(struct Probe* p) {
    p->boxLeft = p->boxTop = 1 << 30;
    p->boxRight = p->boxBottom = -1;
}

static void watch(struct Probe* p, Window window, int width, int height) {
    p->target = window;
    p->width = width;
    p->height = height;
    p->cellsX = (width + cellSize - 1) / cellSize;
    p->cellsY = (height + cellSize - 1) / cellSize;
    p->uncovered = p->cellsX * p->cellsY;
    p->covered = calloc((size_t)p->uncovered, 1);
    p->damage = XDamageCreate(p->display, window, XDamageReportRawRectangles);
    XFlush(p->display);
}

/* Marks the cells the rectangle covers whole; a cell cut by the window's
 * edge counts as whole where the rectangle reaches the edge. */
static void cover(struct Probe* p, int x, int y, int w, int h) {
    int x0 = (x + cellSize - 1) / cellSize, y0 = (y + cellSize - 1) / cellSize;
    int x1 = x + w >= p->width ? p->cellsX : (x + w) / cellSize;
    int y1 = y + h >= p->height ? p->cellsY : (y + h) / cellSize;
    for (int cy = y0; cy < y1; ++cy) {
        for (int cx = x0; cx < x1; ++cx) {
            unsigned char* cell = &p->covered[cy * p->cellsX + cx];
            if (!*cell) {
                *cell = 1;
                --p->uncovered;
            }
        }
    }
}

static void handle(struct Probe* p, XEvent* event) {
    if (event->type == CreateNotify && p->target == 0 && event->xcreatewindow.parent == p->root &&
        !event->xcreatewindow.override_redirect && event->xcreatewindow.width >= 64) {
        watch(p, event->xcreatewindow.window, event->xcreatewindow.width,
              event->xcreatewindow.height);
    } else if (event->type == ConfigureNotify && event->xconfigure.window == p->target &&
               (event->xconfigure.width != p->width || event->xconfigure.height != p->height)) {
        fail("the window changed its size");
    } else if (event->type == p->damageBase + XDamageNotify) {
        XDamageNotifyEvent* damage = (XDamageNotifyEvent*)event;
        if (damage->drawable != p->target) {
            return;
        }
        const int64_t at = nowNs();
        ++p->damages;
        p->lastDamageNs = at;
        cover(p, damage->area.x, damage->area.y, damage->area.width, damage->area.height);
        if (p->presentedNs == 0 && p->uncovered == 0) {
            p->presentedNs = at;
        }
        if (damage->area.x < p->boxLeft) {
            p->boxLeft = damage->area.x;
        }
        if (damage->area.y < p->boxTop) {
            p->boxTop = damage->area.y;
        }
        if (damage->area.x + damage->area.width - 1 > p->boxRight) {
            p->boxRight = damage->area.x + damage->area.width - 1;
        }
        if (damage->area.y + damage->area.height - 1 > p->boxBottom) {
            p->boxBottom = damage->area.y + damage->area.height - 1;
        }
    }
}

/* Handles the display's events for up to `timeoutMs`, and reads away what
 * the program writes to its terminal; returns at the first batch of events,
 * or when the time is up. */
static void pump(struct Probe* p, int timeoutMs) {
    if (XPending(p->display) == 0) {
        struct pollfd fds[2] = {{ConnectionNumber(p->display), POLLIN, 0},
                                {p->terminal, POLLIN, 0}};
        poll(fds, 2, timeoutMs < 0 ? 0 : timeoutMs);
        if (fds[1].revents & POLLIN) {
            char output[4096];
            (void)!read(p->terminal, output, sizeof output);
        }
    }
    while (XPending(p->display) > 0) {
        XEvent event;
        XNextEvent(p->display, &event);
        handle(p, &event);
    }
}

static void pumpUntil(struct Probe* p, int64_t deadlineNs) {
    for (int64_t now; (now = nowNs()) < deadlineNs;) {
        pump(p, (int)((deadlineNs - now) / 1000000) + 1);
    }
}

/* Handles events until `quietMs` have passed without damage. */
static void pumpUntilQuiet(struct Probe* p, int quietMs, int64_t deadlineNs) {
    while (nowNs() - p->lastDamageNs < (int64_t)quietMs * 1000000 && nowNs() < deadlineNs) {
        pump(p, quietMs);
    }
}

/* Processor time of every thread of the process, in nanoseconds. */
static int64_t processorNs(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(path);
    int64_t total = 0;
    if (tasks == NULL) {
        fail("cannot read the program's threads");
    }
    for (struct dirent* task; (task = readdir(tasks)) != NULL;) {
        if (task->d_name[0] == '.') {
            continue;
        }
        char file[320];
        snprintf(file, sizeof file, "/proc/%d/task/%s/schedstat", (int)pid, task->d_name);
        FILE* in = fopen(file, "r");
        long long ns = 0;
        if (in != NULL && fscanf(in, "%lld", &ns) == 1) {
            total += ns;
        }
        if (in != NULL) {
            fclose(in);
        }
    }
    closedir(tasks);
    return total;
}

static void sendKey(struct Probe* p, KeyCode code) {
    XTestFakeKeyEvent(p->display, code, True, CurrentTime);
    XTestFakeKeyEvent(p->display, code, False, CurrentTime);
    XFlush(p->display);
}

/* Sends a key and handles events until its damage has come and ended. */
static void keyAndWait(struct Probe* p, KeyCode code) {
    const int before = p->damages;
    resetBox(p);
    sendKey(p, code);
    const int64_t deadline = nowNs() + 2000000000LL;
    while (p->damages == before && nowNs() < deadline) {
        pump(p, 100);
    }
    if (p->damages == before) {
        fail("an arrow key changed nothing in the window");
    }
    pumpUntilQuiet(p, 10, deadline);
}

static void writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t done = write(fd, data, size);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            fail("the program does not read its input");
        }
        data += done;
        size -= (size_t)done;
    }
}

static void writeFileTo(int fd, const char* path) {
    FILE* in = fopen(path, "rb");
    char buffer[4096];
    size_t got;
    if (in == NULL) {
        fail("cannot read the input file");
    }
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0) {
        writeAll(fd, buffer, got);
    }
    fclose(in);
}

int main(int argc, char** argv) {
    const char* input = NULL;
    const char* last = "";
    int settleMs = 500, quietMs = 200, keys = 0, option;
    while ((option = getopt(argc, argv, "+i:l:s:q:k:")) != -1) {
        switch (option) {
        case 'i':
            input = optarg;
            break;
        case 'l':
            last = optarg;
            break;
        case 's':
            settleMs = atoi(optarg);
            break;
        case 'q':
            quietMs = atoi(optarg);
            break;
        case 'k':
            keys = atoi(optarg);
            break;
        default:
            return 2;
        }
    }
    if (optind >= argc) {
        fprintf(stderr, "usage: window_probe [-i INPUT] [-l LAST] [-s SETTLE] [-q QUIET] [-k N] "
                        "-- COMMAND [ARG...]\n");
        return 2;
    }
    struct Probe p = {0};
    resetBox(&p);
    p.display = XOpenDisplay(NULL);
    int damageError, xtest[4];
    if (p.display == NULL) {
        fail("no display");
    }
    if (!XDamageQueryExtension(p.display, &p.damageBase, &damageError) ||
        !XTestQueryExtension(p.display, &xtest[0], &xtest[1], &xtest[2], &xtest[3])) {
        fail("the display has no Damage or XTest extension");
    }
    fcntl(ConnectionNumber(p.display), F_SETFD, FD_CLOEXEC);
    p.root = DefaultRootWindow(p.display);
    XSelectInput(p.display, p.root, SubstructureNotifyMask);
    XSync(p.display, False);

    signal(SIGPIPE, SIG_IGN);
    struct winsize size = {25, 80, 0, 0};
    const pid_t pid = forkpty(&p.terminal, NULL, NULL, &size);
    if (pid < 0) {
        fail("no pseudo-terminal");
    }
    if (pid == 0) {
        execvp(argv[optind], argv + optind);
        _exit(127);
    }
    fcntl(p.terminal, F_SETFD, FD_CLOEXEC);
    if (input != NULL) {
        writeFileTo(p.terminal, input);
    }
    pumpUntil(&p, nowNs() + (int64_t)settleMs * 1000000);
    if (p.target != 0) {
        fail("a window opened before the last answer");
    }

    const int64_t startNs = nowNs();
    writeAll(p.terminal, last, strlen(last));
    const int64_t deadline = startNs + 10000000000LL;
    while (p.presentedNs == 0 && nowNs() < deadline) {
        pump(&p, 100);
    }
    if (p.presentedNs == 0) {
        fail(p.target == 0 ? "no window appeared" : "the window was never shown whole");
    }
    pumpUntilQuiet(&p, quietMs, deadline);
    const int64_t lastFrameNs = p.lastDamageNs;
    const int frames = p.damages;

    double keyUs = 0;
    if (keys > 0) {
        XSetInputFocus(p.display, p.target, RevertToParent, CurrentTime);
        XSync(p.display, False);
        const KeyCode right = XKeysymToKeycode(p.display, XK_Right);
        keyAndWait(&p, right);
        keyAndWait(&p, right);
        const int64_t before = processorNs(pid);
        for (int i = 0; i < keys; ++i) {
            keyAndWait(&p, right);
        }
        keyUs = (double)(processorNs(pid) - before) / keys / 1000.0;
    }

    kill(pid, SIGTERM);
    for (int i = 0; i < 200 && waitpid(pid, NULL, WNOHANG) == 0; ++i) {
        usleep(10000);
    }
    if (waitpid(pid, NULL, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
    }
    printf("presented_ms %.3f last_frame_ms %.3f damages %d key_cpu_us %.1f key_box %d,%d,%d,%d\n",
           (double)(p.presentedNs - startNs) / 1e6, (double)(lastFrameNs - startNs) / 1e6, frames,
           keyUs, p.boxLeft, p.boxTop, p.boxRight - p.boxLeft + 1, p.boxBottom - p.boxTop + 1);
    XCloseDisplay(p.display);
    return 0;
}
