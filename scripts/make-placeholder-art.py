#!/usr/bin/env python3
"""Makes the game's placeholder art and sounds.

    scripts/make-placeholder-art.py [TARGET]      (TARGET defaults to the repository's resources/ folder)

Writes PNG pictures (RGBA) under TARGET/Art/ and WAV clips (16-bit mono, 22050 Hz) under TARGET/Sounds/, at the
paths the game loads them from, and under TARGET/bundles/ the asset packs the local server serves: the players'
pictures and the covels' packs, each pack a folder with its index.json, and the manifest.json that lists them.
Everything is drawn and synthesised here with the standard library only, and the output is the same bytes on
every run and every machine: fixed seeds, no timestamps, and the PNG data is compressed by the small deflate
encoder below instead of the system's zlib (whose output differs between builds of the library). The pieces of
work run in a few processes side by side; what they write does not depend on the order in which they finish.

The pictures share one palette and one style: soft top-lit shading, a dark outline, a drop shadow, and short
labels in the built-in 5x7 pixel font. Real art replaces a placeholder file by file at the same path: put the
new file in resources/ and drop its line from PICTURES or SOUNDS below, so that the check that resources/
holds exactly this script's output (scripts/test-placeholder-art.sh) stops comparing it.
"""

import hashlib
import heapq
import io
import json
import math
import multiprocessing
import os
import random
import re
import struct
import sys
import wave
import zlib

# --------------------------------------------------------------------------------------------------------------
# Palette

INK = (0x2A, 0x1E, 0x3F)  # outlines, text outlines, shadows
CREAM_TOP = (0xFF, 0xF6, 0xE0)
CREAM_BOTTOM = (0xF1, 0xDC, 0xB4)
GOLD = (0xFF, 0xCB, 0x3A)
GOLD_DARK = (0xE0, 0x93, 0x1C)
GOLD_LINE = (0xB8, 0x6E, 0x12)
GOLD_LIGHT = (0xFF, 0xE7, 0x8A)
AMBER = (0xFF, 0x9C, 0x2E)
AMBER_LIGHT = (0xFF, 0xC8, 0x5E)
CYAN = (0x36, 0xC5, 0xF0)
CYAN_LIGHT = (0xA6, 0xEC, 0xFF)
RED = (0xF0, 0x4E, 0x4E)
RED_DARK = (0xC0, 0x33, 0x3D)
WOOD = (0xB0, 0x6D, 0x3E)
GREEN = (0x5C, 0xC8, 0x5A)
GREEN_DARK = (0x3E, 0x9E, 0x44)
PURPLE = (0x8C, 0x6C, 0xF2)
PURPLE_LIGHT = (0xB9, 0xA4, 0xFF)
PURPLE_DARK = (0x6A, 0x4C, 0xD6)
PINK = (0xFF, 0x5F, 0xA8)
PINK_LIGHT = (0xFF, 0xAE, 0xD3)
WHITE = (0xFF, 0xFF, 0xFF)
LABEL_BOTTOM = (0xFF, 0xEE, 0xC4)
NIGHT_TOP = (0x4A, 0x2F, 0x80)
NIGHT_BOTTOM = (0x1C, 0x15, 0x3E)

TO_LIGHT = (-0.447, -0.894)  # the light comes from the upper left (y grows downwards)


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def mix(a, b, t):
    if len(a) != len(b):  # a plain colour with a role colour (see RoleCanvas): the plain one holds no role
        a, b = tuple(a) + (0.0,) * (5 - len(a)), tuple(b) + (0.0,) * (5 - len(b))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smin(a, b, k):
    """A smooth minimum: unions that melt into each other over about k units."""
    h = clamp01(0.5 + 0.5 * (b - a) / k)
    return b + (a - b) * h - k * h * (1.0 - h)


# --------------------------------------------------------------------------------------------------------------
# Signed distances (negative inside), in the design units of a shape; y grows downwards.


def sd_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def sd_box(x, y, cx, cy, hw, hh, r=0.0):
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def sd_star(x, y, cx, cy, r, n, m):
    """A star of n points with outer radius r, one point up; m in [2, n] sets how sharp the points are."""
    px, py = x - cx, cy - y
    an = math.pi / n
    en = math.pi / m
    acx, acy = math.cos(an), math.sin(an)
    ecx, ecy = math.cos(en), math.sin(en)
    bn = math.atan2(px, py) % (2.0 * an) - an
    length = math.hypot(px, py)
    px, py = length * math.cos(bn) - r * acx, length * abs(math.sin(bn)) - r * acy
    t = min(max(-(px * ecx + py * ecy), 0.0), r * acy / ecy)
    px += ecx * t
    py += ecy * t
    d = math.hypot(px, py)
    return d if px > 0 else -d


def sd_trapezoid(x, y, cx, cy, bottom_hw, top_hw, hh):
    px, py = abs(x - cx), cy - y
    k1x, k1y = top_hw, hh
    k2x, k2y = top_hw - bottom_hw, 2.0 * hh
    cax = px - min(px, bottom_hw if py < 0.0 else top_hw)
    cay = abs(py) - hh
    t = clamp01(((k1x - px) * k2x + (k1y - py) * k2y) / (k2x * k2x + k2y * k2y))
    cbx = px - k1x + k2x * t
    cby = py - k1y + k2y * t
    s = -1.0 if (cbx < 0.0 and cay < 0.0) else 1.0
    return s * math.sqrt(min(cax * cax + cay * cay, cbx * cbx + cby * cby))


def sd_polygon(x, y, pts):
    d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
    s = 1.0
    j = len(pts) - 1
    for i in range(len(pts)):
        vix, viy = pts[i]
        ex, ey = pts[j][0] - vix, pts[j][1] - viy
        wx, wy = x - vix, y - viy
        t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey))
        bx, by = wx - ex * t, wy - ey * t
        d = min(d, bx * bx + by * by)
        c1 = y >= viy
        c2 = y < pts[j][1]
        c3 = ex * wy > ey * wx
        if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
            s = -s
        j = i
    return s * math.sqrt(d)


def sd_arc(x, y, cx, cy, facing, aperture, ra, rb):
    """A ring segment of radius ra and half thickness rb, centred on the angle `facing` (radians, counter-
    clockwise from +x as seen on screen) and spanning `aperture` radians either side, with round ends."""
    px, py = x - cx, cy - y
    turn = math.pi / 2 - facing
    c, s = math.cos(turn), math.sin(turn)
    px, py = abs(px * c - py * s), px * s + py * c
    sx, sy = math.sin(aperture), math.cos(aperture)
    if sy * px > sx * py:
        return math.hypot(px - sx * ra, py - sy * ra) - rb
    return abs(math.hypot(px, py) - ra) - rb


def rotated(fn, cx, cy, degrees):
    """fn turned by `degrees` clockwise on screen about (cx, cy)."""
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)

    def turned(x, y):
        dx, dy = x - cx, y - cy
        return fn(cx + dx * c + dy * s, cy - dx * s + dy * c)

    return turned


# --------------------------------------------------------------------------------------------------------------
# Canvas: premultiplied RGBA floats, composited "over".


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, i, colour, alpha):
        if alpha <= 0.0:
            return
        p = self.px[i]
        keep = 1.0 - alpha
        p[0] = colour[0] / 255.0 * alpha + p[0] * keep
        p[1] = colour[1] / 255.0 * alpha + p[1] * keep
        p[2] = colour[2] / 255.0 * alpha + p[2] * keep
        p[3] = alpha + p[3] * keep

    def vertical_gradient(self, top, bottom, y0=0, y1=None):
        y1 = self.h if y1 is None else y1
        for y in range(y0, y1):
            c = mix(top, bottom, (y - y0) / max(1, y1 - y0 - 1))
            for x in range(self.w):
                self.blend(y * self.w + x, c, 1.0)

    def rgba(self):
        out = bytearray(self.w * self.h * 4)
        for i, (r, g, b, a) in enumerate(self.px):
            if a > 0.0:
                out[i * 4] = int(clamp01(r / a) * 255.0 + 0.5)
                out[i * 4 + 1] = int(clamp01(g / a) * 255.0 + 0.5)
                out[i * 4 + 2] = int(clamp01(b / a) * 255.0 + 0.5)
                out[i * 4 + 3] = int(clamp01(a) * 255.0 + 0.5)
        return bytes(out)


class Field:
    """A shape's signed distance in pixels over a box of the canvas; far away (positive) outside the box."""

    FAR = 1.0e6

    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1
        self.w = x1 - x0
        self.d = [Field.FAR] * (self.w * (y1 - y0))

    def at(self, x, y):
        if self.x0 <= x < self.x1 and self.y0 <= y < self.y1:
            return self.d[(y - self.y0) * self.w + (x - self.x0)]
        return Field.FAR

    def gradient(self, x, y):
        gx = self.at(x + 1, y) - self.at(x - 1, y)
        gy = self.at(x, y + 1) - self.at(x, y - 1)
        if abs(gx) > 1.0e5 or abs(gy) > 1.0e5:
            return 0.0, 0.0
        n = math.hypot(gx, gy)
        return (gx / n, gy / n) if n > 1.0e-9 else (0.0, 0.0)


class View:
    """Where design units land on a canvas: pixel = (design - origin) / scale."""

    def __init__(self, canvas, scale=1.0, ox=0.0, oy=0.0):
        self.canvas, self.scale, self.ox, self.oy = canvas, scale, ox, oy

    def field(self, sdf, bbox, margin):
        k = self.scale
        x0 = max(0, int(math.floor((bbox[0] - self.ox) / k - margin)))
        y0 = max(0, int(math.floor((bbox[1] - self.oy) / k - margin)))
        x1 = min(self.canvas.w, int(math.ceil((bbox[2] - self.ox) / k + margin)))
        y1 = min(self.canvas.h, int(math.ceil((bbox[3] - self.oy) / k + margin)))
        f = Field(x0, y0, max(x0, x1), max(y0, y1))
        i = 0
        for py in range(f.y0, f.y1):
            dy = self.oy + (py + 0.5) * k
            for px in range(f.x0, f.x1):
                f.d[i] = sdf(self.ox + (px + 0.5) * k, dy) / k
                i += 1
        return f

    def px_box(self, bbox):
        k = self.scale
        return ((bbox[0] - self.ox) / k, (bbox[1] - self.oy) / k, (bbox[2] - self.ox) / k, (bbox[3] - self.oy) / k)


class Part:
    """One filled, outlined and shaded region of a figure. `bbox` bounds the shape in design units."""

    def __init__(self, sdf, bbox, colour, line=INK, line_width=7.0, gloss=True, rim=10.0):
        self.sdf, self.bbox, self.colour, self.line = sdf, bbox, colour, line
        self.line_width, self.gloss, self.rim = line_width, gloss, rim


def draw_figure(view, parts, shadow=(0.0, 7.0), shadow_alpha=0.32, line_scale=None):
    """Draws parts in order: a soft shadow of all of them, then each part's outline and shaded body."""
    cv = view.canvas
    lk = 1.0 / view.scale if line_scale is None else line_scale
    fields = []
    for p in parts:
        lw = p.line_width * lk
        fields.append(view.field(p.sdf, p.bbox, lw + 4))
    if shadow is not None:
        sx, sy = int(round(shadow[0] * lk)), int(round(shadow[1] * lk))
        soft = 5.0 * lk + 1.0
        x0 = min(f.x0 for f in fields) + sx
        y0 = min(f.y0 for f in fields) + sy
        x1 = max(f.x1 for f in fields) + sx
        y1 = max(f.y1 for f in fields) + sy
        for y in range(max(0, y0), min(cv.h, y1)):
            for x in range(max(0, x0), min(cv.w, x1)):
                best = Field.FAR
                for p, f in zip(parts, fields):
                    v = f.at(x - sx, y - sy) - p.line_width * lk
                    if v < best:
                        best = v
                cv.blend(y * cv.w + x, INK, shadow_alpha * clamp01((soft - best) / (2.0 * soft)))
    for p, f in zip(parts, fields):
        lw = p.line_width * lk
        rim = p.rim * lk
        bx0, by0, bx1, by1 = view.px_box(p.bbox)
        height = max(1.0, by1 - by0)
        gcx, gcy = (bx0 + bx1) / 2.0, by0 + 0.3 * height
        grx, gry = 0.40 * (bx1 - bx0), 0.26 * height
        for y in range(f.y0, f.y1):
            tone = 1.10 - 0.28 * clamp01((y + 0.5 - by0) / height)
            for x in range(f.x0, f.x1):
                d = f.d[(y - f.y0) * f.w + (x - f.x0)]
                if d > lw + 1.0:
                    continue
                i = y * cv.w + x
                if lw > 0.0:
                    cv.blend(i, p.line, clamp01(lw + 0.5 - d))
                cover = clamp01(0.5 - d)
                if cover <= 0.0:
                    continue
                nx, ny = f.gradient(x, y)
                edge = 1.0 - clamp01(-d / rim)
                light = tone + 0.30 * edge * edge * (nx * TO_LIGHT[0] + ny * TO_LIGHT[1])
                if light >= 1.0:
                    c = mix(p.colour, WHITE, min(1.0, light - 1.0) * 0.9)
                else:
                    c = mix(INK, p.colour, 0.35 + 0.65 * light)
                cv.blend(i, c, cover)
                if p.gloss:
                    e = (math.hypot((x + 0.5 - gcx) / grx, (y + 0.5 - gcy) / gry) - 1.0) * gry
                    g = clamp01(0.5 - e / 3.0) * clamp01((-d - rim * 0.6) / 3.0)
                    cv.blend(i, WHITE, 0.28 * g)
    return fields


# --------------------------------------------------------------------------------------------------------------
# The 5x7 pixel font (capitals and digits), one string of 7 rows per glyph.

FONT = {
    "A": ".###.#...##...#######...##...##...#",
    "B": "####.#...##...#####.#...##...#####.",
    "C": ".###.#...##....#....#....#...#.###.",
    "D": "####.#...##...##...##...##...#####.",
    "E": "######....#....####.#....#....#####",
    "F": "######....#....####.#....#....#....",
    "G": ".###.#...##....#.####...##...#.####",
    "H": "#...##...##...#######...##...##...#",
    "I": ".###...#....#....#....#....#...###.",
    "J": "..###...#....#....#....#.#..#..##..",
    "K": "#...##..#.#.#..##...#.#..#..#.#...#",
    "L": "#....#....#....#....#....#....#####",
    "M": "#...###.###.#.##.#.##...##...##...#",
    "N": "#...###..##.#.##..###...##...##...#",
    "O": ".###.#...##...##...##...##...#.###.",
    "P": "####.#...##...#####.#....#....#....",
    "Q": ".###.#...##...##...##.#.##..#..##.#",
    "R": "####.#...##...#####.#.#..#..#.#...#",
    "S": ".#####....#.....###.....#....#####.",
    "T": "#####..#....#....#....#....#....#..",
    "U": "#...##...##...##...##...##...#.###.",
    "V": "#...##...##...##...##...#.#.#...#..",
    "W": "#...##...##...##.#.##.#.##.#.#.#.#.",
    "X": "#...##...#.#.#...#...#.#.#...##...#",
    "Y": "#...##...#.#.#...#....#....#....#..",
    "Z": "#####....#...#...#...#...#....#####",
    "0": ".###.#...##..###.#.###..##...#.###.",
    "1": "..#...##....#....#....#....#...###.",
    "2": ".###.#...#....#..##..#...#....#####",
    "3": "####.....#....#.###.....#....#####.",
    "4": "...#...##..#.#.#..#.#####...#....#.",
    "5": "######....####.....#....##...#.###.",
    "6": "..##..#...#....####.#...##...#.###.",
    "7": "#####....#...#...#...#....#....#...",
    "8": ".###.#...##...#.###.#...##...#.###.",
    "9": ".###.#...##...#.####....#...#..##..",
}
assert all(len(rows) == 35 for rows in FONT.values())


def text_cells(text, scale):
    """The lit cells of `text` as boxes (x0, y0, x1, y1) in pixels from the text's top left; and its size."""
    cells = []
    for n, ch in enumerate(text):
        rows = FONT[ch]
        for r in range(7):
            for c in range(5):
                if rows[r * 5 + c] == "#":
                    x = (n * 6 + c) * scale
                    cells.append((x, r * scale, x + scale, (r + 1) * scale))
    return cells, ((len(text) * 6 - 1) * scale, 7 * scale)


def draw_label(cv, text, cx, top, scale, line_width, fill_top=WHITE, fill_bottom=LABEL_BOTTOM):
    """`text` centred on cx with its top at `top`: a dark rounded outline, a shadow and a light fill."""
    cells, (tw, th) = text_cells(text, scale)
    left = int(round(cx - tw / 2.0))
    pad = int(math.ceil(line_width)) + 8
    f = Field(max(0, left - pad), max(0, top - pad), min(cv.w, left + tw + pad), min(cv.h, top + th + pad))
    reach = line_width + 4.0
    for x0, y0, x1, y1 in cells:
        bx0, by0, bx1, by1 = left + x0, top + y0, left + x1, top + y1
        hw, hh = (bx1 - bx0) / 2.0, (by1 - by0) / 2.0
        mx, my = bx0 + hw, by0 + hh
        for y in range(max(f.y0, int(by0 - reach)), min(f.y1, int(by1 + reach) + 1)):
            for x in range(max(f.x0, int(bx0 - reach)), min(f.x1, int(bx1 + reach) + 1)):
                d = sd_box(x + 0.5, y + 0.5, mx, my, hw, hh)
                j = (y - f.y0) * f.w + (x - f.x0)
                if d < f.d[j]:
                    f.d[j] = d
    shadow = int(round(line_width * 0.6))
    for y in range(f.y0, f.y1):
        for x in range(f.x0, f.x1):
            d = f.at(x, y - shadow) - line_width
            cv.blend(y * cv.w + x, INK, 0.35 * clamp01(0.5 - d / 2.0))
    for y in range(f.y0, f.y1):
        c = mix(fill_top, fill_bottom, clamp01((y + 0.5 - top) / th))
        for x in range(f.x0, f.x1):
            d = f.d[(y - f.y0) * f.w + (x - f.x0)]
            i = y * cv.w + x
            cv.blend(i, INK, clamp01(line_width + 0.5 - d))
            cv.blend(i, c, clamp01(0.5 - d))


# --------------------------------------------------------------------------------------------------------------
# The figures, in the design units of a 256 x 256 reel tile (the figure sits above the tile's label).


def coin_parts():
    return [
        Part(lambda x, y: sd_circle(x, y, 128, 112, 80), (48, 32, 208, 192), GOLD_DARK, gloss=False),
        Part(lambda x, y: sd_circle(x, y, 128, 102, 80), (48, 22, 208, 182), GOLD),
        Part(lambda x, y: sd_circle(x, y, 128, 102, 58), (70, 44, 186, 160), GOLD_DARK, GOLD_LINE, 3.0, False, 14),
        Part(lambda x, y: sd_star(x, y, 128, 104, 36, 5, 2.6) - 3, (86, 62, 170, 146), GOLD_LIGHT, GOLD_LINE, 3.0,
             False, 8),
    ]


