"""Placeholder fighters for the sample resources: the frame sheets of fighters 1001, 1003 and 1011
(a round figure that bobs and steps, four frames) and the particle effects of their skill previews,
so that a skill preview plays in the window. Called by make_sample_resources; not the game's art."""
import math
import struct
import zlib

FIGHTERS = {1001: (90, 170, 240), 1003: (240, 150, 60), 1011: (150, 220, 110)}
FRAMES = 4
FRAME_SIZE = 64


def encode_rgba_png(width, height, rgba):
    rows = b"".join(b"\0" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def put(rgba, width, x, y, c):
    if 0 <= x < width and 0 <= y < len(rgba) // (width * 4):
        i = (y * width + x) * 4
        rgba[i:i + 4] = bytes(c)


def disc(rgba, width, cx, cy, r, c):
    for y in range(int(cy - r), int(cy + r) + 1):
        for x in range(int(cx - r), int(cx + r) + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                put(rgba, width, x, y, c)


def figure_frame(rgba, width, x0, frame, colour):
    """A body with eyes and two feet; the body bobs and the feet step (rows from the top)."""
    dark = tuple(max(0, v - 90) for v in colour) + (255,)
    bob = [0, -2, 0, 2][frame]
    step = [0, 4, 0, -4][frame]
    disc(rgba, width, x0 + 24 - step / 2, 56, 6, dark)
    disc(rgba, width, x0 + 40 + step / 2, 56, 6, dark)
    disc(rgba, width, x0 + 32, 32 + bob, 22, dark)
    disc(rgba, width, x0 + 32, 32 + bob, 20, colour + (255,))
    for ex in (25, 39):
        disc(rgba, width, x0 + ex, 26 + bob, 5, (255, 255, 255, 255))
        disc(rgba, width, x0 + ex + 1, 27 + bob, 2, (20, 20, 30, 255))


def fighter_sheet(fighter, colour):
    width = FRAME_SIZE * FRAMES
    rgba = bytearray(width * FRAME_SIZE * 4)
    entries = []
    for f in range(FRAMES):
        figure_frame(rgba, width, f * FRAME_SIZE, f, colour)
        entries.append("<key>role%d_fps%d.png</key><dict><key>frame</key><string>{{%d,0},{%d,%d}}</string>"
                       "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                       "<key>sourceSize</key><string>{%d,%d}</string></dict>"
                       % (fighter, f, f * FRAME_SIZE, FRAME_SIZE, FRAME_SIZE, FRAME_SIZE, FRAME_SIZE))
    plist = ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>frames</key><dict>%s</dict>'
             '<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>'
             '<string>role%d_fps.png</string></dict></dict></plist>\n' % ("".join(entries), fighter))
    return encode_rgba_png(width, FRAME_SIZE, rgba), plist


def spark():
    """A soft white dot, its alpha falling off from the centre."""
    size = 32
    rgba = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - size / 2 + 0.5, y - size / 2 + 0.5) / (size / 2)
            a = max(0.0, 1.0 - d) ** 1.5
            rgba[(y * size + x) * 4:(y * size + x + 1) * 4] = bytes((255, 255, 255, int(255 * a)))
    return encode_rgba_png(size, size, rgba)


def ranged(active, low):
    out = "active: %s\n" % ("true" if active else "false") if active is not None else ""
    if active is False:
        return out
    return out + "lowMin: %g\nlowMax: %g\n" % low


def scaled(active, low=(0, 0), high=(0, 0), scaling=(1,), timeline=(0,), relative=False):
    out = ranged(active, low)
    if active is False:
        return out
    out += "highMin: %g\nhighMax: %g\nrelative: %s\n" % (high[0], high[1], "true" if relative else "false")
    out += "scalingCount: %d\n" % len(scaling) + "".join("scaling%d: %g\n" % (i, v) for i, v in enumerate(scaling))
    out += "timelineCount: %d\n" % len(timeline) + "".join("timeline%d: %g\n" % (i, v) for i, v in enumerate(timeline))
    return out


