"""Independent figures of a trimester's results, for the results tests.

Reads the pupils of a CSV file (camp, level, then T1_EVALN..T3_EVALA and
T1_VITN..T3_VITA, an empty field for a missing value) and prints, as JSON,
what the results tab must show for one campaign and trimester:
    results_oracle.py PUPILS.csv CAMPAIGN TRIMESTER
or, with --record ANNEE, the exact values of the trimester's result record
by field name (a level and test without counted pupil has shares of 0):
    results_oracle.py PUPILS.csv CAMPAIGN TRIMESTER --record ANNEE
"""
import csv
import json
import sys
from decimal import Decimal, ROUND_HALF_UP, getcontext
from fractions import Fraction

getcontext().prec = 60
LEVELS = ["CE2", "CM1", "CM2"]
TESTS = ["Nar", "Doc", "Ari"]
SEP = ","  # the tests use French number formatting


def decimal_of(fraction):
    return Decimal(fraction.numerator) / Decimal(fraction.denominator)


def fmt(fraction, decimals, keep_zeros):
    value = decimal_of(fraction).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
    text = format(value, "f")
    if "." in text:
        whole, frac = text.split(".")
        if not keep_zeros:
            frac = frac.rstrip("0")
        text = whole + (SEP + frac if frac else "")
    return text


def mean_text(mean):
    return fmt(mean, 1, True)


def share_text(count, total):
    return fmt(Fraction(count, total) * 100, 2, False) + "%" if total > 0 else "0.0%"


def percent_cell(count, total):
    return fmt(Fraction(count, total) * 100, 1, True) + " %" if total > 0 else "_"


def weak_class(results):
    if any(r is None for r in results):
        return 0
    weak = sum(1 for r in results if r >= 3)
    taken_not_weak = sum(1 for r in results if 0 < r < 3)
    if weak + taken_not_weak < 3:
        return 0
    return weak + 1


def read_pupils(path, campaign):
    pupils = []
    with open(path, newline="") as handle:
        for row in csv.reader(handle):
            if int(row[0]) != campaign:
                continue
            values = [int(v) if v != "" else None for v in row[2:]]
            pupils.append({"level": row[1], "eval": [values[0:3], values[3:6], values[6:9]],
                           "vit": [values[9:12], values[12:15], values[15:18]]})
    return pupils


def diagonal(size, bars):
    return [float(bars[g]) if p == g else 0.0 for g in range(size) for p in range(size)]


def cleared(size):
    return {"legend": "", "title": "", "y": [0.0] * (size * size)}


def compute(pupils, trim):
    label = "trim %d" % trim
    t = trim - 1
    out = {"means": [], "distributions": [cleared(5)] * 9, "speed": ["_"] * 18, "weak": ["_"] * 30,
           "levelsWithoutPupils": [], "recordMeans": [], "recordShares": [None] * 9, "recordSpeed": [0.0] * 9,
           "recordWeak": [[0, 0, 0, 0] for _ in LEVELS]}
    by_level = [[p for p in pupils if p["level"] == level] for level in LEVELS]
    for l, level in enumerate(LEVELS):
        means = []
        for test in range(3):
            taken = [p["eval"][t][test] for p in by_level[l] if (p["eval"][t][test] or 0) > 0]
            means.append(Fraction(sum(taken), len(taken)) if taken else Fraction(0))
        out["recordMeans"].append([float(m) for m in means])
        out["means"].append({"legend": "\r".join(mean_text(m) for m in means),
                             "title": level + " " + label, "y": diagonal(3, means)})
    for v in range(9):
        l, test = divmod(v, 3)
        if not by_level[l]:
            continue
        counts = [0] * 5
        for p in by_level[l]:
            r = p["eval"][t][test]
            if r is not None and 0 <= r <= 4:
                counts[r] += 1
        total = sum(counts)
        groups = [counts[1], counts[2], counts[3], counts[4], counts[0]]
        bars = [Fraction(c, total) * 100 if total else 0 for c in groups]
        out["distributions"][v] = {"legend": "\r".join(share_text(c, total) for c in groups),
                                   "title": LEVELS[l] + " " + TESTS[test] + " " + label,
                                   "y": diagonal(5, bars)}
        out["recordShares"][v] = [float(b) for b in bars] if total else None
    for i in range(18):
        l, s, test = i // 6, (i % 6) // 3, i % 3
        classes = [p["vit"][t][test] for p in by_level[l] if (p["vit"][t][test] or 0) > 0]
        count = sum(1 for c in classes if c == s + 1)
        out["speed"][i] = percent_cell(count, len(classes))
        out["recordSpeed"][3 * l + test] = float(Fraction(count, len(classes)) * 100) if classes else 0.0
    for l in range(3):
        if not by_level[l]:
            continue
        per_class = [0] * 5
        for p in by_level[l]:
            per_class[weak_class(p["eval"][t])] += 1
        total = sum(per_class[1:])
        for r in range(4):
            if per_class[r + 1]:
                out["weak"][10 * l + 2 * r] = str(per_class[r + 1])
                out["weak"][10 * l + 2 * r + 1] = percent_cell(per_class[r + 1], total)
            out["recordWeak"][l][r] = per_class[r + 1]
        out["weak"][10 * l + 8] = str(total)
    # A level without pupils has empty charts, its means chart included.
    out["levelsWithoutPupils"] = [l for l in range(3) if not by_level[l]]
    for l in out["levelsWithoutPupils"]:
        out["means"][l] = cleared(3)
    return out


def record_fields(out, annee):
    fields = {"ANNEE": annee}
    for test, name in enumerate(TESTS):
        for l, level in enumerate(LEVELS):
            prefix = name.upper() + "_" + level
            fields[prefix + "M"] = out["recordMeans"][l][test]
            shares = out["recordShares"][3 * l + test] or [0.0] * 5
            for suffix, share in zip(["C1", "C2", "C3", "C4", "NF"], shares):
                fields[prefix + suffix] = share
            fields[prefix + "V"] = out["recordSpeed"][3 * l + test]
    for l, level in enumerate(LEVELS):
        for r in range(4):
            fields["%s_%dFB" % (level, r)] = out["recordWeak"][l][r]
    return fields


if __name__ == "__main__":
    path, campaign, trimester = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    out = compute(read_pupils(path, campaign), trimester)
    if len(sys.argv) > 5 and sys.argv[4] == "--record":
        out = record_fields(out, int(sys.argv[5]))
    print(json.dumps(out))