def bear_parts():
    """The covel-complete view's mascot: a bear's head, cheering the finished covel."""
    brown, muzzle = WOOD, LABEL_BOTTOM
    return [
        Part(lambda x, y: sd_circle(x, y, 70, 62, 30), (36, 28, 104, 96), brown),
        Part(lambda x, y: sd_circle(x, y, 186, 62, 30), (152, 28, 220, 96), brown),
        Part(lambda x, y: sd_circle(x, y, 70, 62, 14), (52, 44, 88, 80), muzzle, INK, 3.0, False),
        Part(lambda x, y: sd_circle(x, y, 186, 62, 14), (168, 44, 204, 80), muzzle, INK, 3.0, False),
        Part(lambda x, y: sd_circle(x, y, 128, 128, 82), (42, 42, 214, 214), brown),
        Part(lambda x, y: sd_box(x, y, 128, 160, 42, 32, 30), (82, 124, 174, 196), muzzle, INK, 4.0, True, 6),
        Part(lambda x, y: sd_circle(x, y, 96, 114, 9), (84, 102, 108, 126), INK, INK, 1.0, False),
        Part(lambda x, y: sd_circle(x, y, 160, 114, 9), (148, 102, 172, 126), INK, INK, 1.0, False),
        Part(lambda x, y: sd_box(x, y, 128, 146, 13, 8, 7), (112, 134, 144, 158), INK, INK, 1.0, False),
    ]


def ingot_parts():
    parts = []
    for cx, cy in ((84, 150), (172, 150), (128, 96)):
        parts.append(Part(lambda x, y, cx=cx, cy=cy: sd_trapezoid(x, y, cx, cy, 46, 30, 22) - 5,
                          (cx - 52, cy - 28, cx + 52, cy + 28), AMBER))
        parts.append(Part(lambda x, y, cx=cx, cy=cy: sd_trapezoid(x, y, cx, cy - 8, 26, 18, 8) - 3,
                          (cx - 30, cy - 20, cx + 30, cy + 4), AMBER_LIGHT, GOLD_LINE, 3.0, False, 6))
    for cx, cy, r in ((206, 62, 20), (52, 84, 14), (170, 40, 10)):
        parts.append(Part(lambda x, y, cx=cx, cy=cy, r=r: sd_star(x, y, cx, cy, r, 4, 3.2) - 1,
                          (cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2), WHITE, INK, 4.0, False, 4))
    return parts


def spin_parts():
    cx, cy, ra, rb = 128, 104, 60, 14

    def arrow(end):
        ex, ey = cx + ra * math.cos(end), cy - ra * math.sin(end)
        nx, ny = math.cos(end), -math.sin(end)  # outwards, on screen
        tx, ty = math.sin(end), math.cos(end)  # clockwise along the ring, on screen
        pts = [(ex + nx * 27 - tx * 8, ey + ny * 27 - ty * 8), (ex + tx * 34, ey + ty * 34),
               (ex - nx * 27 - tx * 8, ey - ny * 27 - ty * 8)]
        return lambda x, y: sd_polygon(x, y, pts) - 4

    def ring(facing):
        end = facing - math.radians(62)
        arc = lambda x, y: sd_arc(x, y, cx, cy, facing, math.radians(62), ra, rb)
        head = arrow(end)
        return lambda x, y: min(arc(x, y), head(x, y))

    box = (cx - ra - 40, cy - ra - 40, cx + ra + 40, cy + ra + 40)
    return [
        Part(ring(math.radians(90 + 30)), box, CYAN),
        Part(ring(math.radians(270 + 30)), box, CYAN),
        Part(lambda x, y: sd_circle(x, y, cx, cy, 24), (cx - 26, cy - 26, cx + 26, cy + 26), CYAN_LIGHT, INK, 6.0),
    ]


def hammer_parts():
    turn = -32

    def part(sdf):
        return rotated(sdf, 128, 114, turn)

    return [
        Part(part(lambda x, y: sd_box(x, y, 128, 138, 14, 62, 10)), (60, 44, 200, 214), WOOD),
        Part(part(lambda x, y: sd_box(x, y, 128, 70, 64, 30, 14)), (40, 14, 218, 154), RED),
        Part(part(lambda x, y: sd_box(x, y, 128, 70, 15, 34, 6)), (80, 18, 176, 124), RED_DARK, INK, 5.0, False, 6),
    ]


def bag_parts():
    def bag(x, y):
        body = sd_circle(x, y, 128, 122, 62)
        neck = sd_trapezoid(x, y, 128, 66, 22, 44, 20) - 4
        return smin(body, neck, 16.0)

    return [
        Part(bag, (62, 38, 194, 188), GREEN),
        Part(lambda x, y: sd_box(x, y, 128, 84, 32, 8, 8), (92, 74, 164, 94), GOLD, INK, 5.0, False, 6),
        Part(lambda x, y: sd_circle(x, y, 128, 132, 26), (100, 104, 156, 160), GOLD, GOLD_LINE, 4.0, True, 8),
        Part(lambda x, y: sd_box(x, y, 128, 132, 5, 14, 3), (120, 116, 136, 148), GOLD_DARK, GOLD_LINE, 2.0, False,
             3),
    ]


def shield_sdf(x, y, grow=0.0):
    left = sd_circle(x, y, 88, 78, 110)
    right = sd_circle(x, y, 168, 78, 110)
    top = sd_circle(x, y, 128, 420, 386)
    return max(left, right, top) - 6 - grow


def shield_parts():
    return [
        Part(shield_sdf, (56, 28, 200, 190), PURPLE),
        Part(lambda x, y: shield_sdf(x, y, -20), (76, 48, 180, 170), PURPLE_LIGHT, PURPLE_DARK, 3.0, True, 10),
        Part(lambda x, y: max(shield_sdf(x, y, -20), abs(x - 128) - 14), (110, 48, 146, 170), PURPLE_DARK,
             PURPLE_DARK, 0.0, False, 6),
    ]


def star_parts():
    return [
        Part(lambda x, y: sd_star(x, y, 128, 110, 92, 5, 2.4) - 8, (30, 10, 226, 200), PINK),
        Part(lambda x, y: sd_star(x, y, 128, 114, 42, 5, 2.4) - 4, (80, 66, 176, 160), PINK_LIGHT, INK, 4.0, False,
             8),
    ]


SYMBOLS = [  # (symbol, figure, label); the first six in the order of the base reel strip
    ("gold", coin_parts, "GOLD"),
    ("big_gold", ingot_parts, "BIG"),
    ("spins", spin_parts, "SPIN"),
    ("attack", hammer_parts, "ATK"),
    ("loot", bag_parts, "LOOT"),
    ("defense", shield_parts, "DEF"),
    ("challenge", star_parts, "CHAL"),
]
TILE = 256


_tiles = {}


def symbol_tile(figure, label):
    if label in _tiles:
        return _tiles[label]
    cv = Canvas(TILE, TILE)
    cv.vertical_gradient(CREAM_TOP, CREAM_BOTTOM)
    draw_figure(View(cv), figure())
    draw_label(cv, label, TILE / 2, 190, 7, 4.5)
    _tiles[label] = cv
    return cv


def extent(parts, step=2):
    """The box the parts actually fill (their bboxes may be loose), in design units."""
    xs, ys = [], []
    for p in parts:
        bx0, by0, bx1, by1 = p.bbox
        for y in range(int(by0), int(by1) + 1, step):
            for x in range(int(bx0), int(bx1) + 1, step):
                if p.sdf(x, y) < 0:
                    xs.append(x)
                    ys.append(y)
    return min(xs) - step, min(ys) - step, max(xs) + step, max(ys) + step


def icon(figure, size=128):
    """A figure on its own, fitted into size x size with room for its outline and shadow."""
    parts = figure()
    x0, y0, x1, y1 = extent(parts)
    span = max(x1 - x0, y1 - y0)
    scale = span / (size - 18.0)
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    cv = Canvas(size, size)
    view = View(cv, scale, cx - (size / 2.0) * scale, cy - (size / 2.0 - 2.0) * scale)
    draw_figure(view, parts, shadow=(0.0, 4.0), line_scale=0.55)
    return cv


def strip_blur():
    """The six base symbols top to bottom, smeared vertically as they look while the reel spins. The smear
    wraps around, so the strip scrolls seamlessly."""
    tiles = [symbol_tile(fig, label).rgba() for _, fig, label in SYMBOLS[:6]]
    data = b"".join(tiles)
    w, h = TILE, TILE * 6
    stride = w * 4
    rows = [list(data[y * stride:(y + 1) * stride]) for y in range(h)]
    reach = 22  # rows either side; the smear is a box of 2 * reach + 1 rows
    n = 2 * reach + 1
    acc = [0] * stride
    for k in range(-reach, reach + 1):
        acc = [a + b for a, b in zip(acc, rows[k % h])]
    out = bytearray()
    for y in range(h):
        out += bytes((a + n // 2) // n for a in acc)
        add, drop = rows[(y + reach + 1) % h], rows[(y - reach) % h]
        acc = [a + b - c for a, b, c in zip(acc, add, drop)]
    return w, h, bytes(out)


def frame():
    """The slot frame: a golden band around a transparent window, 9-slice friendly with a border of
    FRAME_BORDER pixels on every side: the rivets, the rounded turns and the window's corners all lie in the
    corners, and along the edges only the soft top-to-bottom light changes."""
    s = 256
    b = FRAME_BORDER
    cv = Canvas(s, s)
    view = View(cv)

    def band(x, y):
        outer = sd_box(x, y, s / 2, s / 2, s / 2 - 6, s / 2 - 6, 34)
        inner = sd_box(x, y, s / 2, s / 2, s / 2 - 44, s / 2 - 44, 10)
        return max(outer, -inner)

    def groove(x, y):
        return abs(sd_box(x, y, s / 2, s / 2, s / 2 - 24, s / 2 - 24, 22)) - 1.5

    # The window's inner shadow falls on what is drawn behind the frame; it ends inside the border.
    for y in range(s):
        for x in range(s):
            d = -sd_box(x + 0.5, y + 0.5, s / 2, s / 2, s / 2 - 44, s / 2 - 44, 10)
            if d > 0:
                cv.blend(y * s + x, INK, 0.45 * (1.0 - clamp01(d / (b - 54.0))) ** 2)
    whole = (0, 0, s, s)
    fields = draw_figure(view, [Part(band, whole, GOLD, INK, 5.0, False, 14)], shadow=None)
    f = fields[0]
    for y in range(s):
        for x in range(s):
            if f.at(x, y) < -3:
                cv.blend(y * s + x, GOLD_LINE, 0.8 * clamp01(0.5 - groove(x + 0.5, y + 0.5)))
    rivets = []
    for rx, ry in ((22, 22), (s - 22, 22), (22, s - 22), (s - 22, s - 22)):
        rivets.append(Part(lambda x, y, rx=rx, ry=ry: sd_circle(x, y, rx, ry, 8), (rx - 9, ry - 9, rx + 9, ry + 9),
                           GOLD_LIGHT, GOLD_LINE, 3.0, True, 5))
    draw_figure(view, rivets, shadow=(0.0, 2.0), shadow_alpha=0.3)
    return cv


FRAME_BORDER = 64  # the frame's 9-slice border in pixels, the same on all four sides


def background():
    """The slot screen's backdrop: a night-purple gradient with broad rays from behind the reels and a soft
    banded glow. Flat areas and a vertical gradient only, so it compresses to little."""
    return backdrop(NIGHT_TOP, NIGHT_BOTTOM, (0xC9, 0xB0, 0xFF), 0.38)


def backdrop(top, bottom, glow, centre, w=384, h=768):
    """A full-screen backdrop: a vertical gradient with broad rays from a point `centre` of the height down,
    and a soft banded glow around it."""
    cv = Canvas(w, h)
    cv.vertical_gradient(top, bottom)
    cx, cy = w / 2.0, h * centre
    rays = 18
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            a = (math.atan2(dy, dx) / (2.0 * math.pi) * rays) % 1.0
            dist = math.hypot(dx, dy)
            edge = min(a, 0.5 - a) if a < 0.5 else -min(a - 0.5, 1.0 - a)
            cover = clamp01(0.5 + edge * 2.0 * math.pi * dist / rays)
            i = y * w + x
            cv.blend(i, WHITE, 0.045 * cover)
            for r, alpha in ((230.0, 0.05), (170.0, 0.06), (115.0, 0.07)):
                cv.blend(i, glow, alpha * clamp01(0.5 - (dist - r)))
    return cv


def sky_band():
    """The band between the reels and the covel while the screen scrolls: a daylight sky with soft clouds."""
    w, h = 384, 768
    cv = Canvas(w, h)
    cv.vertical_gradient((0x7F, 0xC8, 0xF8), (0xD8, 0xF1, 0xFF))
    rng = random.Random(1616)
    clouds = [(rng.uniform(0, w), rng.uniform(40, h - 40), rng.uniform(40, 80)) for _ in range(9)]
    for cx, cy, r in clouds:
        puffs = [(cx - r * 0.8, cy + r * 0.15, r * 0.6), (cx, cy, r * 0.8), (cx + r * 0.8, cy + r * 0.2, r * 0.55)]
        y0, y1 = max(0, int(cy - r * 1.2)), min(h, int(cy + r * 1.2))
        x0, x1 = max(0, int(cx - r * 1.8)), min(w, int(cx + r * 1.8))
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = min(sd_circle(x + 0.5, y + 0.5, px, py, pr) for px, py, pr in puffs)
                shade = mix(WHITE, (0xE4, 0xEE, 0xFA), clamp01((y - cy + r * 0.2) / (r * 0.9)))
                cv.blend(y * w + x, shade, 0.9 * clamp01(0.5 - d))
    return cv


def sparkle():
    """A four-pointed glint with a soft glow, for the small bits that fly along with collected rewards."""
    s = 32
    c = s / 2.0
    cv = Canvas(s, s)
    for y in range(s):
        for x in range(s):
            dx, dy = abs(x + 0.5 - c), abs(y + 0.5 - c)
            glint = min(dx * 0.18 + dy, dy * 0.18 + dx)  # thin arms along both axes
            star = clamp01(1.0 - glint / 2.2) * clamp01(1.0 - max(dx, dy) / c)
            glow = 0.55 * clamp01(1.0 - math.hypot(dx, dy) / (c * 0.8)) ** 2
            cv.blend(y * s + x, GOLD_LIGHT, glow)
            cv.blend(y * s + x, WHITE, star)
    return cv


def label_disc(colour, label, size=96):
    """A menu icon without a figure of its own: a shaded disc in `colour` with a short label."""
    cv = Canvas(size, size)
    c = size / 2.0
    draw_figure(View(cv), [Part(lambda x, y: sd_circle(x, y, c, c - 2, c - 8), (0, 0, size, size), colour, INK,
                                5.0, True, 8)], shadow=(0.0, 3.0))
    scale = 4 if len(label) <= 3 else 3
    _, (_, th) = text_cells(label, scale)
    draw_label(cv, label, c, int(c - 2 - th / 2), scale, 3.0)
    return cv


def gear(size=96):
    """The settings icon: a grey cog with a hole."""
    cv = Canvas(size, size)
    c = size / 2.0
    grey = (0xB4, 0xBC, 0xCC)
    parts = [Part(lambda x, y: max(sd_star(x, y, c, c, c - 8, 10, 6.0) - 3, -sd_circle(x, y, c, c, 13)),
                  (0, 0, size, size), grey, INK, 5.0, True, 8)]
    draw_figure(View(cv), parts, shadow=(0.0, 3.0))
    return cv


def player_frame():
    """A player's picture before it has loaded: a silhouette in a golden ring."""
    s = 192
    c = s / 2.0
    cv = Canvas(s, s)
    inner = lambda x, y: sd_circle(x, y, c, c, 70)  # noqa: E731
    parts = [
        Part(lambda x, y: sd_circle(x, y, c, c, 86), (0, 0, s, s), GOLD),
        Part(inner, (20, 20, s - 20, s - 20), PURPLE_LIGHT, INK, 5.0, False),
        Part(lambda x, y: max(sd_circle(x, y, c, c + 88, 58), inner(x, y)), (20, 100, s - 20, s - 20), PURPLE_DARK,
             INK, 4.0, False, 6),
        Part(lambda x, y: sd_circle(x, y, c, c - 14, 30), (60, 40, 132, 112), PURPLE_DARK, INK, 4.0, False, 6),
    ]
    draw_figure(View(cv), parts, shadow=(0.0, 5.0))
    return cv


def avatar(ring, backdrop, figure):
    """A player's picture: a silhouette of its own colours in a ring (the guests' choices and the bots)."""
    s = 96
    c = s / 2.0
    cv = Canvas(s, s)
    inner = lambda x, y: sd_circle(x, y, c, c, 36)  # noqa: E731
    parts = [
        Part(lambda x, y: sd_circle(x, y, c, c, 44), (0, 0, s, s), ring),
        Part(inner, (10, 10, s - 10, s - 10), backdrop, INK, 3.0, False),
        Part(lambda x, y: max(sd_circle(x, y, c, c + 45, 30), inner(x, y)), (10, 50, s - 10, s - 10), figure,
             INK, 3.0, False, 4),
        Part(lambda x, y: sd_circle(x, y, c, c - 8, 16), (30, 20, 66, 56), figure, INK, 3.0, False, 4),
    ]
    draw_figure(View(cv), parts, shadow=(0.0, 3.0))
    return cv


AVATARS = {
    "avatar1": (GOLD, CYAN_LIGHT, CYAN),
    "avatar2": (GOLD, PINK_LIGHT, PINK),
    "avatar3": (GOLD, GREEN, GREEN_DARK),
    "avatar4": (GOLD, AMBER_LIGHT, AMBER),
    "bot1": (RED, PURPLE_LIGHT, PURPLE_DARK),
    "bot2": (RED, CYAN_LIGHT, PURPLE_DARK),
    "bot3": (RED, PINK_LIGHT, RED_DARK),
    "bot4": (RED, GOLD_LIGHT, WOOD),
    "bot5": (RED, GREEN, INK),
}


def versus_burst():
    """The burst behind the "VS" between two players."""
    s = 160
    cv = Canvas(s, s)
    parts = [
        Part(lambda x, y: sd_star(x, y, 80, 80, 70, 12, 3.0) - 4, (0, 0, s, s), RED),
        Part(lambda x, y: sd_circle(x, y, 80, 80, 38), (38, 38, 122, 122), AMBER, INK, 5.0, True, 8),
    ]
    draw_figure(View(cv), parts, shadow=(0.0, 5.0))
    return cv


def button(w, h, colour, label, scale):
    cv = Canvas(w, h)
    view = View(cv)
    r = h / 2 - 14
    parts = [
        Part(lambda x, y: sd_box(x, y, w / 2, h / 2 + 4, w / 2 - 14, r, r), (0, 0, w, h), mix(INK, colour, 0.6),
             INK, 6.0, False),
        Part(lambda x, y: sd_box(x, y, w / 2, h / 2 - 4, w / 2 - 14, r, r), (0, 0, w, h - 8), colour, INK, 6.0),
    ]
    draw_figure(view, parts, shadow=(0.0, 5.0))
    _, (_, th) = text_cells(label, scale)
    draw_label(cv, label, w / 2, int(h / 2 - 4 - th / 2), scale, 5.0)
    return cv


# The popup pieces are drawn light and neutral: the popups tint them with their own colours.
POPUP_LIGHT = (0xFF, 0xFF, 0xFF)
POPUP_MID = (0xD6, 0xD2, 0xE2)


def popup_panel():
    """A popup's panel: a soft top-lit card with a bevelled edge and a faint diamond pattern."""
    w, h = 352, 312
    cv = Canvas(w, h)
    card = lambda x, y: sd_box(x, y, w / 2, h / 2, w / 2 - 4, h / 2 - 4, 26)  # noqa: E731
    for y in range(h):
        for x in range(w):
            d = card(x + 0.5, y + 0.5)
            cover = clamp01(0.5 - d)
            if cover <= 0.0:
                continue
            c = mix(POPUP_LIGHT, POPUP_MID, y / (h - 1.0))
            diamond = ((x + y) // 22 + (x - y + 1000) // 22) % 2
            if diamond:
                c = mix(c, POPUP_MID, 0.18)
            bevel = clamp01((d + 14.0) / 14.0)
            c = mix(c, POPUP_LIGHT if y < h / 2 else POPUP_MID, 0.5 * bevel)
            cv.blend(y * w + x, c, cover)
    return cv


def popup_glow():
    """The soft halo behind a popup's panel, fading out towards the edges."""
    w, h = 244, 219
    cv = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            d = sd_box(x + 0.5, y + 0.5, w / 2, h / 2, w / 2 - 40, h / 2 - 40, 30)
            cv.blend(y * w + x, WHITE, 0.9 * clamp01(1.0 - (d + 12.0) / 40.0) ** 2)
    return cv


def popup_ribbon():
    """The ribbon band under a popup's title: notched ends, a fold shading, a light edge."""
    w, h = 340, 58
    cv = Canvas(w, h)
    notch = 18

    def band(x, y):
        body = sd_box(x, y, w / 2, h / 2, w / 2 - 4, h / 2 - 6, 4)
        left = sd_polygon(x, y, [(0, 4), (notch + 4, h / 2), (0, h - 4), (-10, h / 2)])
        right = sd_polygon(x, y, [(w, 4), (w + 10, h / 2), (w, h - 4), (w - notch - 4, h / 2)])
        return max(body, -left, -right)

    draw_figure(View(cv), [Part(band, (0, 0, w, h), POPUP_LIGHT, INK, 5.0, True, 8)], shadow=(0.0, 3.0))
    return cv


def popup_button():
    """A popup button without a label (the popups write theirs): a light pill on a darker base."""
    w, h = 220, 76
    cv = Canvas(w, h)
    r = h / 2 - 10
    parts = [
        Part(lambda x, y: sd_box(x, y, w / 2, h / 2 + 3, w / 2 - 8, r, r), (0, 0, w, h), POPUP_MID, INK, 5.0,
             False),
        Part(lambda x, y: sd_box(x, y, w / 2, h / 2 - 3, w / 2 - 8, r, r), (0, 0, w, h - 6), POPUP_LIGHT, INK, 5.0),
    ]
    draw_figure(View(cv), parts, shadow=(0.0, 3.0))
    return cv


# The build screen's controls: the upgrade and repair buttons (each with its pressed look: darker and a little
# lower, with a shorter shadow), the level pips of a build menu, its coin, its done mark and its card.
def up_arrow(c, top, size):
    s = size
    return [(c, top), (c + 0.5 * s, top + 0.5 * s), (c + 0.2 * s, top + 0.5 * s), (c + 0.2 * s, top + s),
            (c - 0.2 * s, top + s), (c - 0.2 * s, top + 0.5 * s), (c - 0.5 * s, top + 0.5 * s)]


def wrench_sdf(c, dy):
    handle = rotated(lambda x, y: sd_box(x, y, c, c + 6 + dy, 7, 22, 5), c, c + dy, -45)
    head = lambda x, y: max(sd_circle(x, y, c - 14, c - 14 + dy, 14),  # noqa: E731
                            -sd_circle(x, y, c - 20, c - 20 + dy, 8))
    return lambda x, y: min(handle(x, y), head(x, y))


def build_control(colour, figure, pressed, size=80):
    cv = Canvas(size, size)
    c = size / 2.0
    dy = 3.0 if pressed else 0.0
    body = mix(INK, colour, 0.78) if pressed else colour
    if figure == "up":
        pts = [(x, y + dy) for x, y in up_arrow(c, c - 20, 40)]
        mark = Part(lambda x, y: sd_polygon(x, y, pts) - 1.5, (0, 0, size, size), WHITE, INK, 4.0, False, 6)
    else:
        mark = Part(wrench_sdf(c, dy), (0, 0, size, size), WHITE, INK, 4.0, False, 6)
    parts = [Part(lambda x, y: sd_circle(x, y, c, c - 1 + dy, c - 7), (0, 0, size, size), body, INK, 5.0,
                  not pressed, 8),
             mark]
    draw_figure(View(cv), parts, shadow=(0.0, 1.5 if pressed else 4.0))
    return cv


def level_pip(filled, size=24):
    cv = Canvas(size, size)
    c = size / 2.0
    if filled:
        parts = [Part(lambda x, y: sd_star(x, y, c, c, c - 3, 5, 2.4) - 1, (0, 0, size, size), GOLD, GOLD_LINE,
                      2.0, True, 3)]
    else:
        parts = [Part(lambda x, y: sd_circle(x, y, c, c, c - 4), (0, 0, size, size), mix(INK, PURPLE_DARK, 0.4),
                      INK, 2.0, False, 3)]
    draw_figure(View(cv), parts, shadow=(0.0, 1.0))
    return cv


def done_mark(size=72):
    cv = Canvas(size, size)
    c = size / 2.0
    tick = [(c - 18, c - 2), (c - 6, c + 10), (c + 18, c - 14), (c + 22, c - 8), (c - 6, c + 20), (c - 24, c + 4)]
    parts = [Part(lambda x, y: sd_circle(x, y, c, c - 1, c - 6), (0, 0, size, size), GREEN, INK, 5.0, True, 8),
             Part(lambda x, y: sd_polygon(x, y, tick) - 1, (0, 0, size, size), WHITE, INK, 3.5, False, 5)]
    draw_figure(View(cv), parts, shadow=(0.0, 3.0))
    return cv


def menu_card(w=170, h=190):
    cv = Canvas(w, h)
    card = lambda x, y: sd_box(x, y, w / 2, h / 2, w / 2 - 3, h / 2 - 3, 16)  # noqa: E731
    for y in range(h):
        for x in range(w):
            d = card(x + 0.5, y + 0.5)
            cover = clamp01(0.5 - d)
            if cover <= 0.0:
                continue
            c = mix(CREAM_TOP, CREAM_BOTTOM, y / (h - 1.0))
            edge = clamp01(1.0 - (-d) / 3.0)
            cv.blend(y * w + x, mix(c, INK, 0.85 * edge), cover)
    return cv


# --------------------------------------------------------------------------------------------------------------
# PNG, with a deflate encoder of its own: rows filtered with "Sub", then runs of one byte and stretches equal to
# the row above coded as matches, then dynamic Huffman codes. Plain, fast enough, and the same bytes wherever it
# runs.

LENGTH_BASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163,
               195, 227, 258]
LENGTH_EXTRA = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0]
DIST_BASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073,
             4097, 6145, 8193, 12289, 16385, 24577]
