#!/usr/bin/env python3
"""The sample resources (scripts/make_sample_resources) against what the code and the loopback peer's
default data ask for: every text id the code names is in the sample text table, which defines each id
once; every picture the code names, and every picture the peer's data makes the screens load, is a
sheet frame or a file; no sheet is wider or taller than 4096 pixels; every map id the peer's data can
send has its scene file. Prints each lack and exits 1 when there is one.

Text ids are found where the code names them: constants whose name says they are a text
(TEXT_..., kText..., ..._TEXT), literal ids given to str()/getStr(), the screens' tables of text ids
(arrays named ...Texts, ...Titles, ...Text) and the ids a screen computes from a base (COMPUTED)."""
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

SRC = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CLASSES = os.path.join(SRC, "Classes")
PEER_DATA = os.path.join(SRC, "tests", "peer", "data")
MAX_SIDE = 4096

# Text ids a screen computes from a base, which no constant names one by one: base, count, where.
COMPUTED = [
    (138, 6, "the shop's tabs: 138 + shop type 0..5"),
    (164, 12, "star-up attribute names: 163 + span 1..12"),
    (181, 15, "the star-up attribute rows 181..195"),
    (203, 8, "the battle result's column heads: 203 + column 0..7"),
    (211, 6, "element names: 211 + element 0..5"),
    (228, 6, "element notes: 228 + element 0..5"),
    (125, 5, "the profile's counters: 125 + 0..4"),
    (368, 6, "the team sprite choice's titles by mode"),
    (394, 1, "the team sprite choice's title of mode 121"),
]
TEXT_CONSTANT = re.compile(r"\b((?:TEXT_\w+)|(?:kText\w*)|(?:\w+_TEXT\b)|(?:k\w*Text(?:Kind\d|Id)?\w*))\s*=\s*(\d+)\b")
# Names that hold a size or a place, not a text id.
NOT_A_TEXT = re.compile(r"WIDTH|HEIGHT|SIZE|GAP|COLOU?R|FONT|LINE|MAX|MIN|OFFSET|MARGIN|TAG|Width|Height|Size|"
                        r"Gap|Colou?r|Font|Line|Max|Min|Offset|Margin|Tag")
LITERAL_CALL = re.compile(r"\b(?:str|getStr)\(\s*(\d+)\s*[,)]")
TEXT_TABLE = re.compile(r"\b\w*(?:Texts|Titles|Text|TextIds)\s*\[\s*\d*\s*\]\s*=\s*\{([^{}]*)\}")
# A result-dialog button names its text third: button("frame.png", colour, id, size, ...).
BUTTON_TEXT = re.compile(r"\bbutton\(\s*\"[^\"]+\"\s*,\s*[^,]+,\s*(\d+)\s*,")
# A whole name; a suffix that the code joins to an id ("_big.png") is checked through the data.
PICTURE = re.compile(r"\"([A-Za-z0-9][A-Za-z0-9_/.\-]*\.(?:png|jpg))\"")


def sources():
    for folder, _, files in os.walk(CLASSES):
        for name in files:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    yield os.path.relpath(path, SRC), f.read()


def asked_text_ids():
    ids = {}
    for path, text in sources():
        for m in TEXT_CONSTANT.finditer(text):
            if not NOT_A_TEXT.search(m.group(1)):
                ids.setdefault(int(m.group(2)), path)
        for pattern in (LITERAL_CALL, BUTTON_TEXT):
            for m in pattern.finditer(text):
                ids.setdefault(int(m.group(1)), path)
        for m in TEXT_TABLE.finditer(text):
            for number in re.findall(r"\b\d+\b", m.group(1)):
                if int(number):
                    ids.setdefault(int(number), path)
    for base, count, where in COMPUTED:
        for n in range(base, base + count):
            ids.setdefault(n, where)
    return ids


