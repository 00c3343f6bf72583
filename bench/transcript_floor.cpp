// The floor of a dialogue run without a display: standard input read to its
// end, the run's transcript (the file TRANSCRIPT) written to standard output
// and its message (the file MESSAGE) to standard error, ending with the run's
// exit code. A C++ program, linked as the package links the programs: against
// the shared C++ run time, which it loads and binds as they do (its buffer
// comes from the run time's operator new). It reads and writes the
// descriptors as the programs do, without the C++ streams, which would set up
// their locales.
//
//   transcript_floor TRANSCRIPT MESSAGE EXIT_CODE
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

constexpr std::size_t bufferSize = 1 << 16;

bool writeAll(int to, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(to, bytes, size);
        if (done <= 0) {
            return false;
        }
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

bool copy(const char* path, int to, char* buffer) {
    const int from = ::open(path, O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        return false;
    }
    ssize_t got;
    while ((got = ::read(from, buffer, bufferSize)) > 0) {
        if (!writeAll(to, buffer, static_cast<std::size_t>(got))) {
            ::close(from);
            return false;
        }
    }
    ::close(from);
    return got == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        constexpr std::string_view usage = "usage: transcript_floor TRANSCRIPT MESSAGE EXIT_CODE\n";
        writeAll(2, usage.data(), usage.size());
        return 2;
    }
    const std::unique_ptr<char[]> buffer(new char[bufferSize]);
    while (::read(0, buffer.get(), bufferSize) > 0) {
    }
    if (!copy(argv[1], 1, buffer.get()) || !copy(argv[2], 2, buffer.get())) {
        return 1;
    }
    return std::atoi(argv[3]);
}