DIST_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13]
CL_ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15]


def code_index(base, value):
    i = 0
    while i + 1 < len(base) and base[i + 1] <= value:
        i += 1
    return i


def huffman_lengths(freqs, limit):
    """Code lengths of at most `limit` bits for symbol frequencies (ties broken by symbol, so stable)."""
    used = [s for s, f in enumerate(freqs) if f > 0]
    lengths = [0] * len(freqs)
    if not used:
        return lengths
    if len(used) == 1:
        lengths[used[0]] = 1
        return lengths
    scaled = list(freqs)
    while True:
        nodes = [(scaled[s], s, None, None) for s in used]
        order = len(freqs)
        heap = [(f, s, i) for i, (f, s, _, _) in enumerate(nodes)]
        heapq.heapify(heap)
        children = {}
        while len(heap) > 1:
            f1, _, a = heapq.heappop(heap)
            f2, _, b = heapq.heappop(heap)
            nodes.append((f1 + f2, order, a, b))
            children[len(nodes) - 1] = (a, b)
            heapq.heappush(heap, (f1 + f2, order, len(nodes) - 1))
            order += 1
        depth = {heap[0][2]: 0}
        stack = [heap[0][2]]
        while stack:
            n = stack.pop()
            if n in children:
                for c in children[n]:
                    depth[c] = depth[n] + 1
                    stack.append(c)
        if max(depth[i] for i in range(len(used))) <= limit:
            for i, s in enumerate(used):
                lengths[s] = depth[i]
            return lengths
        scaled = [(f + 1) // 2 if f > 0 else 0 for f in scaled]


def canonical_codes(lengths):
    """Bit strings (in stream order) of the canonical code of these lengths."""
    max_len = max(lengths) if lengths else 0
    count = [0] * (max_len + 1)
    for n in lengths:
        if n:
            count[n] += 1
    code, nxt = 0, [0] * (max_len + 2)
    for bits in range(1, max_len + 1):
        code = (code + count[bits - 1]) << 1 if bits > 1 else 0
        nxt[bits] = code
    codes = [""] * len(lengths)
    for s, n in enumerate(lengths):
        if n:
            codes[s] = format(nxt[n], "0%db" % n)
            nxt[n] += 1
    return codes


def at_least_two(freqs):
    for s in range(len(freqs)):
        if sum(1 for f in freqs if f) >= 2:
            return
        freqs[s] = max(freqs[s], 1)


def bits(value, count):
    """`value` as `count` bits in stream order (least significant first)."""
    return format(value, "0%db" % count)[::-1] if count else ""


def tokenise(data, stride):
    """Literal byte strings and (length, distance) matches for the filtered image rows in `data`."""
    tokens = []
    run = re.compile(rb"(.)\1{4,}", re.S)
    chunk = 32
    literal_start = 0
    pos = 0
    n = len(data)

    def literals(upto):
        if upto > literal_start:
            tokens.append(data[literal_start:upto])

    def matches(length, distance):
        while length >= 3:
            take = min(258, length)
            if 0 < length - take < 3:
                take -= 3
            tokens.append((take, distance))
            length -= take
        return length

    while pos < n:
        row_end = min(n, pos - pos % stride + stride) if stride else n
        # Stretches equal to the row above, in whole chunks.
        if pos >= stride and data[pos:pos + chunk] == data[pos - stride:pos - stride + chunk] and \
                pos + chunk <= row_end:
            end = pos + chunk
            while end + chunk <= row_end and data[end:end + chunk] == data[end - stride:end - stride + chunk]:
                end += chunk
            literals(pos)
            rest = matches(end - pos, stride)
            literal_start = end - rest
            pos = end
            continue
        seg_end = min(row_end, pos + chunk)
        m = run.search(data, pos, seg_end + 258)
        if m is not None and m.start() < seg_end:
            # A run of one byte: its first byte is a literal, the rest a match at distance 1.
            start, end = m.start(), m.end()
            literals(start + 1)
            rest = matches(end - start - 1, 1)
            literal_start = end - rest
            pos = end
            continue
        pos = seg_end
    literals(n)
    return tokens


def deflate(data, stride):
    tokens = tokenise(data, stride)
    lit_freq = [0] * 286
    dist_freq = [0] * 30
    for t in tokens:
        if isinstance(t, bytes):
            for b in t:
                lit_freq[b] += 1
        else:
            lit_freq[257 + code_index(LENGTH_BASE, t[0])] += 1
            dist_freq[code_index(DIST_BASE, t[1])] += 1
    lit_freq[256] = 1
    # Every alphabet gets at least two codes: inflaters refuse a code with a single one of more than one bit.
    at_least_two(lit_freq)
    at_least_two(dist_freq)
    lit_len = huffman_lengths(lit_freq, 15)
    dist_len = huffman_lengths(dist_freq, 15)
    lit_code = canonical_codes(lit_len)
    dist_code = canonical_codes(dist_len)
    hlit = max(257, max(i for i, n in enumerate(lit_len) if n) + 1)
    hdist = max(1, max(i for i, n in enumerate(dist_len) if n) + 1)

    # The code lengths, run-length coded.
    seq = lit_len[:hlit] + dist_len[:hdist]
    cl_tokens = []
    i = 0
    while i < len(seq):
        v = seq[i]
        j = i
        while j < len(seq) and seq[j] == v:
            j += 1
        count = j - i
        if v == 0:
            while count >= 11:
                take = min(138, count)
                cl_tokens.append((18, take - 11, 7))
                count -= take
            if count >= 3:
                cl_tokens.append((17, count - 3, 3))
                count = 0
        else:
            cl_tokens.append((v, 0, 0))
            count -= 1
            while count >= 3:
                take = min(6, count)
                cl_tokens.append((16, take - 3, 2))
                count -= take
        for _ in range(count):
            cl_tokens.append((v, 0, 0))
        i = j
    cl_freq = [0] * 19
    for sym, _, _ in cl_tokens:
        cl_freq[sym] += 1
    at_least_two(cl_freq)
    cl_len = huffman_lengths(cl_freq, 7)
    cl_code = canonical_codes(cl_len)
    hclen = 4
    for k in range(19):
        if cl_len[CL_ORDER[k]]:
            hclen = max(hclen, k + 1)

    out = ["1", bits(2, 2), bits(hlit - 257, 5), bits(hdist - 1, 5), bits(hclen - 4, 4)]
    out += [bits(cl_len[CL_ORDER[k]], 3) for k in range(hclen)]
    out += [cl_code[sym] + bits(extra, nbits) for sym, extra, nbits in cl_tokens]
    length_code = {}
    distance_code = {}
    for t in tokens:
        if isinstance(t, bytes):
            out.append("".join(map(lit_code.__getitem__, t)))
            continue
        length, distance = t
        if length not in length_code:
            k = code_index(LENGTH_BASE, length)
            length_code[length] = lit_code[257 + k] + bits(length - LENGTH_BASE[k], LENGTH_EXTRA[k])
        if distance not in distance_code:
            k = code_index(DIST_BASE, distance)
            distance_code[distance] = dist_code[k] + bits(distance - DIST_BASE[k], DIST_EXTRA[k])
        out.append(length_code[length] + distance_code[distance])
    out.append(lit_code[256])
    stream = "".join(out)
    stream += "0" * (-len(stream) % 8)
    body = int(stream[::-1], 2).to_bytes(len(stream) // 8, "little")
    return b"\x78\xda" + body + struct.pack(">I", zlib.adler32(data))


def png(w, h, rgba):
    stride = w * 4
    rows = []
    for y in range(h):
        row = rgba[y * stride:(y + 1) * stride]
        left = b"\0\0\0\0" + row[:-4]
        rows.append(b"\x01" + bytes((a - b) & 0xFF for a, b in zip(row, left)))
    raw = b"".join(rows)
    packed = deflate(raw, stride + 1)
    assert zlib.decompress(packed) == raw

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", packed) + chunk(b"IEND", b"")


# --------------------------------------------------------------------------------------------------------------
# Sounds

RATE = 22050
PEAK = 0.89


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(buf, start, samples):
    """Mixes `samples` into `buf` from sample `start`, growing it when needed."""
    end = start + len(samples)
    if end > len(buf):
        buf.extend([0.0] * (end - len(buf)))
    for i, v in enumerate(samples):
        buf[start + i] += v


def bell(freq, seconds, amp=1.0, partials=((1.0, 1.0, 1.0), (2.0, 0.5, 1.6), (3.01, 0.25, 2.4),
                                               (4.2, 0.12, 3.2))):
    """A struck tone: partials (ratio, level, faster decay) dying away exponentially."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for ratio, level, speed in partials:
        f = freq * ratio
        if f >= 0.4 * RATE:
            continue  # well below the Nyquist frequency, so that nothing sounds brittle
        w = 2.0 * math.pi * f / RATE
        decay = speed * 6.0 / seconds / RATE
        for i in range(n):
            out[i] += amp * level * math.sin(w * i) * math.exp(-decay * i)
    attack = int(0.002 * RATE)
    for i in range(min(attack, n)):
        out[i] *= i / attack
    return out


def coin_ping(freq, seconds=0.28, amp=1.0):
    """A small metallic clink: inharmonic partials that die fast."""
    return bell(freq, seconds, amp, ((1.0, 1.0, 1.0), (2.32, 0.6, 1.5), (4.25, 0.35, 2.2), (6.63, 0.2, 3.0)))


def sweep(f0, f1, seconds, amp=1.0, shape=lambda t: math.sin(math.pi * t), harmonics=((1, 1.0),)):
    n = int(seconds * RATE)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t
        phase += 2.0 * math.pi * f / RATE
        v = sum(level * math.sin(k * phase) for k, level in harmonics)
        out[i] = amp * v * shape(t)
    return out


def noise_burst(seconds, rng, amp=1.0, smooth=0.5, shape=lambda t: (1.0 - t) ** 3):
    n = int(seconds * RATE)
    out = [0.0] * n
    low = 0.0
    for i in range(n):
        low += (rng.uniform(-1.0, 1.0) - low) * smooth
        out[i] = amp * low * shape(i / n)
    return out


def finish(buf, fade_in=0.003, fade_out=0.015):
    """With short fades so that nothing clicks, then normalised to the common peak."""
    buf = list(buf)
    a, b = int(fade_in * RATE), int(fade_out * RATE)
    for i in range(min(a, len(buf))):
        buf[i] *= i / a
    for i in range(min(b, len(buf))):
        buf[len(buf) - 1 - i] *= i / b
    peak = max(abs(v) for v in buf) or 1.0
    return [v * PEAK / peak for v in buf]


NOTE = {name: 440.0 * 2 ** ((k - 9) / 12.0) for k, name in enumerate(
    ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def note(name, octave):
    return NOTE[name] * 2 ** (octave - 4)


def snd_spin_button():
    rng = random.Random(101)
    buf = silence(0.22)
    add(buf, 0, noise_burst(0.012, rng, 0.8, 0.6))
    add(buf, 0, sweep(520, 1180, 0.09, 0.7, lambda t: (1 - t) ** 1.5, ((1, 1.0), (2, 0.25))))
    add(buf, int(0.05 * RATE), bell(note("G", 5), 0.16, 0.35))
    return finish(buf)


def snd_spinning():
    """A seamless loop: symbol ticks at an even rate over filtered noise and a low hum, every part of it
    periodic in the loop's length."""
    rng = random.Random(202)
    n = int(0.8 * RATE)  # 17640 samples; 12 ticks of 1470
    buf = [0.0] * n
    ticks = 12
    gap = n // ticks
    for k in range(ticks):
        f = 1750.0 if k % 2 == 0 else 1560.0
        tick = bell(f, 0.05, 0.55, ((1.0, 1.0, 1.0), (2.6, 0.4, 2.0)))
        start = k * gap + gap // 2  # the loop's seam falls between two ticks
        for i, v in enumerate(tick):
            buf[(start + i) % n] += v
        click = noise_burst(0.006, rng, 0.35, 0.7)
        for i, v in enumerate(click):
            buf[(start + i) % n] += v
    # Noise filtered round the loop twice, keeping the second round: its end runs into its start.
    white = [rng.uniform(-1.0, 1.0) for _ in range(n)]
    hiss = [0.0] * n
    low = 0.0
    for _ in range(2):
        for i in range(n):
            low += (white[i] - low) * 0.08
            hiss[i] = low
    for i in range(n):
        pulse = 0.6 + 0.4 * math.cos(2.0 * math.pi * ticks * i / n)
        hum = math.sin(2.0 * math.pi * 110.0 * i / RATE) + 0.4 * math.sin(2.0 * math.pi * 165.0 * i / RATE)
        buf[i] += 0.9 * hiss[i] * pulse + 0.05 * hum
    peak = max(abs(v) for v in buf)
    return [v * 0.6 / peak for v in buf]  # a bed under the other sounds: quieter than the common peak


def snd_stop():
    rng = random.Random(303)
    buf = silence(0.3)
    add(buf, 0, sweep(190, 70, 0.22, 1.0, lambda t: (1 - t) ** 2))
    add(buf, 0, noise_burst(0.03, rng, 0.6, 0.35))
    add(buf, 0, bell(1320, 0.08, 0.25, ((1.0, 1.0, 1.0), (2.7, 0.3, 2.0))))
    return finish(buf)


def snd_slow_down():
    rng = random.Random(404)
    buf = silence(1.3)
    t, gap, f = 0.0, 0.06, 1750.0
    while t < 1.15:
        add(buf, int(t * RATE), bell(f, 0.05, 0.5, ((1.0, 1.0, 1.0), (2.6, 0.4, 2.0))))
        add(buf, int(t * RATE), noise_burst(0.006, rng, 0.3, 0.7))
        t += gap
        gap *= 1.12
        f *= 0.975
    add(buf, 0, sweep(420, 160, 1.25, 0.12, lambda t: (1 - t)))
    return finish(buf)


def snd_big_win():
    rng = random.Random(505)
    buf = silence(2.2)
    melody = [("C", 5), ("E", 5), ("G", 5), ("C", 6), ("E", 6), ("G", 6)]
    for k, (name, octave) in enumerate(melody):
        add(buf, int(k * 0.09 * RATE), bell(note(name, octave), 0.9, 0.55))
    for name, octave in (("C", 6), ("E", 6), ("G", 6), ("C", 7)):
        add(buf, int(0.6 * RATE), bell(note(name, octave), 1.5, 0.35))
    for k in range(26):
        at = 0.15 + rng.uniform(0.0, 1.6)
        add(buf, int(at * RATE), coin_ping(rng.uniform(2600.0, 4200.0), 0.22, rng.uniform(0.15, 0.3)))
    return finish(buf, fade_out=0.05)


def snd_small_win():
    rng = random.Random(606)
    buf = silence(0.8)
    for k, (name, octave) in enumerate((("E", 6), ("G", 6), ("C", 7))):
        add(buf, int(k * 0.07 * RATE), bell(note(name, octave), 0.6, 0.5))
    for k in range(6):
        add(buf, int((0.05 + k * 0.07 + rng.uniform(0.0, 0.03)) * RATE),
            coin_ping(rng.uniform(2800.0, 3800.0), 0.2, 0.25))
    return finish(buf, fade_out=0.04)


def snd_shield_added():
    buf = silence(0.9)
    vib = lambda t: math.sin(math.pi * min(1.0, t * 1.4)) * (1 - t) ** 0.5
    add(buf, 0, sweep(330, 660, 0.5, 0.45, vib, ((1, 1.0), (2, 0.3), (3, 0.12))))
    add(buf, int(0.18 * RATE), bell(note("E", 5), 0.7, 0.5, ((1.0, 1.0, 1.0), (2.0, 0.6, 1.3), (3.0, 0.4, 1.8),
                                                           (5.04, 0.2, 2.6))))
    add(buf, int(0.26 * RATE), bell(note("B", 5), 0.6, 0.35))
    return finish(buf, fade_out=0.04)


def snd_free_spins():
    buf = silence(1.6)
    scale = [("C", 5), ("D", 5), ("E", 5), ("G", 5), ("A", 5), ("C", 6), ("D", 6), ("E", 6), ("G", 6), ("A", 6),
             ("C", 7)]
    for k, (name, octave) in enumerate(scale):
        add(buf, int(k * 0.065 * RATE), bell(note(name, octave), 0.7, 0.45))
    add(buf, int(0.72 * RATE), bell(note("C", 6), 0.85, 0.4))
    add(buf, int(0.72 * RATE), bell(note("G", 6), 0.85, 0.3))
    add(buf, 0, sweep(300, 1800, 0.75, 0.08, lambda t: math.sin(math.pi * t)))
    return finish(buf, fade_out=0.05)


def snd_collect_spins():
    rng = random.Random(808)
    buf = silence(0.65)
    add(buf, 0, noise_burst(0.35, rng, 0.4, 0.15, lambda t: math.sin(math.pi * t) ** 2))
    add(buf, 0, sweep(400, 1400, 0.35, 0.35, lambda t: math.sin(math.pi * t), ((1, 1.0), (2, 0.2))))
    add(buf, int(0.3 * RATE), bell(note("A", 5), 0.35, 0.6))
    add(buf, int(0.36 * RATE), bell(note("E", 6), 0.3, 0.45))
    return finish(buf)


def snd_collect_coins():
    buf = silence(0.5)
    add(buf, 0, coin_ping(3100.0, 0.3, 0.8))
    add(buf, int(0.07 * RATE), coin_ping(3700.0, 0.3, 0.7))
    add(buf, int(0.07 * RATE), bell(note("E", 6), 0.35, 0.3))
    return finish(buf)


def snd_coins_into_balance():
    rng = random.Random(909)
    buf = silence(1.05)
    for k in range(12):
        f = 2500.0 * 2 ** (k / 18.0) * rng.uniform(0.97, 1.03)
        add(buf, int((k * 0.07 + rng.uniform(0.0, 0.015)) * RATE), coin_ping(f, 0.2, 0.5))
    add(buf, int(0.84 * RATE), bell(note("C", 7), 0.2, 0.35))
    return finish(buf)


def snd_progress_fills():
    buf = silence(0.8)
    add(buf, 0, sweep(380, 1150, 0.7, 0.6, lambda t: math.sin(math.pi * min(1.0, t * 1.2)) ** 0.7,
                      ((1, 1.0), (2, 0.3), (3, 0.15))))
    add(buf, int(0.58 * RATE), bell(note("G", 6), 0.22, 0.25))
    return finish(buf)


def snd_auto_spin_hold():
    rng = random.Random(1111)
    buf = silence(0.3)
    add(buf, 0, noise_burst(0.01, rng, 0.5, 0.6))
    add(buf, 0, bell(note("E", 5), 0.2, 0.5))
    add(buf, int(0.08 * RATE), bell(note("B", 5), 0.2, 0.5))
    return finish(buf)


def snd_transition_whoosh():
    rng = random.Random(1212)
    buf = silence(0.7)
    add(buf, 0, noise_burst(0.6, rng, 0.55, 0.35, lambda t: math.sin(math.pi * t) ** 1.5))
    add(buf, 0, sweep(180, 520, 0.6, 0.3, lambda t: math.sin(math.pi * t) ** 2, ((1, 1.0), (2, 0.25))))
    return finish(buf)


def snd_transition_map_to_slots():
    rng = random.Random(1313)
    buf = silence(0.9)
    add(buf, 0, noise_burst(0.5, rng, 0.45, 0.3, lambda t: math.sin(math.pi * t) ** 1.5))
    add(buf, 0, sweep(600, 220, 0.5, 0.3, lambda t: math.sin(math.pi * t) ** 2, ((1, 1.0), (2, 0.2))))
    add(buf, int(0.45 * RATE), bell(note("C", 6), 0.4, 0.45))
    add(buf, int(0.52 * RATE), bell(note("G", 6), 0.35, 0.35))
    return finish(buf)


def snd_cardpack():
    rng = random.Random(1414)
    buf = silence(0.6)
    for k in range(3):
        add(buf, int(k * 0.05 * RATE), noise_burst(0.06, rng, 0.45, 0.5))
    add(buf, int(0.12 * RATE), bell(note("E", 6), 0.35, 0.5))
    add(buf, int(0.2 * RATE), bell(note("B", 6), 0.3, 0.4))
    return finish(buf)


def snd_confetti():
    rng = random.Random(1515)
    buf = silence(1.0)
    for k in range(5):
        add(buf, int((k * 0.04 + rng.uniform(0.0, 0.02)) * RATE), noise_burst(0.03, rng, 0.6, 0.7))
    for k, (name, octave) in enumerate((("C", 6), ("E", 6), ("G", 6), ("C", 7))):
        add(buf, int((0.15 + k * 0.09) * RATE), bell(note(name, octave), 0.4, 0.35))
    return finish(buf)


# The build screen: the two switches of the build menus, the buy tap, the hammering that loops while a
# building is under construction, and the two endings of a build.
def snd_build_menu_open():
    buf = silence(0.25)
    add(buf, 0, sweep(420, 900, 0.12, 0.6, lambda t: (1 - t) ** 1.2, ((1, 1.0), (2, 0.2))))
    add(buf, int(0.06 * RATE), bell(note("E", 6), 0.16, 0.3))
    return finish(buf)


def snd_build_menu_close():
    buf = silence(0.25)
    add(buf, 0, sweep(900, 420, 0.12, 0.6, lambda t: (1 - t) ** 1.2, ((1, 1.0), (2, 0.2))))
    add(buf, int(0.06 * RATE), bell(note("A", 5), 0.16, 0.3))
    return finish(buf)


def snd_buy_button():
    rng = random.Random(1616)
    buf = silence(0.45)
    add(buf, 0, noise_burst(0.015, rng, 0.7, 0.6))
    for k, f in enumerate((2400.0, 2850.0, 3300.0)):
        add(buf, int(k * 0.06 * RATE), coin_ping(f, 0.22, 0.45))
    return finish(buf)


def snd_building_loop():
    # Four hammer knocks a second; the clip is a whole number of knocks so that it loops without a seam.
    rng = random.Random(1717)
    buf = silence(1.0)
    for k in range(4):
        start = int(k * 0.25 * RATE)
        add(buf, start, noise_burst(0.05, rng, 0.55, 0.45))
        add(buf, start, sweep(260, 140, 0.08, 0.5, lambda t: (1 - t) ** 2, ((1, 1.0), (2, 0.35))))
    return finish(buf, 0.002, 0.002)


def snd_building_complete():
    buf = silence(1.3)
    for k, (n, o) in enumerate((("C", 6), ("E", 6), ("G", 6), ("C", 7))):
        add(buf, int(k * 0.12 * RATE), bell(note(n, o), 0.6, 0.4))
    add(buf, int(0.5 * RATE), bell(note("E", 7), 0.7, 0.3))
    return finish(buf)


def snd_building_upgraded():
    buf = silence(0.8)
    add(buf, 0, bell(note("G", 6), 0.45, 0.45))
    add(buf, int(0.1 * RATE), bell(note("D", 7), 0.5, 0.35))
    return finish(buf)


# The pets: a rising shimmer when a meter goes super, and a falling one when its time runs out.
def snd_super_mode_activated():
    buf = silence(1.0)
    add(buf, 0, sweep(400, 1400, 0.6, 0.5, lambda t: math.sin(math.pi * t) ** 0.8, ((1, 1.0), (2, 0.3))))
    for k, (n, o) in enumerate((("E", 6), ("G#", 6), ("B", 6))):
        add(buf, int((0.35 + k * 0.1) * RATE), bell(note(n, o), 0.4, 0.35))
    return finish(buf)


def snd_super_mode_finished():
    buf = silence(0.8)
    add(buf, 0, sweep(1100, 350, 0.55, 0.45, lambda t: math.sin(math.pi * t) ** 0.8, ((1, 1.0), (2, 0.25))))
    add(buf, int(0.45 * RATE), bell(note("C", 5), 0.3, 0.3))
    return finish(buf)


def wav_bytes(samples):
    pcm = struct.pack("<%dh" % len(samples), *(int(round(max(-1.0, min(1.0, v)) * 32767)) for v in samples))
    buf = io.BytesIO()
    with wave.open(buf, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(pcm)
    return buf.getvalue()


# --------------------------------------------------------------------------------------------------------------
# The covels' asset packs, served by the local server from bundles/: per covel a buildings pack (a background
# for the whole build screen and every building type at every level, whole and damaged) and a map pack (the
# covel's icon and the stage it stands on), plus a reels pack that holds nothing yet.
#
# The buildings are drawn once per type and level, not once per covel: a building's walls and roof are drawn in
# two "role" colours that stay open until the end. Every step of the drawing is linear in a part's colour, so a
# pixel's premultiplied colour is a fixed part plus a share of each role colour; a covel's theme fills the roles
# in, which costs one pass over the pixels instead of a whole drawing.

ROLE_ROOF = (0.0, 0.0, 0.0, 255.0, 0.0)  # the covel's accent: roofs, flags, sails, banners
ROLE_WALL = (0.0, 0.0, 0.0, 0.0, 255.0)  # the covel's walls
STONE = (0xB4, 0xBC, 0xCC)
STONE_DARK = (0x8A, 0x90, 0xA6)
GLASS = (0x4E, 0x6A, 0xA8)
WATER = (0x4C, 0xB4, 0xE8)
SOOT = (0x3A, 0x30, 0x36)
SMOKE = (0x8C, 0x88, 0x98)


class RoleCanvas(Canvas):
    """A canvas whose pixels also keep how much of each role colour they hold."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, i, colour, alpha):
        if alpha <= 0.0:
            return
        p = self.px[i]
        keep = 1.0 - alpha
        k = alpha / 255.0
        p[0] = colour[0] * k + p[0] * keep
        p[1] = colour[1] * k + p[1] * keep
        p[2] = colour[2] * k + p[2] * keep
        p[3] = alpha + p[3] * keep
        if len(colour) > 3:
            p[4] = colour[3] * k + p[4] * keep
            p[5] = colour[4] * k + p[5] * keep
        else:
            p[4] *= keep
            p[5] *= keep

    def copy(self):
        cv = RoleCanvas.__new__(RoleCanvas)
        cv.w, cv.h = self.w, self.h
        cv.px = [list(p) for p in self.px]
        return cv

    def themed(self, roof, wall):
        """The RGBA bytes with the roles filled in."""
        out = bytearray(self.w * self.h * 4)
        rr, rg, rb = roof[0] / 255.0, roof[1] / 255.0, roof[2] / 255.0
        wr, wg, wb = wall[0] / 255.0, wall[1] / 255.0, wall[2] / 255.0
        for i, (r, g, b, a, s, t) in enumerate(self.px):
            if a > 0.0:
                out[i * 4] = int(clamp01((r + s * rr + t * wr) / a) * 255.0 + 0.5)
                out[i * 4 + 1] = int(clamp01((g + s * rg + t * wg) / a) * 255.0 + 0.5)
                out[i * 4 + 2] = int(clamp01((b + s * rb + t * wb) / a) * 255.0 + 0.5)
                out[i * 4 + 3] = int(clamp01(a) * 255.0 + 0.5)
        return bytes(out)


def box_part(cx, cy, hw, hh, colour, r=3.0, line_width=5.0, gloss=False, rim=6.0):
    return Part(lambda x, y: sd_box(x, y, cx, cy, hw, hh, r), (cx - hw - 1, cy - hh - 1, cx + hw + 1, cy + hh + 1),
                colour, INK, line_width, gloss, rim)


def poly_part(pts, colour, round_by=2.0, line_width=5.0, gloss=True, rim=8.0):
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return Part(lambda x, y: sd_polygon(x, y, pts) - round_by,
                (min(xs) - round_by - 1, min(ys) - round_by - 1, max(xs) + round_by + 1, max(ys) + round_by + 1),
                colour, INK, line_width, gloss, rim)


def union_part(boxes, colour, line_width=3.5, rim=4.0):
    """Several small boxes (cx, cy, hw, hh, r) as one part: windows, battlements."""
    def sdf(x, y):
        return min(sd_box(x, y, cx, cy, hw, hh, r) for cx, cy, hw, hh, r in boxes)

    bbox = (min(b[0] - b[2] for b in boxes) - 1, min(b[1] - b[3] for b in boxes) - 1,
            max(b[0] + b[2] for b in boxes) + 1, max(b[1] + b[3] for b in boxes) + 1)
    return Part(sdf, bbox, colour, INK, line_width, False, rim)


def flag_parts(x, top, height=18, flip=False):
    """A pole standing on (x, top + height) with a pennant in the covel's colour at its tip."""
    d = -1 if flip else 1
    tip = top
    pts = [(x + d * 1.5, tip + 1), (x + d * 20, tip + 6), (x + d * 1.5, tip + 12)]
    return [box_part(x, tip + height / 2.0, 1.6, height / 2.0, WOOD, 1.0, 3.0), poly_part(pts, ROLE_ROOF, 1.0, 3.5)]


def windows(cx, rows, columns, top, step_y, step_x, hw=5.0, hh=6.0, lit=False):
    boxes = []
    for r in range(rows):
        for c in range(columns):
            x = cx + (c - (columns - 1) / 2.0) * step_x
            boxes.append((x, top + r * step_y, hw, hh, 2.0))
    return union_part(boxes, GOLD_LIGHT if lit else GLASS)


GROUND = 116  # where every building stands, in the 128 x 128 design units of a building picture


def house_parts(level):
    storeys = (1, 2, 2, 3)[level - 1]
    hw = 24 + 3 * level
    body_h = 16 + 15 * storeys
    top = GROUND - body_h
    cy = GROUND - body_h / 2.0
    parts = []
    if level >= 2:
        parts.append(box_part(64 + hw * 0.55, top - 10, 5, 12, STONE, 2.0))  # the chimney, behind the roof
    parts.append(box_part(64, cy, hw, body_h / 2.0, ROLE_WALL, 3.0, gloss=True))
    roof_h = 18 + 2 * level
    parts.append(poly_part([(64 - hw - 9, top + 3), (64, top - roof_h), (64 + hw + 9, top + 3)], ROLE_ROOF))
    parts.append(box_part(64, GROUND - 10, 7, 10, WOOD, 3.0))
    if storeys > 1 or level > 1:
        parts.append(windows(64, storeys, 2, top + 12, 15, hw, lit=level == 4))
    else:
        parts.append(windows(64, 1, 2, top + 14, 17, 34, lit=False))
    flags = []
    if level >= 3:
        flags = flag_parts(64, top - roof_h - 15, 16)
    return parts + flags


def farm_parts(level):
    parts = []
    if level >= 2:
        silo_h = 36 + 14 * (level - 2)
        sx = 100
        parts.append(box_part(sx, GROUND - silo_h / 2.0, 12, silo_h / 2.0, STONE, 4.0, gloss=True))
        parts.append(Part(lambda x, y, t=GROUND - silo_h: max(sd_circle(x, y, sx, t, 13), y - t),
                          (sx - 14, GROUND - silo_h - 14, sx + 14, GROUND - silo_h + 1), ROLE_ROOF, INK, 5.0, True,
                          6))
    bw = 26 + 3 * level
    bh = 30 + 5 * level
    bx = 50 if level >= 2 else 64
    top = GROUND - bh
    parts.append(box_part(bx, GROUND - bh / 2.0, bw, bh / 2.0, ROLE_WALL, 3.0, gloss=True))
    roof = [(bx - bw - 6, top + 4), (bx - bw + 4, top - 14), (bx, top - 22 - level), (bx + bw - 4, top - 14),
            (bx + bw + 6, top + 4)]
    parts.append(poly_part(roof, ROLE_ROOF))
    parts.append(box_part(bx, GROUND - 12, 11, 12, WOOD, 2.0))
    parts.append(union_part([(bx, GROUND - 12, 11, 1.6, 0.5), (bx, GROUND - 12, 1.6, 12, 0.5)], (0x8A, 0x50, 0x2C),
                            2.0, 2.0))
    parts.append(windows(bx, 1, 1, top - 4, 0, 0, 6, 5, lit=level == 4))
    if level >= 3:
        parts += flag_parts(100 if level >= 2 else bx, GROUND - (36 + 14 * (level - 2)) - 30, 18)
    return parts


def tower_parts(level):
    hw = 13 + 2 * level
    body_h = 28 + 11 * level
    top = GROUND - body_h
    parts = [box_part(64, GROUND - body_h / 2.0, hw, body_h / 2.0, ROLE_WALL, 2.0, gloss=True)]
    parts.append(box_part(64, GROUND - 4, hw + 5, 4, STONE, 2.0))
    if level == 1:
        parts.append(union_part([(64 + dx, top - 4, 4, 5, 1.0) for dx in (-hw + 4, 0, hw - 4)], ROLE_WALL, 4.0))
        tip = top - 9
    else:
        cone_h = 16 + 2 * level
        parts.append(poly_part([(64 - hw - 6, top + 2), (64, top - cone_h), (64 + hw + 6, top + 2)], ROLE_ROOF))
        tip = top - cone_h
    rows = max(1, (body_h - 24) // 24)
    parts.append(windows(64, rows, 1, top + 14, 24, 0, 4, 7, lit=level == 4))
    parts.append(box_part(64, GROUND - 9, 6, 9, WOOD, 3.0))
    if level == 4:
        parts.append(box_part(64, top + 4, hw + 1, 2.5, GOLD, 1.0, 3.5))
    if level >= 3:
        parts += flag_parts(64, tip - 15, 16)
    return parts


def statue_parts(level):
    tiers = 1 if level < 3 else 2
    parts = [box_part(64, GROUND - 8, 30 + 2 * level, 8, STONE, 2.0, gloss=True)]
    top = GROUND - 16
    if tiers == 2:
        parts.append(box_part(64, top - 7, 22, 7, ROLE_WALL, 2.0))
        parts.append(box_part(64, top - 7, 22, 2.5, ROLE_ROOF, 1.0, 3.0))
        top -= 14
    if level == 1:
        parts.append(box_part(64, top - 14, 14, 14, STONE_DARK, 5.0, gloss=True))
        return parts
    figure = STONE if level == 2 else GOLD
    head_y = top - 52
    parts.append(Part(lambda x, y, t=top: sd_trapezoid(x, y, 64, t - 18, 14, 9, 18) - 2,
                      (44, top - 40, 84, top + 1), figure, INK, 5.0, True, 8))
    arm = rotated(lambda x, y, t=top: sd_box(x, y, 80, t - 40, 4, 13, 3), 80, top - 30, 25)
    parts.append(Part(arm, (66, top - 60, 96, top - 20), figure, INK, 4.5, False, 4))
    parts.append(Part(lambda x, y: sd_circle(x, y, 64, head_y, 10), (53, head_y - 11, 75, head_y + 11), figure,
                      INK, 5.0, True, 6))
    if level >= 3:
        sy = top - 66
        parts.append(Part(lambda x, y: sd_star(x, y, 86, sy, 11, 5, 2.4) - 2, (72, sy - 14, 100, sy + 14),
                          GOLD_LIGHT, INK, 4.0, False, 5))
    if level == 4:
        parts = flag_parts(22, GROUND - 60, 44) + flag_parts(106, GROUND - 60, 44, True) + parts
    return parts


def ship_parts(level):
    hw = 28 + 4 * level
    hull_top = GROUND - 14 - 2 * level
    parts = [box_part(64, GROUND - 2, 58, 6, WATER, 6.0, 4.0)]
    masts = [64] if level < 3 else [52, 80]
    mast_h = 34 + 9 * level
    for i, mx in enumerate(masts):
        h = mast_h if i == len(masts) - 1 or len(masts) == 1 else mast_h - 12
        parts.append(box_part(mx, hull_top - h / 2.0, 2.2, h / 2.0, WOOD, 1.0, 3.5))
        if level >= 2:
            sw = 11 + 2 * level
            sail_top, sail_bottom = hull_top - h + 6, hull_top - 8
            parts.append(poly_part([(mx - sw, sail_top + 3), (mx + sw, sail_top), (mx + sw + 3, sail_bottom),
                                    (mx - sw - 3, sail_bottom + 2)], ROLE_WALL, 2.0, 4.5))
            if level == 4:
                band = (sail_top + sail_bottom) / 2.0
                parts.append(box_part(mx, band, sw + 1, 3, ROLE_ROOF, 1.0, 3.0))
        else:
            parts.append(poly_part([(mx + 2, hull_top - h + 4), (mx + 22, hull_top - 8), (mx + 2, hull_top - 8)],
                                   ROLE_WALL, 2.0, 4.5))
    hull = [(64 - hw - 6, hull_top), (64 + hw + 8, hull_top - 4), (64 + hw - 6, GROUND - 3), (64 - hw + 8, GROUND - 3)]
    parts.append(poly_part(hull, WOOD))
    parts.append(box_part(64, hull_top + 2, hw, 2.5, ROLE_ROOF, 1.0, 3.0))
    if level >= 3:
        parts.append(windows(64, 1, 3, hull_top + 10, 0, 18, 3.5, 3.5, lit=level == 4))
        parts += flag_parts(masts[-1], hull_top - mast_h - 14, 15)
    return parts


BUILDINGS = [("house", house_parts), ("farm", farm_parts), ("tower", tower_parts), ("statue", statue_parts),
             ("ship", ship_parts)]  # the local server's building types (testserver/WorldConfig.cpp)
LEVELS = 4  # its "maxProgress": a building shows its picture at progress 1 to 4, none at 0
BUILDING_SIZE = 128


def glow(cv, cx, cy, radius, colour=GOLD_LIGHT, strength=0.55):
    for y in range(max(0, int(cy - radius)), min(cv.h, int(cy + radius) + 1)):
        for x in range(max(0, int(cx - radius)), min(cv.w, int(cx + radius) + 1)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
            if d < 1.0:
                cv.blend(y * cv.w + x, colour, strength * (1.0 - d) ** 2)


def building_canvas(figure, level):
    cv = RoleCanvas(BUILDING_SIZE, BUILDING_SIZE)
    if level == LEVELS:
        glow(cv, 64, 64, 62)  # a finished building glows
    draw_figure(View(cv), figure(level), shadow=(0.0, 4.0), line_scale=0.6)
    return cv


def damaged(cv, seed):
    """The same building after an attack: darker and sooty, cracked, with smoke above it and rubble at its
    foot."""
    out = cv.copy()
    rng = random.Random(seed)
    xs, ys = [], []
    for i, p in enumerate(out.px):
        a = p[3]
        if a > 0.0:
            for k in (0, 1, 2, 4, 5):
                p[k] *= 0.62
            out.blend(i, SOOT, 0.22 * a)
            if a > 0.9:
                xs.append(i % out.w)
                ys.append(i // out.w)
    x0, x1, y0, y1 = min(xs) + 8, max(xs) - 8, min(ys) + 8, max(ys) - 14
    for _ in range(3):
        pts = [(rng.uniform(x0, x1), rng.uniform(y0, (y0 + y1) / 2.0))]
        for _ in range(3):
            px, py = pts[-1]
            pts.append((px + rng.uniform(-9, 9), py + rng.uniform(6, 13)))
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            ex, ey = bx - ax, by - ay
            for y in range(int(min(ay, by)) - 2, int(max(ay, by)) + 3):
                for x in range(int(min(ax, bx)) - 2, int(max(ax, bx)) + 3):
                    if not (0 <= x < out.w and 0 <= y < out.h):
                        continue
                    wx, wy = x + 0.5 - ax, y + 0.5 - ay
                    t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey))
                    d = math.hypot(wx - ex * t, wy - ey * t)
                    i = y * out.w + x
                    out.blend(i, INK, out.px[i][3] * clamp01(1.6 - d))
    top = min(ys)
    for k in range(3):
        cx = rng.uniform(x0, x1)
        cy = max(12.0, top - 2 - 9 * k)
        r = 9 - k
        for y in range(max(0, int(cy - r - 2)), min(out.h, int(cy + r + 3))):
            for x in range(max(0, int(cx - r - 2)), min(out.w, int(cx + r + 3))):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r
                out.blend(y * out.w + x, SMOKE, 0.8 * clamp01(0.5 - d / 2.0))
    rubble = []
    for k in range(4):
        cx, s = rng.uniform(28, 100), rng.uniform(3.0, 5.0)
        rubble.append(box_part(cx, GROUND - s + 1, s, s * 0.7, STONE_DARK, 1.5, 3.0))
    draw_figure(View(out), rubble, shadow=(0.0, 2.0), line_scale=0.6)
    return out


# Each covel's theme: (sky top, sky bottom, far hills, near ground, ground bottom, roofs, walls). c3 is the
# local server's super covel: a night sky and golden roofs.
COVELS = {
    "c1": ((0x7F, 0xC8, 0xF8), (0xD8, 0xF1, 0xFF), (0x7C, 0xC8, 0x6A), GREEN, GREEN_DARK, RED,
           (0xFF, 0xF1, 0xD8)),
    "c2": ((0xFF, 0xC8, 0x7A), (0xFF, 0xEC, 0xC4), (0xE8, 0xB0, 0x6C), (0xF0, 0xCC, 0x84), (0xD8, 0xA4, 0x5C),
           CYAN, (0xFF, 0xE6, 0xC0)),
    "c3": (NIGHT_TOP, (0x8C, 0x6C, 0xF2), (0x5A, 0x46, 0xA8), (0x6A, 0x5A, 0xC0), (0x3E, 0x32, 0x80), GOLD,
           PURPLE_LIGHT),
    "c4": ((0xA6, 0xD4, 0xF4), (0xEE, 0xF8, 0xFF), (0xC8, 0xDC, 0xF0), (0xF4, 0xFA, 0xFF), (0xC0, 0xD4, 0xEC),
           PURPLE, (0xD8, 0xE8, 0xFF)),
    "c5": ((0xF0, 0x7A, 0x8A), (0xFF, 0xD0, 0xA0), (0xC0, 0x5A, 0x6A), (0xB8, 0x6A, 0x4E), (0x7E, 0x42, 0x38),
           PINK, (0xFF, 0xDC, 0xC8)),
}
BACKGROUND_W, BACKGROUND_H = 270, 480  # half the 540 x 960 build screen: smooth shapes only, drawn stretched


def covel_background(theme):
    """The build screen's backdrop: a sky, two rows of rounded hills with a dark rim, and the ground the
    buildings stand on, lighter where they stand."""
    sky_top, sky_bottom, hills, ground, ground_low = theme[:5]
    w, h = BACKGROUND_W, BACKGROUND_H
    cv = Canvas(w, h)
    horizon = int(h * 0.34)
    near_end = horizon + 60  # below it the ground is the plain gradient
    cv.vertical_gradient(sky_top, sky_bottom, 0, near_end)

    def soil(y):
        return mix(ground, ground_low, clamp01((y - horizon) / (h - horizon)))

    for y in range(near_end, h):
        c = soil(y)
        for x in range(w):
            cv.px[y * w + x] = [c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1.0]
    glow(cv, w * 0.76, h * 0.11, 46, WHITE, 0.5)
    glow(cv, w * 0.76, h * 0.11, 20, WHITE, 0.9)
    far = [(hills, 1.0, 0.0, 14.0, horizon - 6), (None, 0.6, 1.7, 10.0, horizon + 16)]
    for colour, freq, phase, amp, base in far:
        for x in range(w):
            crest = base - amp * (0.6 * math.sin(x / w * 2 * math.pi * 1.5 * freq + phase) +
                                  0.4 * math.sin(x / w * 2 * math.pi * 3.1 * freq + 2 * phase))
            for y in range(int(crest) - 2, near_end):
                d = crest - (y + 0.5)  # negative inside the hill
                i = y * w + x
                cv.blend(i, INK, clamp01(2.0 + 0.5 - abs(d + 1.0)) * 0.8)
                fill = colour or soil(y)  # the near row of hills is the front of the ground itself
                shade = mix(fill, mix(fill, WHITE, 0.25), clamp01(1.0 - (y - crest) / 10.0))
                cv.blend(i, shade, clamp01(-d - 1.0))
    # Paler patches on the ground where buildings stand, in rows that widen towards the viewer.
    # They sit under the feet of the buildings' slots of the covel view (COVEL_VIEW_SLOTS below): two at the
    # back, three in front.
    for cy, xs, rx in ((0.456, (150, 390), 52), (0.717, (90, 270, 450), 40)):
        for design_x in xs:
            cx = design_x * w / 540.0
            py, ry = h * cy, rx * 0.34
            for y in range(int(py - ry - 2), int(py + ry + 3)):
                for x in range(max(0, int(cx - rx - 2)), min(w, int(cx + rx + 3))):
                    d = (math.hypot((x + 0.5 - cx) / rx, (y + 0.5 - py) / ry) - 1.0) * ry
                    cv.blend(y * w + x, WHITE, 0.18 * clamp01(0.5 - d))
    return cv


def stage():
    """The stage a covel's icon stands on, on the map: a round stone plinth."""
    w, h = 128, 64
    cv = Canvas(w, h)
    parts = [
        Part(lambda x, y: sd_box(x, y, 64, 38, 56, 14, 14), (4, 22, 124, 54), STONE_DARK, INK, 5.0, False),
        Part(lambda x, y: sd_box(x, y, 64, 28, 56, 14, 14), (4, 12, 124, 44), STONE, INK, 5.0, True, 8),
    ]
    draw_figure(View(cv), parts, shadow=(0.0, 4.0))
    return cv


def map_icon(theme):
    """The covel's icon on the map: its finished tower and house on a round patch of its ground."""
    s = 128
    cv = RoleCanvas(s, s)
    ground, ground_low = theme[3], theme[4]
    island = [
        Part(lambda x, y: sd_box(x, y, 64, 102, 56, 18, 18), (6, 82, 122, 122), ground_low, INK, 5.0, False),
        Part(lambda x, y: sd_box(x, y, 64, 94, 56, 16, 16), (6, 76, 122, 112), ground, INK, 5.0, True, 8),
    ]
    draw_figure(View(cv), island, shadow=(0.0, 4.0))
    draw_figure(View(cv, 1.6, 6.4, -24.8), tower_parts(LEVELS), shadow=(0.0, 4.0), line_scale=0.55)
    draw_figure(View(cv, 1.6, -64.0, -31.0), house_parts(LEVELS), shadow=(0.0, 4.0), line_scale=0.55)
    return png(s, s, cv.themed(*covel_theme_roles(theme)))


def covel_theme_roles(theme):
    return theme[5], theme[6]


def building_jobs(name, figure):
    """Every covel's pictures of one building type: one drawing per level, themed five times."""
    files = {}
    for level in range(1, LEVELS + 1):
        cv = building_canvas(figure, level)
        broken = damaged(cv, hash_seed(name, level)) if level < LEVELS else None
        for covel, theme in COVELS.items():
            roof, wall = covel_theme_roles(theme)
            asset = "building_%s_0%d" % (name, level)
            files["bundles/%s/buildings/%s.png" % (covel, asset)] = png(cv.w, cv.h, cv.themed(roof, wall))
            if broken is not None:
                files["bundles/%s/buildings/%s_damaged.png" % (covel, asset)] = png(
                    broken.w, broken.h, broken.themed(roof, wall))
    return files


def hash_seed(name, level):
    return sum(ord(c) * 31 ** k for k, c in enumerate(name)) * 10 + level


def covel_map_jobs():
    files = {}
    st = stage()
    stage_png = png(st.w, st.h, st.rgba())
    for covel, theme in COVELS.items():
        files["bundles/map/%s/stage.png" % covel] = stage_png
        files["bundles/map/%s/%s_covel_icon.png" % (covel, covel)] = map_icon(theme)
    return files


def covel_background_job(covel):
    cv = covel_background(COVELS[covel])
    return {"bundles/%s/buildings/background.png" % covel: png(cv.w, cv.h, cv.rgba())}


def pack_indexes(files):
    """Each pack folder's index.json, listing its assets by name (the file name without its extension)."""
    packs = {}
    for path in files:
        if not path.startswith("bundles/") or path.startswith("bundles/avatars/"):
            continue
        folder, file = path[len("bundles/"):].rsplit("/", 1)
        packs.setdefault(folder, []).append(file)
    for covel in COVELS:
        packs.setdefault("%s/reels" % covel, [])  # the reels keep the built-in art for now
    out = {}
    for folder, names in sorted(packs.items()):
        assets = [{"name": f.rsplit(".", 1)[0], "file": f} for f in sorted(names)]
        out["bundles/%s/index.json" % folder] = (json.dumps({"assets": assets}, indent=1) + "\n").encode()
    return out


def bundles_manifest(files):
    """bundles/manifest.json: each pack folder by name with the start of a SHA-256 over its files, and each
    picture outside a pack by its path without the extension with the start of its own SHA-256, so that a
    pack's version changes whenever any of its files does."""
    manifest = {}
    packs = {}
    for path, data in files.items():
        rel = path[len("bundles/"):]
        folder, file = rel.rsplit("/", 1)
        if "bundles/%s/index.json" % folder in files:
            packs.setdefault(folder, []).append((file, data))
        else:
            manifest[rel.rsplit(".", 1)[0]] = hashlib.sha256(data).hexdigest()[:16]
    for folder, entries in packs.items():
        digest = hashlib.sha256()
        for file, data in sorted(entries):
            digest.update(file.encode() + b"\0" + struct.pack(">Q", len(data)) + data)
        manifest[folder] = digest.hexdigest()[:16]
    return (json.dumps(manifest, indent=1, sort_keys=True) + "\n").encode()


# --------------------------------------------------------------------------------------------------------------
# What is made, by path under the target folder (without the extension).


def canvas_png(make):
    def made():
        cv = make()
        return png(cv.w, cv.h, cv.rgba())

    return made


PICTURES = {"Art/Reels/Symbols/" + name: canvas_png(lambda f=fig, l=label: symbol_tile(f, l))
            for name, fig, label in SYMBOLS}
PICTURES.update({
    "Art/Reels/StripBlur": lambda: png(*strip_blur()),
    "Art/Slot/Frame": canvas_png(frame),
    "Art/Slot/Background": canvas_png(background),
    "Art/Buttons/Spin": canvas_png(lambda: button(288, 144, GREEN, "SPIN", 8)),
    "Art/Buttons/Bet": canvas_png(lambda: button(192, 112, PURPLE, "BET", 6)),
    "Art/Buttons/Menu": canvas_png(lambda: button(140, 96, CYAN, "MENU", 4)),
    "Art/Buttons/Slots": canvas_png(lambda: button(180, 96, PURPLE, "SLOTS", 4)),
    "Art/Buttons/BuildMode": canvas_png(lambda: button(200, 96, AMBER, "BUILD", 4)),
    "Art/Buttons/NextCovel": canvas_png(lambda: button(300, 88, GREEN, "NEXT", 4)),
    "Art/Buttons/Brag": canvas_png(lambda: button(200, 72, CYAN, "BRAG", 3)),
    "Art/Icons/Coin": canvas_png(lambda: icon(coin_parts)),
    "Art/Covel/CovelCompleteMascot": canvas_png(lambda: icon(bear_parts, 160)),
    "Art/Icons/Spin": canvas_png(lambda: icon(spin_parts)),
    "Art/Icons/Shield": canvas_png(lambda: icon(shield_parts)),
    "Art/Icons/Attack": canvas_png(lambda: icon(hammer_parts)),
    "Art/Icons/Loot": canvas_png(lambda: icon(bag_parts)),
    "Art/Icons/Sparkle": canvas_png(sparkle),
    "Art/Icons/Menu/Build": canvas_png(lambda: icon(hammer_parts, 96)),
    "Art/Icons/Menu/Map": canvas_png(lambda: label_disc(GREEN, "MAP")),
    "Art/Icons/Menu/Gifts": canvas_png(lambda: label_disc(PINK, "GIFT")),
    "Art/Icons/Menu/Album": canvas_png(lambda: icon(star_parts, 96)),
    "Art/Icons/Menu/CovelReport": canvas_png(lambda: icon(shield_parts, 96)),
    "Art/Icons/Menu/CovelStory": canvas_png(lambda: label_disc(PURPLE, "NEWS")),
    "Art/Icons/Menu/Leaderboard": canvas_png(lambda: label_disc(GOLD_DARK, "TOP")),
    "Art/Icons/Menu/InviteFriends": canvas_png(lambda: label_disc(CYAN, "ADD")),
    "Art/Icons/Menu/Settings": canvas_png(gear),
    "Art/Icons/Menu/Debug": canvas_png(lambda: label_disc(RED, "DBG")),
    "Art/Transitions/AttackLoadPanel": canvas_png(
        lambda: backdrop((0xB8, 0x34, 0x40), (0x3A, 0x10, 0x26), (0xFF, 0xB0, 0x9A), 0.45)),
    "Art/Transitions/LootLoadPanel": canvas_png(
        lambda: backdrop((0x34, 0x9A, 0x52), (0x0E, 0x33, 0x24), (0xFF, 0xE4, 0x8A), 0.45)),
    "Art/Transitions/SuperBackground": canvas_png(
        lambda: backdrop((0x34, 0x58, 0xC8), (0x12, 0x18, 0x46), CYAN_LIGHT, 0.5)),
    "Art/Transitions/ScrollBand": canvas_png(sky_band),
    "Art/Transitions/PlayerFrame": canvas_png(player_frame),
    "Art/Transitions/Versus": canvas_png(versus_burst),
    "Art/Transitions/SuperAttacker": canvas_png(lambda: icon(hammer_parts, 256)),
    "Art/Transitions/SuperLooter": canvas_png(lambda: icon(bag_parts, 256)),
    "Art/Popups/CollectPanel": canvas_png(popup_panel),
    "Art/Popups/CollectGlow": canvas_png(popup_glow),
    "Art/Popups/Ribbon": canvas_png(popup_ribbon),
    "Art/Popups/Button": canvas_png(popup_button),
})

# The players' pictures the local server hands out (the guests' avatar choices and its bots).
PICTURES.update({"bundles/avatars/" + name: canvas_png(lambda c=colours: avatar(*c))
                 for name, colours in AVATARS.items()})


# --------------------------------------------------------------------------------------------------------------
# The covel view: the dirt a damaged building wears, the scorched ground under it, and each covel's "CovelView"
# template (in its buildings pack), which places the five buildings on the 540 x 960 build screen.

def covel_dirt_mask(size=128):
    """Soot and mud splashed over the lower part of a building picture, with a few dark cracks."""
    cv = Canvas(size, size)
    rng = random.Random(7103)
    blots = [(rng.uniform(24, 104), rng.uniform(56, 112), rng.uniform(8, 18)) for _ in range(14)]
    for y in range(size):
        for x in range(size):
            d = min(math.hypot(x + 0.5 - bx, y + 0.5 - by) - r for bx, by, r in blots)
            cover = clamp01(0.5 - d / 3.0)
            if cover > 0.0:
                cv.blend(y * size + x, mix(SOOT, WOOD, 0.35 * clamp01((y - 56) / 56.0)), 0.55 * cover)
    for _ in range(4):
        ax, ay = rng.uniform(30, 98), rng.uniform(50, 70)
        bx, by = ax + rng.uniform(-14, 14), ay + rng.uniform(20, 34)
        ex, ey = bx - ax, by - ay
        for y in range(int(min(ay, by)) - 2, int(max(ay, by)) + 3):
            for x in range(int(min(ax, bx)) - 2, int(max(ax, bx)) + 3):
                wx, wy = x + 0.5 - ax, y + 0.5 - ay
                t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey))
                cv.blend(y * size + x, INK, 0.8 * clamp01(1.4 - math.hypot(wx - ex * t, wy - ey * t)))
    return cv


def covel_dirt_underlay(w=160, h=64):
    """A scorched patch of ground with stones strewn over it, for the foot of a damaged building."""
    cv = Canvas(w, h)
    cx, cy, rx, ry = w / 2.0, h / 2.0, w / 2.0 - 4, h / 2.0 - 6
    for y in range(h):
        for x in range(w):
            d = (math.hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry) - 1.0) * ry
            cover = clamp01(0.5 - d / 2.0)
            if cover > 0.0:
                inner = clamp01(-d / ry)
                cv.blend(y * w + x, mix(WOOD, SOOT, 0.4 + 0.5 * inner), 0.85 * cover)
    rng = random.Random(7104)
    stones = [box_part(rng.uniform(20, w - 20), rng.uniform(18, h - 16), s, s * 0.7, STONE_DARK, 1.5, 3.0)
              for s in (rng.uniform(3.0, 6.0) for _ in range(7))]
    draw_figure(View(cv), stones, shadow=(0.0, 2.0), line_scale=0.6)
    return cv


PICTURES.update({
    "Art/Covel/covel_dirt_mask": canvas_png(covel_dirt_mask),
    "Art/Covel/covel_dirt_underlay": canvas_png(covel_dirt_underlay),
})

# Where the buildings stand, by their picture's centre in the 540 x 960 design (y downwards): the taller two on
# the back row, three in front, each foot on one of the background's paler patches; everything clear of the top
# bar (110 px) and of the bottom controls (150 px). The anchors are offsets from that centre, y upwards: the
# upgrade button sits below the building's foot, the build menu card (170 x 190) over the building, the cards of
# a row side by side inside the screen, and the attacker's portrait at its upper right.
COVEL_VIEW_SLOTS = [
    ("tower", (150, 390), (0, 60)),
    ("statue", (390, 390), (0, 60)),
    ("house", (90, 640), (0, 60)),
    ("farm", (270, 640), (0, 60)),
    ("ship", (450, 640), (0, 60)),
]


# The buildings that move, by covel: each of their levels has an "_obj" asset, the level's picture with a
# skeleton over it.
ANIMATED_BUILDINGS = {"c1": ["tower"]}


def tower_sparkles(level):
    """An "AnimatedBuildingIcon" of a tower level: four sparkles that twinkle in turn round its top, in canvas
    units from the picture's centre, y upwards."""
    hw = 13 + 2 * level
    top = 64 - (GROUND - (28 + 11 * level))  # the top of the tower's body
    spots = [(-hw - 9, top + 4), (hw + 9, top - 10), (-hw + 2, top + 26), (hw + 2, top + 20)]
    bones = [{"name": "root"}]
    attachments, tracks = [], []
    period = 1.6
    for k, (x, y) in enumerate(spots):
        bone = "sparkle%d" % k
        bones.append({"name": bone, "parent": "root", "x": x, "y": y, "rotation": 45, "scaleX": 0, "scaleY": 0})
        attachments.append({"name": bone, "bone": bone, "width": 7, "height": 7, "order": k,
                            "color": {"r": 1.0, "g": 0.93, "b": 0.55, "a": 1.0}})
        start = 0.3 * k  # in turn, the last one done well before the clip comes round
        keys = [(0.0, 0.0), (start, 0.0), (start + 0.2, 1.0), (start + 0.4, 0.0), (period, 0.0)]
        tracks.append({"bone": bone,
                       "scale": [{"time": round(t, 3), "x": s, "y": s} for t, s in keys],
                       "rotation": [{"time": 0, "value": 45}, {"time": period, "value": 135}]})
    return {"$type": "AnimatedBuildingIcon", "picture": "building_tower_0%d" % level, "clip": "idle",
            "skeleton": {"bones": bones, "attachments": attachments,
                         "clips": [{"name": "idle", "duration": period, "bones": tracks}]}}


def badge_icon_png():
    return canvas_png(lambda: icon(hammer_parts, 64))()


def covel_view_job(covel):
    slots = []
    animated = ANIMATED_BUILDINGS.get(covel, [])
    for tag, (x, y), (menu_x, menu_y) in COVEL_VIEW_SLOTS:
        slots.append({"tag": tag, "position": {"x": x, "y": y}, "size": {"x": BUILDING_SIZE, "y": BUILDING_SIZE},
                      "upgradeButton": {"x": 0, "y": -96}, "buildMenu": {"x": menu_x, "y": menu_y},
                      "attacker": {"x": 46, "y": 46}, "hasAnimatedIcon": tag in animated})
    view = {"$type": "CovelViewTemplate", "background": "background", "buildings": slots}
    files = {"bundles/%s/buildings/CovelView.json" % covel: (json.dumps(view, indent=1) + "\n").encode(),
             # The icon of the build-available badge, a hammer as on the slot screen's build button.
             "bundles/%s/buildings/BuildIndicatorIcon.png" % covel: badge_icon_png()}
    for tag in animated:
        for level in range(1, LEVELS + 1):
            icon = tower_sparkles(level)
            files["bundles/%s/buildings/building_%s_0%d_obj.json" % (covel, tag, level)] = (
                json.dumps(icon, indent=1) + "\n").encode()
    return files

# The build screen's build menus and upgrade buttons.
PICTURES.update({
    "Art/Covel/Upgrade": canvas_png(lambda: build_control(GREEN, "up", False)),
    "Art/Covel/UpgradePressed": canvas_png(lambda: build_control(GREEN, "up", True)),
    "Art/Covel/Fix": canvas_png(lambda: build_control(AMBER, "fix", False)),
    "Art/Covel/FixPressed": canvas_png(lambda: build_control(AMBER, "fix", True)),
    "Art/Covel/Pip": canvas_png(lambda: level_pip(True)),
    "Art/Covel/PipEmpty": canvas_png(lambda: level_pip(False)),
    "Art/Covel/Coin": canvas_png(lambda: icon(coin_parts, 40)),
    "Art/Covel/Done": canvas_png(done_mark),
    "Art/Covel/MenuCard": canvas_png(menu_card),
})


# The slot screen's pet meters: each pet on a disc of its colour, the bar's frame and its light fill (the game
# tints the fill per pet), the excess bubble and the super-mode glow.
def pet_portrait(colour, figure, size=64):
    cv = Canvas(size, size)
    c = size / 2.0
    draw_figure(View(cv), [Part(lambda x, y: sd_circle(x, y, c, c - 1, c - 5), (0, 0, size, size), colour, INK,
                                4.0, True, 6)], shadow=(0.0, 2.0))
    pet = icon(figure, size - 16)
    for y in range(pet.h):
        for x in range(pet.w):
            r, g, b, a = pet.px[y * pet.w + x]
            if a > 0.0:
                cv.blend((y + 6) * size + x + 8, (r / a * 255.0, g / a * 255.0, b / a * 255.0), a)
    return cv


def pet_bar_box(w, h, top, bottom, line):
    cv = Canvas(w, h)
    box = lambda x, y: sd_box(x, y, w / 2, h / 2, w / 2 - 1.5, h / 2 - 1.5, h / 2 - 2)  # noqa: E731
    for y in range(h):
        for x in range(w):
            d = box(x + 0.5, y + 0.5)
            cover = clamp01(0.5 - d)
            if cover > 0.0:
                edge = clamp01(1.0 - (-d) / 2.0) if line else 0.0
                cv.blend(y * w + x, mix(mix(top, bottom, y / (h - 1.0)), INK, 0.9 * edge), cover)
    return cv


def pet_glow(size=72):
    cv = Canvas(size, size)
    c = size / 2.0
    for y in range(size):
        for x in range(size):
            cv.blend(y * size + x, GOLD_LIGHT, 0.8 * clamp01(1.0 - math.hypot(x + 0.5 - c, y + 0.5 - c) / c) ** 2)
    return cv


PICTURES.update({
    "Art/Pets/Attacker": canvas_png(lambda: pet_portrait(RED, hammer_parts)),
    "Art/Pets/Looter": canvas_png(lambda: pet_portrait(GOLD, bag_parts)),
    "Art/Pets/Defender": canvas_png(lambda: pet_portrait(CYAN, shield_parts)),
    "Art/Pets/BarFrame": canvas_png(lambda: pet_bar_box(104, 24, NIGHT_TOP, NIGHT_BOTTOM, True)),
    "Art/Pets/BarFill": canvas_png(lambda: pet_bar_box(98, 18, WHITE, CREAM_BOTTOM, False)),
    "Art/Pets/Bubble": canvas_png(lambda: pet_bar_box(44, 24, PINK_LIGHT, PINK, True)),
    "Art/Pets/Glow": canvas_png(pet_glow),
})

SOUNDS = {
    "reels_spin_button": snd_spin_button,
    "reels_spinning": snd_spinning,
    "reels_spinning_stop_v3": snd_stop,
    "reels_spinning_slow_down": snd_slow_down,
    "reels_big_coins_win_v2": snd_big_win,
    "reels_small_coins_win_v2": snd_small_win,
    "reels_shield_added": snd_shield_added,
    "reels_free_spins_animation": snd_free_spins,
    "reels_character_progress_bar_fills": snd_progress_fills,
    "collect_spins": snd_collect_spins,
    "collect_coins": snd_collect_coins,
    "coins_flying_into_balance": snd_coins_into_balance,
    "slot_auto_spin_hold": snd_auto_spin_hold,
    "transition_reels_covel": snd_transition_whoosh,
    "transition_map_to_slots": snd_transition_map_to_slots,
    "reward_layer_cardpack": snd_cardpack,
    "reward_layer_confetti": snd_confetti,
    "covel_click_on_build_menu_open": snd_build_menu_open,
    "covel_click_on_build_menu_close": snd_build_menu_close,
    "covel_click_buy_button_v2": snd_buy_button,
    "covel_building_animation_ver_2": snd_building_loop,
    "covel_building_complete": snd_building_complete,
    "covel_built_building_upgraded": snd_building_upgraded,
    "pets_super_mode_activated": snd_super_mode_activated,
    "pets_super_mode_finished": snd_super_mode_finished,
}


# ---- covel/loot: the loot screen's backdrop, panel, wheel, pointer, spin button, badges and defender, and its
# wheel ratchet, bear block and coin cascade sounds.
def loot_paste(cv, part, ox, oy):
    for y in range(part.h):
        for x in range(part.w):
            r, g, b, a = part.px[y * part.w + x]
            tx, ty = x + ox, y + oy
            if a > 0.0 and 0 <= tx < cv.w and 0 <= ty < cv.h:
                cv.blend(ty * cv.w + tx, (r / a * 255.0, g / a * 255.0, b / a * 255.0), a)


def loot_shape(cv, sdf, fill_top, fill_bottom, line=INK, line_width=3.0):
    """A shape with a vertical gradient fill and an outline, antialiased by its distance."""
    for y in range(cv.h):
        for x in range(cv.w):
            d = sdf(x + 0.5, y + 0.5)
            cover = clamp01(0.5 - d)
            if cover <= 0.0:
                continue
            colour = mix(fill_top, fill_bottom, y / max(1.0, cv.h - 1.0))
            if line is not None:
                colour = mix(colour, line, clamp01(1.0 - (-d - line_width) / 1.5))
            cv.blend(y * cv.w + x, colour, cover)


def loot_backdrop(w=270, h=480):
    cv = Canvas(w, h)
    cv.vertical_gradient(NIGHT_TOP, (0xE0, 0x7A, 0x5A))
    rng = random.Random(51)
    for _ in range(40):
        sx, sy = rng.uniform(0, w), rng.uniform(0, h * 0.45)
        for y in range(max(0, int(sy) - 2), min(h, int(sy) + 3)):
            for x in range(max(0, int(sx) - 2), min(w, int(sx) + 3)):
                cv.blend(y * w + x, WHITE, 0.7 * clamp01(1.0 - math.hypot(x - sx, y - sy) / 2.2))
    for hill, colour in ((0.72, (0x5A, 0x3A, 0x7A)), (0.8, (0x3E, 0x2A, 0x5E))):
        for x in range(w):
            top = h * hill + 18 * math.sin(x / 23.0 + hill * 9)
            for y in range(max(0, int(top)), h):
                cv.blend(y * w + x, colour, clamp01(y - top + 0.5))
    return cv


def loot_panel(w=270, h=236):
    cv = Canvas(w, h)
    loot_shape(cv, lambda x, y: sd_box(x, y, w / 2, h / 2 + 8, w / 2 - 2, h / 2 + 6, 22), (0x6A, 0x4C, 0xD6),
               NIGHT_BOTTOM, GOLD_LINE, 4.0)
    for x in range(6, w - 6):
        cv.blend(5 * w + x, GOLD_LIGHT, 0.6)
    return cv


def loot_wheel_disc(size=200):
    """White, so that each segment tints it: a light centre darkening towards the rim."""
    cv = Canvas(size, size)
    c = size / 2.0
    for y in range(size):
        for x in range(size):
            r = math.hypot(x + 0.5 - c, y + 0.5 - c)
            cover = clamp01(c - 1 - r + 0.5)
            if cover > 0.0:
                shade = 1.0 - 0.28 * (r / c) ** 3
                cv.blend(y * size + x, (255 * shade, 255 * shade, 255 * shade), cover)
    return cv


def loot_wheel_rim(size=220):
    cv = Canvas(size, size)
    c = size / 2.0
    outer, inner = c - 2, c - 16
    for y in range(size):
        for x in range(size):
            r = math.hypot(x + 0.5 - c, y + 0.5 - c)
            cover = clamp01(outer - r + 0.5) * clamp01(r - inner + 0.5)
            if cover > 0.0:
                t = (r - inner) / (outer - inner)
                colour = mix(GOLD_LIGHT, GOLD_DARK, abs(t - 0.45) * 1.6)
                edge = clamp01(1.0 - min(outer - r, r - inner) / 1.5)
                cv.blend(y * size + x, mix(colour, GOLD_LINE, edge), cover)
    for k in range(16):
        a = 2.0 * math.pi * k / 16
        bx, by = c + math.sin(a) * (c - 9), c - math.cos(a) * (c - 9)
        lit = WHITE if k % 2 == 0 else GOLD_LIGHT
        for y in range(int(by) - 5, int(by) + 6):
            for x in range(int(bx) - 5, int(bx) + 6):
                d = math.hypot(x + 0.5 - bx, y + 0.5 - by)
                if 0 <= x < size and 0 <= y < size:
                    cv.blend(y * size + x, lit, clamp01(4.2 - d))
    return cv


def loot_pointer(w=48, h=64):
    cv = Canvas(w, h)
    pts = [(6, 8), (w - 6, 8), (w / 2, h - 4)]
    loot_shape(cv, lambda x, y: min(sd_polygon(x, y, pts), sd_circle(x, y, w / 2, 14, 13)), RED, RED_DARK,
               INK, 3.0)
    for y in range(h):
        for x in range(w):
            cv.blend(y * w + x, GOLD_LIGHT, 0.9 * clamp01(4.5 - math.hypot(x + 0.5 - w / 2, y + 0.5 - 14)))
    return cv


def loot_spin_button(size=128):
    cv = Canvas(size, size)
    c = size / 2.0
    loot_shape(cv, lambda x, y: sd_circle(x, y, c, c, c - 2), GOLD_LIGHT, GOLD_DARK, GOLD_LINE, 3.0)
    loot_shape(cv, lambda x, y: sd_circle(x, y, c, c, c - 12), (0xFF, 0x72, 0x5E), RED_DARK, INK, 2.5)
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - c, (y + 0.5 - c * 0.62) * 1.8)
            cv.blend(y * size + x, WHITE, 0.28 * clamp01(1.0 - d / (c * 0.7)))
    return cv


