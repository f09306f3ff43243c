"""Placeholder resources of the battle for make_sample_resources: the battle sheets and pictures, the
digit strips, the loading screen's backgrounds and four maps (scene files and tiles). Each tile bears its
map, row and column; each map has buildings, bushes and pictures above and below the fighters."""
import json
import struct
import zlib


# The result dialog's frames.
RESULT_FRAMES = ["fight_rlt_%d.png" % n for n in (0, 1, 2, 3, 4, 6, 8, 9)] + \
    ["fight_rlt_r%d.png" % n for n in (1, 2, 3)] + \
    ["fight_rlt_rankbg3.png", "fight_ptdw.png", "fight_mwdw.png"] + ["fight_qf_%d.png" % n for n in range(5)] + \
    ["grade%d.png" % n for n in range(1, 6)] + ["article%d.png" % n for n in range(1, 3)]
# Common frames the result dialog adds to the lobby's sheet.
RESULT_COMMON = ["comm_img_10.png", "comm_img_31.png", "comm_img_37.png", "comm_img_41.png", "comm_img_47.png",
                 "comm_img_48.png", "comm_img_49.png", "comm_img_54.png"]
BATTLE_SHEETS = {
    "res/fight_res": ["fight_jsbg.png", "fight_jshandler.png", "fight_skill.png", "fight_death.png",
                      "fight_bullet.png", "fight_desc_bg.png", "fight_blood_probg.png", "fight_blood_pro0.png",
                      "fight_blood_pro1.png", "fight_blood_pro2.png", "fight_attack01.png", "fight_attack01_u.png",
                      "fight_attack01_r.png", "fight_attack01_g.png", "fight_attack01_l.png", "fight_water.png",
                      "wifi.png", "fight_down.png", "fight_rankbg.png", "fight_set.png", "fight_arr0.png",
                      "fight_arr1.png", "fight_rank1.png", "fight_rank2.png", "fight_rank3.png", "teamSign0.png",
                      "teamSign1.png", "teamSign2.png", "teamSign3.png"],
    "res/fight_rlt_res": RESULT_FRAMES,
    "res/skill_res": ["skill_btn_bg.png", "skill_btn_cd.png", "fskill101.png", "fskill102.png", "fskill103.png"] +
    # The buttons' icons of the sample sprites' two skills (the peer's sprite table).
    ["fskill%d.png" % ((fighter - 1000) * 100000 + 101 + k) for fighter in range(1001, 1006) for k in range(2)],
    "effect/nightComeEff": ["nightComeEff0.png"],
    "effect/dayComeEff": ["dayComeEff0.png"],
}
BATTLE_SIZES = {
    "wifi.png": (30, 24), "fight_down.png": (200, 50), "fight_rankbg.png": (260, 44), "fight_set.png": (36, 36),
    "fight_arr0.png": (20, 20), "fight_arr1.png": (20, 20), "fight_rank1.png": (18, 18),
    "fight_rank2.png": (18, 18), "fight_rank3.png": (18, 18), "teamSign0.png": (32, 32), "teamSign1.png": (32, 32),
    "teamSign2.png": (32, 32), "teamSign3.png": (32, 32),
    "fight_rlt_0.png": (300, 50), "fight_rlt_1.png": (200, 50), "fight_rlt_2.png": (400, 70),
    "fight_rlt_3.png": (300, 60), "fight_rlt_4.png": (200, 260), "fight_rlt_6.png": (400, 260),
    "fight_rlt_8.png": (64, 64), "fight_rlt_9.png": (72, 72), "fight_rlt_r1.png": (48, 48),
    "fight_rlt_r2.png": (48, 48), "fight_rlt_r3.png": (48, 48), "fight_rlt_rankbg3.png": (130, 92),
    "fight_ptdw.png": (120, 40), "fight_mwdw.png": (120, 40), "grade1.png": (100, 100), "grade2.png": (100, 100),
    "grade3.png": (100, 100), "grade4.png": (100, 100), "grade5.png": (100, 100), "article1.png": (100, 100),
    "article2.png": (100, 100), "comm_img_10.png": (120, 120), "comm_img_31.png": (200, 110),
    "comm_img_37.png": (130, 92), "comm_img_41.png": (120, 50), "comm_img_47.png": (130, 92),
    "comm_img_48.png": (140, 140), "comm_img_49.png": (240, 40), "comm_img_54.png": (130, 92),
    "nightComeEff0.png": (160, 90), "dayComeEff0.png": (120, 120),
    "fight_jsbg.png": (220, 220), "fight_jshandler.png": (90, 90), "fight_skill.png": (40, 40),
    "fight_death.png": (40, 40), "fight_bullet.png": (30, 30), "fight_desc_bg.png": (60, 40),
    "fight_blood_probg.png": (84, 14), "fight_blood_pro0.png": (80, 10), "fight_blood_pro1.png": (80, 10),
    "fight_blood_pro2.png": (80, 10), "fight_attack01.png": (120, 120), "fight_attack01_u.png": (120, 120),
    "fight_attack01_r.png": (120, 120), "fight_attack01_g.png": (120, 120), "fight_attack01_l.png": (120, 120),
    "fight_water.png": (48, 48), "fskill101.png": (80, 80), "fskill102.png": (80, 80), "fskill103.png": (80, 80), "role1002.png": (96, 96), "role1003.png": (96, 96), "role1004.png": (96, 96),
    "role1005.png": (96, 96),
}
BATTLE_SIZES.update({name: (80, 80) for name in BATTLE_SHEETS["res/skill_res"] if name.startswith("fskill")})
ROLE_FRAMES = ["role1002.png", "role1003.png", "role1004.png", "role1005.png"]
BATTLE_FILES = {
    "other/change_probg.png": (600, 40), "other/change_pro.png": (590, 30), "other/fight_bulletbg.png": (44, 44),
    "other/arrow.png": (40, 40), "other/arrow_enemy.png": (40, 40), "role/ball.png": (128, 128),
    "other/fight_sklbtn_bg1.png": (260, 260), "other/fight_sklbtn_bg2.png": (260, 260),
    "other/fight_sklbtn_bg3.png": (60, 60), "other/fight_skillcancel.png": (90, 90), "other/fight_zhishi.png": (30, 30),
    "other/fight_skill_area.png": (200, 200), "other/skill_zs0.png": (100, 40), "other/skill_zs1.png": (100, 100),
    "other/skill_zs2.png": (300, 30),
}
# Digit strips: ten equal cells 0 to 9.
DIGIT_STRIPS = {"other/fight_downnum.png": (60, 80, (250, 220, 90)), "other/fight_downnum1.png": (60, 80, (240, 240, 240)),
                "other/fight_num0.png": (24, 32, (230, 80, 80)), "other/fight_num1.png": (24, 32, (90, 220, 90)),
                "other/fight_num2.png": (24, 32, (250, 210, 60))}
