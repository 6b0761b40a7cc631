#!/usr/bin/env python3
"""Draws the first art of the game into text pixel grids under content/gfx:
the eight button icon sets, the key caps, the continue prompt, and the test
figure and test card of the renderer pictures.

Run once by hand (python3 tools/gfx/author_art.py); the grids it writes are the
sources from then on and may be edited by hand. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import Grid, run, write_background, write_graphic  # noqa: E402
from gfxtool import font  # noqa: E402


def centred(cv, s, c, y=None, cx=8):
    """Text centred on column cx, in the middle of the frame's height unless y is given."""
    y = (cv.h - font.HEIGHT) // 2 if y is None else y
    cv.text(cx - font.text_width(s) // 2, y, s, c)


def rounded(cv, x0, y0, x1, y1, c):
    cv.box(x0 + 1, y0, x1 - 1, y1, c)
    cv.box(x0, y0 + 1, x1, y1 - 1, c)


# ------------------------------------------------------------------ symbols

def arrow(cv, cx, cy, direction, c):
    """A 5-pixel arrow head pointing left, right, up or down, centred on (cx, cy)."""
    for i in range(3):
        for j in range(-i, i + 1):
            if direction == "up":
                cv.put(cx + j, cy - 1 + i, c)
            elif direction == "down":
                cv.put(cx + j, cy + 1 - i, c)
            elif direction == "left":
                cv.put(cx - 1 + i, cy + j, c)
            else:
                cv.put(cx + 1 - i, cy + j, c)


def shape(cv, kind, c):
    if kind == "cross":
        for i in range(4, 12):
            cv.put(i, i, c); cv.put(i, 15 - i, c)
            cv.put(i + 1, i, c); cv.put(i - 1, 15 - i, c)
    elif kind == "circle":
        for a in range(0, 360, 6):
            x = 7.5 + 3.6 * math.cos(math.radians(a))
            y = 7.5 + 3.6 * math.sin(math.radians(a))
            cv.put(int(round(x)), int(round(y)), c)
    elif kind == "square":
        for i in range(5, 11):
            cv.put(i, 5, c); cv.put(i, 10, c); cv.put(5, i, c); cv.put(10, i, c)
    elif kind == "triangle":
        for i in range(0, 6):
            cv.put(8 - i, 4 + i, c); cv.put(7 + i, 4 + i, c)
        for x in range(3, 13):
            cv.put(x, 10, c)


# ------------------------------------------------------------------ icon sets

FACE_COLOURS = {"bottom": "G", "right": "R", "left": "B", "top": "Y"}
POSITIONS = ["bottom", "right", "left", "top"]          # btnA, btnB, btnX, btnY
SETS = [
    # labels of btnA btnB btnX btnY, shoulders, triggers, stick presses, back, start
    dict(face=["A", "B", "X", "Y"], sh=["LB", "RB"], tr=["LT", "RT"], st=["L", "R"], menu=["BK", "ST"]),
    dict(face=["B", "A", "Y", "X"], sh=["L", "R"], tr=["ZL", "ZR"], st=["L", "R"], menu=["-", "+"]),
    dict(face=["1", "2", "3", "4"], sh=["L1", "R1"], tr=["L2", "R2"], st=["L3", "R3"], menu=["SEL", "STA"]),
    dict(face=["cross", "circle", "square", "triangle"], sh=["L1", "R1"], tr=["L2", "R2"], st=["L3", "R3"],
         menu=["SEL", "OPT"]),
]
SHAPE_COLOURS = {"cross": "C", "circle": "R", "square": "P", "triangle": "G"}


def face_icon(label, pos, dark):
    cv = Grid(16, 16)
    colour = SHAPE_COLOURS.get(label, FACE_COLOURS[pos])
    cv.disc(7.5 + 0.5, 7.5 + 0.5, 7.2, "D" if dark else colour)
    cv.disc(7.5 + 0.5, 8.5 + 0.5, 6.2, "D" if dark else colour)
    if not dark:
        cv.put(4, 3, "w"); cv.put(5, 2, "w"); cv.put(3, 4, "w")
    if label in SHAPE_COLOURS:
        shape(cv, label, colour if dark else "W")
    else:
        centred(cv, label, colour if dark else "W", y=5)
    cv.outline("K")
    return cv


def shoulder_icon(label, side, trigger, dark):
    cv = Grid(16, 16)
    body = "D" if dark else "g"
    ink = "w" if dark else "K"
    if trigger:
        rounded(cv, 2, 1, 13, 14, body)
        cv.box(3, 11, 12, 13, "s" if dark else "d")
        centred(cv, label, ink, y=4)
    else:
        rounded(cv, 1, 4, 14, 12, body)
        cv.box(2, 11, 13, 11, "s" if dark else "d")
        centred(cv, label, ink, y=5)
    cv.outline("K")
    return cv


def stick_icon(label, direction, dark):
    cv = Grid(16, 16)
    cv.disc(7.5 + 0.5, 7.5 + 0.5, 7.2, "s" if dark else "d")
    cv.disc(7.5 + 0.5, 7.5 + 0.5, 4.6, "D" if dark else "g")
    ink = "w" if dark else "K"
    if direction is None:
        centred(cv, label, ink, y=5)
    else:
        cv.text(8 - font.text_width(label[0]) // 2 - 1, 5, label[0], ink)
        spots = {"left": (1, 7), "right": (14, 7), "up": (7, 1), "down": (7, 14)}
        x, y = spots[direction]
        arrow(cv, x, y, direction, "Y" if not dark else "O")
    cv.outline("K")
    return cv


def menu_icon(label, dark):
    cv = Grid(16, 16)
    rounded(cv, 0, 4, 15, 11, "D" if dark else "g")
    centred(cv, label, "w" if dark else "K", y=5)
    cv.outline("K")
    return cv


def dpad_icon(direction, dark):
    cv = Grid(16, 16)
    body = "D" if dark else "d"
    cv.box(5, 1, 10, 14, body)
    cv.box(1, 5, 14, 10, body)
    arm = {"left": (1, 5, 5, 10), "right": (10, 5, 14, 10), "up": (5, 1, 10, 5), "down": (5, 10, 10, 14)}[direction]
    cv.box(*arm, "Y" if not dark else "O")
    cv.box(7, 7, 8, 8, "s")
    cv.outline("K")
    return cv


def icon_set(k):
    labels = SETS[k % 4]
    dark = k >= 4
    frames = []
    for label, pos in zip(labels["face"], POSITIONS):
        frames.append(("btn face " + pos, face_icon(label, pos, dark)))
    frames.append(("left shoulder", shoulder_icon(labels["sh"][0], "l", False, dark)))
    frames.append(("right shoulder", shoulder_icon(labels["sh"][1], "r", False, dark)))
    frames.append(("left trigger", shoulder_icon(labels["tr"][0], "l", True, dark)))
    frames.append(("right trigger", shoulder_icon(labels["tr"][1], "r", True, dark)))
    frames.append(("left stick press", stick_icon(labels["st"][0], None, dark)))
    frames.append(("right stick press", stick_icon(labels["st"][1], None, dark)))
    frames.append(("back", menu_icon(labels["menu"][0], dark)))
    frames.append(("start", menu_icon(labels["menu"][1], dark)))
    for stick in ("L", "R"):
        for d in ("left", "right", "up", "down"):
            frames.append((f"{'left' if stick == 'L' else 'right'} stick {d}", stick_icon(stick, d, dark)))
    for d in ("left", "right", "up", "down"):
        frames.append((f"pad {d}", dpad_icon(d, dark)))
    assert len(frames) == 24
    return frames


# ------------------------------------------------------------------ key caps

KEYS = (["ESC", "RET", "BS", "TAB", "SPC"] + [chr(c) for c in range(ord("A"), ord("Z") + 1)]
        + [str(d) for d in range(10)] + ["^up", "^down", "^left", "^right"]
        + ["CTL L", "CTL R", "SHF L", "SHF R", "ALT L", "ALT R"] + [f"F{n}" for n in range(1, 13)]
        + ["KP 0"] + [f"KP {n}" for n in range(1, 10)] + ["KP /", "KP *", "KP -", "KP +", "KP ENT", "KP ."]
        + ["`", "-", "=", "[", "]", ";", "'", "\\", ",", ".", "/", "PG UP", "PG DN", "HOM", "END", "INS", "DEL",
           "#", "_"])


def key_cap(label):
    cv = Grid(16, 16)
    rounded(cv, 0, 0, 15, 15, "K")
    rounded(cv, 1, 1, 14, 14, "d")
    rounded(cv, 1, 1, 14, 12, "w")
    cv.box(2, 2, 13, 11, "g")
    if label.startswith("^"):
        arrow(cv, 7, 6, label[1:], "K")
        arrow(cv, 8, 6, label[1:], "K")
    elif " " in label:
        top, bottom = label.split(" ")
        centred(cv, top, "s", y=2)
        centred(cv, bottom, "K", y=7)
    else:
        centred(cv, label, "K", y=4)
    return cv


# ------------------------------------------------------------------ continue prompt

def prompt(frame):
    cv = Grid(16, 16)
    cv.disc(7.5 + 0.5, 7.5 + 0.5, 7.3, "b")
    cv.disc(7.0 + 0.5, 7.0 + 0.5, 6.0, "a")
    cv.put(4, 3, "h"); cv.put(5, 3, "h"); cv.put(3, 4, "h")
    if frame == 0:  # advance: a triangle pointing down under a lit rim
        for y in range(6, 11):
            half = (10 - y) * 0.8
            for x in range(16):
                if abs(x - 7.5) <= half + 0.3:
                    cv.put(x, y, "e")
        for x in range(4, 12):
            cv.put(x, 6, "c")
    else:  # close: a square stop mark
        cv.box(5, 5, 10, 10, "e")
        cv.box(5, 5, 10, 5, "c")
    cv.outline("K")
    for y in range(16):
        for x in range(16):
            if cv.get(x, y) == "." and y > 0 and cv.get(x, y - 1) == "K" and x > 0 and cv.get(x - 1, y - 1) == "K":
                cv.put(x, y, "s")
    return cv


# ------------------------------------------------------------------ test figure

def figure(frame):
    """A round little walker, 32 x 32, four frames of a walk cycle."""
    cv = Grid(32, 32)
    bob = 1 if frame in (1, 3) else 0
    cv.disc(15.5 + 0.5, 13.5 + bob + 0.5, 9.5, "t")
    cv.disc(14.0 + 0.5, 12.0 + bob + 0.5, 7.0, "l")
    cv.disc(15.5 + 0.5, 14.5 + bob + 0.5, 7.5, "t")
    for x in range(8, 24):
        for y in range(18 + bob, 24 + bob):
            if cv.get(x, y) == "t":
                cv.put(x, y, "T")
    cv.box(17, 9 + bob, 22, 14 + bob, "W")      # visor
    cv.box(20, 10 + bob, 21, 13 + bob, "K")
    cv.box(15, 2 + bob, 16, 4 + bob, "K")       # antenna
    cv.box(14, 0 + bob, 17, 1 + bob, "y")
    legs = [(-4, 3), (-1, 1), (3, -4), (1, -1)][frame]
    for side, dx in ((0, legs[0]), (1, legs[1])):
        x = 12 + side * 6 + dx
        cv.box(x, 24 + bob, x + 2, 28, "T")
        cv.box(x - 1, 29, x + 3, 30, "o")
    cv.outline("K")
    return cv


# ------------------------------------------------------------------ test card

def test_card():
    w, h = 256, 160
    cv = Grid(w, h, ".")
    bars = "rgbycmW"
    for i, c in enumerate(bars):
        cv.box(8 + i * 20, 40, 8 + i * 20 + 19, 79, c)
    for i in range(7):
        cv.box(8 + i * 20, 80, 8 + i * 20 + 19, 95, "1234567"[i])
    for y in range(100, 152):
        for x in range(8, 148):
            cv.put(x, y, "W" if ((x // 8) + (y // 8)) % 2 else "K")
    for y in range(40, 152):
        for x in range(160, 248):
            d = math.hypot(x - 204, y - 96)
            cv.put(x, y, "c" if d < 40 and int(d) % 10 < 5 else ".")
    for x in range(w):
        cv.put(x, 0, "W"); cv.put(x, h - 1, "W")
    for y in range(h):
        cv.put(0, y, "W"); cv.put(w - 1, y, "W")
    cv.box(16, 16, 135, 31, "2")   # text region 0 (left blank for the text layer)
    cv.text(160, 20, "WENDLE TEST CARD", "W")
    return cv


# ------------------------------------------------------------------ writers

def main():
    order = [1043, 1041, 1039, 1037, 1044, 1042, 1040, 1038]
    names = ["letters", "letters, A on the right", "numbers", "shapes", "letters, dark caps",
             "letters, A on the right, dark caps", "numbers, dark caps", "shapes, dark caps"]
    for k, gid in enumerate(order):
        write_graphic(f"iconset{k}", gid, "16x16", "ui_icons", icon_set(k),
                      f"Button icons of icon set {k} ({names[k]}), one frame per button icon.")
    keys = [(label.replace("^", "").lower() if label.startswith("^") else label, key_cap(label)) for label in KEYS]
    assert len(keys) == 98
    write_graphic("keyboard_keys", 1045, "16x16", "ui_icons", keys,
                  "Key caps, one frame per keyboard key icon.")
    write_graphic("overlay_button", 1046, "16x16", "overlay_button",
                  [("advance", prompt(0)), ("close", prompt(1))], "Continue prompt of the dialogue box.")
    write_graphic("test_sprite", 1047, "32x32", "test_sprite",
                  [(f"walk {k}", figure(k)) for k in range(4)], "Test figure, a walk cycle of four frames.")
    write_background("test_card", 284, "Test card behind the test figure. Text region 0 is the dark box at the top left.",
                     test_card(), "test_card", 8, 0, regions=[(16, 16, 135, 31)])


if __name__ == "__main__":
    run(main)
