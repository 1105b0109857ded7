"""Writes the campfire stage skin (Prefabs/UI/Stage_Skin_01) and the clips of
its fire animator (Anim/Fire_Step_1..6, Anim/Firewood_Put_1..4).

    python3 tools/stagepreview/make_skin.py

The skin is drawn on a 1080x1920 view; the stage screen scales the "Skin"
node by 0.53, so the view node scales back by 1/0.53 to fill the canvas at
zoom 1. Positions below are top-down, as in the art.
"""
import os

from xmlgen import (Clip, El, Image, Label, Node, Rect, Track, at, comment, rel, stretch, write, vec, H)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'resources')
OUT = os.environ.get('VOSKET_STAGE_OUT', ROOT)
VIEW_SCALE = 1 / 0.53

PX, PY = 540, 1430        # pit centre
FLAME_BASE = 1440         # flame base line
FLAME_PIVOT = (0.5, 10 / 480.0)
TONGUE_PIVOT = (0.5, 10 / 240.0)


def up(x, y):
    """Anchored position of a node placed with at() at top-down (x, y)."""
    return (x, H - y)


# Item slots: (centre x, centre y, drawn size). Slots 1-4 stand behind the
# fire line and draw before the pit; 5-8 stand in front and draw after it.
SLOTS = {
    1: (905, 1195, 190),   # lantern, back right, lit from the left
    2: (240, 1260, 340),   # tent, behind left
    3: (855, 1415, 230),   # kettle, right
    4: (165, 1455, 250),   # guitar, left
    5: (255, 1665, 270),   # camp chair, front left
    6: (825, 1685, 250),   # backpack, front right
    7: (950, 1520, 240),   # sleeping bag, right
    8: (470, 1650, 220),   # log bench, front
}
BACK_ORDER = [1, 2, 3, 4]
FRONT_ORDER = [7, 8, 5, 6]

# The four firewood kinds as they fly in: icon, size, start (the firewood
# slot on the panel), top of the arc.
WOOD = {
    1: ('Textures/Icon/icon_twig', 130, (195, 1600), (380, 1160)),
    2: ('Textures/Icon/icon_branch', 150, (425, 1600), (470, 1130)),
    3: ('Textures/Icon/icon_log', 160, (655, 1600), (610, 1130)),
    4: ('Textures/Icon/icon_big_log', 190, (885, 1600), (700, 1160)),
}

# Per grade: flame stack scale, flicker amplitude, loop length, glow alpha
# and scale, light over what stands near the fire.
GRADES = {
    2: dict(k=0.55, amp=0.05, length=1.4, glow=0.50, glowScale=0.72, light=0.10, sky=0.04),
    3: dict(k=0.70, amp=0.06, length=1.3, glow=0.62, glowScale=0.84, light=0.16, sky=0.10),
    4: dict(k=0.85, amp=0.07, length=1.2, glow=0.76, glowScale=0.98, light=0.22, sky=0.18),
    5: dict(k=1.00, amp=0.08, length=1.1, glow=0.88, glowScale=1.12, light=0.28, sky=0.26),
    6: dict(k=1.18, amp=0.09, length=1.0, glow=1.00, glowScale=1.28, light=0.34, sky=0.36),
}


# The bright stars high above the trees (as Textures/Stage/stars places
# them, top-down): radius, colour, and the twinkle's length and lowest alpha.
TWINKLING = [
    ((120, 150), 22, (1.0, 0.953, 0.863), 6.0, 0.55),
    ((330, 90), 16, (0.875, 0.902, 1.0), 5.2, 0.6),
    ((560, 210), 26, (1.0, 0.953, 0.863), 6.8, 0.65),
    ((960, 120), 18, (1.0, 0.902, 0.722), 4.6, 0.5),
    ((210, 430), 14, (0.875, 0.902, 1.0), 5.6, 0.6),
]


def vignette_shade(x, y):
    """How much of a star's light the vignette (Textures/Stage/vignette: a
    radial fade from 0.5 to 1 of radius 1250 about 540, 1150) leaves."""
    t = ((x - 540) ** 2 + (y - 1150) ** 2) ** 0.5 / 1250.0
    if t <= 0.5:
        a = 0.0
    elif t <= 0.78:
        a = 0.28 * (t - 0.5) / 0.28
    else:
        a = 0.28 + (0.62 - 0.28) * min(1.0, (t - 0.78) / 0.22)
    return 1 - a