def emitter(name, colour, duration, count, emission, life, size, speed, spread, continuous, heading=0):
    """One emitter section: particles leave at `speed` (points a second) within `spread` degrees of
    `heading`, and shrink and fade over their life."""
    tint = [v / 255.0 for v in colour]
    return (name + "\n- Delay -\n" + ranged(False, (0, 0)) +
            "- Duration - \n" + ranged(None, (duration, duration)) +
            "- Count - \nmin: 0\nmax: %d\n" % count +
            "- Emission - \n" + scaled(None, (0, 0), (emission, emission)) +
            "- Life - \n" + scaled(None, (0, 0), (life, life)) +
            "- Life Offset - \n" + scaled(False) +
            "- X Offset - \n" + scaled(False) +
            "- Y Offset - \n" + scaled(False) +
            "- Spawn Shape - \nshape: point\n" +
            "- Spawn Width - \n" + scaled(None) +
            "- Spawn Height - \n" + scaled(None) +
            "- Scale - \n" + scaled(None, (0, 0), (size, size), (1, 0.3), (0, 1)) +
            "- Velocity - \n" + scaled(True, (0, 0), (speed * 0.6, speed)) +
            "- Angle - \n" + scaled(True, (0, 0), (heading - spread, heading + spread)) +
            "- Rotation - \n" + scaled(False) +
            "- Wind - \n" + scaled(False) +
            "- Gravity - \n" + scaled(False) +
            "- Tint - \ncolorsCount: 3\n" + "".join("colors%d: %g\n" % (i, v) for i, v in enumerate(tint)) +
            "timelineCount: 1\ntimeline0: 0\n" +
            "- Transparency - \n" + scaled(None, (0, 0), (1, 1), (1, 0), (0, 1)) +
            "- Options - \nattached: false\ncontinuous: %s\naligned: false\nadditive: true\nbehind: false\n"
            % ("true" if continuous else "false") +
            "- Image Path -\nspark.png\n\n\n")


def effect_text(kind, colour):
    light = tuple(min(255, v + 80) for v in colour)
    if kind == "shot":  # a glowing ball flying, with a short tail
        return (emitter("core", light, 1000, 40, 80, 250, 34, 20, 180, True) +
                emitter("tail", colour, 1000, 60, 90, 450, 20, 60, 20, True, 180))
    if kind == "burst":  # a ring of sparks and a flash
        return (emitter("flash", light, 150, 20, 120, 300, 70, 10, 180, False) +
                emitter("sparks", colour, 200, 120, 600, 600, 18, 220, 180, False))
    return emitter("trail", colour, 1200, 80, 70, 500, 28, 30, 180, True)  # a trail while moving


# Each effect the three fighters' previews use, by its look.
EFFECTS = {
    "role_1001_atk0": ("shot", 1001), "role_1001_atk0_bz": ("burst", 1001), "role_1001_move": ("trail", 1001),
    "role_1003_atk0": ("shot", 1003), "role_1003_atk0_bz": ("burst", 1003), "role_1003_move": ("trail", 1003),
    "role_1011_atk0": ("shot", 1011), "role_1011_atk0_bz": ("burst", 1011), "role_1011_move": ("trail", 1011),
    "role_1011_move1": ("shot", 1011),
}


def write_all(write):
    """Writes the sheets and effects through `write(path, data, mode)`."""
    for fighter, colour in FIGHTERS.items():
        picture, plist = fighter_sheet(fighter, colour)
        write("role/role%d_fps.png" % fighter, picture)
        write("role/role%d_fps.plist" % fighter, plist, "w")
    write("particles/spark.png", spark())
    for name, (kind, fighter) in EFFECTS.items():
        write("particles/%s.p" % name, effect_text(kind, FIGHTERS[fighter]), "w")
