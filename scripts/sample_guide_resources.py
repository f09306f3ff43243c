"""Placeholder resources of the tutorial battle for make_sample_resources: the four picture
pop-ups, the marker and the guide line's dot, the particles of its props and water drops, and the icon of
its skill."""
import sample_fighters

GUIDE_PICTURES = {
    0: ("PROPS LIE ON THE MAP", (70, 110, 160)), 1: ("NIGHT HIDES WHO IS FAR", (50, 50, 110)),
    2: ("WATER DROPS GIVE POINTS", (40, 120, 150)), 3: ("AIM AND SHOOT", (150, 80, 60)),
}
GUIDE_FILES = {"other/guide_item_1.png": (20, 20), "other/guide_item_2.png": (110, 110)}
# Particle -> (look, colour).
GUIDE_PARTICLES = {"dj_jsf": ("trail", (250, 200, 60)), "dj_syf": ("trail", (120, 220, 250)),
                   "dj_zdf": ("shot", (70, 150, 250))}
GUIDE_SKILL_ICON = "fskill1100101.png"
# The same skill's icon in the sprite choice.
GUIDE_SKILL_CARD = "skill1100101.png"


def write_guide(write, png, colour, sheets, sizes):
    """Adds the tutorial's texts and skill icon to the tables the caller writes, and writes its pictures
    and particles through the caller's helpers."""
    sheets["res/skill_res"] = list(sheets.get("res/skill_res", [])) + [GUIDE_SKILL_ICON]
    sizes[GUIDE_SKILL_ICON] = (80, 80)
    sheets["res/icon_res"] = list(sheets.get("res/icon_res", [])) + [GUIDE_SKILL_CARD]
    sizes[GUIDE_SKILL_CARD] = (64, 64)
    for index, (caption, c) in GUIDE_PICTURES.items():
        write("other/guide_loading%d.png" % index, png(900, 500, c, caption))
    for path, (w, h) in GUIDE_FILES.items():
        write(path, png(w, h, colour(path), ""))
    for name, (kind, c) in GUIDE_PARTICLES.items():
        write("particles/%s.p" % name, sample_fighters.effect_text(kind, c), "w")
