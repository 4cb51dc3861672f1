"""The device of the folder export scenario and the checks of what the export root holds.

  folder_device.py make IPOD_CONTROL DESCRIPTION   lays out the media files and writes the
                                                    database description for itdb_make
  folder_device.py files IPOD_CONTROL ROOT          every track once at its expected path, byte
                                                    for byte, and nothing else but the library
                                                    file, the playlists and Folder.jpg
  folder_device.py library ROOT ROOT_WINDOWS        iTunes Library.xml read back with plistlib
                                                    and compared field by field with the
                                                    database's values and history
  folder_device.py playlists ROOT                   each .m3u8 resolved against the files
  folder_device.py snapshot ROOT                    each file's path, mtime and hash, a line
Prints one line per fault and exits 1 when there is any.
"""
import datetime
import hashlib
import json
import os
import plistlib
import sys
import urllib.parse
import zoneinfo

# The iPod's clock: the scenario runs Wine at Japan's time zone.
IPOD_ZONE = zoneinfo.ZoneInfo("Asia/Tokyo")
LONG_TITLE = ("Variations on a Theme That Keeps Going and Going Until the Name Is Far Too Long "
              "for Any Folder Anywhere on Earth, Really")  # 120 characters
assert len(LONG_TITLE) == 120

# (file below iPod_Control, database values, expected path below the export root). Tracks
# without a file are left out of the table; "None" paths are tracks that are not exported.
T = []


def track(file, expected, **values):
    T.append((file, values, expected))


# An album of two discs: the disc before the number.
for disc, number, title in ((1, 1, "Opening"), (1, 2, "Second"), (2, 1, "Return"), (2, 2, "Coda")):
    track(f"Music/F01/D{disc}{number}.mp3", f"Music/The Band/Two Sides/{disc}-{number:02d} {title}.mp3",
          title=title, artist="The Band", album="Two Sides", track_number=number, track_count=2,
          disc_number=disc, disc_count=2, year=2001, genre="Rock")
# The album artist names the folder.
for number, title in ((1, "Alpha"), (2, "Beta"), (3, "Gamma")):
    track(f"Music/F02/S{number}.m4a", f"Music/Solo Project/Single Disc/{number:02d} {title}.m4a",
          title=title, artist="Solo", album_artist="Solo Project", album="Single Disc",
          track_number=number, disc_number=1, disc_count=1)
# A compilation.
track("Music/F03/C1.mp3", "Music/Compilations/Hits 2020/01 Summer.mp3", title="Summer",
      artist="Singer One", album="Hits 2020", compilation=True, track_number=1)
track("Music/F03/C2.mp3", "Music/Compilations/Hits 2020/02 Winter.mp3", title="Winter",
      artist="Singer Two", album="Hits 2020", compilation=True, track_number=2)
# A movie, a TV episode, an audiobook, a music video, a podcast.
track("Movies/F04/M1.m4v", "Movies/The Film.m4v", title="The Film", media_type=2)
track("Movies/F04/TV.m4v", "TV Shows/Show Name/Season 1/03 Pilot.m4v", title="Pilot",
      show="Show Name", season=1, episode=3, track_number=3, media_type=64)
track("Music/F05/BOOK.m4b", "Audiobooks/Author Name/The Book.m4b", title="The Book",
      artist="Author Name", album="The Book", media_type=8, bookmark_ms=754000,
      remember_position=True)
track("Music/F05/MV.m4v", "Music/Video Artist/Clips/01 Dance.m4v", title="Dance",
      artist="Video Artist", album="Clips", track_number=1, media_type=32)
track("Music/F05/POD.mp3", "Podcasts/Weekly Cast/Episode 9.mp3", title="Episode 9",
      artist="Host", album="Weekly Cast", media_type=4)
# Characters Windows forbids, a trailing dot, a reserved name, a long title.
track("Music/F06/BAD.mp3", 'Music/AC_DC/Why_ Not_/01 What_ A_B_ _C_ _D_ _E_.mp3',
      title='What? A*B: "C" <D> |E|', artist="AC/DC", album="Why? Not.", track_number=1)
track("Music/F06/RSV.mp3", "Music/_AUX/_NUL/_CON.mp3", title="CON", artist="AUX", album="NUL")
track("Music/F06/LONG.mp3", "Music/Composer/Long Names/01 " + LONG_TITLE[:37] + ".mp3",
      title=LONG_TITLE, artist="Composer", album="Long Names", track_number=1)
# Names outside code page 932, the file itself named so on the iPod (handed over by its 8.3
# alias, exported under the database's name).
track("Music/F07/Ψυχή.mp3", "Music/Björk/Mirò 🎵/01 Ψυχή.mp3", title="Ψυχή", artist="Björk",
      album="Mirò 🎵", track_number=1)
# Two tracks that would get one name: the second is numbered.
track("Music/F08/TW1.mp3", "Music/Twins/Same/01 Twin.mp3", title="Twin", artist="Twins",
      album="Same", track_number=1)
track("Music/F08/TW2.mp3", "Music/Twins/Same/01 Twin 1.mp3", title="Twin", artist="Twins",
      album="Same", track_number=1)
