"""Placeholder pictures of the shop, the purchase pop-up, the sprite information, the top-up
list and the first top-up promotion for make_sample_resources. Not the game's art."""

SHEETS = {
    "res/shop_res": ["shop_img_0.png", "shop_img_1.png", "shop_img_3.png", "shop_img_4.png", "comm_img_28.png",
                     "comm_img_29.png", "comm_img_31.png", "prop_speed.png", "prop_shield.png"],
    "res/charge_res": ["charge_img_0.png", "charge_img_1.png", "charge_img_2.png", "charge_img_3.png",
                       "charge_img_4.png", "charge_img_5.png", "charge_img_8.png", "charge_60.png",
                       "charge_300.png", "charge_980.png"],
    "res/first_charge": ["first_bg.png", "first_btn0.png", "first_btn1.png"],
}
COMMON = ["comm_img_red.png"]
ROLE = ["role1004_big.png", "role1005_big.png"]
ICONS = ["skill301.png", "skill302.png"]
SIZES = {
    # the shop: title and its bars, the left tabs (95 apart), the special page's band, heading and backdrop
    "shop_img_0.png": (300, 90), "shop_img_1.png": (520, 90), "comm_img_28.png": (160, 86),
    "comm_img_29.png": (160, 86), "comm_img_31.png": (600, 70), "shop_img_3.png": (260, 50),
    "shop_img_4.png": (300, 300), "comm_img_red.png": (200, 76), "prop_speed.png": (100, 100),
    "prop_shield.png": (100, 100), "role1004_big.png": (150, 150), "role1005_big.png": (150, 150),
    # the sprite information's skill icons
    "skill301.png": (64, 64), "skill302.png": (64, 64),
    # the top-up list: the title, an offer's slot, the panels (cap insets (150, 300, 50, 30)), the plates,
    # the header and the banner; the offers' pictures
    "charge_img_0.png": (300, 90), "charge_img_1.png": (240, 320), "charge_img_2.png": (400, 560),
    "charge_img_3.png": (160, 40), "charge_img_4.png": (140, 36), "charge_img_5.png": (300, 50),
    "charge_img_8.png": (340, 60), "charge_60.png": (100, 90), "charge_300.png": (100, 90),
    "charge_980.png": (120, 120),
    # the first top-up promotion
    "first_bg.png": (800, 500), "first_btn0.png": (220, 80), "first_btn1.png": (64, 64),
}
FILES = {"role/freesign_1.png": (60, 60), "comm/back_n.png": (50, 50)}


def write_shop(write, png, colour, sheets, sizes):
    """Adds the screens' sheets and frame sizes to the caller's tables and writes their files."""
    sheets.update(SHEETS)
    sheets["res/comm_res"] = list(sheets.get("res/comm_res", [])) + COMMON
    sheets["res/role_res"] = list(sheets.get("res/role_res", [])) + ROLE
    sheets["res/icon_res"] = list(sheets.get("res/icon_res", [])) + ICONS
    sizes.update(SIZES)
    for path, (w, h) in FILES.items():
        write(path, png(w, h, colour(path), path.rsplit("/", 1)[1][:-4]))
