/* The floor of a dialogue run without a display: standard input read to its
 * end, the run's transcript (the file TRANSCRIPT) written to standard output
 * and its message (the file MESSAGE) to standard error, ending with the run's
 * exit code. In C, with the C library's descriptors alone.
 *
 *   transcript_floor TRANSCRIPT MESSAGE EXIT_CODE
 */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

static char buffer[1 << 16];

static int copy(const char* path, int to) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < got;) {
            ssize_t done = write(to, buffer + at, (size_t)(got - at));
            if (done <= 0) {
                close(fd);
                return 0;
            }
            at += done;
        }
    }
    close(fd);
    return got == 0;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        static const char usage[] = "usage: transcript_floor TRANSCRIPT MESSAGE EXIT_CODE\n";
        (void)!write(2, usage, sizeof usage - 1);
        return 2;
    }
    while (read(0, buffer, sizeof buffer) > 0) {
    }
    if (!copy(argv[1], 1) || !copy(argv[2], 2)) {
        return 1;
    }
    return atoi(argv[3]);
}
