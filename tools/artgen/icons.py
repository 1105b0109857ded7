from common import *

O = dict(stroke=OUTLINE, stroke_width=5, stroke_linejoin='round', stroke_linecap='round')
def O2(w=5): return dict(stroke=OUTLINE, stroke_width=w, stroke_linejoin='round', stroke_linecap='round')

def vg(s, y0, y1, c):   # vertical light: top lit, bottom shaded
    return s.lin(0, y0, 0, y1, [(0, lit(c, 0.3)), (0.55, c), (1, shade(c, 0.3))])

def hl(s, d, op=0.35):  # a highlight shape
    s.path(d, '#ffffff', opacity=op)

def new(): return Svg(160, 160)

def flame_path(cx, by, w, h):
    """Flame outline with its base centred at (cx, by)."""
    x0, x1, top = cx - w / 2, cx + w / 2, by - h
    return ('M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z' % tuple(map(f, (
        cx, by, x0 - w * 0.05, by, x0, by - h * 0.35, x0 + w * 0.12, by - h * 0.55,
        x0 + w * 0.25, by - h * 0.75, cx - w * 0.1, by - h * 0.8, cx, top,
        cx + w * 0.25, by - h * 0.75, x1 + w * 0.05, by - h * 0.55, x1, by - h * 0.3,
        x1, by - h * 0.08, cx + w * 0.3, by, cx, by))))

def flame(s, cx, by, w, h, outline=True):
    s.path(flame_path(cx, by, w, h), s.lin(0, by - h, 0, by, [(0, '#ffd27a'), (0.5, '#ff9a3c'), (1, '#e2452b')]),
           **(O if outline else {}))
    s.path(flame_path(cx, by - h * 0.06, w * 0.5, h * 0.5), s.lin(0, by - h * 0.6, 0, by, [(0, '#fff3dc'), (1, '#ffd27a')]))

def stick(s, x1, y1, x2, y2, w, col='#9a6a40', end=True):
    s.line(x1, y1, x2, y2, OUTLINE, w + 10)
    s.line(x1, y1, x2, y2, col, w)
    s.line(x1, y1, x2, y2, lit(col, 0.5), max(2, w * 0.3), opacity=0.7)
    if end:
        a = math.atan2(y2 - y1, x2 - x1)
        s.ellipse(x2, y2, w * 0.34 + 2.5, w * 0.5 + 2.5, OUTLINE, transform='rotate(%s %s %s)' % (f(math.degrees(a)), f(x2), f(y2)))
        s.ellipse(x2, y2, w * 0.34, w * 0.5, '#e8c08a', transform='rotate(%s %s %s)' % (f(math.degrees(a)), f(x2), f(y2)))
        s.ellipse(x2, y2, w * 0.15, w * 0.22, '#b8844e', transform='rotate(%s %s %s)' % (f(math.degrees(a)), f(x2), f(y2)))