def loot_wheel_glow(size=200):
    """A gold wedge of light over the top segment: the winning segment's highlight."""
    cv = Canvas(size, size)
    c = size / 2.0
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            r = math.hypot(dx, dy)
            if r >= c - 2 or dy > 0:
                continue
            angle = abs(math.degrees(math.atan2(dx, -dy)))
            a = clamp01((32.0 - angle) / 8.0) * clamp01((c - 2 - r) / 6.0) * 0.55
            cv.blend(y * size + x, GOLD_LIGHT, a)
    return cv


def loot_pill(w, h, top, bottom, line):
    cv = Canvas(w, h)
    loot_shape(cv, lambda x, y: sd_box(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 2, h / 2 - 3), top, bottom, line,
               3.0)
    return cv


def loot_defender(size=192):
    cv = Canvas(size, size)
    loot_paste(cv, icon(bear_parts, 150), 8, 4)
    loot_paste(cv, icon(shield_parts, 110), size - 116, size - 114)
    return cv


PICTURES.update({
    "Art/Loot/ScreenBackground": canvas_png(loot_backdrop),
    "Art/Loot/ScreenPanel": canvas_png(loot_panel),
    "Art/Loot/ScreenWheelDisc": canvas_png(loot_wheel_disc),
    "Art/Loot/ScreenWheelRim": canvas_png(loot_wheel_rim),
    "Art/Loot/ScreenWheelPointer": canvas_png(loot_pointer),
    "Art/Loot/ScreenWheelGlow": canvas_png(loot_wheel_glow),
    "Art/Loot/ScreenSpinButton": canvas_png(loot_spin_button),
    "Art/Loot/ScreenBadge": canvas_png(lambda: loot_pill(160, 56, GREEN, GREEN_DARK, INK)),
    "Art/Loot/ScreenSuperBar": canvas_png(lambda: loot_pill(120, 56, PURPLE_LIGHT, PURPLE_DARK, INK)),
    "Art/Loot/ScreenSumFrame": canvas_png(lambda: loot_pill(220, 60, NIGHT_TOP, NIGHT_BOTTOM, GOLD_LINE)),
    "Art/Loot/ScreenDefender": canvas_png(loot_defender),
})


