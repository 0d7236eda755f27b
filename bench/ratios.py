#!/usr/bin/env python3
"""Ratios of the conversion benchmarks, from Google Benchmark's JSON output.

    ratios.py RESULTS.json SUMMARY

Prints, for every set, the median CPU time per conversion of ours and of
glibc's over the repetitions and their ratio (glibc's time over ours: above 1, ours is
faster), then the click times, then the time per operation of each extended
layer. Appends to SUMMARY one line per comparison, `<what>: <ratio>x`,
measured on the whole mix, then the same from each side's fastest repetition;
for the layers `<operation> soft vs <layer>:
<ratio>x`, the other layer's time over the shipped one's; for the operand
sets `<operation> <set> soft vs long double: <ratio>x`.
"""
import json
import statistics
import sys

# (what, ours, glibc's, goal, floor): benchmark names are "<function>/<set>";
# the goal is the ratio ours should reach on the mix on a quiet machine, the
# floor the one it should never fall under, however loaded the machine is.
COMPARISONS = [
    ("LireNombre vs strtold", "LireNombre", "strtold", 8.0, 5.0),
    ("TexteGeneral vs snprintf %.15Lg", "TexteGeneral", "snprintf_Lg", 15.0, 10.0),
]
MIX = "melange"
LAYERS = "Couche"
SETS = "Jeu"
SHIPPED = "soft"
# The ratio to the processor's own long double operation that the best
# portable soft-float reaches (its time over ours): ours should reach it too.
SET_GOALS = {"add": 0.45, "sub": 0.45, "mul": 0.62, "div": 0.80, "less": 0.83, "less_equal": 0.83}


def repetitions(path):
    """CPU time per conversion (or operation) of every repetition, by name."""
    with open(path, encoding="utf-8") as f:
        results = json.load(f)
    times = {}  # in the order of registration
    for b in sorted(results["benchmarks"], key=lambda b: b.get("family_index", 0)):
        if b.get("run_type", "iteration") != "iteration":
            continue
        if b.get("error_occurred"):
            sys.exit(f"ratios.py: {b['name']}: {b.get('error_message', 'error')}")
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
        per = b.get("conversions", 1)
        times.setdefault(b.get("run_name", b["name"]), []).append(b["cpu_time"] * scale / per)
    load = results.get("context", {}).get("load_avg")
    if load:
        print("load average when the run began: " + ", ".join(f"{x:.2f}" for x in load))
    return times


def medians(times):
    return {name: (statistics.median(t), len(t)) for name, t in times.items()}


# The machine this runs on may switch between two speeds, the slower taking
# up to twice as long, and a median takes the speed that most repetitions of
# a benchmark happened to get: a ratio of medians may set one speed against
# the other. The
# fastest repetition of each side is at the faster speed on both (load only
# ever adds time): those give the second line of each comparison.
def fastest(times):
    return {name: min(t) for name, t in times.items()}


def layer_ratios(med):
    """The extended layers side by side: "Couche/<operation>/<layer>". The
    shipped layer (soft, or else the first one measured) against each other."""
    ops, layers = [], []
    for name in med:
        parts = name.split("/")
        if len(parts) != 3 or parts[0] != LAYERS:
            continue
        if parts[1] not in ops:
            ops.append(parts[1])
        if parts[2] not in layers:
            layers.append(parts[2])
    if not ops:
        return []
    ours = SHIPPED if SHIPPED in layers else layers[0]
    peers = [layer for layer in layers if layer != ours]
    print("The extended layers, median CPU time per operation:")
    print("  " + f"{'':17}" + "".join(f"{layer:>10}" for layer in [ours] + peers))
    summary = []
    for op in ops:
        times = [
            med.get(f"{LAYERS}/{op}/{layer}", (float("nan"), 0))[0] for layer in [ours] + peers
        ]
        print(f"  {op:17}" + "".join(f"{t:7.1f} ns" for t in times))
        for peer, t_peer in zip(peers, times[1:]):
            summary.append(f"{op} {ours} vs {peer}: {t_peer / times[0]:.2f}x")
    return summary


def set_ratios(med):
    """The operand sets: "Jeu/<set>/<operation>/<layer>", the shipped layer
    against each other on every set."""
    rows = {}  # (set, operation) -> {layer: time}, in the order of registration
    for name, (t, _) in med.items():
        parts = name.split("/")
        if len(parts) != 4 or parts[0] != SETS:
            continue
        rows.setdefault((parts[1], parts[2]), {})[parts[3]] = t
    if not rows:
        return []
    print("The operand sets, median CPU time per operation:")
    summary = []
    for (set_name, op), times in rows.items():
        ours = times.get(SHIPPED)
        if ours is None:
            continue
        line = f"  {set_name:7} {op:11} {SHIPPED} {ours:6.1f} ns"
        for peer, t in times.items():
            if peer == SHIPPED:
                continue
            ratio = t / ours
            line += f"   {peer} {t:6.1f} ns  {ratio:5.2f}x"
            goal = SET_GOALS.get(op)
            if goal is not None and ratio < goal:
                line += f" (below {goal:g}x)"
            summary.append(f"{op} {set_name} {SHIPPED} vs {peer}: {ratio:.2f}x")
        print(line)
    return summary


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    times = repetitions(sys.argv[1])
    med, best = medians(times), fastest(times)
    summary = []
    for what, ours, peer, goal, floor in COMPARISONS:
        sets = [n.split("/", 1)[1] for n in med if n.startswith(ours + "/")]
        if MIX not in sets:
            continue  # a run filtered down to other benchmarks
        print(
            f"{what}, median CPU time per conversion over {med[ours + '/' + MIX][1]} repetitions:"
        )
        for s in sets:
            t_ours, t_peer = med[f"{ours}/{s}"][0], med[f"{peer}/{s}"][0]
            print(
                f"  {s:9} {ours:12} {t_ours:6.1f} ns   {peer:12} {t_peer:6.1f} ns"
                f"   {t_peer / t_ours:5.2f}x"
            )
        ratio = med[f"{peer}/{MIX}"][0] / med[f"{ours}/{MIX}"][0]
        if ratio < floor:
            print(f"  on the mix, below the floor of {floor:g}x")
        elif ratio < goal:
            print(f"  on the mix, below the goal of {goal:g}x (on a quiet machine)")
        summary.append(f"{what}: {ratio:.2f}x")
        fastest_ratio = best[f"{peer}/{MIX}"] / best[f"{ours}/{MIX}"]
        print(f"  on the mix, fastest repetitions: {fastest_ratio:.2f}x")
        summary.append(f"{what}, fastest repetitions: {fastest_ratio:.2f}x")
    summary += layer_ratios(med)
    summary += set_ratios(med)
    clicks = sorted(n for n in med if n.startswith("Clic/"))
    if clicks:
        print("One whole click (median CPU time):")
        for n in clicks:
            print(f"  {n.split('/', 1)[1]:9} {med[n][0]:6.0f} ns")
    with open(sys.argv[2], "a", encoding="utf-8") as f:
        for line in summary:
            f.write(line + "\n")


if __name__ == "__main__":
    main()
