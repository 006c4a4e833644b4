#!/usr/bin/env python3
"""The figures of docs/benchmark.md, for one or more builds measured in one run.

Each build folder must hold bench/root_extraction_bench (with GSL's solve, bench/gsl_solve_process
beside it), newton-roots and newton-roots-explain. Everything runs pinned to one processor, the
builds in turn round after round, so that the machine's load falls alike on all of them; each
figure is the median over the rounds of the benchmark's own median of its repetitions, beside the
fastest repetition of all the rounds.

  bench/compare_builds.py [--cpu N] [--rounds R] [--pictures] NAME=BUILD_DIR...
"""
import argparse
import json
import os
import statistics
import subprocess
import tempfile
import time

X9 = "9\n1 0 0 0 0 0 0 0 0 -1\n"
PICTURES = {
    "X^9 - 1": X9,
    "(X - 1)...(X - 7)": "7\n1 -28 322 -1960 6769 -13132 13068 -5040\n",
    "(X - 1)^3": "3\n1 -3 3 -1\n",
}


def pinned(cpu, command):
    return ["taskset", "-c", str(cpu)] + command


def bench_round(cpu, build):
    result = subprocess.run(
        pinned(cpu, [os.path.join(build, "bench", "root_extraction_bench"), "--benchmark_repetitions=5",
                     "--benchmark_format=json"]),
        capture_output=True, text=True, check=True)
    medians = {}
    fastest = {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        seconds = entry["cpu_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[entry["time_unit"]]
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"]] = seconds
        elif entry.get("run_type") == "iteration":
            fastest[entry["run_name"]] = min(fastest.get(entry["run_name"], seconds), seconds)
    return medians, fastest


def process_time(cpu, command, text, runs=200):
    """The median wall time of a run from its start to its end, without a shell or taskset between."""
    os.sched_setaffinity(0, {cpu})
    with tempfile.NamedTemporaryFile("w") as given:
        given.write(text)
        given.flush()
        times = []
        for _ in range(runs):
            source = os.open(given.name, os.O_RDONLY)
            sink = os.open(os.devnull, os.O_WRONLY)
            start = time.perf_counter()
            child = os.posix_spawn(command[0], command, {"LANG": "C.UTF-8"},
                                   file_actions=[(os.POSIX_SPAWN_DUP2, source, 0), (os.POSIX_SPAWN_DUP2, sink, 1),
                                                 (os.POSIX_SPAWN_DUP2, sink, 2)])
            os.waitpid(child, 0)
            times.append(time.perf_counter() - start)
            os.close(source)
            os.close(sink)
    os.sched_setaffinity(0, range(os.cpu_count()))
    return statistics.median(times)


def takes_threads(build):
    usage = subprocess.run([os.path.join(build, "newton-roots-explain"), "--help"], capture_output=True, text=True)
    return "--threads" in usage.stdout


def picture_time(cpu, build, text, threads):
    """One core: pinned, and --threads=1 where the build takes it; otherwise as many as it uses."""
    with tempfile.TemporaryDirectory() as folder:
        command = [os.path.join(build, "newton-roots-explain"), "--picture=" + os.path.join(folder, "p.png")]
        if threads == 1 and takes_threads(build):
            command.append("--threads=1")
        start = time.perf_counter()
        run = subprocess.run(command if threads != 1 else pinned(cpu, command), input=text.encode(),
                             capture_output=True, env={"LANG": "C.UTF-8"})
        if run.returncode not in (0, 2):
            raise RuntimeError(f"{command} ended with status {run.returncode}")
        return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpu", type=int, default=3)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--pictures", action="store_true")
    parser.add_argument("builds", nargs="+")
    arguments = parser.parse_args()
    builds = dict(item.split("=", 1) for item in arguments.builds)
    rounds = {name: [] for name in builds}
    fastest = {name: {} for name in builds}
    processes = {name: [] for name in builds}
    gsl_processes = []
    pictures = {name: {} for name in builds}
    for _ in range(arguments.rounds):
        for name, build in builds.items():
            medians, fastest_of_round = bench_round(arguments.cpu, build)
            rounds[name].append(medians)
            for key, seconds in fastest_of_round.items():
                fastest[name][key] = min(fastest[name].get(key, seconds), seconds)
            processes[name].append(process_time(arguments.cpu, [os.path.join(build, "newton-roots")], X9))
            gsl = os.path.join(build, "bench", "gsl_solve_process")
            if os.path.exists(gsl):
                gsl_processes.append(process_time(arguments.cpu, [gsl], X9))
            if arguments.pictures:
                for picture, text in PICTURES.items():
                    for threads in (1, None):
                        pictures[name].setdefault((picture, threads), []).append(
                            picture_time(arguments.cpu, build, text, threads))
    for name in builds:
        figures = {key: statistics.median(r[key] for r in rounds[name]) for key in rounds[name][0]}
        print(f"== {name}")
        for key, value in figures.items():
            print(f"  {key:34} {value * 1e6:10.3f} us   (fastest repetition {fastest[name][key] * 1e6:.3f} us)")
        gsl_x9 = figures.get("GslNinthRootsOfUnity")
        gsl_set = figures.get("GslOrdinaryDegreeNine")
        if gsl_x9 and gsl_set:
            print(f"  extraction + verdict, X^9 - 1, vs GSL       {figures['NinthRootsOfUnityWithVerdict'] / gsl_x9:6.2f}x")
            print(f"  extraction + verdict, 64 degree 9, vs GSL   {figures['OrdinaryDegreeNineWithVerdict'] / gsl_set:6.2f}x")
            print(f"  extraction alone, X^9 - 1, vs GSL           {figures['NinthRootsOfUnity'] / gsl_x9:6.2f}x")
        print(f"  marked report's verdict / confirmed one's  "
              f"{figures['VerdictOfAMarkedReport'] / figures['VerdictOfAConfirmedReport']:6.2f}x")
        process = statistics.median(processes[name])
        print(f"  whole process, X^9 - 1                      {process * 1e3:6.2f} ms")
        if gsl_processes:
            print(f"  whole process vs GSL's                      {process / statistics.median(gsl_processes):6.2f}x")
        for (picture, threads), times in pictures[name].items():
            label = "one core" if threads == 1 else "all threads"
            print(f"  picture 800x800 {picture:18} {label:11} {statistics.median(times):6.2f} s")


if __name__ == "__main__":
    main()