def snd_loot_wheel_spin():
    """A seamless ratchet loop: a pawl clicking over the wheel's pegs, every part periodic in the loop."""
    rng = random.Random(611)
    n = int(0.6 * RATE)
    ticks = 10
    gap = n // ticks
    buf = [0.0] * n
    for k in range(ticks):
        start = k * gap + gap // 3
        for i, v in enumerate(noise_burst(0.012, rng, 0.8, 0.85, lambda t: (1.0 - t) ** 4)):
            buf[(start + i) % n] += v
        for i, v in enumerate(bell(1250.0 if k % 2 else 1420.0, 0.045, 0.5, ((1.0, 1.0, 1.0), (2.7, 0.5, 2.0)))):
            buf[(start + i) % n] += v
    for i in range(n):
        buf[i] += 0.05 * math.sin(2.0 * math.pi * 90.0 * i / RATE)
    peak = max(abs(v) for v in buf)
    return [v * 0.7 / peak for v in buf]


def snd_loot_bear_block():
    rng = random.Random(612)
    buf = silence(0.95)
    n = int(0.55 * RATE)
    growl = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / n
        f = 95.0 + 25.0 * math.sin(2.0 * math.pi * 7.0 * i / RATE) - 30.0 * t
        phase += 2.0 * math.pi * f / RATE
        saw = sum(math.sin(k * phase) / k for k in range(1, 7))
        growl[i] = 0.55 * saw * math.sin(math.pi * t) ** 0.6 * (0.7 + 0.3 * rng.uniform(0.0, 1.0))
    add(buf, 0, growl)
    thud = sweep(140.0, 45.0, 0.35, 1.0, lambda t: (1.0 - t) ** 2.5)
    add(buf, int(0.5 * RATE), thud)
    add(buf, int(0.5 * RATE), noise_burst(0.12, rng, 0.6, 0.15))
    add(buf, int(0.52 * RATE), bell(420.0, 0.3, 0.25))
    return finish(buf)