# A cover only in ArtworkDB: the album gets Folder.jpg.
track("Music/F09/ART.mp3", "Music/Painter/Covered/01 Canvas.mp3", title="Canvas",
      artist="Painter", album="Covered", track_number=1, artwork_id=100)
# Unknown artist and album.
track("Music/F09/LONE.mp3", "Music/Unknown Artist/Unknown Album/01 Lonely.mp3", title="Lonely",
      track_number=1)
# Enough plain songs for a few dozen tracks.
for number in range(1, 9):
    track(f"Music/F10/P{number}.mp3", f"Music/Plenty/Many/{number:02d} Song {number}.mp3",
          title=f"Song {number}", artist="Plenty", album="Many", track_number=number)

COVERED_FOLDER = "Music/Painter/Covered"

# History: (track index, database values); and Play Counts on top of some.
HISTORY = {
    0: dict(rating=80, play_count=5, last_played="2023-04-05T06:07:08", skip_count=1,
            last_skipped="2023-03-01T10:00:00"),
    4: dict(rating=100, play_count=12, last_played="2022-12-31T23:59:59"),
    9: dict(play_count=2, last_played="2021-06-01T12:00:00"),
    20: dict(rating=40, play_count=1, last_played="2024-02-29T08:30:00"),
}
PLAY_COUNTS = {0: dict(plays=2, last_played="2024-01-02T22:33:44", skips=1, rating=60),
               7: dict(plays=3, last_played="2024-05-06T07:08:09")}


def persistent_id(index):
    return "%016X" % (0x7A00000000000000 + index + 1)


def description():
    tracks = []
    for index, (file, values, _) in enumerate(T):
        entry = dict(values)
        entry.update(HISTORY.get(index, {}))
        entry["id"] = index + 1
        entry["persistent_id"] = persistent_id(index)
        entry["location"] = ":iPod_Control:" + file.replace("/", ":")
        entry["size"] = len(content(file))
        entry["length_ms"] = 61000 + index * 1000
        tracks.append(entry)
    play_counts = [PLAY_COUNTS.get(i, {}) for i in range(len(T))]
    return {
        "database_id": "5BD430D12DE34C96",
        "tracks": tracks,
        "playlists": [
            {"name": "My iPod", "master": True, "tracks": list(range(1, len(T) + 1))},
            {"name": "Mix", "persistent_id": "00000000000000A1", "tracks": [1, 5, 1, 10, 15]},
            {"name": "お気に入り", "persistent_id": "00000000000000A2", "tracks": [16, 3]},
        ],
        "on_the_go": [[1, 1]],
        "play_counts": play_counts,
        "artwork": [{"id": 100, "colour": "#336699", "device": "classic"}],
    }


def content(file):
    return ("content of %s\n" % file).encode("utf-8") * 3


def make(ipod_control, out):
    for file, _, _ in T:
        path = os.path.join(ipod_control, file)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content(file))
    with open(out, "w", encoding="utf-8") as f:
        json.dump(description(), f, ensure_ascii=False)


def all_files(root):
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(found)


def check_files(ipod_control, root):
    faults = []
    expected = {e: f for f, _, e in T}
    present = all_files(root)
    for path in present:
        if path in expected or path == "iTunes Library.xml" or path.startswith("Playlists/"):
            continue
        if path == COVERED_FOLDER + "/Folder.jpg":
            continue
        faults.append("unexpected file: " + path)
    for path, file in expected.items():
        full = os.path.join(root, path)
        if not os.path.isfile(full):
            faults.append("missing: " + path)
            continue
        with open(full, "rb") as f:
            if f.read() != content(file):
                faults.append("bytes differ: " + path)
    cover = os.path.join(root, COVERED_FOLDER, "Folder.jpg")
    if not os.path.isfile(cover):
        faults.append("no Folder.jpg in " + COVERED_FOLDER)
    else:
        with open(cover, "rb") as f:
            if f.read(3) != b"\xff\xd8\xff":
                faults.append("Folder.jpg is not a JPEG")
    covers = [p for p in present if p.endswith("/Folder.jpg")]
    if covers and covers != [COVERED_FOLDER + "/Folder.jpg"]:
        faults.append("Folder.jpg where the iPod has no cover: %s" % covers)
    return faults


def ipod_utc(text):
    local = datetime.datetime.fromisoformat(text).replace(tzinfo=IPOD_ZONE)
    return local.astimezone(datetime.timezone.utc).replace(tzinfo=None)


def history_of(index):
    """The history the library should show: the database's, Play Counts applied."""
    h = dict(HISTORY.get(index, {}))
    counts = PLAY_COUNTS.get(index, {})
    plays = h.get("play_count", 0) + counts.get("plays", 0)
    skips = h.get("skip_count", 0) + counts.get("skips", 0)
    rating = counts.get("rating") or h.get("rating", 0)
    last_played = counts.get("last_played") or h.get("last_played")
    last_skipped = counts.get("last_skipped") or h.get("last_skipped")
    return plays, skips, rating, last_played, last_skipped