def twinkling_star(i):
    (x, y), r, (cr, cg, cb), length, low = TWINKLING[i]
    k = vignette_shade(x, y)
    size = 96 * r / 26.0
    color = '%s %s %s 1' % tuple(('%.3f' % (c * k)).rstrip('0').rstrip('.') for c in (cr, cg, cb))
    # Each on its own beat, starting at a different point of it.
    keys = [(0, 1), (0.27, low), (0.52, 0.95), (0.73, low + 0.12), (1, 1)]
    shift = (i * 0.21) % 1.0
    phased = sorted(((f - shift) % 1.0, v) for f, v in keys[:-1])
    start = phased[0][1] if phased[0][0] == 0 else None
    track = [(0, start if start is not None else mid_value(keys, shift))]
    track += [(f * length, v, 'inout') for f, v in phased if f > 0]
    track += [(length, track[0][1], 'inout')]
    return Node('star_%d' % (i + 1), at(x, y, size, size), Image('Textures/Stage/star_bright', color),
                El('Animation', [Clip('Twinkle', length, True, [Track('', 'alpha', track)])],
                   clip='Twinkle', wrap='loop'))


def mid_value(keys, f):
    """The keys' value at fraction f, straight between neighbours."""
    for (f0, v0), (f1, v1) in zip(keys, keys[1:]):
        if f0 <= f <= f1:
            return v0 + (v1 - v0) * (f - f0) / (f1 - f0)
    return keys[-1][1]


def img_node(name, sprite, x, y, w, h, pivot=(0.5, 0.5), color=None, active=True, scale=None, rot=None):
    # The fire's glow is smooth art: one small raster serves every size.
    smooth = '1' if sprite == 'Textures/Stage/fire_glow' else None
    return Node(name, at(x, y, w, h, pivot, scale, rot), Image(sprite, color, smooth=smooth), active=active)


def flame_layer(name, sprite, w, h, x=0, y=0, pivot=FLAME_PIVOT, scale=None, rot=None):
    return Node(name, Rect(FLAME_PIVOT, None, pivot, (x, y), (w, h), scale, rot), Image(sprite))


