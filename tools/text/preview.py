#!/usr/bin/env python3
"""Renders sample texts of every language in both fonts into PNG sheets.

  preview.py <content/text folder> <output folder> [scale]

Texts go through the same builder as the game's data and are drawn the way
the game's writers do: left to right, or right to left for Arabic, where a
number is laid down whole, its digits left to right.
"""
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import build_text  # noqa: E402
import fontbuild  # noqa: E402
import linefit  # noqa: E402
import textsrc  # noqa: E402

SAMPLES = ["txtMenuNewGame", "txtOptLangName", "txtAllGatesNowOpen", "txtCreatureCaptured",
           "txtFrCroxDesc", "txtPkDrillDesc", "txtMinesweeperWin", "txtQuitTip",
           "txtTaskExploreDarkCaveDesc1", "txtRumbleWarning"]
PALETTE = {0: (40, 56, 96), 1: (248, 248, 232), 2: (16, 16, 40), 5: (248, 200, 64), 3: (120, 40, 24),
           6: (120, 220, 120), 14: (255, 140, 160), 15: (60, 20, 30), 12: (120, 180, 255), 13: (20, 40, 90)}
WIDTH = 320


def draw_glyph(img, spec, cell, x, y, ink, shadow):
    for cy in range(spec.cell_h):
        for cx in range(min(cell.width, spec.cell_w)):
            v = cell.px[cy][cx]
            if v and 0 <= x + cx < WIDTH and 0 <= y + cy < img.height:
                img.putpixel((x + cx, y + cy), PALETTE.get(ink if v == 1 else shadow if v == 2 else v, (255, 0, 255)))


def draw_text(img, spec, cells, text, x0, y0, rtl, spacing):
    ink, shadow = 1, 2
    x, y = (WIDTH - 4 if rtl else x0), y0
    i = 0
    while i < len(text):
        number = linefit.NUMBER.match(text, i) if rtl else None
        if number:
            digits = [cells[ord(c) - 32] for c in number.group(0)]
            x -= sum(d.width for d in digits)
            at = x
            for d in digits:
                draw_glyph(img, spec, d, at, y, ink, shadow)
                at += d.width
            i = number.end()
            continue
        ch = text[i]
        if ch == "\n":
            x, y = (WIDTH - 4 if rtl else x0), y + spec.cell_h + spacing
            i += 1
            continue
        if text.startswith("#{", i):
            end = text.index("}", i)
            for cmd in text[i + 2:end].split(";"):
                if cmd.startswith("ci:"):
                    ink = int(cmd[3:])
                elif cmd.startswith("cs:"):
                    shadow = int(cmd[3:])
            i = end + 1
            continue
        cell = cells[ord(ch) - 32] if 32 <= ord(ch) < 32 + len(cells) else None
        i += 1
        if cell is None:
            continue
        if rtl:
            x -= cell.width
        draw_glyph(img, spec, cell, x, y, ink, shadow)
        if not rtl:
            x += cell.width
    return y + spec.cell_h + spacing


def main():
    content_dir, out_dir = sys.argv[1], sys.argv[2]
    scale = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    entries, _, encoded, codes, _ = build_text.load(content_dir)
    fonts = fontbuild.build(codes)
    index = {e.name: e.id for e in entries}
    os.makedirs(out_dir, exist_ok=True)
    spacing = {"Dialogue": {"ar": 1}, "Small": {"zh": 1, "ar": 1}}
    for lang in textsrc.LANGUAGES:
        img = Image.new("RGB", (WIDTH, 240), PALETTE[0])
        y = 2
        for name in ("Dialogue", "Small"):
            spec, cells = fonts[name]
            for sample in SAMPLES[: 6 if name == "Dialogue" else 10]:
                text = encoded[lang][index[sample]]
                y = draw_text(img, spec, cells, text, 4, y, lang == "ar", spacing[name].get(lang, 0))
            y += 4
        img = img.resize((WIDTH * scale, img.height * scale), Image.NEAREST)
        img.save(os.path.join(out_dir, f"text-{lang}.png"))


if __name__ == "__main__":
    main()