def icons():
    # --- equipment
    s = new()
    s.path('M56 52 C56 16 104 16 104 52', stroke=OUTLINE, stroke_width=7)
    s.glow(80, 88, 60, '#ffd27a', 0.45)
    s.rect(54, 56, 52, 58, s.rad(80, 92, 40, [(0, '#fff6d8'), (0.5, '#ffd27a'), (1, '#ff9a3c')]), rx=10, **O)
    s.path(flame_path(80, 104, 18, 34), '#fffaf0')
    s.path('M44 58 L116 58 L104 38 L56 38 Z', vg(s, 38, 58, '#d04a34'), **O)
    s.rect(46, 112, 68, 26, vg(s, 112, 138, '#d04a34'), rx=8, **O)
    s.save('Icon/icon_lantern.svg')

    s = new()
    s.poly([(80, 26), (16, 134), (144, 134)], vg(s, 26, 134, '#48a08c'), **O)
    s.poly([(80, 52), (52, 134), (108, 134)], '#2a1a26', **O2(4))
    s.path('M80 52 L108 134 L118 134 Z', lit('#48a08c', 0.3), **O2(3))
    s.line(80, 26, 80, 14, OUTLINE, 5)
    s.poly([(80, 12), (98, 18), (80, 24)], '#ffb04a', **O2(3))
    hl(s, 'M76 40 L36 112 L44 112 Z', 0.3)
    s.save('Icon/icon_tent.svg')

    s = new()
    s.path('M50 60 C50 30 110 30 110 60', stroke=OUTLINE, stroke_width=7)
    s.path('M40 128 C28 96 40 62 80 60 C120 62 132 96 120 128 C114 140 46 140 40 128 Z', vg(s, 60, 140, '#3a72b0'), **O)
    s.path('M40 104 C24 98 16 84 12 68 L22 64 C28 78 36 86 46 90 Z', '#3a72b0', **O2(4))
    s.ellipse(80, 62, 30, 8, '#2c5a8a', **O2(4))
    s.circle(80, 52, 7, '#2c5a8a', **O2(4))
    hl(s, 'M52 84 C48 96 48 110 52 120 L60 118 C56 108 56 96 60 86 Z', 0.35)
    s.save('Icon/icon_kettle.svg')

    s = new()
    s.g(transform='translate(80 84) scale(0.86) rotate(35) translate(-80 -80)')
    s.rect(72, 8, 16, 78, '#7a4a2a', rx=4, **O)
    s.path('M68 14 L92 14 L94 0 L66 0 Z', '#3a2218', **O2(4))
    s.path('M80 64 C52 64 48 90 58 104 C40 114 38 138 50 150 C62 162 98 162 110 150 C122 138 120 114 102 104 '
           'C112 90 108 64 80 64 Z', vg(s, 64, 160, '#e09a4a'), **O)
    s.circle(80, 112, 11, '#2a1610', **O2(3))
    s.rect(66, 136, 28, 7, '#3a2218', rx=3)
    s.line(80, 4, 80, 140, '#fff3dc', 2)
    s.end()
    s.save('Icon/icon_guitar.svg')

    s = new()
    s.line(40, 92, 124, 146, OUTLINE, 14); s.line(120, 92, 36, 146, OUTLINE, 14)
    s.line(40, 92, 124, 146, '#8a8aa0', 6); s.line(120, 92, 36, 146, '#8a8aa0', 6)
    s.poly([(44, 22), (120, 30), (118, 88), (42, 82)], vg(s, 22, 88, '#d04a3c'), **O)
    s.poly([(28, 92), (136, 96), (120, 116), (18, 110)], vg(s, 92, 116, '#e0584a'), **O)
    hl(s, 'M50 30 L112 36 L112 46 L50 40 Z', 0.25)
    s.save('Icon/icon_camp_chair.svg')

    s = new()
    s.path('M46 144 C36 144 32 128 34 100 C36 70 40 50 50 40 L110 40 C120 50 124 70 126 100 C128 128 124 144 114 144 Z',
           vg(s, 40, 144, '#64963e'), **O)
    s.path('M52 96 L108 96 C112 118 110 136 102 138 L58 138 C50 136 48 118 52 96 Z', '#4e7a32', **O2(4))
    s.path('M46 50 C46 34 114 34 114 50 L110 76 C96 84 64 84 50 76 Z', '#76aa4a', **O2(4))
    s.rect(72, 68, 16, 18, '#e8c060', rx=3, **O2(3))
    s.rect(30, 12, 100, 30, vg(s, 12, 42, '#d07040'), rx=15, **O)
    hl(s, 'M42 56 C40 80 40 110 42 130 L48 130 C46 110 46 80 48 58 Z', 0.3)
    s.save('Icon/icon_backpack.svg')

    s = new()
    s.rect(30, 50, 116, 80, vg(s, 50, 130, '#5a66c8'), rx=38, **O)
    for x in (74, 112):
        s.rect(x, 46, 12, 88, '#2a2a44', rx=3, **O2(3))
    s.ellipse(42, 90, 28, 40, '#6e7ad8', **O)
    for i, k in enumerate((0.7, 0.45, 0.22)):
        s.ellipse(42 + (1 - k) * 4, 90 + (1 - k) * 3, 28 * k, 40 * k, '#f0c870' if i % 2 == 0 else '#6e7ad8', **O2(3))
    s.save('Icon/icon_sleeping_bag.svg')

    s = new()
    stick(s, 24, 140, 112, 44, 9, '#8a5a34', end=False)
    s.g(transform='rotate(-47 122 34)')
    s.rect(104, 18, 40, 32, s.lin(104, 0, 144, 0, [(0, '#fff6e8'), (0.55, '#f0c07a'), (1, '#c07438')]), rx=11, **O)
    s.rect(108, 22, 12, 24, '#ffffff', rx=6, opacity=0.6)
    s.end()
    s.save('Icon/icon_marshmallow_stick.svg')

    s = new()
    for x in (40, 120):
        s.rect(x - 14, 96, 28, 42, vg(s, 96, 138, '#7a5232'), rx=5, **O)
    s.rect(14, 66, 134, 38, vg(s, 66, 104, '#9a6a40'), rx=18, **O)
    s.ellipse(24, 85, 12, 18, '#e8c08a', **O2(4))
    s.ellipse(24, 85, 5, 8, '#b8844e')
    hl(s, 'M40 72 L136 72 L136 78 L40 78 Z', 0.3)
    s.save('Icon/icon_log_bench.svg')

    def umbrella_icon(s, cx=80, top=18, w=132, shaft=140):
        s.path('M%s 70 L%s %s C%s %s %s %s %s %s' % (f(cx), f(cx), f(shaft - 12), f(cx), f(shaft + 4), f(cx - 22), f(shaft + 4),
               f(cx - 22), f(shaft - 10)), stroke=OUTLINE, stroke_width=13)
        s.path('M%s 70 L%s %s C%s %s %s %s %s %s' % (f(cx), f(cx), f(shaft - 12), f(cx), f(shaft + 4), f(cx - 22), f(shaft + 4),
               f(cx - 22), f(shaft - 10)), stroke='#c8c8d8', stroke_width=5)
        x0, x1 = cx - w / 2, cx + w / 2
        d = 'M%s 80 C%s 40 %s %s %s %s C%s %s %s 40 %s 80 ' % tuple(map(f, (x0, x0 + 8, cx - 30, top, cx, top, cx + 30, top, x1 - 8, x1)))
        for i in range(4, 0, -1):
            xa = x0 + w * i / 4; xb = x0 + w * (i - 1) / 4
            d += 'Q%s %s %s 80 ' % (f((xa + xb) / 2), f(66), f(xb))
        s.path(d + 'Z', vg(s, top, 80, '#e2452b'), **O)
        s.path('M%s 78 Q%s 30 %s %s Q%s 30 %s 78' % (f(cx - w / 4 + 4), f(cx - 22), f(cx), f(top + 2), f(cx + 22),
               f(cx + w / 4 - 4)), '#fff3dc', **O2(3))
        s.line(cx, top, cx, top - 8, OUTLINE, 6)
    s = new(); umbrella_icon(s); s.save('Icon/icon_umbrella.svg')

    s = new()
    s.circle(80, 80, 74, s.rad(80, 80, 74, [(0, '#5a8ad8'), (1, '#2a4a9a')]), **O)
    umbrella_icon(s, 80, 40, 96, 128)
    for x, y in ((36, 110), (124, 106), (46, 136), (116, 132)):
        s.path('M%s %s q-4 10 0 12 q4 -2 0 -12 Z' % (f(x), f(y)), '#cfe0ff', **O2(2))
    s.save('Icon/icon_buff_umbrella.svg')

    # --- firewood: quick twigs to slow logs
    s = new()
    for (x1, y1, x2, y2) in ((30, 120, 130, 60), (34, 70, 128, 118), (50, 136, 120, 34)):
        s.line(x1, y1, x2, y2, OUTLINE, 17); s.line(x1, y1, x2, y2, '#b08050', 8)
    s.line(92, 52, 104, 30, OUTLINE, 14); s.line(92, 52, 104, 30, '#b08050', 6)
    s.path('M104 30 q14 -8 22 2 q-12 8 -22 -2 Z', '#7aa84a', **O2(3))
    s.save('Icon/icon_twig.svg')

    s = new()
    stick(s, 20, 130, 128, 56, 22, '#9a6a40')
    s.line(72, 96, 80, 42, OUTLINE, 22); s.line(72, 96, 80, 42, '#9a6a40', 12)
    for x, y, r in ((84, 34, 0), (96, 28, 40)):
        s.path('M%s %s q16 -12 28 0 q-14 12 -28 0 Z' % (f(x), f(y)), '#7aa84a', transform='rotate(%s %s %s)' % (r, x, y), **O2(3))
    s.save('Icon/icon_branch.svg')

    s = new()
    stick(s, 24, 110, 130, 64, 32, '#8a5a34')
    s.save('Icon/icon_log.svg')

    s = new()
    stick(s, 22, 126, 118, 92, 34, '#7a4e2c')
    stick(s, 30, 74, 122, 46, 30, '#8a5a34')
    s.save('Icon/icon_big_log.svg')

    # --- fire items
    s = new()
    s.glow(80, 80, 76, '#ff9a3c', 0.5)
    s.poly([(80, 10), (122, 60), (80, 150), (38, 60)], s.lin(38, 10, 122, 150, [(0, '#ffe6a0'), (0.5, '#ff9a3c'), (1, '#e2452b')]), **O)
    s.poly([(80, 10), (96, 60), (80, 150), (64, 60)], '#ffd27a', opacity=0.8)
    s.poly([(38, 60), (122, 60), (80, 70)], '#fff3dc', opacity=0.6)
    s.path(flame_path(80, 122, 26, 48), '#fff3dc', opacity=0.9)
    s.path(star4(118, 30, 14, 0.2), '#ffffff')
    s.save('Icon/icon_fire_element.svg')

    s = new()
    s.path('M24 112 C18 84 40 44 74 34 C106 24 138 46 140 80 C142 112 118 136 80 138 C50 140 28 130 24 112 Z',
           vg(s, 30, 140, '#6a6e8a'), **O)
    s.path('M50 60 L82 50 L104 70 L84 96 L52 88 Z', '#8a8eaa', **O2(3))
    s.path('M84 96 L104 70 L124 92 L104 118 Z', '#54587a', **O2(3))
    for (x1, y1, x2, y2) in ((104, 36, 122, 14), (116, 46, 142, 34), (96, 30, 98, 8)):
        s.line(x1, y1, x2, y2, '#ffd27a', 5)
    s.circle(120, 18, 6, '#fff3dc')
    s.save('Icon/icon_fire_stone.svg')

    s = new()
    s.circle(80, 80, 70, vg(s, 10, 150, '#ffb04a'), **O)
    s.circle(80, 80, 56, 'none', stroke='#e2452b', stroke_width=4, opacity=0.6)
    s.path('M80 122 C50 100 40 84 44 68 C48 52 70 50 80 66 C90 50 112 52 116 68 C120 84 110 100 80 122 Z',
           vg(s, 50, 122, '#e2452b'), **O2(4))
    s.path('M62 80 q4 6 8 0 M90 80 q4 6 8 0', stroke='#fff3dc', stroke_width=4, stroke_linecap='round')
    s.path('M72 92 q8 8 16 0', stroke='#fff3dc', stroke_width=4, stroke_linecap='round')
    hl(s, 'M36 64 C42 40 62 26 84 24 L80 32 C62 34 48 46 44 66 Z', 0.45)
    s.save('Icon/icon_happy_point.svg')

    def clock(s, cx, cy, r):
        s.circle(cx, cy, r, '#fff3dc', **O)
        s.circle(cx, cy, r - 9, 'none', stroke='#e8d4b0', stroke_width=3)
        for i in range(12):
            a = math.radians(i * 30)
            k = 0.78 if i % 3 else 0.7
            s.line(cx + math.cos(a) * r * k, cy + math.sin(a) * r * k, cx + math.cos(a) * r * 0.86, cy + math.sin(a) * r * 0.86,
                   OUTLINE, 4 if i % 3 == 0 else 2.5)
        s.line(cx, cy, cx, cy - r * 0.55, OUTLINE, 6)
        s.line(cx, cy, cx + r * 0.4, cy + r * 0.15, '#e2452b', 6)
        s.circle(cx, cy, 6, OUTLINE)
    s = new(); clock(s, 80, 84, 66); s.rect(70, 6, 20, 14, '#e2452b', rx=4, **O2(4)); s.save('Icon/icon_time.svg')

    s = new()
    flame(s, 62, 146, 96, 130)
    s.path('M96 60 L148 60 L130 96 L148 132 L96 132 L114 96 Z', '#cfe0ff', fill_opacity=0.9, **O2(4))
    s.path('M104 68 L140 68 L124 94 Z', '#ffd27a')
    s.path('M122 112 L140 128 L104 128 Z', '#ffd27a')
    s.line(92, 58, 152, 58, OUTLINE, 8); s.line(92, 134, 152, 134, OUTLINE, 8)
    s.save('Icon/icon_fire_time.svg')

    # --- buttons
    s = new()
    s.path('M22 64 L138 64 L128 140 L32 140 Z', vg(s, 64, 140, '#ffb04a'), **O)
    s.path('M54 64 C54 24 106 24 106 64', stroke=OUTLINE, stroke_width=9)
    s.path('M54 64 C54 24 106 24 106 64', stroke='#fff3dc', stroke_width=3)
    s.path('M80 124 C62 110 56 100 58 92 C60 84 72 82 80 92 C88 82 100 84 102 92 C104 100 98 110 80 124 Z', '#e2452b', **O2(3))
    s.line(30, 78, 130, 78, '#ffffff', 4, opacity=0.4)
    s.save('Icon/icon_shop.svg')

    s = new()
    d = ''
    teeth = 8
    for i in range(teeth * 2):
        a = math.pi * 2 * i / (teeth * 2) - math.pi / 2
        r0 = 66 if i % 2 == 0 else 50
        for da in (-0.13, 0.13):
            x = 80 + math.cos(a + da) * r0; y = 80 + math.sin(a + da) * r0
            d += ('M' if not d else 'L') + '%s %s ' % (f(x), f(y))
    s.path(d + 'Z', vg(s, 14, 146, '#d8d0c4'), **O)
    s.circle(80, 80, 20, '#5a5470', **O)
    s.save('Icon/icon_options.svg')

    s = new()
    s.rect(14, 44, 132, 92, vg(s, 44, 136, '#5a5470'), rx=16, **O)
    s.path('M50 44 L60 26 L100 26 L110 44 Z', '#5a5470', **O)
    s.circle(80, 90, 34, '#fff3dc', **O)
    s.circle(80, 90, 22, s.rad(74, 84, 24, [(0, '#8ab0e8'), (1, '#2a3a7a')]), **O2(3))
    s.circle(72, 82, 6, '#ffffff', opacity=0.8)
    s.rect(116, 54, 18, 10, '#ffd27a', rx=3)
    s.save('Icon/icon_camera.svg')

    s = new()
    s.rect(14, 24, 132, 112, '#fff3dc', rx=12, **O)
    s.rect(26, 36, 108, 80, '#2a2a6a', rx=6)
    s.path('M26 116 L62 72 L88 100 L104 84 L134 116 Z', '#4a4a9a')
    s.circle(110, 56, 10, '#ffd27a')
    s.path('M62 116 C58 106 64 98 68 92 C70 100 76 104 74 116 Z', '#ff9a3c')
    s.save('Icon/icon_photo.svg')

    s = new()
    for y in (44, 80, 116):
        s.line(30, y, 130, y, OUTLINE, 22); s.line(30, y, 130, y, '#fff3dc', 12)
    s.save('Icon/icon_menu.svg')

    s = new()
    for a, b, c, d in ((36, 36, 124, 124), (124, 36, 36, 124)):
        s.line(a, b, c, d, OUTLINE, 30); s.line(a, b, c, d, '#fff3dc', 18)
    s.save('Icon/icon_close.svg')

    s = new()
    s.rect(12, 26, 136, 108, vg(s, 26, 134, '#4a86d8'), rx=24, **O)
    s.path('M64 52 L110 80 L64 108 Z', '#fff3dc', **O2(4))
    s.rect(98, 14, 52, 30, '#ffd27a', rx=10, **O2(4))
    s.path('M110 29 h28 M124 22 v14', stroke=OUTLINE, stroke_width=5, stroke_linecap='round')
    s.save('Icon/icon_ad.svg')

    s = new()
    s.path('M60 118 L60 36 L128 22 L128 104', stroke=OUTLINE, stroke_width=20, stroke_linejoin='round')
    s.path('M60 118 L60 36 L128 22 L128 104', stroke='#fff3dc', stroke_width=9, stroke_linejoin='round')
    s.ellipse(44, 120, 24, 18, '#fff3dc', **O, transform='rotate(-20 44 120)')
    s.ellipse(112, 106, 24, 18, '#fff3dc', **O, transform='rotate(-20 112 106)')
    s.save('Icon/icon_music.svg')

    s = new()
    s.path('M18 60 L46 60 L84 26 L84 134 L46 100 L18 100 Z', '#fff3dc', **O)
    for r in (22, 44):
        s.path('M%s %s A%s %s 0 0 1 %s %s' % (f(96), f(80 - r), f(r), f(r), f(96), f(80 + r)), stroke=OUTLINE, stroke_width=18)
        s.path('M%s %s A%s %s 0 0 1 %s %s' % (f(96), f(80 - r), f(r), f(r), f(96), f(80 + r)), stroke='#fff3dc', stroke_width=8)
    s.save('Icon/icon_sound.svg')

    s = new()
    s.path('M28 84 L64 120 L134 42', stroke=OUTLINE, stroke_width=32, stroke_linejoin='round')
    s.path('M28 84 L64 120 L134 42', stroke='#7ad06a', stroke_width=18, stroke_linejoin='round')
    s.save('Icon/icon_check.svg')

