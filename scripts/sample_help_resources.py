"""Placeholder resources of the help for make_sample_resources: its frames on the top-up
sheet it loads, its three page pictures, the props' icons and the props' table in "data/localdata.db"
(which the login copies to the writable folder). Not the game's art."""
import os
import sqlite3

HELP_FRAMES = ["help_arrow.png", "help_page0.png", "help_page1.png"]
HELP_SIZES = {"help_arrow.png": (60, 100), "help_page0.png": (40, 40), "help_page1.png": (40, 40)}
HELP_PAGES = {"other/help_desc%d.png" % n: (960, 580) for n in range(3)}

# The props by type: id, type, name, effect id, icon, card text, show type, show count, long text.
PROPS = [
    (1, 1, "Speed prop", 200003, "prop_jsf", "Run faster", 1, 2,
     "Walk over it: you run {c #ffdd55}faster{/c} for ten seconds."),
    (2, 1, "Vision prop", 200004, "prop_syf", "See further", 1, 2,
     "Walk over it: the fog draws back and you see {c #88ddff}further{/c} for ten seconds."),
    (3, 2, "Water drop", 200000, "prop_zdf", "Points", 2, 0,
     "Each drop you take gives your team points. Drops come back after a while."),
    (4, 3, "Big drop", 200005, "prop_hdf", "Many points", 2, 0,
     "A rare drop worth five small ones; it shows on the map for everyone."),
]
PROP_ICONS = ["%s.png" % p[4] for p in PROPS]


def write_help(sheets, sizes, files):
    """Adds the help's frames, icons and pictures to the tables the caller writes."""
    sheets["res/charge_res"] = list(sheets.get("res/charge_res", [])) + HELP_FRAMES
    sizes.update(HELP_SIZES)
    sheets["res/icon_res"] = list(sheets.get("res/icon_res", [])) + PROP_ICONS
    for icon in PROP_ICONS:
        sizes[icon] = (80, 80)
    files.update(HELP_PAGES)


def write_local_data(out):
    """The client's own tables: the props (the other two tables stay empty)."""
    path = os.path.join(out, "data", "localdata.db")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE fPropInfo(fId INTEGER PRIMARY KEY, fProptype INTEGER, fName TEXT, fEffectid INTEGER, "
               "fIcon TEXT, fDesc TEXT, fShowtype INTEGER, fShowVaule INTEGER, fDesc1 TEXT)")
    db.executemany("INSERT INTO fPropInfo VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", PROPS)
    db.commit()
    db.close()
