"""Placeholder panels of the mailbox, the mail reader, the profile and its head and name
choices for make_sample_resources. Not the game's art."""

FRAMES = {
    "res/comm_res": ["comm_img_4.png", "comm_img_6.png", "comm_img_7.png", "comm_img_8.png", "comm_img_9.png",
                     "comm_img_11.png", "comm_img_18.png", "comm_img_19.png", "comm_img_35.png"],
    "res/main_res": ["main_img_11.png", "main_img_19.png", "main_img_20.png", "main_img_23.png", "main_img_26.png",
                     "main_img_53.png", "main_img_54.png", "main_img_55.png", "main_img_56.png", "main_img_57.png"],
    "res/icon_res": ["head%d.png" % _n for _n in (1002, 1003, 1004, 1005, 1007, 1008, 1009)],
}
SIZES = {
    # the mailbox: a row's background (cap insets (20, 20, 21, 78)), its picture, the bulk buttons
    "comm_img_35.png": (60, 110), "main_img_54.png": (70, 70), "comm_img_19.png": (200, 76),
    "main_img_55.png": (110, 36), "main_img_56.png": (110, 36), "main_img_57.png": (300, 40),
    "main_img_53.png": (160, 40),
    # the profile: inner panel (50, 50, 4, 4), columns (135, 70, 10, 10) and (170, 80, 10, 10), the grade
    # strip (20, 40, 10, 10), title bar and counter plates (the head frame comes with the battle result)
    "comm_img_4.png": (110, 110), "comm_img_7.png": (160, 90), "comm_img_6.png": (200, 100),
    "comm_img_9.png": (50, 60), "comm_img_8.png": (520, 60),
    "comm_img_11.png": (160, 36), "main_img_11.png": (180, 40), "main_img_19.png": (180, 40),
    # head and name choice: the selection frame, the lock, the titles
    "comm_img_18.png": (110, 110), "main_img_23.png": (60, 60), "main_img_20.png": (180, 40),
    "main_img_26.png": (180, 40),
}
SIZES.update({"head%d.png" % _n: (82, 82) for _n in (1002, 1003, 1004, 1005, 1007, 1008, 1009)})
CAPS = {"comm_img_35.png": 20, "comm_img_4.png": 50, "comm_img_7.png": 135, "comm_img_6.png": 170,
        "comm_img_9.png": 20}
FILES = {"other/dicen.png": (64, 60)}


def extend(sheets, sizes, caps, files):
    """Adds the frames and files to make_sample_resources' tables before they are written."""
    for base, frames in FRAMES.items():
        sheets[base] = list(sheets.get(base, [])) + [f for f in frames if f not in sheets.get(base, [])]
    sizes.update(SIZES)
    caps.update(CAPS)
    files.update(FILES)