def app_icon():
    """The game's own icon (desktop, window, stores): a campfire under the
    night sky on a rounded square, bold enough to read at 16 pixels."""
    s = Svg(256, 256)
    s.rect(8, 8, 240, 240, s.lin(0, 8, 0, 248, [(0, '#0d1030'), (0.6, '#2a2050'), (1, '#3a2656')]), rx=52,
           stroke=OUTLINE, stroke_width=6)
    for x, y, r in ((56, 58, 7), (196, 46, 5), (214, 98, 4), (40, 112, 4), (150, 34, 4)):
        s.path(star4(x, y, r * 1.8), CREAM, opacity=0.85)
    s.glow(128, 168, 118, '#ff9a3c', 0.55, mid=0.4)
    # Two crossed logs under the flame.
    for x1, y1, x2, y2 in ((58, 214, 198, 174), (198, 214, 58, 174)):
        s.line(x1, y1, x2, y2, OUTLINE, 34)
        s.line(x1, y1, x2, y2, '#8a5a34', 22)
        s.line(x1, y1 - 5, x2, y2 - 5, lit('#8a5a34', 0.5), 7, opacity=0.7)
    flame(s, 128, 196, 112, 164)
    s.path(star4(180, 116, 9), '#ffd27a')
    s.path(star4(82, 98, 6), '#ffd27a', opacity=0.9)
    s.save('Icon/app_icon.svg')

if __name__ == '__main__':
    icons()
    app_icon()