def sample_texts():
    """The table's ids; duplicates and unreadable lines are lacks of their own."""
    path = os.path.join(SRC, "scripts", "sample_texts.txt")
    seen, lacks = {}, []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            key, _, value = line.partition(":")
            try:
                key, value = int(key), json.loads(value)
            except ValueError:
                lacks.append("sample_texts.txt:%d: does not read as id: \"text\"" % number)
                continue
            if key in seen:
                lacks.append("sample_texts.txt:%d: text %d is defined again (first on line %d)" % (number, key, seen[key]))
            seen[key] = number
            if re.fullmatch(r"text \d+", value):
                lacks.append("sample_texts.txt:%d: text %d is a placeholder" % (number, key))
    return set(seen), lacks


def peer_values(field, files=None):
    """Every value of `field` in the peer's default data (quoted or not)."""
    values = set()
    for name in sorted(os.listdir(PEER_DATA)):
        if files and name not in files:
            continue
        with open(os.path.join(PEER_DATA, name), encoding="utf-8") as f:
            for m in re.finditer(r"\b%s:\s*(\"[^\"]*\"|-?\d+)" % field, f.read()):
                values.add(m.group(1).strip('"'))
    return values


def data_pictures():
    """Pictures the screens load by the peer's data: the sprites' portraits, heads and fighter sheets,
    their skills' icons, and every picture a record names (articles, grades, tasks, chests, offers)."""
    wanted = {}
    sprites = peer_values("spiriteid", {"rsp_spirit.txt"})
    for s in sprites:
        for name in ("role%s.png", "role%s_big.png", "head%s.png", "role/role%s_fps.plist"):
            wanted[name % s] = "sprite %s (rsp_spirit.txt)" % s
    for field in ("activeskill1", "activeskill2"):
        for k in peer_values(field, {"rsp_spirit.txt"}):
            wanted["skill%s.png" % k] = wanted["fskill%s.png" % k] = "skill %s (rsp_spirit.txt)" % k
    for field in ("icon", "img"):
        for icon in peer_values(field):
            if icon and not icon.isdigit():
                wanted[icon + ".png"] = "a picture named by the peer's data (%s)" % field
    return wanted


def picture_side(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return 0, 0
    return struct.unpack(">II", head[16:24])


def main():
    lacks = []
    with tempfile.TemporaryDirectory() as out:
        made = subprocess.run([sys.executable, os.path.join(SRC, "scripts", "make_sample_resources"), out],
                              capture_output=True, text=True)
        if made.returncode != 0:
            print("FAIL: make_sample_resources: " + made.stdout + made.stderr)
            return 1
        frames, files = set(), set()
        for folder, _, names in os.walk(out):
            for name in names:
                path = os.path.join(folder, name)
                files.add(os.path.relpath(path, out))
                if name.endswith(".plist"):
                    with open(path, encoding="utf-8") as f:
                        frames.update(re.findall(r"<key>([^<]+\.png)</key><dict>", f.read()))
                if name.endswith((".png", ".jpg")):
                    w, h = picture_side(path)
                    if w > MAX_SIDE or h > MAX_SIDE:
                        lacks.append("%s is %d x %d, over %d" % (os.path.relpath(path, out), w, h, MAX_SIDE))

        defined, text_lacks = sample_texts()
        lacks += text_lacks
        for text_id, where in sorted(asked_text_ids().items()):
            if text_id not in defined:
                lacks.append("text %d (%s) is not in scripts/sample_texts.txt" % (text_id, where))

        wanted = {}
        for path, text in sources():
            for m in PICTURE.finditer(text):
                wanted.setdefault(m.group(1), path)
        wanted.update(data_pictures())
        for name, where in sorted(wanted.items()):
            if name not in frames and name not in files:
                lacks.append("picture %s (%s) is neither a sheet frame nor a file" % (name, where))

        for map_id in sorted(peer_values("mapid"), key=int):
            scene = "%s/map%s.csb" % (map_id, map_id)
            if int(map_id) > 0 and scene not in files:
                lacks.append("map %s (tests/peer/data) has no scene file %s" % (map_id, scene))
        with open(os.path.join(PEER_DATA, "rsp_hall.txt"), encoding="utf-8") as f:
            for line in f:
                if "modelid:" in line and "mapid:" not in line:
                    lacks.append("rsp_hall.txt names a mode without its map: " + line.strip())

    for lack in lacks:
        print("FAIL: " + lack)
    print("%d lacks in the sample resources" % len(lacks))
    return 1 if lacks else 0


sys.exit(main())