# Map id -> size in points; 101 leaves strips beyond its last whole tiles uncovered.
MAPS = {100: (1536, 1024), 101: (1300, 1100), 102: (1536, 1024), 103: (1024, 1536)}


def fog_mask(size):
    """The fog's hole: transparent black inside a soft-edged circle, opaque white outside (RGBA)."""
    rows, r = [], size / 2.0
    for y in range(size):
        row = bytearray(b"\0")
        for x in range(size):
            d = ((x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2) ** 0.5 / r
            a = 0 if d < 0.8 else (255 if d >= 1 else int(255 * (d - 0.8) / 0.2))
            row += bytes((a, a, a, a))
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


def node(tag, position, size, **extra):
    entry = {"tag": tag, "position": list(position), "size": list(size)}
    entry.update(extra)
    return entry


def area(tag, position, size, picture):
    """A plain node of `size` (the rectangle the battle reads) showing `picture` stretched over it, above
    the tiles (which join the map's root at z 0 after the scene file's children)."""
    return node(tag, position, size, z=1, children=[node(-1, (0, 0), size, spriteFile=picture, anchor=[0, 0])])


def map_scene(map_id, width, height):
    """The scene file: the size child, two buildings, two bushes, a picture over and one under the fighters."""
    pic = "map/%d/deco.png" % map_id
    children = [
        {"tag": 5555, "name": "mapSize", "size": [width, height]},
        area(10001, (width * 0.3, height * 0.4), (192, 64), "map/common/wall.png"),
        # Map 100 is the tutorial's: its walk (from (300, 950) to the right and down) stays free.
        area(10002, (width * 0.6, height * (0.15 if map_id == 100 else 0.6)), (64, 192), "map/common/wall.png"),
        area(40001, (width * 0.2, height * 0.7), (160, 96), "map/common/bush.png"),
        area(40002, (width * 0.7, height * 0.25), (160, 96), "map/common/bush.png"),
        node(20001, (width * 0.45, height * 0.5), (128, 128), spriteFile=pic, anchor=[0, 0], z=1),
        node(30001, (width * 0.5, height * 0.3), (96, 96), spriteFile="map/common/floor.png", anchor=[0, 0], z=5),
    ]
    return {"format": "scene-file", "version": 1, "root": {"size": [width, height], "children": children}}


def write_battle(write, png, encode_png, fill_panel, colour, sheet, sheets, sizes):
    """Adds the battle's sheets and frame sizes to the tables the caller writes, and writes the
    battle's own pictures and maps through the caller's helpers."""
    sizes.update(BATTLE_SIZES)
    sheets.update(BATTLE_SHEETS)
    sheets["res/role_res"] = list(sheets.get("res/role_res", [])) + ROLE_FRAMES
    sheets["res/comm_res"] = list(sheets.get("res/comm_res", [])) + RESULT_COMMON
    for path, (w, h) in BATTLE_FILES.items():
        write(path, png(w, h, colour(path), path.rsplit("/", 1)[1][:-4]))
    write("other/fight_render1.png", fog_mask(256))
    write("other/fight_render2.png", fog_mask(128))
    for n in range(7):
        write("other/changebg%d.png" % n, png(1334, 750, (30 + 20 * n, 50, 90), "LOADING %d" % n))
    for path, (cw, ch, c) in DIGIT_STRIPS.items():
        strip = bytearray(cw * 10 * ch * 3)
        for d in range(10):
            fill_panel(strip, cw * 10, d * cw, 0, cw, ch, c, str(d))
        write(path, encode_png(cw * 10, ch, strip))
    for name, c in (("wall", (120, 110, 100)), ("bush", (40, 140, 50)), ("floor", (150, 130, 90))):
        write("map/common/%s.png" % name, png(64, 64, c, name))
    for map_id, (width, height) in MAPS.items():
        write("%d/map%d.csb" % (map_id, map_id), json.dumps(map_scene(map_id, width, height), indent=1), "w")
        write("map/%d/deco.png" % map_id, png(128, 128, (200, 120, 200), "UP"))
        for column in range(width // 512):
            for row in range(height // 512):
                shade = (60 + 25 * ((row + column) % 2), 90 + 10 * (map_id % 4), 60)
                # Named .jpg as the map asks for them; the picture loader reads the data by its signature.
                write("map/%d/__%02dx%02d.jpg" % (map_id, row, column),
                      png(512, 512, shade, "%d R%d C%d" % (map_id, row, column)))
