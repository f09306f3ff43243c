"""Placeholder resources of the rankings, the tasks and the help for make_sample_resources: their
frames in the lobby's common sheets, their sizes and their texts."""

RANK_TEXTS = {
    13: "Grade", 203: "Place", 207: "Grade ranking", 235: "Not ranked", 236: "Avatar", 237: "Name",
    238: "Stars", 254: "Ranking", 281: "Star ranking", 340: "Fog ranking", 141: "Stars", 255: "Sprite",
    404: "Activity", 405: "Done: ", 406: "Not in this version",
}
RANK_FRAMES = ["rank_img_0.png", "comm_img_28.png", "comm_img_29.png", "comm_img_48.png", "comm_img_49.png",
               "comm_img_43.png", "comm_img_52.png", "comm_img_10.png", "fight_rlt_r1.png", "fight_rlt_r2.png",
               "fight_rlt_r3.png", "head1002.png"]
RANK_SIZES = {
    "rank_img_0.png": (300, 90),
    "comm_img_28.png": (150, 90), "comm_img_29.png": (150, 90),
    "comm_img_48.png": (140, 150),   # cap insets (60, 70, 10, 10)
    "comm_img_49.png": (130, 40),    # cap insets (110, 15, 10, 9)
    "comm_img_43.png": (160, 60),    # cap insets (40, 5, 10, 5) and (75, 29, 10, 1)
    "comm_img_52.png": (160, 60),    # cap insets (75, 29, 5, 1)
    "comm_img_10.png": (120, 120), "head1002.png": (82, 82),
    "fight_rlt_r1.png": (56, 56), "fight_rlt_r2.png": (56, 56), "fight_rlt_r3.png": (56, 56),
}


def write_rank(texts, sheets, sizes, files):
    """Adds the screens' texts, frames and sizes to the tables the caller writes."""
    texts.update(RANK_TEXTS)
    sizes.update(RANK_SIZES)
    sheets["res/comm_res"] = list(sheets.get("res/comm_res", [])) + RANK_FRAMES