def snd_loot_pull_coins():
    rng = random.Random(613)
    buf = silence(1.9)
    for k in range(26):
        at = 1.5 * (k / 26.0) ** 0.8 + rng.uniform(0.0, 0.03)
        f = rng.uniform(2300.0, 3900.0)
        add(buf, int(at * RATE), coin_ping(f, 0.22, rng.uniform(0.35, 0.6)))
    add(buf, int(1.55 * RATE), bell(note("G", 6), 0.3, 0.3))
    return finish(buf)


SOUNDS.update({
    "loot_wheel_spin": snd_loot_wheel_spin,
    "loot_bear_block": snd_loot_bear_block,
    "loot_pull_coins_animation": snd_loot_pull_coins,
})


# ---- covel/lootpopups: the loot summary popups' pictures (one per kind of raid), their multiplier badge, the
# loot screen's target bar and its looter character, and the fanfare the summary opens with.
def loot_moved(parts, dx, dy, k):
    """The parts scaled by k about the design origin, then moved by (dx, dy)."""
    out = []
    for p in parts:
        bx0, by0, bx1, by1 = p.bbox
        out.append(Part(lambda x, y, f=p.sdf: f((x - dx) / k, (y - dy) / k) * k,
                        (bx0 * k + dx, by0 * k + dy, bx1 * k + dx, by1 * k + dy), p.colour, p.line, p.line_width,
                        p.gloss, p.rim))
    return out