def check_library(root, root_windows):
    faults = []
    with open(os.path.join(root, "iTunes Library.xml"), "rb") as f:
        library = plistlib.load(f)
    by_pid = {t.get("Persistent ID"): t for t in library["Tracks"].values()}
    if len(library["Tracks"]) != len(T):
        faults.append("tracks in the library: %d, expected %d" % (len(library["Tracks"]), len(T)))
    for key, t in library["Tracks"].items():
        if str(t.get("Track ID")) != key:
            faults.append("track %s has Track ID %s" % (key, t.get("Track ID")))
    drive_url = "file://localhost/" + urllib.parse.quote(
        root_windows.replace("\\", "/"), safe="/:")
    if library.get("Music Folder") != drive_url + "/":
        faults.append("Music Folder %r, expected %r" % (library.get("Music Folder"), drive_url + "/"))
    for index, (file, values, expected_path) in enumerate(T):
        t = by_pid.get(persistent_id(index))
        name = values.get("title")
        if t is None:
            faults.append("no track of %s (%s)" % (persistent_id(index), name))
            continue
        plays, skips, rating, last_played, last_skipped = history_of(index)

        def want(field, value, present=True):
            got = t.get(field)
            if not present:
                if field in t:
                    faults.append("%s: %s should be left out, is %r" % (name, field, got))
            elif got != value:
                faults.append("%s: %s is %r, expected %r" % (name, field, got, value))

        want("Name", name)
        want("Artist", values.get("artist"), "artist" in values)
        want("Album", values.get("album"), "album" in values)
        want("Album Artist", values.get("album_artist"), "album_artist" in values)
        want("Track Number", values.get("track_number"), bool(values.get("track_number")))
        want("Disc Number", values.get("disc_number"), bool(values.get("disc_number")))
        want("Disc Count", values.get("disc_count"), bool(values.get("disc_count")))
        want("Year", values.get("year"), bool(values.get("year")))
        want("Size", len(content(file)))
        want("Total Time", 61000 + index * 1000)
        want("Play Count", plays, plays > 0)
        want("Skip Count", skips, skips > 0)
        want("Rating", rating, rating > 0)
        want("Play Date UTC", ipod_utc(last_played) if last_played else None, bool(last_played))
        want("Skip Date", ipod_utc(last_skipped) if last_skipped else None, bool(last_skipped))
        want("Compilation", True, bool(values.get("compilation")))
        want("Track Type", "File")
        location = drive_url + "/" + urllib.parse.quote(expected_path, safe="/")
        want("Location", location)
    master = [p for p in library["Playlists"] if p.get("Master")]
    if len(master) != 1 or len(master[0].get("Playlist Items", [])) != len(T):
        faults.append("the master playlist does not hold every track")
    ids = {pid: t["Track ID"] for pid, t in by_pid.items()}

    def items(name):
        for p in library["Playlists"]:
            if p.get("Name") == name:
                return [i["Track ID"] for i in p.get("Playlist Items", [])]
        return None

    for name, places in (("Mix", [1, 5, 1, 10, 15]), ("お気に入り", [16, 3]),
                         ("On-The-Go 1", [2, 2])):
        expected = [ids.get(persistent_id(p - 1)) for p in places]
        if items(name) != expected:
            faults.append("playlist %s holds %r, expected %r" % (name, items(name), expected))
    return faults


def check_playlists(root):
    faults = []
    folder = os.path.join(root, "Playlists")
    expected = {"Mix.m3u8": [1, 5, 1, 10, 15], "お気に入り.m3u8": [16, 3],
                "On-The-Go 1.m3u8": [2, 2]}
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    if names != sorted(expected):
        faults.append("playlist files %r, expected %r" % (names, sorted(expected)))
    for name, places in expected.items():
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            lines = f.read().decode("utf-8").splitlines()
        if not lines or lines[0] != "#EXTM3U":
            faults.append(name + ": no #EXTM3U first line")
        entries = [line for line in lines[1:] if line and not line.startswith("#")]
        resolved = []
        for entry in entries:
            full = os.path.normpath(os.path.join(folder, entry.replace("\\", "/")))
            if not os.path.isfile(full):
                faults.append("%s: %s does not resolve" % (name, entry))
            resolved.append(os.path.relpath(full, root).replace(os.sep, "/"))
        wanted = [T[p - 1][2] for p in places]
        if resolved != wanted:
            faults.append("%s lists %r, expected %r" % (name, resolved, wanted))
    return faults


def snapshot(root):
    for path in all_files(root):
        full = os.path.join(root, path)
        with open(full, "rb") as f:
            digest = hashlib.sha1(f.read()).hexdigest()
        print("%s %d %s" % (path, os.stat(full).st_mtime_ns, digest))


def main(argv):
    command = argv[1]
    if command == "make":
        make(argv[2], argv[3])
        return 0
    if command == "snapshot":
        snapshot(argv[2])
        return 0
    if command == "count":
        print(len(T))
        return 0
    faults = {"files": lambda: check_files(argv[2], argv[3]),
              "library": lambda: check_library(argv[2], argv[3]),
              "playlists": lambda: check_playlists(argv[2])}[command]()
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
