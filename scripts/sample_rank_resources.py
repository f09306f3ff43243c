"""Placeholder resources of the rankings, the tasks and the help for make_sample_resources: their
frames in the lobby's common sheets (the left tabs also in the common sheet, at the shop's size), their sizes and their texts."""

RANK_FRAMES = ["rank_img_0.png", "comm_img_28.png", "comm_img_29.png", "comm_img_48.png", "comm_img_49.png",
               "comm_img_43.png", "comm_img_52.png", "comm_img_10.png", "fight_rlt_r1.png", "fight_rlt_r2.png",
               "fight_rlt_r3.png", "head1002.png"]
RANK_SIZES = {
    "rank_img_0.png": (300, 90),
    "comm_img_48.png": (140, 150),   # cap insets (60, 70, 10, 10)
    "comm_img_49.png": (130, 40),    # cap insets (110, 15, 10, 9)
    "comm_img_43.png": (160, 60),    # cap insets (40, 5, 10, 5) and (75, 29, 10, 1)
    "comm_img_52.png": (160, 60),    # cap insets (75, 29, 5, 1)
    "comm_img_10.png": (120, 120), "head1002.png": (82, 82),
    "fight_rlt_r1.png": (56, 56), "fight_rlt_r2.png": (56, 56), "fight_rlt_r3.png": (56, 56),
}

# The tasks' own sheet, loaded by the tasks dialog, and its two digit strips.
TASK_FRAMES = ["task_img_%d.png" % _n for _n in range(14)] + ["icon_active.png", "task_icon_1.png",
                                                              "task_box_1.png", "task_box_2.png", "task_box_3.png"]
TASK_SIZES = {
    "task_img_5.png": (200, 60),     # cap insets (70, 25, 10, 10)
    "task_img_6.png": (60, 591),     # cap insets (10, 0, 40, 591)
    "task_img_7.png": (80, 150),     # cap insets (30, 70, 10, 10)
    "task_img_1.png": (700, 24), "task_img_9.png": (700, 24), "task_img_11.png": (160, 80),
    "icon_active.png": (50, 50), "task_img_10.png": (64, 64), "task_img_8.png": (110, 110),
    "task_icon_1.png": (80, 80), "task_img_0.png": (170, 64), "task_img_12.png": (170, 64),
    "task_img_13.png": (120, 64), "task_img_4.png": (6, 20), "task_img_2.png": (60, 30),
    "task_img_3.png": (60, 30), "task_box_1.png": (100, 90), "task_box_2.png": (100, 90),
    "task_box_3.png": (100, 90),
}
DIGIT_STRIPS = {"other/task_num_0.png": (255, 220, 120), "other/task_num_1.png": (120, 220, 255)}


def write_rank(sheets, sizes, files):
    """Adds the screens' frames and sizes to the tables the caller writes."""
    sizes.update(RANK_SIZES)
    sheets["res/comm_res"] = list(sheets.get("res/comm_res", [])) + RANK_FRAMES
    sizes.update(TASK_SIZES)
    sheets["res/task_res"] = list(TASK_FRAMES)


def write_digit_strips(write, encode_png, fill_panel):
    """The tasks' digit strips: ten equal cells, 0 to 9."""
    for path, c in DIGIT_STRIPS.items():
        strip = bytearray(200 * 24 * 3)
        for d in range(10):
            fill_panel(strip, 200, d * 20, 0, 20, 24, c, str(d), centred=True)
        write(path, encode_png(200, 24, strip))
