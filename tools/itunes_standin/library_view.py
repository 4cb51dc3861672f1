#!/usr/bin/env python3
"""What the stand-in iTunes' library file holds, as the scenarios and the demo read it.

  library_view.py tracks STATE     one line per track, sorted by file:
                                   file|name|artist|album|album_artist|genre|track_number|
                                   rating|played_count|played_date|skipped_count|skipped_date
  library_view.py playlists STATE  one line per user playlist, in the library's order:
                                   name: file file ...
  library_view.py show STATE       the same for people: stars, counts and dates in columns,
                                   the playlists' songs by name
  library_view.py details STATE    one line per track that has any, sorted by file: the values
                                   beyond the history (kind, show, place, album details, sort
                                   names, artwork) as key=JSON value

A track's file is the last folder and name of its location ("F00/ABCD.m4a"): the library copy
keeps them from the device file. A missing state file is an empty library.
"""
import json
import os
import sys
import unicodedata


def load(path):
    if not os.path.exists(path):
        return {"tracks": [], "playlists": []}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def file_of(track):
    parts = track.get("location", "").replace("/", "\\").split("\\")
    return "/".join(parts[-2:])


def track_fields(track):
    return [file_of(track)] + [
        str(track.get(k, ""))
        for k in ("name", "artist", "album", "album_artist", "genre", "track_number", "rating",
                  "played_count", "played_date", "skipped_count", "skipped_date")
    ]


DETAILS = ("video_kind", "show", "season_number", "episode_number", "episode_id", "sort_show",
           "bookmark_time", "remember_bookmark", "exclude_from_shuffle", "start", "finish",
           "volume_adjustment", "compilation", "year", "disc_number", "disc_count", "track_count",
           "bpm", "composer", "comment", "grouping", "sort_name", "sort_artist", "sort_album",
           "sort_album_artist", "sort_composer", "artwork")


def detail_lines(library):
    for t in sorted(library.get("tracks", []), key=file_of):
        values = ["%s=%s" % (k, json.dumps(t[k], ensure_ascii=False, separators=(",", ":")))
                  for k in DETAILS if t.get(k) not in (None, 0, 0.0, "", False, [])]
        if values:
            yield file_of(t) + " " + " ".join(values)


def playlist_lines(library):
    files = {t["id"]: file_of(t) for t in library.get("tracks", [])}
    for p in library.get("playlists", []):
        yield "%s: %s" % (p["name"], " ".join(files.get(i, "?%s" % i) for i in p["tracks"]))


def stars(rating):
    full = int(rating) // 20
    return "★" * full + "☆" * (5 - full)


def pad(text, width):
    """text left-aligned in `width` terminal columns (a wide character takes two)."""
    used = sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)
    return text + " " * max(1, width - used)


def show(library):
    tracks = sorted(library.get("tracks", []), key=file_of)
    print("The library holds %d tracks:" % len(tracks))
    columns = (("file", 20), ("name", 16), ("artist", 15), ("album", 13), ("stars", 7),
               ("plays", 6), ("last played", 20), ("skips", 0))
    print("  " + "".join(pad(name, width) for name, width in columns).rstrip())
    for t in tracks:
        values = (file_of(t), t["name"], t["artist"], t["album"], stars(t["rating"]),
                  str(t["played_count"]), t["played_date"] or "-", str(t["skipped_count"]))
        print("  " + "".join(pad(v, w) for v, (_, w) in zip(values, columns)).rstrip())
    names = {t["id"]: t["name"] for t in library.get("tracks", [])}
    playlists = library.get("playlists", [])
    print("and %d playlists:" % len(playlists))
    for p in playlists:
        print("  %s: %s" % (p["name"], ", ".join(names.get(i, "?") for i in p["tracks"])))


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("tracks", "playlists", "show", "details"):
        sys.exit(__doc__)
    library = load(sys.argv[2])
    if sys.argv[1] == "tracks":
        for line in sorted("|".join(track_fields(t)) for t in library.get("tracks", [])):
            print(line)
    elif sys.argv[1] == "details":
        for line in detail_lines(library):
            print(line)
    elif sys.argv[1] == "playlists":
        for line in playlist_lines(library):
            print(line)
    else:
        show(library)


if __name__ == "__main__":
    main()