def build_skin():
    backdrop = Node('Backdrop', stretch(),
                    img_node('sky', 'Textures/Stage/sky', 540, 960, 1080, 1920),
                    img_node('stars', 'Textures/Stage/stars', 540, 650, 1080, 1300),
                    img_node('moon', 'Textures/Stage/moon', 800, 330, 320, 320),
                    img_node('trees_far', 'Textures/Stage/trees_far', 540, 880, 1080, 520),
                    img_node('trees_near', 'Textures/Stage/trees_near', 540, 850, 1080, 760),
                    img_node('ground', 'Textures/Stage/ground', 540, 1470, 1080, 900),
                    # Under the fire and its light: the backdrop never changes
                    # and is drawn as one picture.
                    img_node('Vignette', 'Textures/Stage/vignette', 540, 960, 1080, 1920))

    twinkle = Node('Twinkle', stretch(), *[twinkling_star(i) for i in range(len(TWINKLING))])

    areas = Node('ItemAreas', stretch(), *[
        Node('slot_item_area_%d' % n, at(x, y, 300 * s / 300.0, 300 * s / 300.0)) for n, (x, y, s) in SLOTS.items()])

    def slot(n):
        x, y, s = SLOTS[n]
        return Node('Slot_%d' % n, at(x, y, 300, 300, scale=s / 300.0))

    flames = Node('Flames', at(PX, FLAME_BASE, 300, 480, FLAME_PIVOT),
                  flame_layer('Outer', 'Textures/Stage/flame_outer', 300, 480),
                  flame_layer('TongueL', 'Textures/Stage/flame_tongue', 120, 240, -92, 4, TONGUE_PIVOT, (0.7, 0.8), 14),
                  flame_layer('TongueR', 'Textures/Stage/flame_tongue', 120, 240, 94, 4, TONGUE_PIVOT, (-0.62, 0.72), -12),
                  flame_layer('Mid', 'Textures/Stage/flame_mid', 300, 480, scale=(0.9, 0.92)),
                  flame_layer('Core', 'Textures/Stage/flame_core', 300, 480, scale=(0.8, 0.84)))

    pit = Node('Pit', stretch(),
               img_node('StoneRing', 'Textures/Stage/stone_ring', PX, PY, 520, 260, (0.5, 1 - 128 / 260.0)),
               img_node('Logs', 'Textures/Stage/logs', PX, PY, 380, 220, (0.5, 1 - 120 / 220.0)),
               img_node('PitOut', 'Textures/Stage/fire_pit_out', PX, PY, 380, 220, (0.5, 1 - 120 / 220.0), active=False),
               img_node('Smoke_1', 'Textures/Stage/smoke', PX, PY - 30, 256, 256, color='1 1 1 0'),
               img_node('Smoke_2', 'Textures/Stage/smoke', PX + 20, PY - 200, 256, 256, color='1 1 1 0'),
               flames,
               Node('firedirt_FX', at(PX, PY, 10, 10)),
               img_node('StoneFront', 'Textures/Stage/stone_ring_front', PX, PY, 520, 260, (0.5, 1 - 128 / 260.0)),
               img_node('Flare', 'Textures/Stage/fire_glow', PX, PY - 120, 600, 600, color='1 1 1 0'))

    woods = Node('Throw', stretch(), *[
        img_node('Wood_%d' % n, sprite, sx, sy, size, size, color='1 1 1 0') for n, (sprite, size, (sx, sy), _) in WOOD.items()])

    fire = Node('Fire', stretch(),
                comment('The fire: one looping state per grade, one throw state per firewood kind.'),
                El('Animator', [El('State', name='Fire_Step_%d' % g, clip='Anim/Fire_Step_%d' % g) for g in range(1, 7)] +
                   [El('State', name='Firewood_Put_%d' % n, clip='Anim/Firewood_Put_%d' % n) for n in range(1, 5)],
                   default='Fire_Step_4'),
                img_node('SkyGlow', 'Textures/Stage/fire_glow', PX, PY - 260, 1000, 1000, color='1 1 1 0.2',
                         scale=(2.1, 1.6)),
                # The stars that twinkle come after the still glow on the sky.
                twinkle,
                img_node('Glow', 'Textures/Stage/fire_glow', PX, PY - 50, 1000, 1000, color='1 1 1 0.76'),
                img_node('GroundLight', 'Textures/Stage/fire_glow', PX, PY + 40, 1000, 1000, color='1 1 1 0.76',
                         scale=(1.25, 0.42)),
                areas,
                Node('SlotsBack', stretch(), *[slot(n) for n in BACK_ORDER]),
                img_node('BackLight', 'Textures/Stage/fire_glow', PX, PY - 20, 1000, 1000, color='1 1 1 0.22',
                         scale=(1.15, 0.53)),
                pit,
                Node('SlotsFront', stretch(), *[slot(n) for n in FRONT_ORDER]),
                img_node('FrontLight', 'Textures/Stage/fire_glow', PX, PY + 150, 1000, 1000, color='1 1 1 0.22',
                         scale=(1.3, 0.61)),
                woods,
                Node('txt', at(PX, 1180, 320, 90, scale=(0.0, 0.0)),
                     Label('', 60, '#ffd27a00', bold=True, outline=5, wrap=False)))

    weather = Node('Weather', stretch(),
                   comment('Anchors of the rain effects: streaks over the view, drops on the ground, a cloud high up, lightning.'),
                   Node('env_fx_slot_1', at(540, 960, 10, 10)),
                   Node('env_fx_slot_2', at(540, 1470, 10, 10)),
                   Node('env_fx_slot_3', at(540, 220, 10, 10)),
                   Node('env_fx_slot_4', at(540, 960, 10, 10)))

    view = Node('View', Rect(size=(1080, 1920), scale=VIEW_SCALE), backdrop, fire, weather)
    return Node('Stage_Skin_01', stretch(), view)


# ---- fire clips ----

def cyc(length, fracs_vals, ease='inout'):
    return [(f * length, v, ease) if i else (0, v) for i, (f, v) in enumerate(fracs_vals)]


def mul(a, b):
    return (a[0] * b[0], a[1] * b[1])


