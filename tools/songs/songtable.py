#!/usr/bin/env python3
"""Builds the game's song table (C++) from the music content's lists.

    songtable.py SONGS FILES HEADER OUT

SONGS: the song list (number name | style-0 file, start, loop|once, volume |
style-1 file or "-", loop|once, volume). FILES: the music files in number
order ("xm name" or "hq name"). HEADER: the game's song enumeration, whose
names must match the song list. Refuses bad input with file, line and reason.
"""
import re
import sys


class Refused(Exception):
    pass


def refuse(path, line, reason):
    raise Refused(f"{path}:{line}: {reason}")


def content_lines(path):
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.split("#", 1)[0].strip()
            if text:
                yield number, text


def read_files(path):
    files = []
    for line, text in content_lines(path):
        parts = text.split()
        if len(parts) != 2 or parts[0] not in ("xm", "hq"):
            refuse(path, line, f"expected 'xm NAME' or 'hq NAME', got '{text}'")
        kind, name = parts
        files.append((kind, name))
    if len(files) != 245:
        refuse(path, 0, f"expected 245 music files, found {len(files)}")
    for i, (kind, _) in enumerate(files):
        if (kind == "xm") != (i < 109):
            refuse(path, 0, f"file {i} is '{kind}': 0 to 108 must be xm, 109 to 244 hq")
    return files


def file_number(files, path, line, filename):
    m = re.fullmatch(r"(.+)\.(xm|ogg)", filename)
    if not m:
        refuse(path, line, f"'{filename}' is neither a .xm nor a .ogg file")
    kind = "xm" if m.group(2) == "xm" else "hq"
    try:
        return files.index((kind, m.group(1)))
    except ValueError:
        refuse(path, line, f"'{filename}' is not in the music-file list")


def loop_flag(path, line, word):
    if word not in ("loop", "once"):
        refuse(path, line, f"expected 'loop' or 'once', got '{word}'")
    return 1 if word == "loop" else 0


def volume(path, line, word):
    if not word.isdigit() or int(word) > 256:
        refuse(path, line, f"volume '{word}' is not 0..256")
    return int(word)


def read_songs(path, files):
    songs = []
    for line, text in content_lines(path):
        cols = [c.split() for c in text.split("|")]
        if len(cols) != 3 or len(cols[0]) != 2 or len(cols[1]) != 4 or len(cols[2]) != 3:
            refuse(path, line, "expected 'N name | file start loop volume | file loop volume'")
        number, name = cols[0]
        if not number.isdigit() or int(number) != len(songs):
            refuse(path, line, f"song number {number} out of order (expected {len(songs)})")
        f0, start, loop0, vol0 = cols[1]
        if not start.isdigit() or int(start) > 255:
            refuse(path, line, f"start order '{start}' is not 0..255")
        v0 = (file_number(files, path, line, f0), int(start), loop_flag(path, line, loop0), 1,
              volume(path, line, vol0))
        f1, loop1, vol1 = cols[2]
        if f1 == "-":
            if loop1 != "-" or vol1 != "0":
                refuse(path, line, "a missing recording is written '- - 0'")
            v1 = (0, 0, 0, 0, 0)
        else:
            v1 = (file_number(files, path, line, f1), 0, loop_flag(path, line, loop1), 1,
                  volume(path, line, vol1))
        songs.append((name, v0, v1))
    if len(songs) != 165:
        refuse(path, 0, f"expected 165 songs, found {len(songs)}")
    return songs


def check_enum(path, songs):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = re.findall(r"^\s*(bgm\w+) = (\d+),", text, re.M)
    if len(found) != len(songs):
        refuse(path, 0, f"the enumeration has {len(found)} songs, the song list {len(songs)}")
    for (name, number), (song, _, _) in zip(found, songs):
        if name != song:
            refuse(path, 0, f"song {number} is '{name}' here but '{song}' in the song list")


def emit(out, files, songs):
    def variant(v):
        return "{%d, %d, %d, %d, %d}" % v

    lines = [
        "// Generated from the music content's song and file lists. Do not edit.",
        '#include "drune/audio/music.h"',
        "",
        "namespace drune::audio {",
        "",
        "const SongVariant musicData[kMusicCount][kMusicStyles] = {",
    ]
    for name, v0, v1 in songs:
        lines.append(f"    {{{variant(v0)}, {variant(v1)}}},  // {name}")
    lines += ["};", "", "namespace {", "constexpr std::string_view kSongNames[kMusicCount] = {"]
    lines += [f'    "{name}",' for name, _, _ in songs]
    lines += ["};", "constexpr std::string_view kModulePaths[kAudioModuleCount] = {"]
    for kind, name in files:
        path = f"./modules/xm/{name}.xm" if kind == "xm" else f"./modules/hq/{name}.ogg"
        lines.append(f'    "{path}",')
    lines += [
        "};",
        "}  // namespace",
        "",
        "std::string_view toString(Music song) {",
        "    return song < kMusicCount ? kSongNames[song] : std::string_view();",
        "}",
        "",
        "std::string_view toString(AudioModule module) {",
        "    return module < kAudioModuleCount ? kModulePaths[module] : std::string_view();",
        "}",
        "",
        "}  // namespace drune::audio",
        "",
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main(argv):
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    songs_path, files_path, header, out = argv[1:]
    try:
        files = read_files(files_path)
        songs = read_songs(songs_path, files)
        check_enum(header, songs)
    except Refused as e:
        print(e, file=sys.stderr)
        return 1
    emit(out, files, songs)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
