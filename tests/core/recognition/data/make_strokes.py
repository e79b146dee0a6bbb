#!/usr/bin/env python3
"""Writes strokes.txt: hand-like strokes of eight gestures by five made-up writers.

Each writer has a style of its own (a slant, a width-to-height ratio, rounder or sharper
corners, a habitual size); each of their strokes adds what varies from one try to the next
(a little rotation and scale, a trembling hand, an uneven speed that bunches the points, a
start a few pixels off). The points are screen pixels, y downwards, at most 501 per stroke, as
the capture hands them over. The seed is fixed: running this again gives the same file.

Format: one stroke per line, "<gesture> <writer> <sample> x,y x,y ...".

Part of Quillstorm, under the project's licence (LICENSE at the top of the tree).
"""
import math
import random

GESTURES = {
    # Corners of a polyline in a unit box, drawn in this order.
    "L": [(0, 0), (0, 1), (0.7, 1)],
    "V": [(0, 0), (0.5, 1), (1, 0)],
    "Z": [(0, 0), (1, 0), (0, 1), (1, 1)],
    "CARET": [(0, 1), (0.5, 0), (1, 1)],
    "TRIANGLE": [(0.5, 0), (0, 1), (1, 1), (0.5, 0)],
    "CHECK": [(0, 0.6), (0.35, 1), (1, 0)],
    "CARRE": [(0, 0), (0, 1), (1, 1), (1, 0), (0, 0)],
    "ROND": [(0.5 + 0.5 * math.cos(math.pi / 2 + 2 * math.pi * i / 32),
              0.5 + 0.5 * math.sin(math.pi / 2 + 2 * math.pi * i / 32)) for i in range(33)],
}
WRITERS = 5
SAMPLES = 8


def resample(corners, n):
    lengths = [math.dist(a, b) for a, b in zip(corners, corners[1:])]
    total = sum(lengths)
    out = []
    for k in range(n):
        t = total * k / (n - 1)
        for (a, b), length in zip(zip(corners, corners[1:]), lengths):
            if t <= length or (a, b) == (corners[-2], corners[-1]):
                u = 0 if length == 0 else min(1, t / length)
                out.append((a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u))
                break
            t -= length
    return out


def rounded(points, amount):
    # A moving average: corners drawn by a hand that does not stop turn into curves.
    span = int(amount)
    if span == 0:
        return points
    out = []
    for i in range(len(points)):
        window = points[max(0, i - span):i + span + 1]
        out.append((sum(p[0] for p in window) / len(window), sum(p[1] for p in window) / len(window)))
    out[0], out[-1] = points[0], points[-1]
    return out


def stroke(gesture, style, rng):
    n = rng.randint(40, 140)
    # Each try bends the shape a little: its corners land somewhere near where they belong.
    corners = [(x + rng.gauss(0, 0.06), y + rng.gauss(0, 0.06)) for x, y in GESTURES[gesture]]
    # Uneven speed: points bunch where the hand slows down (corners, the start and the end).
    dense = resample(corners, 400)
    weights = [1 + style["slow"] * (math.sin(math.pi * i / 399) ** 2 + rng.random() * 0.3) for i in range(400)]
    cumulative = [0.0]
    for w in weights[1:]:
        cumulative.append(cumulative[-1] + w)
    picked = []
    j = 0
    for k in range(n):
        target = cumulative[-1] * k / (n - 1)
        while j < 399 and cumulative[j] < target:
            j += 1
        picked.append(dense[j])
    points = rounded(picked, rng.uniform(0.5, 1.5) * style["round"] * n / 60)
    # A hurried start or end: a short tail the hand draws before it finds its way.
    for end in (0, -1):
        if rng.random() < style["tails"]:
            tail = max(2, n // 12)
            dx, dy = rng.gauss(0, 0.12), rng.gauss(0, 0.12)
            x0, y0 = points[end]
            extra = [(x0 + dx * (tail - i) / tail, y0 + dy * (tail - i) / tail) for i in range(tail)]
            points = extra + points if end == 0 else points + extra[::-1]
    angle = style["slant"] + rng.gauss(0, 0.12)
    sx = style["size"] * style["ratio"] * rng.uniform(0.8, 1.2)
    sy = style["size"] * rng.uniform(0.8, 1.2)
    ox, oy = rng.uniform(100, 500), rng.uniform(100, 400)
    tremble = style["tremble"]
    out = []
    for x, y in points:
        x, y = (x - 0.5) * sx, (y - 0.5) * sy
        x, y = x * math.cos(angle) - y * math.sin(angle), x * math.sin(angle) + y * math.cos(angle)
        out.append((round(ox + x + rng.gauss(0, tremble)), round(oy + y + rng.gauss(0, tremble))))
    return out


def main():
    rng = random.Random(26)
    lines = []
    for writer in range(1, WRITERS + 1):
        style = {
            "slant": rng.uniform(-0.15, 0.15),
            "ratio": rng.uniform(0.75, 1.3),
            "round": rng.uniform(0, 3),
            "size": rng.uniform(80, 220),
            "slow": rng.uniform(0.5, 3),
            "tremble": rng.uniform(0.8, 2.5),
            "tails": rng.uniform(0.1, 0.4),
        }
        for gesture in GESTURES:
            for sample in range(1, SAMPLES + 1):
                points = stroke(gesture, style, rng)
                lines.append(f"{gesture} {writer} {sample} " + " ".join(f"{x},{y}" for x, y in points))
    with open("strokes.txt", "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