def flicker_tracks(L, amp, k, base_alpha=1.0):
    """Flames: the stack at scale k, each layer breathing on its own beat."""
    a = amp
    F = [0, 0.25, 0.5, 0.75, 1]
    outer = [(1, 1), (1 + a * .5, 1 + a), (1 - a * .3, 1 - a * .5), (1 + a * .3, 1 + a * .7), (1, 1)]
    mid = [(1, 1), (1 - a * .3, 1 - a * .4), (1 + a * .5, 1 + a * 1.1), (1, 1 + a * .2), (1, 1)]
    core = [(1, 1), (1 + a * .4, 1 + a * 1.2), (1 - a * .2, 1 - a * .3), (1 + a * .2, 1 + a * .8), (1, 1)]
    sway = [(0, 0), (3, 0), (-4, 0), (2, 0), (0, 0)]
    tl_rot = [14, 21, 9, 18, 14]
    tr_rot = [-12, -7, -19, -9, -12]
    tl_s = [(0.7, 0.8), (0.74, 0.95), (0.66, 0.7), (0.72, 0.9), (0.7, 0.8)]
    tr_s = [(-0.62, 0.72), (-0.58, 0.62), (-0.66, 0.9), (-0.6, 0.7), (-0.62, 0.72)]
    f = 'Pit/Flames/'
    return [
        Track('Pit/Flames', 'scale', [(0, (k, k)), (L, (k, k))]),
        Track('Pit/Flames', 'active', [(0, True)]),
        Track('Pit/Logs', 'active', [(0, True)]),
        Track('Pit/PitOut', 'active', [(0, False)]),
        Track(f + 'Outer', 'scale', cyc(L, zip(F, outer))),
        Track(f + 'Outer', 'alpha', cyc(L, zip(F, [base_alpha, base_alpha * .94, base_alpha, base_alpha * .9, base_alpha]))),
        Track(f + 'Mid', 'scale', cyc(L, zip(F, [mul(v, (0.9, 0.92)) for v in mid]))),
        Track(f + 'Core', 'scale', cyc(L, zip(F, [mul(v, (0.8, 0.84)) for v in core]))),
        Track(f + 'Core', 'pos', cyc(L, zip(F, sway))),
        Track(f + 'Core', 'alpha', cyc(L, zip(F, [1, .86, 1, .9, 1]))),
        Track(f + 'TongueL', 'rot', cyc(L, zip(F, tl_rot))),
        Track(f + 'TongueL', 'scale', cyc(L, zip(F, tl_s))),
        Track(f + 'TongueL', 'alpha', cyc(L, zip(F, [.9, 1, .55, 1, .9]))),
        Track(f + 'TongueR', 'rot', cyc(L, zip(F, tr_rot))),
        Track(f + 'TongueR', 'scale', cyc(L, zip(F, tr_s))),
        Track(f + 'TongueR', 'alpha', cyc(L, zip(F, [.7, .5, 1, .8, .7]))),
    ]


def light_tracks(L, glow, s, light, sky):
    F = [0, 0.3, 0.55, 0.8, 1]
    return [
        # The glow on the sky holds still (the light near the fire flickers):
        # with the backdrop it draws as one unchanging picture.
        Track('SkyGlow', 'alpha', [(0, sky), (L, sky)]),
        Track('Glow', 'alpha', cyc(L, zip(F, [glow, glow * .92, glow, glow * .95, glow]))),
        Track('Glow', 'scale', cyc(L, zip(F, [(s, s), (s * 1.015, s * 1.02), (s, s), (s * .99, s), (s, s)]))),
        Track('GroundLight', 'alpha', cyc(L, zip(F, [glow, glow * .9, glow, glow * .94, glow]))),
        Track('GroundLight', 'scale', [(0, (1.25 * s, 0.42 * s)), (L, (1.25 * s, 0.42 * s))]),
        Track('BackLight', 'alpha', cyc(L, zip(F, [light, light * .9, light, light * .95, light]))),
        Track('BackLight', 'scale', [(0, (1.15 * s, 0.53 * s)), (L, (1.15 * s, 0.53 * s))]),
        Track('FrontLight', 'alpha', cyc(L, zip(F, [light, light * .92, light, light * .9, light]))),
        Track('FrontLight', 'scale', [(0, (1.3 * s, 0.61 * s)), (L, (1.3 * s, 0.61 * s))]),
    ]