def loot_coins_at(spots, k=0.42):
    """Coins centred on the spots (the coin figure's centre is at 128, 102 in its own units)."""
    parts = []
    for cx, cy in spots:
        parts += loot_moved(coin_parts(), cx - 128 * k, cy - 102 * k, k)
    return parts


def loot_glints(spots):
    return [Part(lambda x, y, cx=cx, cy=cy, r=r: sd_star(x, y, cx, cy, r, 4, 3.2) - 1,
                 (cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2), WHITE, INK, 4.0, False, 4) for cx, cy, r in spots]


def loot_regular_parts():
    return bag_parts() + loot_coins_at([(58, 196), (198, 196), (128, 214)])


def loot_perfect_parts():
    stars = loot_moved(star_parts(), 150, -6, 0.42) + loot_moved(star_parts(), 6, 10, 0.3)
    return bag_parts() + stars + loot_coins_at([(70, 204), (186, 204)]) + loot_glints(
        [(214, 118, 18), (34, 132, 14), (128, 16, 12)])


def loot_super_parts():
    back = loot_moved(bag_parts(), -20, 6, 0.72) + loot_moved(bag_parts(), 112, 6, 0.72)
    front = loot_moved(bag_parts(), 26, 52, 0.8)
    return back + front + loot_coins_at([(40, 222), (216, 222), (128, 236)], 0.36) + loot_glints(
        [(224, 60, 16), (30, 70, 12)])


def loot_blocked_parts():
    return loot_moved(bear_parts(), 0, 0, 0.9) + loot_moved(shield_parts(), 118, 96, 0.6)


def loot_looter_parts():
    """The looter pet: its bag of coins with eyes, two arms out to pull."""
    arms = [Part(lambda x, y, s=s: sd_box(x, y, 128 + s * 76, 140, 22, 10, 9), (40, 120, 216, 160), GREEN_DARK,
                 INK, 5.0, False, 6) for s in (-1, 1)]
    eyes = []
    for ex in (106, 150):
        eyes.append(Part(lambda x, y, ex=ex: sd_circle(x, y, ex, 116, 12), (ex - 14, 102, ex + 14, 130), WHITE,
                         INK, 3.0, False, 4))
        eyes.append(Part(lambda x, y, ex=ex: sd_circle(x, y, ex + 2, 118, 5), (ex - 5, 111, ex + 9, 125), INK, INK,
                         1.0, False, 2))
    body = bag_parts()
    return arms + body[:2] + eyes


def loot_badge(size=112):
    """The multiplier badge: a red burst round an amber disc (the popup writes the multiplier over it)."""
    cv = Canvas(size, size)
    c = size / 2.0
    parts = [
        Part(lambda x, y: sd_star(x, y, c, c, c - 6, 12, 3.0) - 3, (0, 0, size, size), RED),
        Part(lambda x, y: sd_circle(x, y, c, c, c * 0.52), (8, 8, size - 8, size - 8), AMBER, INK, 4.0, True, 8),
    ]
    draw_figure(View(cv), parts, shadow=(0.0, 3.0))
    return cv


def loot_target_bar(w=540, h=120):
    """The loot screen's top bar: a deep purple card with a golden rim, lighter at the top."""
    cv = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            d = sd_box(x + 0.5, y + 0.5, w / 2, h / 2, w / 2 - 2, h / 2 - 2, 22)
            cover = clamp01(0.5 - d)
            if cover <= 0.0:
                continue
            c = mix(PURPLE_DARK, NIGHT_BOTTOM, y / (h - 1.0))
            c = mix(c, GOLD, clamp01(1.0 - (-d - 3.0) / 2.0))
            c = mix(c, INK, clamp01(1.0 - (-d) / 2.0))
            cv.blend(y * w + x, c, cover)
    return cv


PICTURES.update({
    "Art/Loot/RegularLoot": canvas_png(lambda: icon(loot_regular_parts, 192)),
    "Art/Loot/PerfectLoot": canvas_png(lambda: icon(loot_perfect_parts, 192)),
    "Art/Loot/SuperLoot": canvas_png(lambda: icon(loot_super_parts, 192)),
    "Art/Loot/BlockedLoot": canvas_png(lambda: icon(loot_blocked_parts, 192)),
    "Art/Loot/LooterCharacter": canvas_png(lambda: icon(loot_looter_parts, 192)),
    "Art/Loot/MultiplierBadge": canvas_png(loot_badge),
    "Art/Loot/TargetBar": canvas_png(loot_target_bar),
})


def snd_loot_summary_popup_appears():
    """A brass-bright rising call, a held chord and a shower of coins."""
    rng = random.Random(5110)
    buf = silence(1.9)
    for k, (name, octave) in enumerate((("G", 5), ("C", 6), ("E", 6), ("G", 6))):
        add(buf, int(k * 0.11 * RATE), bell(note(name, octave), 0.5, 0.55, ((1.0, 1.0, 1.0), (2.0, 0.7, 1.3),
                                                                         (3.0, 0.45, 1.8), (4.0, 0.2, 2.4))))
    for name, octave in (("C", 6), ("E", 6), ("G", 6), ("C", 7)):
        add(buf, int(0.46 * RATE), bell(note(name, octave), 1.3, 0.3))
    add(buf, int(0.4 * RATE), sweep(600, 2400, 0.5, 0.06, lambda t: math.sin(math.pi * t)))
    for k in range(22):
        at = 0.42 + k * 0.045 + rng.uniform(0.0, 0.03)
        add(buf, int(at * RATE), coin_ping(rng.uniform(2600.0, 4300.0), 0.22, rng.uniform(0.18, 0.32)))
    return finish(buf, fade_out=0.06)


SOUNDS.update({"loot_summary_popup_appears": snd_loot_summary_popup_appears})


# ---- covel/attackpopups: the attack summaries' pictures (a bomb burst, three bombs, the defender bear with his
# shield), their multiplier badge and amount plate, the target lists' row card and experience star, and the
# empty plot of the no-targets notice.
ATTACK_BOMB = (0x3A, 0x33, 0x55)
ATTACK_BOMB_LIGHT = (0x6E, 0x66, 0x90)
ATTACK_CAP = (0x9A, 0x96, 0xAE)


def attack_bomb_parts(cx, cy, r):
    """A round bomb with its cap, a curling fuse and a spark at the fuse's end."""
    k = r / 60.0
    fuse = lambda x, y: sd_arc(x, y, cx + 26 * k, cy - r - 10 * k, math.radians(120), math.radians(50),  # noqa: E731
                               26 * k, 4.5 * k)
    spark_x, spark_y = cx + 34 * k, cy - r - 36 * k
    return [
        Part(lambda x, y: sd_circle(x, y, cx, cy, r), (cx - r, cy - r, cx + r, cy + r), ATTACK_BOMB),
        Part(lambda x, y: sd_circle(x, y, cx - 0.38 * r, cy - 0.38 * r, 0.2 * r),
             (cx - 0.6 * r, cy - 0.6 * r, cx - 0.16 * r, cy - 0.16 * r), ATTACK_BOMB_LIGHT, INK, 0.0, False, 4),
        Part(lambda x, y: sd_box(x, y, cx, cy - r - 2 * k, 18 * k, 10 * k, 3 * k),
             (cx - 20 * k, cy - r - 14 * k, cx + 20 * k, cy - r + 10 * k), ATTACK_CAP, INK, 5.0, False, 4),
        Part(fuse, (cx - 10 * k, cy - r - 44 * k, cx + 60 * k, cy - r), WOOD, INK, 4.0, False, 3),
        Part(lambda x, y: sd_star(x, y, spark_x, spark_y, 16 * k, 6, 3.4) - 1,
             (spark_x - 18 * k, spark_y - 18 * k, spark_x + 18 * k, spark_y + 18 * k), GOLD_LIGHT, INK, 3.0, False,
             4),
    ]



def attack_burst_parts(colour, inner, points=12):
    return [
        Part(lambda x, y: sd_star(x, y, 128, 128, 120, points, 3.0) - 4, (0, 0, 256, 256), colour),
        Part(lambda x, y: sd_star(x, y, 128, 128, 84, points, 3.0) - 3, (36, 36, 220, 220), inner, INK, 4.0, False,
             8),
    ]


def attack_bomb_burst():
    return attack_burst_parts(AMBER, GOLD_LIGHT) + attack_bomb_parts(122, 148, 62)


def attack_triple_bomb():
    return (attack_burst_parts(PINK, PURPLE_LIGHT, 14) + attack_bomb_parts(64, 168, 44)
            + attack_bomb_parts(192, 168, 44) + attack_bomb_parts(128, 120, 54))


def attack_defender_bear():
    front = lambda x, y: shield_sdf((x - 128) / 0.62 + 128, (y - 196) / 0.62 + 100) * 0.62  # noqa: E731
    inner = lambda x, y: shield_sdf((x - 128) / 0.62 + 128, (y - 196) / 0.62 + 100, -20) * 0.62  # noqa: E731
    return bear_parts() + [
        Part(front, (78, 138, 178, 252), CYAN),
        Part(inner, (90, 150, 166, 240), CYAN_LIGHT, INK, 3.0, True, 8),
    ]


def attack_multiplier_badge(size=104):
    cv = Canvas(size, size)
    c = size / 2.0
    draw_figure(View(cv), [
        Part(lambda x, y: sd_star(x, y, c, c, c - 6, 14, 4.0) - 2, (0, 0, size, size), GOLD, INK, 4.0, True, 8),
        Part(lambda x, y: sd_circle(x, y, c, c, c - 22), (18, 18, size - 18, size - 18), RED, INK, 3.0, True, 8),
    ], shadow=(0.0, 3.0))
    return cv


def attack_amount_plate(w=330, h=78):
    cv = Canvas(w, h)
    draw_figure(View(cv), [Part(lambda x, y: sd_box(x, y, w / 2, h / 2 - 2, w / 2 - 8, h / 2 - 10, h / 2 - 12),
                                (0, 0, w, h), NIGHT_TOP, INK, 4.0, True, 10)], shadow=(0.0, 3.0))
    return cv


def attack_row_card(w=420, h=96):
    cv = Canvas(w, h)
    draw_figure(View(cv), [
        Part(lambda x, y: sd_box(x, y, w / 2, h / 2 - 2, w / 2 - 6, h / 2 - 8, 18), (0, 0, w, h), CREAM_TOP, INK,
             4.0, True, 10),
        Part(lambda x, y: sd_circle(x, y, 50, h / 2 - 2, 40), (8, 4, 92, h - 6), GOLD, INK, 3.0, False, 6),
    ], shadow=(0.0, 3.0))
    return cv


def attack_xp_star(size=32):
    cv = Canvas(size, size)
    c = size / 2.0
    draw_figure(View(cv), [Part(lambda x, y: sd_star(x, y, c, c + 1, c - 3, 5, 2.4) - 1, (0, 0, size, size), GOLD,
                                INK, 2.0, False, 4)], shadow=(0.0, 1.0))
    return cv


def attack_empty_plot(size=160):
    """A bare mound of earth with a wooden sign that reads "EMPTY"."""
    cv = Canvas(size, size)
    c = size / 2.0
    draw_figure(View(cv), [
        Part(lambda x, y: max(sd_circle(x, y, c, size + 30, 80), y - size + 14), (0, 96, size, size - 12), WOOD),
        box_part(c, 96, 6, 30, (0x8A, 0x55, 0x30), 2.0, 4.0),
        box_part(c, 58, 58, 22, AMBER_LIGHT, 6.0, 4.0, True),
    ], shadow=(0.0, 4.0))
    _, (_, th) = text_cells("EMPTY", 3)
    draw_label(cv, "EMPTY", c, int(58 - th / 2), 3, 3.0)
    return cv


PICTURES.update({
    "Art/AttackPopups/BombBurst": canvas_png(lambda: icon(attack_bomb_burst, 192)),
    "Art/AttackPopups/TripleBomb": canvas_png(lambda: icon(attack_triple_bomb, 192)),
    "Art/AttackPopups/DefenderBear": canvas_png(lambda: icon(attack_defender_bear, 192)),
    "Art/AttackPopups/MultiplierBadge": canvas_png(attack_multiplier_badge),
    "Art/AttackPopups/AmountPlate": canvas_png(attack_amount_plate),
    "Art/AttackPopups/RowCard": canvas_png(attack_row_card),
    "Art/AttackPopups/XpStar": canvas_png(attack_xp_star),
    "Art/AttackPopups/EmptyPlot": canvas_png(attack_empty_plot),
})


# ---- covel/attacking: the cannon, the bomb, the explosion, the shield bubble and the defender bear, with the
# whistles, booms and clangs of an attack.
ATK_STEEL = (0x5A, 0x62, 0x78)
ATK_STEEL_DARK = (0x3A, 0x40, 0x52)
ATK_STEEL_LIGHT = (0x8E, 0x98, 0xB0)
ATK_BOMB_BLACK = (0x34, 0x36, 0x44)


def atk_shifted(part, dx, dy):
    """The same part moved by (dx, dy) design units."""
    sdf = part.sdf
    x0, y0, x1, y1 = part.bbox
    return Part(lambda x, y: sdf(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy), part.colour, part.line,
                part.line_width, part.gloss, part.rim)


