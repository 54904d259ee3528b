#!/usr/bin/python3
"""End-to-end timing of npar on a generated 10M-row CSV (x, y, g, g2).

Runs each job through the real `npar run --quiet` (CSV reading included) and prints, per job, the
median wall and CPU seconds, records per second, peak resident memory, the ratio of its wall time
to one std::sort of as many doubles measured in this same session (bench_sort_baseline), and,
where SciPy is present, SciPy's computation time for the same test (data already in memory) and
the median ratio SciPy / npar. SciPy runs right after each npar run, so each ratio compares the
two at the same speed of the machine, which may drift by a quarter within the hour.

    /usr/bin/python3 bench/end_to_end.py --build build [--rows 10000000] [--repeat 3]

The data file is written once under --workdir (default: a folder in the system's temporary
directory, never the repository) and reused while its row count matches.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

SEED = 20240611

ONE_SAMPLE_HEAD = """<parameters>
  <list name="oneSampleVariables" of="string"><item>x</item></list>
  <bool name="isAutomaticallyOneSample">false</bool>
"""

ENTRIES = {
    "wilcoxon": """  <settings name="OWilcoxonSignedRanks"><bool name="isSelected">true</bool>
    <bool name="userSpecifyTestValue">true</bool><double name="testValue">0</double></settings>
""",
    "ks_normal": """  <settings name="OKolmogorovSmirnovNormal"><bool name="isSelected">true</bool>
    <bool name="isUseSample">false</bool><double name="mean">0</double><double name="stdDev">1</double></settings>
""",
    "runs": """  <settings name="ORuns"><bool name="isSelected">true</bool>
    <string name="contVarClassFormation">cutPointMedian</string></settings>
""",
    "binomial_cut": """  <settings name="OBinomial"><bool name="isSelected">true</bool>
    <string name="contVarClassFormation">givenCutPoint</string><double name="givenCutPoint">0</double></settings>
""",
    "lilliefors_table": """  <settings name="OKolmogorovSmirnovNormal"><bool name="isSelected">true</bool>
    <bool name="isUseSample">true</bool></settings>
""",
    "ks_uniform": """  <settings name="OKolmogorovSmirnovUniform"><bool name="isSelected">true</bool>
    <bool name="isUseSample">true</bool></settings>