def grade_clip(g):
    p = GRADES[g]
    L = p['length']
    tracks = flicker_tracks(L, p['amp'], p['k']) + light_tracks(L, p['glow'], p['glowScale'], p['light'], p['sky'])
    return Clip('Fire_Step_%d' % g, L, True, tracks,
                'Fire grade %d: flames at %.2f of full size, glow %.2f.' % (g, p['k'], p['glow']))


def out_clip():
    """The fire is out: charred logs, faint embers breathing, smoke rising."""
    L = 4.0
    s1 = up(PX, PY - 30)
    s2 = up(PX + 20, PY - 200)
    top1 = up(PX + 40, PY - 390)
    top2 = up(PX + 46, PY - 380)
    low2 = up(PX - 8, PY - 40)
    tracks = [
        Track('Pit/Flames', 'active', [(0, False)]),
        Track('Pit/Logs', 'active', [(0, False)]),
        Track('Pit/PitOut', 'active', [(0, True)]),
        Track('Glow', 'alpha', [(0, 0.16), (1.3, 0.26, 'inout'), (2.4, 0.14, 'inout'), (3.2, 0.22, 'inout'), (L, 0.16, 'inout')]),
        Track('Glow', 'scale', [(0, (0.34, 0.34)), (L, (0.34, 0.34))]),
        Track('GroundLight', 'alpha', [(0, 0.14), (1.3, 0.2, 'inout'), (L, 0.14, 'inout')]),
        Track('GroundLight', 'scale', [(0, (0.55, 0.2)), (L, (0.55, 0.2))]),
        Track('BackLight', 'alpha', [(0, 0)]),
        Track('FrontLight', 'alpha', [(0, 0)]),
        Track('SkyGlow', 'alpha', [(0, 0)]),
        Track('Pit/Smoke_1', 'pos', [(0, s1), (3.4, top1, 'out'), (L, top1)]),
        Track('Pit/Smoke_1', 'scale', [(0, (0.45, 0.45)), (3.4, (1.7, 1.7), 'out'), (L, (1.7, 1.7))]),
        Track('Pit/Smoke_1', 'alpha', [(0, 0), (0.7, 0.42, 'out'), (3.4, 0, 'in'), (L, 0)]),
        Track('Pit/Smoke_2', 'pos', [(0, s2), (1.4, top2, 'out'), (2.0, low2, 'step'), (L, s2, 'out')]),
        Track('Pit/Smoke_2', 'scale', [(0, (1.1, 1.1)), (1.4, (1.6, 1.6), 'out'), (2.0, (0.45, 0.45), 'step'),
                                       (L, (1.1, 1.1), 'out')]),
        Track('Pit/Smoke_2', 'alpha', [(0, 0.3), (1.4, 0, 'in'), (2.0, 0), (2.7, 0.4, 'out'), (L, 0.3)]),
    ]
    return Clip('Fire_Step_1', L, True, tracks, 'The fire is out: a dark pit with embers and a thread of smoke.')