def atk_fitted(parts, w, h, shadow=(0.0, 4.0)):
    """Parts fitted into w x h with room for their outline and shadow, keeping their proportions."""
    x0, y0, x1, y1 = extent(parts)
    scale = max((x1 - x0) / (w - 18.0), (y1 - y0) / (h - 18.0))
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    cv = Canvas(w, h)
    draw_figure(View(cv, scale, cx - (w / 2.0) * scale, cy - (h / 2.0 - 2.0) * scale), parts, shadow=shadow,
                line_scale=0.55)
    return cv


def atk_cannon_barrel_parts():
    """The barrel pointing up: a tapering tube with iron bands and a wide mouth."""
    return [
        Part(lambda x, y: sd_circle(x, y, 128, 246, 46), (82, 200, 174, 292), ATK_STEEL_DARK),
        Part(lambda x, y: sd_trapezoid(x, y, 128, 150, 52, 40, 96) - 6, (66, 48, 190, 252), ATK_STEEL),
        Part(lambda x, y: sd_box(x, y, 128, 62, 54, 16, 8), (70, 42, 186, 82), ATK_STEEL_DARK, INK, 6.0, True, 6),
        Part(lambda x, y: sd_box(x, y, 128, 62, 30, 8, 6), (94, 50, 162, 74), INK, INK, 1.0, False, 4),
        Part(lambda x, y: sd_box(x, y, 128, 150, 50, 8, 4), (74, 138, 182, 162), ATK_STEEL_LIGHT, INK, 4.0, False,
             4),
        Part(lambda x, y: sd_box(x, y, 128, 214, 58, 9, 4), (66, 200, 190, 228), ATK_STEEL_LIGHT, INK, 4.0, False,
             4),
    ]


def atk_wheel_parts(cx, cy, r):
    parts = [Part(lambda x, y: sd_circle(x, y, cx, cy, r), (cx - r, cy - r, cx + r, cy + r), WOOD)]
    for k in range(4):
        a = math.pi * k / 4
        parts.append(Part(rotated(lambda x, y: sd_box(x, y, cx, cy, r - 8, 4, 2), cx, cy, math.degrees(a)),
                          (cx - r, cy - r, cx + r, cy + r), GOLD_DARK, INK, 2.5, False, 3))
    parts.append(Part(lambda x, y: sd_circle(x, y, cx, cy, 11), (cx - 11, cy - 11, cx + 11, cy + 11), GOLD,
                      INK, 4.0, True, 4))
    return parts


def atk_cannon_wheels_parts():
    """The wooden carriage the barrel rests on, between two spoked wheels."""
    return ([Part(lambda x, y: sd_box(x, y, 128, 70, 92, 26, 12), (30, 40, 226, 100), RED_DARK)]
            + atk_wheel_parts(62, 92, 44) + atk_wheel_parts(194, 92, 44))


def atk_bomb_parts():
    """A round black bomb with its cap and a short fuse (the spark burns at the fuse's tip)."""
    def fuse(x, y):
        return abs(sd_circle(x, y, 196, 88, 44)) - 6 if x > 150 and y < 88 else 1.0e3

    return [
        Part(fuse, (150, 38, 246, 92), CREAM_BOTTOM, INK, 4.0, False, 3),
        Part(lambda x, y: sd_circle(x, y, 120, 150, 84), (36, 66, 204, 234), ATK_BOMB_BLACK),
        Part(rotated(lambda x, y: sd_box(x, y, 160, 78, 22, 16, 4), 160, 78, 40), (128, 50, 194, 108),
             ATK_STEEL_LIGHT, INK, 5.0, True, 4),
    ]


def atk_starburst(size, rays, layers, seed=5100):
    """Layered star shapes from the outside in, each of its colour, slightly turned to look torn."""
    c = size / 2.0
    rng = random.Random(seed)
    parts = []
    for radius, colour, line in layers:
        turn = rng.uniform(0.0, 360.0 / rays)
        parts.append(Part(rotated(lambda x, y, r=radius: sd_star(x, y, c, c, r, rays, 2.6) - 4, c, c, turn),
                          (0, 0, size, size), colour, line, 4.0, True, 10))
    return parts


def atk_boom_picture():
    cv = Canvas(192, 192)
    layers = ((88, RED, INK), (66, AMBER, RED_DARK), (42, GOLD_LIGHT, GOLD_DARK))
    draw_figure(View(cv), atk_starburst(192, 11, layers, 7), shadow=None)
    # A white-hot core.
    for y in range(192):
        for x in range(192):
            d = math.hypot(x + 0.5 - 96, y + 0.5 - 96)
            cv.blend(y * 192 + x, WHITE, 0.9 * clamp01(1.0 - d / 26.0) ** 1.5)
    return cv


def atk_muzzle_flash():
    cv = Canvas(96, 96)
    draw_figure(View(cv), atk_starburst(96, 8, ((44, AMBER, GOLD_DARK), (26, GOLD_LIGHT, GOLD))), shadow=None)
    return cv


def atk_fuse_spark():
    s = 32
    c = s / 2.0
    cv = Canvas(s, s)
    for y in range(s):
        for x in range(s):
            dx, dy = abs(x + 0.5 - c), abs(y + 0.5 - c)
            d = math.hypot(dx, dy)
            arms = min(dx * 0.25 + dy, dy * 0.25 + dx, abs(dx - dy) * 0.6 + 0.12 * d)
            cv.blend(y * s + x, AMBER, 0.8 * clamp01(1.0 - d / c) ** 2)
            cv.blend(y * s + x, GOLD_LIGHT, clamp01(1.0 - arms / 2.4) * clamp01(1.0 - d / c))
            cv.blend(y * s + x, WHITE, clamp01(1.0 - d / 5.0))
    return cv


def atk_shield_bubble(broken):
    """A see-through bubble, densest at its rim, with a gleam; broken, it is cracked and has lost pieces."""
    s = 160
    c = s / 2.0
    r = c - 4.0
    cv = Canvas(s, s)
    rng = random.Random(5107)
    cracks = [(rng.uniform(0.0, 2.0 * math.pi), rng.uniform(0.5, 0.9)) for _ in range(7)]
    for y in range(s):
        for x in range(s):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            d = math.hypot(dx, dy)
            if d > r + 1.5:
                continue
            cover = clamp01(r + 0.5 - d)
            t = d / r
            angle = math.atan2(dy, dx) % (2.0 * math.pi)
            if broken:
                # Wedges that have fallen out of the bubble.
                if any(abs((angle - a + math.pi) % (2.0 * math.pi) - math.pi) < 0.16 and t > reach
                       for a, reach in cracks[:3]):
                    continue
            alpha = 0.16 + 0.55 * t ** 6
            cv.blend(y * s + x, CYAN_LIGHT if t < 0.92 else CYAN, alpha * cover)
            rim = clamp01(1.0 - abs(d - (r - 2.5)) / 2.5)
            cv.blend(y * s + x, WHITE, 0.55 * rim)
            gleam = math.hypot((dx + 0.38 * r) / (0.28 * r), (dy + 0.42 * r) / (0.14 * r))
            cv.blend(y * s + x, WHITE, 0.6 * clamp01(1.0 - gleam))
            if broken:
                for a, reach in cracks:
                    off = abs(((angle - a + math.pi) % (2.0 * math.pi) - math.pi) * d)
                    if t > 1.0 - reach:
                        cv.blend(y * s + x, WHITE, 0.85 * clamp01(1.2 - off))
    return cv


def atk_defender_parts():
    """The defender bear standing behind a big shield it holds up."""
    body = [
        Part(lambda x, y: sd_box(x, y, 128, 290, 78, 70, 50), (50, 220, 206, 360), WOOD),
        Part(lambda x, y: sd_circle(x, y, 56, 240, 22), (34, 218, 78, 262), WOOD),
        Part(lambda x, y: sd_circle(x, y, 200, 240, 22), (178, 218, 222, 262), WOOD),
    ]
    head = bear_parts()
    shield = [atk_shifted(Part(shield_sdf, (56, 28, 200, 190), CYAN), 0, 196),
              atk_shifted(Part(lambda x, y: shield_sdf(x, y, -20), (76, 48, 180, 170), CYAN_LIGHT, CYAN, 3.0, True,
                               10), 0, 196),
              Part(lambda x, y: sd_star(x, y, 128, 302, 30, 5, 2.4) - 3, (96, 270, 160, 334), GOLD, GOLD_LINE, 3.0,
                   True, 6)]
    paws = [
        Part(lambda x, y: sd_circle(x, y, 70, 262, 16), (54, 246, 86, 278), WOOD),
        Part(lambda x, y: sd_circle(x, y, 186, 262, 16), (170, 246, 202, 278), WOOD),
    ]
    return body + head + shield + paws


def snd_attack_bomb_flying_up():
    rng = random.Random(5101)
    buf = silence(1.3)
    add(buf, 0, noise_burst(0.25, rng, 0.7, 0.2, lambda t: (1.0 - t) ** 2))  # the shot leaving the barrel
    add(buf, int(0.05 * RATE), sweep(520, 1900, 1.2, 0.45, lambda t: min(1.0, t * 6.0) * (1.0 - t) ** 0.6,
                                     ((1, 1.0), (2, 0.12))))
    return finish(buf)


def snd_attack_bomb_flying_down():
    buf = silence(1.6)
    add(buf, 0, sweep(2100, 420, 1.55, 0.5, lambda t: min(1.0, t * 5.0) * (0.4 + 0.6 * t),
                      ((1, 1.0), (2, 0.1))))
    return finish(buf)


def atk_boom(seconds, seed, low=110.0, amp=1.0):
    rng = random.Random(seed)
    buf = silence(seconds)
    add(buf, 0, noise_burst(seconds * 0.9, rng, 0.9 * amp, 0.08, lambda t: (1.0 - t) ** 2.5))
    add(buf, 0, noise_burst(0.12, rng, 0.6 * amp, 0.6, lambda t: (1.0 - t) ** 2))  # the crack at the start
    add(buf, 0, sweep(low, 32, seconds * 0.8, 0.9 * amp, lambda t: min(1.0, t * 40.0) * (1.0 - t) ** 1.5,
                      ((1, 1.0), (2, 0.3))))
    return buf


def snd_attack_bomb_explosion():
    return finish(atk_boom(0.9, 5102))


def snd_attack_bomb_explosion_last():
    buf = atk_boom(1.6, 5103, 90.0)
    add(buf, int(0.14 * RATE), atk_boom(1.3, 5104, 70.0, 0.8))  # a second blast rolling after the first
    return finish(buf)


def snd_attack_shield_blocks_bomb():
    buf = silence(0.9)
    clang = ((1.0, 1.0, 0.8), (2.76, 0.6, 1.2), (5.4, 0.4, 1.8), (8.93, 0.25, 2.6))
    add(buf, 0, bell(640, 0.85, 0.8, clang))
    add(buf, 0, bell(1010, 0.6, 0.4, clang))
    add(buf, 0, noise_burst(0.05, random.Random(5105), 0.5, 0.7))
    return finish(buf)


def snd_attacker_push_button():
    buf = silence(0.3)
    add(buf, 0, noise_burst(0.018, random.Random(5106), 0.8, 0.9, lambda t: 1.0 - t))  # the click
    add(buf, int(0.02 * RATE), sweep(190, 70, 0.2, 0.9, lambda t: min(1.0, t * 30.0) * (1.0 - t) ** 2))
    return finish(buf)


PICTURES.update({
    "Art/Attack/CannonBarrel": canvas_png(lambda: atk_fitted(atk_cannon_barrel_parts(), 96, 136)),
    "Art/Attack/CannonWheels": canvas_png(lambda: atk_fitted(atk_cannon_wheels_parts(), 160, 80)),
    "Art/Attack/MuzzleFlash": canvas_png(atk_muzzle_flash),
    "Art/Attack/Bomb": canvas_png(lambda: atk_fitted(atk_bomb_parts(), 80, 80)),
    "Art/Attack/FuseSpark": canvas_png(atk_fuse_spark),
    "Art/Attack/Boom": canvas_png(atk_boom_picture),
    "Art/Attack/Shield": canvas_png(lambda: atk_shield_bubble(False)),
    "Art/Attack/ShieldBroken": canvas_png(lambda: atk_shield_bubble(True)),
    "Art/Attack/Defender": canvas_png(lambda: atk_fitted(atk_defender_parts(), 176, 192)),
})

SOUNDS.update({
    "attack_bomb_flying_animation": snd_attack_bomb_flying_up,
    "attack_bomb_flying_down": snd_attack_bomb_flying_down,
    "attack_bomb_explosion": snd_attack_bomb_explosion,
    "attack_bomb_explosion_last": snd_attack_bomb_explosion_last,
    "attack_shield_blocks_bomb": snd_attack_shield_blocks_bomb,
    "attacker_push_button": snd_attacker_push_button,
})


# ---- covel/attack: the attack screen's crosshair over each building, its top bar with the target's round
# picture frame (and the silhouette shown until the picture loads) and the bet multiplier badge, and the
# revenge and friends buttons.
def attack_screen_shape(cv, sdf, fill_top, fill_bottom, line=INK, line_width=3.0):
    """A shape with a vertical gradient fill and an outline, antialiased by its distance."""
    for y in range(cv.h):
        for x in range(cv.w):
            d = sdf(x + 0.5, y + 0.5)
            cover = clamp01(0.5 - d)
            if cover <= 0.0:
                continue
            colour = mix(fill_top, fill_bottom, y / max(1.0, cv.h - 1.0))
            if line is not None:
                colour = mix(colour, line, clamp01(1.0 - (-d - line_width) / 1.5))
            cv.blend(y * cv.w + x, colour, cover)


def attack_screen_crosshair(size=96):
    """A red target ring with four ticks and a gold centre, with a soft glow so it reads over any building."""
    cv = Canvas(size, size)
    c = size / 2.0
    for y in range(size):
        for x in range(size):
            r = math.hypot(x + 0.5 - c, y + 0.5 - c)
            cv.blend(y * size + x, (0xFF, 0xE0, 0x90), 0.35 * clamp01(1.0 - abs(r - c * 0.62) / (c * 0.36)))

    def ring(x, y):
        return abs(math.hypot(x - c, y - c) - c * 0.6) - 5.0

    def ticks(x, y):
        d = 1e9
        for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
            mx, my = c + dx * c * 0.78, c + dy * c * 0.78
            hw, hh = (4.0, c * 0.16) if dx == 0 else (c * 0.16, 4.0)
            d = min(d, sd_box(x, y, mx, my, hw, hh, 2.0))
        return d

    attack_screen_shape(cv, lambda x, y: min(ring(x, y), ticks(x, y)), RED, RED_DARK, INK, 2.5)
    attack_screen_shape(cv, lambda x, y: sd_circle(x, y, c, c, c * 0.14), GOLD_LIGHT, GOLD_DARK, INK, 2.0)
    return cv


def attack_screen_top_bar(w=520, h=132):
    """A deep red card with a golden rim, lighter at the top."""
    cv = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            d = sd_box(x + 0.5, y + 0.5, w / 2, h / 2, w / 2 - 2, h / 2 - 2, 26)
            cover = clamp01(0.5 - d)
            if cover <= 0.0:
                continue
            c = mix((0x9A, 0x2A, 0x3A), (0x4A, 0x12, 0x22), y / (h - 1.0))
            c = mix(c, GOLD, clamp01(1.0 - (-d - 3.0) / 2.0))
            c = mix(c, INK, clamp01(1.0 - (-d) / 2.0))
            cv.blend(y * w + x, c, cover)
    for x in range(16, w - 16):
        cv.blend(7 * w + x, GOLD_LIGHT, 0.45)
    return cv


def attack_screen_profile_frame(size=112):
    """A golden ring, transparent inside: the target's picture shows through it."""
    cv = Canvas(size, size)
    c = size / 2.0
    attack_screen_shape(cv, lambda x, y: abs(math.hypot(x - c, y - c) - (c - 7)) - 5.0, GOLD_LIGHT, GOLD_DARK,
                        GOLD_LINE, 2.0)
    return cv


def attack_screen_badge(size=84):
    """A round orange starburst for the "x3" multiplier."""
    cv = Canvas(size, size)
    c = size / 2.0
    attack_screen_shape(cv, lambda x, y: sd_star(x, y, c, c, c - 3, 12, 3.2), AMBER_LIGHT, AMBER, INK, 3.0)
    attack_screen_shape(cv, lambda x, y: sd_circle(x, y, c, c, c * 0.56), GOLD_LIGHT, GOLD_DARK, None)
    return cv


def attack_screen_profile_placeholder(size=88):
    """A round plum disc with a light head-and-shoulders silhouette: the target before its picture loads."""
    cv = Canvas(size, size)
    c = size / 2.0
    attack_screen_shape(cv, lambda x, y: sd_circle(x, y, c, c, c - 1), (0x8A, 0x5C, 0xB8), NIGHT_BOTTOM, None)

    def person(x, y):
        head = sd_circle(x, y, c, c * 0.78, c * 0.3)
        shoulders = sd_circle(x, y, c, c * 1.75, c * 0.7)
        return max(min(head, shoulders), sd_circle(x, y, c, c, c - 1))

    attack_screen_shape(cv, person, (0xE8, 0xDC, 0xF6), (0xB9, 0xA4, 0xE0), None)
    return cv


PICTURES.update({
    "Art/AttackScreen/ProfilePlaceholder": canvas_png(attack_screen_profile_placeholder),
    "Art/AttackScreen/Crosshair": canvas_png(attack_screen_crosshair),
    "Art/AttackScreen/TopBar": canvas_png(attack_screen_top_bar),
    "Art/AttackScreen/ProfileFrame": canvas_png(attack_screen_profile_frame),
    "Art/AttackScreen/MultiplierBadge": canvas_png(attack_screen_badge),
    "Art/AttackScreen/RevengeButton": canvas_png(lambda: button(180, 96, RED, "REVENGE", 3)),
    "Art/AttackScreen/FriendsButton": canvas_png(lambda: button(180, 96, CYAN, "FRIENDS", 3)),
})
SOUNDS.update({})


def jobs():
    """The work, in pieces that run side by side: each gives {path under the target: bytes}. Work that pieces
    share (a building drawn once for every covel) stays inside one piece."""
    out = [("picture", path) for path in PICTURES]
    out += [("sound", sound_id) for sound_id in SOUNDS]
    out += [("building", name) for name, _ in BUILDINGS]
    out += [("background", covel) for covel in COVELS]
    out += [("covelview", covel) for covel in COVELS]
    out.append(("map", ""))
    return out


def run(job):
    kind, key = job
    if kind == "picture":
        return {key + ".png": PICTURES[key]()}
    if kind == "sound":
        return {"Sounds/%s.wav" % key: wav_bytes(SOUNDS[key]())}
    if kind == "building":
        return building_jobs(key, dict(BUILDINGS)[key])
    if kind == "background":
        return covel_background_job(key)
    if kind == "covelview":
        return covel_view_job(key)
    return covel_map_jobs()


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    target = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources")
    work = jobs()
    # A few processes at most: the machines this runs on are shared. The bytes do not depend on the order.
    workers = max(1, min(4, os.cpu_count() or 1))
    with multiprocessing.get_context("fork").Pool(workers) as pool:
        results = pool.map(run, work, chunksize=1)
    files = {}
    for made in results:
        files.update(made)
    files.update(pack_indexes(files))
    files["bundles/manifest.json"] = bundles_manifest({p: d for p, d in files.items() if p.startswith("bundles/")})
    for path in sorted(files):
        full = os.path.join(target, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as out:
            out.write(files[path])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
