"""What the bench's rows share (bench/run-bench): the runs it makes, the
pairing of a path and its floor, the figures' texts and the PNG files."""
import os
import select
import shutil
import statistics
import struct
import subprocess
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The README's typical run of birth-tables: born on 1 January 1950 at an
# unknown hour, the year 2000 charted, a key and Esc on the year chart, the
# nineteen-day table not printed, the 24-hour chart of 1 January.
ENTRY = b"1950\n1\n1\n0\n"
TYPICAL = ENTRY + b"2000\nx\x1bz1\n1\nAnna\nSmith\nn\n\n1\n1\nx\x1b\nn\n\n"
WHEEL = b"1990\nx\x1b"


def arrows(count):
    """The typical run with `count` Right arrows on the year chart."""
    return ENTRY + b"2000\nx" + b"\x1b[C" * count + b"\x1bz1\n1\nAnna\nSmith\nn\n\n1\n1\nx\x1b\nn\n\n"


class Bench:
    def __init__(self, tree, work):
        self.bin = os.path.join(tree, "bin")
        self.floors = os.path.join(tree, "bench")
        self.work = work
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "ORGANCLOCK_SNAPSHOTS")}

    def path(self, *parts):
        return os.path.join(self.work, *parts)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)


def run_once(argv, stdin=None, stdout=os.devnull, stderr=os.devnull, env=None):
    """Runs a program to its end; its wall time and processor time (s) and
    its exit code."""
    fds = [os.open(stdin or os.devnull, os.O_RDONLY),
           os.open(stdout, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
           os.open(stderr, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)]
    actions = [(os.POSIX_SPAWN_DUP2, fd, i) for i, fd in enumerate(fds)]
    try:
        start = time.perf_counter_ns()
        pid = os.posix_spawn(argv[0], argv, env if env is not None else os.environ,
                             file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        wall = (time.perf_counter_ns() - start) / 1e9
    finally:
        for fd in fds:
            os.close(fd)
    return {"wall": wall, "cpu": usage.ru_utime + usage.ru_stime,
            "code": os.waitstatus_to_exitcode(status)}


def fresh_folder(path):
    shutil.rmtree(path, ignore_errors=True)
    os.mkdir(path)


def paired(a, b, pairs, warmup=1):
    """Runs a and b in turn, `warmup` times each uncounted, then `pairs`
    pairs, the order alternating; the lists of a's and b's results."""
    for _ in range(warmup):
        a()
        b()
    results_a, results_b = [], []
    for i in range(pairs):
        if i % 2 == 0:
            results_a.append(a())
            results_b.append(b())
        else:
            results_b.append(b())
            results_a.append(a())
    return results_a, results_b


def ratio_text(ratios):
    median = statistics.median(ratios)
    if len(ratios) >= 4:
        q1, _, q3 = statistics.quantiles(ratios, n=4)
        return f"{median:.2f} ({q1:.2f}–{q3:.2f})"
    return f"{median:.2f}"


def time_text(seconds):
    if seconds >= 1:
        return f"{seconds:.2f} s"
    if seconds >= 0.01:
        return f"{seconds * 1e3:.1f} ms"
    if seconds >= 0.001:
        return f"{seconds * 1e3:.2f} ms"
    if seconds >= 1e-6:
        return f"{seconds * 1e6:.0f} µs"
    return f"{seconds * 1e9:.1f} ns"


def kb_text(size):
    return f"{size / 1000:.1f} kB"


def mb_text(kb):
    return f"{kb / 1000:.1f} MB"


# ---- PNG files ---------------------------------------------------------------

def unfilter(raw, stride, height):
    """The rows of PNG image data after their filters are undone (one byte a
    pixel step, as for pictures of fewer than 8 bits a pixel)."""
    rows, previous = [], bytes(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind != 0:
            for x in range(stride):
                left = line[x - 1] if x > 0 else 0
                up = previous[x]
                corner = previous[x - 1] if x > 0 else 0
                if kind == 1:
                    guess = left
                elif kind == 2:
                    guess = up
                elif kind == 3:
                    guess = (left + up) // 2
                else:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    guess = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + guess) & 0xFF
        rows.append(bytes(line))
        previous = line
    return b"".join(rows)


def png_picture(path):
    """The header, palette and pixel rows of a PNG file."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is no PNG file")
    pos, idat, header, palette = 8, [], None, None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    width, height, depth = struct.unpack(">IIB", header[:9])
    stride = (width * depth + 7) // 8
    return header, palette, unfilter(zlib.decompress(b"".join(idat)), stride, height)


def png_files(folder):
    return sorted(n for n in os.listdir(folder) if n.endswith(".png") and not n.startswith("."))


def folder_bytes(folder):
    return sum(os.path.getsize(os.path.join(folder, n)) for n in png_files(folder))


def same_pictures(expected, actual):
    """What differs between the PNG files of two folders, or None."""
    names = png_files(expected)
    if png_files(actual) != names:
        return f"{actual} holds {len(png_files(actual))} files, not {len(names)}"
    for name in names:
        if png_picture(os.path.join(expected, name)) != png_picture(os.path.join(actual, name)):
            return f"{actual}/{name} is another picture than {expected}/{name}"
    return None


def timed_row(path, a, b, floor, target):
    now = statistics.median(r["wall"] for r in a)
    low = statistics.median(r["wall"] for r in b)
    return {"path": path, "now": time_text(now), "floor": f"{floor}: {time_text(low)}",
            "ratio": ratio_text([x["wall"] / y["wall"] for x, y in zip(a, b)]), "target": target}