def put_clip(n):
    """A piece of firewood arcs from its slot into the pit and the flames flare."""
    sprite, size, start, top = WOOD[n]
    L = 2.0
    land = up(PX + 4, PY - 20)
    wood = 'Throw/Wood_%d' % n
    a = 0.1
    P = 0.5  # flicker beat during the flare
    beats = [i * P for i in range(int(L / P) + 1)]
    outer = [(1, 1), (1 + a * .5, 1 + a), (1 - a * .3, 1 - a * .5), (1 + a * .3, 1 + a * .7), (1, 1)]
    tracks = [
        Track(wood, 'pos', [(0, up(*start)), (0.42, up(*top), 'out'), (0.8, land, 'in'), (L, land)]),
        Track(wood, 'rot', [(0, 0), (0.8, -320 if n % 2 else 300), (L, -320 if n % 2 else 300)]),
        Track(wood, 'scale', [(0, (1, 1)), (0.42, (1.05, 1.05)), (0.8, (0.55, 0.55)), (L, (0.55, 0.55))]),
        Track(wood, 'alpha', [(0, 1), (0.76, 1), (0.9, 0), (L, 0)]),
        Track('Pit/Flames', 'active', [(0, True)]),
        Track('Pit/Logs', 'active', [(0, True)]),
        Track('Pit/PitOut', 'active', [(0, False)]),
        Track('Pit/Flames', 'scale', [(0, (0.78, 0.78)), (0.8, (0.74, 0.74), 'inout'), (1.05, (1.3, 1.36), 'out'),
                                      (1.45, (1.12, 1.14), 'inout'), (L, (1.02, 1.02), 'inout')]),
        Track('Pit/Flames/Outer', 'scale', [(t, outer[i % 4] if i % 4 else (1, 1), 'inout') if i else (0, (1, 1))
                                            for i, t in enumerate(beats)]),
        Track('Pit/Flare', 'alpha', [(0, 0), (0.8, 0), (0.95, 0.85, 'out'), (1.7, 0, 'in'), (L, 0)]),
        Track('Pit/Flare', 'scale', [(0, (0.5, 0.5)), (0.8, (0.5, 0.5)), (1.1, (1.3, 1.3), 'out'), (L, (1.5, 1.5))]),
        Track('SkyGlow', 'alpha', [(0, 0.22), (0.8, 0.2), (1.05, 0.4, 'out'), (L, 0.28, 'inout')]),
        Track('Glow', 'alpha', [(0, 0.8), (0.8, 0.78), (1.05, 1, 'out'), (L, 0.9, 'inout')]),
        Track('Glow', 'scale', [(0, (1, 1)), (0.8, (0.98, 0.98)), (1.05, (1.3, 1.3), 'out'), (L, (1.12, 1.12), 'inout')]),
        Track('GroundLight', 'alpha', [(0, 0.8), (1.05, 1, 'out'), (L, 0.9, 'inout')]),
        Track('GroundLight', 'scale', [(0, (1.25, 0.42)), (1.05, (1.6, 0.55), 'out'), (L, (1.4, 0.47), 'inout')]),
        Track('BackLight', 'alpha', [(0, 0.24), (1.05, 0.36, 'out'), (L, 0.28, 'inout')]),
        Track('BackLight', 'scale', [(0, (1.3, 0.6)), (1.05, (1.6, 0.74), 'out'), (L, (1.45, 0.67), 'inout')]),
        Track('FrontLight', 'alpha', [(0, 0.24), (1.05, 0.36, 'out'), (L, 0.28, 'inout')]),
        Track('FrontLight', 'scale', [(0, (1.5, 0.7)), (1.05, (1.8, 0.85), 'out'), (L, (1.65, 0.77), 'inout')]),
        Track('txt', 'alpha', [(0, 0), (0.85, 0), (1.0, 1, 'out'), (1.6, 1), (L, 0, 'in')]),
        Track('txt', 'pos', [(0, up(PX, 1180)), (0.85, up(PX, 1180)), (L, up(PX, 1040), 'out')]),
        # Scale hides the label as well as alpha: its outline does not fade.
        Track('txt', 'scale', [(0, (0, 0)), (0.85, (0, 0)), (0.86, (0.6, 0.6)), (1.05, (1.15, 1.15), 'out'),
                               (1.25, (1, 1), 'inout'), (1.8, (1, 1)), (L, (0, 0), 'in')]),
    ]
    return Clip('Firewood_Put_%d' % n, L, False, tracks,
                'Firewood kind %d thrown: it arcs from its slot into the pit, then the flames flare.' % n)


def main():
    write(os.path.join(OUT, 'Prefabs', 'UI', 'Stage_Skin_01.xml'), build_skin(),
          'The campfire stage: the night clearing, the fire with its animator, item slots and weather anchors. '
          'Written by tools/stagepreview/make_skin.py.')
    anim = os.path.join(OUT, 'Anim')
    os.makedirs(anim, exist_ok=True)
    clips = [out_clip()] + [grade_clip(g) for g in range(2, 7)] + [put_clip(n) for n in range(1, 5)]
    for c in clips:
        with open(os.path.join(anim, c.a['name'] + '.xml'), 'w') as f:
            f.write('<?xml version="1.0" encoding="utf-8"?>\n')
            f.write('<!-- Track paths are below the skin node "Fire". Written by tools/stagepreview/make_skin.py. -->\n')
            f.write(c.write())


if __name__ == '__main__':
    main()
