"""Placeholder marks of fighters in battle for make_sample_resources: the bar ticks, the protection ring,
the rank badges and team flags (frames of the battle sheet), the shadow and the direction arrow, the
sheets of fighters 1002 and 1004, and the particle effects of death, statuses, a buff and a move skill
at the three qualities. Not the game's art."""
import sample_fighters

SHEET_FRAMES = ["fight_blood_shu.png", "fight_protecteff.png", "fight_glory1.png", "fight_glory2.png",
                "fight_glory3.png", "teamSign1.png", "teamSign2.png", "teamSign3.png"]
FRAME_SIZES = {"fight_blood_shu.png": (2, 10), "fight_protecteff.png": (110, 110), "fight_glory1.png": (20, 20),
               "fight_glory2.png": (20, 20), "fight_glory3.png": (20, 20), "teamSign1.png": (20, 20),
               "teamSign2.png": (20, 20), "teamSign3.png": (20, 20)}
FILES = {"role/shadow.png": (60, 20), "role/arrow.png": (24, 24)}
EXTRA_FIGHTERS = {1002: (220, 90, 160), 1004: (200, 200, 90), 1005: (130, 90, 200)}
# Effect name -> (look, colour).
EFFECTS = {
    "siwang": ("burst", (200, 200, 200)), "role_1006_move1": ("trail", (120, 120, 255)),
    "role_1004_move_buff": ("trail", (255, 230, 80)), "xt_bd_buff": ("burst", (120, 220, 255)),
    "role_1018_move": ("trail", (160, 255, 160)), "buff_speed": ("trail", (255, 140, 40)),
    "buff_speed_create": ("burst", (255, 140, 40)), "dash_start": ("burst", (255, 255, 255)),
    "dash_trail": ("trail", (90, 170, 240)), "dash_end": ("burst", (90, 170, 240)),
}


def write_states(write, png, colour, sheets, sizes):
    """Adds the frames to the battle sheet and writes the pictures, sheets and effects."""
    sheets["res/fight_res"] = list(sheets.get("res/fight_res", [])) + SHEET_FRAMES
    sizes.update(FRAME_SIZES)
    for path, (w, h) in FILES.items():
        write(path, png(w, h, colour(path), path.rsplit("/", 1)[1][:-4]))
    for fighter, c in EXTRA_FIGHTERS.items():
        picture, plist = sample_fighters.fighter_sheet(fighter, c)
        write("role/role%d_fps.png" % fighter, picture)
        write("role/role%d_fps.plist" % fighter, plist, "w")
    for name, (kind, c) in EFFECTS.items():
        text = sample_fighters.effect_text(kind, c)
        for suffix in ("", "_middle", "_low"):
            write("particles/%s%s.p" % (name, suffix), text, "w")