""",
}

# Every one-sample test a continuous field takes with asymptotic or table significance, in one run.
FAMILY = ["binomial_cut", "runs", "lilliefors_table", "ks_uniform", "wilcoxon"]

JOBS = ["wilcoxon", "ks_normal", "runs", "binomial_cut", "lilliefors_table"]

# Related and independent tests, given by their command-line shortcuts: matched pairs of x and y,
# x compared between the two groups of g2 or the five groups of g.
TWO_FIELD_JOBS = {
    "wilcoxon_pairs": ["--related", "x,y", "--tests", "RWilcoxonSignedRanks"],
    "mann_whitney": ["--independent", "x", "--group", "g2", "--tests", "IMannWhitneyU"],
    "kruskal": ["--independent", "x", "--group", "g", "--tests", "IKruskalWallis"],
    "hodges_lehmann_2": ["--independent", "x", "--group", "g2", "--tests", "IHodgesLehmannEstimateIndependent"],
    "friedman": ["--related", "x,y", "--tests", "RFriedmansTwoWayByRanks"],
}


def parameter_document(entries):
    return ONE_SAMPLE_HEAD + "".join(ENTRIES[e] for e in entries) + "</parameters>\n"


def columns(rows):
    """The file's columns as arrays; x and y rounded to the six decimals the file holds, so that
    parsing the file gives these very doubles (k / 10^6 correctly rounded either way)."""
    import numpy as np

    rng = np.random.default_rng(SEED)
    x = np.round(rng.standard_normal(rows), 6)
    y = np.round(rng.exponential(1.0, rows), 6)
    g = np.array(list("ABCDE"))[rng.integers(0, 5, rows)]
    g2 = np.array(["u", "v"])[rng.integers(0, 2, rows)]
    return x, y, g, g2


def make_data(path, rows):
    import numpy as np

    x, y, g, g2 = columns(rows)
    chunk = 1_000_000
    with open(path + ".tmp", "w") as out:
        out.write("x,y,g,g2\n")
        for start in range(0, rows, chunk):
            stop = min(rows, start + chunk)
            xs = np.char.mod("%.6f", x[start:stop])
            ys = np.char.mod("%.6f", y[start:stop])
            lines = np.char.add(np.char.add(np.char.add(np.char.add(xs, ","), ys), ","), g[start:stop])
            lines = np.char.add(np.char.add(lines, ","), g2[start:stop])
            out.write("\n".join(lines.tolist()))
            out.write("\n")
    os.replace(path + ".tmp", path)


# Runs the command from a small interpreter of its own: a child started straight from this process
# would count this process's memory (SciPy, the data) in its peak, since the kernel keeps the
# larger high-water mark across exec.
MEASURE = r"""
import os, sys, time
start = time.perf_counter()
pid = os.posix_spawn(sys.argv[1], sys.argv[1:], os.environ, file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
_, status, usage = os.wait4(pid, 0)
print(time.perf_counter() - start, usage.ru_utime + usage.ru_stime, usage.ru_maxrss, os.waitstatus_to_exitcode(status))
"""


def run_measured(command):
    """Wall seconds, CPU seconds and peak resident memory (MB) of one child process."""
    done = subprocess.run([sys.executable, "-S", "-c", MEASURE] + command, capture_output=True)
    err = done.stderr.decode(errors="replace")
    fields = done.stdout.split()
    if done.returncode != 0 or len(fields) != 4 or int(fields[3]) != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), err))
    return float(fields[0]), float(fields[1]), int(fields[2]) / 1024.0


def sort_seconds(build, rows):
    """Wall and CPU seconds of one std::sort of `rows` doubles (200000, 2000000 or 10000000)."""
    binary = os.path.join(build, "bench", "bench_sort_baseline")
    command = [binary, "--benchmark_format=json", "--benchmark_filter=BM_StdSortDoubles/%d/" % rows]
    text = subprocess.run(command, check=True, capture_output=True).stdout
    runs = [b for b in json.loads(text)["benchmarks"] if b.get("run_type") == "iteration"]
    if not runs:
        sys.exit("bench_sort_baseline has no size %d; use --rows 200000, 2000000 or 10000000" % rows)
    return (statistics.median(b["real_time"] for b in runs) / 1000.0,
            statistics.median(b["cpu_time"] for b in runs) / 1000.0)


def scipy_tests(rows, jobs):
    """SciPy's counterparts of the jobs, as calls on the data already in memory. Friedman has none
    here: SciPy's test wants three or more related samples."""
    try:
        from scipy import stats
    except ImportError:
        return {}
    x, y, g, g2 = columns(rows)
    halves = [x[g2 == level] for level in "uv"]
    fifths = [x[g == level] for level in "ABCDE"]
    tests = {
        "wilcoxon": lambda: stats.wilcoxon(x, correction=False, method="approx"),
        "ks_normal": lambda: stats.kstest(x, "norm", method="asymp"),
        "wilcoxon_pairs": lambda: stats.wilcoxon(x, y, correction=False, method="approx"),
        "mann_whitney": lambda: stats.mannwhitneyu(*halves, use_continuity=False, method="asymptotic"),
        "kruskal": lambda: stats.kruskal(*fifths),
    }
    tests["family"] = tests["wilcoxon"]
    return {name: test for name, test in tests.items() if name in jobs}


def timed(call):
    """Wall and CPU seconds of one call in this process."""
    start = time.perf_counter(), time.process_time()
    call()
    return time.perf_counter() - start[0], time.process_time() - start[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="build folder holding bin/npar and bench/")
    parser.add_argument("--npar", help="the npar program to time (default: BUILD/bin/npar)")
    parser.add_argument("--rows", type=int, default=10_000_000)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--workdir", default=os.path.join(tempfile.gettempdir(), "npar-end-to-end"))
    parser.add_argument("--jobs", default=",".join(JOBS + ["family", "plan"] + list(TWO_FIELD_JOBS)))
    args = parser.parse_args()

    os.makedirs(args.workdir, exist_ok=True)
    data = os.path.join(args.workdir, "data_%d.csv" % args.rows)
    if not os.path.exists(data):
        print("writing %s ..." % data, flush=True)
        make_data(data, args.rows)
    npar = args.npar or os.path.join(args.build, "bin", "npar")
    out = os.path.join(args.workdir, "out")

    sort = sort_seconds(args.build, args.rows)
    jobs = args.jobs.split(",")
    scipy = scipy_tests(args.rows, jobs)
    print("rows %d, file %.0f MB, one std::sort of %d doubles: %.3f s wall, %.3f s CPU" %
          ((args.rows, os.path.getsize(data) / 1e6, args.rows) + sort))
    print("SciPy's counterpart runs right after each npar run, so that each ratio compares the two")
    print("at the same speed of the machine; 'SciPy / npar' is the median of those wall ratios.")
    print()
    print("%-18s %8s %8s %11s %8s %7s %9s %12s" %
          ("job", "wall s", "CPU s", "records/s", "peak MB", "x sort", "SciPy s", "SciPy / npar"))
    # One untimed reading first: the first job timed must not be the one that brings the file
    # back into the page cache, or pays for memory SciPy has just given back.
    run_measured([npar, "plan", "--data", data, "--one-sample", "x", "--tests", "OWilcoxonSignedRanks"])
    for job in jobs:
        if job == "plan":
            command = [npar, "plan", "--data", data, "--one-sample", "x", "--tests", "OWilcoxonSignedRanks"]
        elif job in TWO_FIELD_JOBS:
            command = [npar, "run", "--quiet", "--data", data] + TWO_FIELD_JOBS[job] + ["--out", out]
        else:
            params = os.path.join(args.workdir, job + ".xml")
            with open(params, "w") as f:
                f.write(parameter_document(FAMILY if job == "family" else [job]))
            command = [npar, "run", "--quiet", "--data", data, "--params", params, "--out", out]
        runs, yardstick = [], []
        for _ in range(args.repeat):
            runs.append(run_measured(command))
            if job in scipy:
                yardstick.append(timed(scipy[job]))
        wall = statistics.median(r[0] for r in runs)
        cpu = statistics.median(r[1] for r in runs)
        peak = max(r[2] for r in runs)
        if yardstick:
            versus = "%9.3f %12.2f" % (statistics.median(t[0] for t in yardstick),
                                       statistics.median(t[0] / r[0] for t, r in zip(yardstick, runs)))
        else:
            versus = "%9s %12s" % ("-", "-")
        print("%-18s %8.3f %8.3f %11.0f %8.0f %7.2f %s" %
              (job, wall, cpu, args.rows / wall, peak, wall / sort[0], versus), flush=True)


if __name__ == "__main__":
    main()
