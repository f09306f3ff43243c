"""The friends panel's, the chats' and the add-friend pop-ups' part of the sample resources: their
frames in the common sheets (the screens load no sheet of their own), the frame sizes their layouts
need, the left caps of the nine-slice pictures and the texts they show."""

COMMON = ["comm_img_4.png", "comm_img_5.png", "comm_img_8.png", "comm_img_19.png", "comm_img_37.png",
          "comm_img_38.png", "comm_img_41.png", "comm_img_42.png", "comm_img_43.png", "comm_img_44.png",
          "comm_img_45.png", "friend_staus1.png", "friend_staus3.png", "friend_img_x.png", "friend_img_g.png",
          "friend_gold.png", "friend_chat.png", "friend_delete.png", "new_addfriend.png", "new_whitebg.png",
          "new_sure.png", "new_cancel.png"]
CHAT = ["chat_titlebg1.png", "chat_bg.png", "chat_title.png", "chat_bg1.png", "chat_inputbg.png", "chat_send.png",
        "chat_leftbg.png", "chat_rightbg.png", "xt_icon.png"]
# Nine-slice pictures are a little larger than their cap insets; the world chat's title sets the
# panel's width (title + 16) and a 70-point title lines the list up with its frame.
SIZES = {
    "comm_img_5.png": (140, 170),    # cap insets (100, 125, 20, 20)
    "comm_img_4.png": (110, 110),    # (50, 50, 4, 4)
    "comm_img_8.png": (520, 60), "comm_img_19.png": (200, 76),
    "comm_img_37.png": (120, 90),    # (55, 40, 5, 5)
    "comm_img_38.png": (90, 90), "comm_img_41.png": (120, 50),
    "comm_img_42.png": (70, 40),     # (30, 20, 5, 2)
    "comm_img_43.png": (90, 30),     # (40, 10, 4, 4)
    "comm_img_44.png": (90, 90), "comm_img_45.png": (90, 90),  # (35 or 10, 40, 10, 5)
    "friend_staus1.png": (20, 20), "friend_staus3.png": (20, 20), "friend_img_x.png": (50, 50),
    "friend_img_g.png": (50, 50), "friend_gold.png": (40, 40), "friend_chat.png": (40, 40),
    "friend_delete.png": (50, 50), "new_addfriend.png": (200, 40),
    "new_whitebg.png": (80, 80),     # (30, 30, 10, 10)
    "new_sure.png": (160, 60), "new_cancel.png": (160, 60),
    "chat_titlebg1.png": (460, 70), "chat_title.png": (160, 40),
    "chat_bg.png": (100, 110),       # (20, 20, 46, 50)
    "chat_bg1.png": (50, 50),        # (15, 15, 6, 6)
    "chat_inputbg.png": (50, 50),    # (15, 15, 13, 13)
    "chat_send.png": (100, 50), "chat_leftbg.png": (60, 60), "chat_rightbg.png": (60, 60),  # (20, 25, 5, 5)
    "xt_icon.png": (70, 70),
}
CAPS = {"comm_img_5.png": 100, "comm_img_4.png": 50, "comm_img_37.png": 55, "comm_img_42.png": 30,
        "comm_img_43.png": 40, "comm_img_44.png": 35, "comm_img_45.png": 10, "new_whitebg.png": 30,
        "chat_bg.png": 20, "chat_bg1.png": 15, "chat_inputbg.png": 15, "chat_leftbg.png": 20,
        "chat_rightbg.png": 20}


def add(sheets, sizes, caps):
    sheets["res/comm_res"] += [f for f in COMMON if f not in sheets["res/comm_res"]]
    sheets["res/comm1_res"] += [f for f in CHAT if f not in sheets["res/comm1_res"]]
    for table, mine in ((sizes, SIZES), (caps, CAPS)):
        for key, value in mine.items():
            table.setdefault(key, value)
