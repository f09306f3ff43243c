"""Placeholder resources of the pre-battle sprite choices for make_sample_resources: their frames in
the lobby's common sheets, the skill icons of fighters 1001 to 1005, the free mark and the texts."""

SELECT_FRAMES = ["select_img_0.png", "select_img_1.png", "select_img_2.png", "select_img_3.png",
                 "select_img_4.png", "select_img_5.png", "select_img_7.png", "select_img_8.png",
                 "select_img_9.png", "select_img_10.png", "select_img_11.png", "selectold_img_1.png",
                 "comm_img_53.png"]
SKILL_FRAMES = ["skill%d.png" % ((fighter - 1000) * 100000 + 101 + k) for fighter in range(1001, 1006)
                for k in range(2)]
SELECT_SIZES = {
    "select_img_0.png": (300, 80), "select_img_1.png": (100, 80), "select_img_2.png": (36, 36),
    "select_img_3.png": (90, 90),    # cap insets (50, 50, 20, 20)
    "select_img_4.png": (240, 16), "select_img_5.png": (400, 80), "select_img_7.png": (100, 100),
    "select_img_8.png": (240, 120), "select_img_9.png": (90, 90), "select_img_10.png": (500, 90),
    "select_img_11.png": (6, 200), "selectold_img_1.png": (200, 200), "comm_img_53.png": (28, 28),
}
SELECT_FILES = {"role/freesign_1.png": (40, 40)}


def write_select(sheets, sizes, files):
    """Adds the choices' frames, sizes and files to the tables the caller writes."""
    sizes.update(SELECT_SIZES)
    for name in SKILL_FRAMES:
        sizes[name] = (64, 64)
    sheets["res/comm1_res"] = list(sheets.get("res/comm1_res", [])) + SELECT_FRAMES
    sheets["res/icon_res"] = list(sheets.get("res/icon_res", [])) + SKILL_FRAMES
    files.update(SELECT_FILES)
