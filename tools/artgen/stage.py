from common import *

def sky():
    s = Svg(1080, 1920)
    s.rect(0, 0, 1080, 1920, s.lin(0, 0, 0, 1920, [(0, '#0a0c28'), (0.3, '#0f1234'), (0.52, '#1b1a46'),
                                                   (0.64, '#2a2050'), (0.72, '#3a2758'), (1, '#2a2050')]))
    # faint band of distant stars, tilted across the upper sky
    s.ellipse(540, 520, 900, 120, s.rad(540, 520, 900, [(0, '#6a6ab8', 0.16), (0.5, '#4a4a98', 0.07), (1, '#3a3a80', 0)],
                                         sy=120 / 900), transform='rotate(-28 540 520)')
    s.ellipse(600, 470, 500, 60, s.rad(600, 470, 500, [(0, '#9a8ad0', 0.1), (1, '#6a5ab0', 0)], sy=60 / 500),
              transform='rotate(-28 540 520)')
    # warm breath of the fire on the low sky
    s.glow(540, 1180, 700, '#7a3a5a', 0.35, mid=0.4, sy=0.45)
    s.save('Stage/sky.svg')

def stars():
    W, H = 1080, 1300
    s = Svg(W, H)
    rnd = random.Random(7)
    moon = (800, 330)
    placed = []
    while len(placed) < 170:
        x = rnd.uniform(10, W - 10)
        y = H * (rnd.random() ** 1.6) * 0.97 + 8
        if math.hypot(x - moon[0], y - moon[1]) < 150: continue
        if any(math.hypot(x - px, y - py) < 22 for px, py in placed): continue
        placed.append((x, y))
        fade = 1 - y / H
        r = rnd.choice([1.2, 1.5, 1.8, 2.2, 2.6]) * (0.7 + 0.5 * fade)
        col = rnd.choice(['#fff3dc', '#ffffff', '#cfd8ff', '#ffe6b8'])
        s.circle(x, y, r, col, opacity=0.35 + 0.6 * fade * rnd.uniform(0.6, 1.0))
    # the bright ones; those high above the trees twinkle, each its own
    # sprite (star_bright, placed by the stage skin), the rest stay still
    for i, (x, y) in enumerate(BRIGHT_STARS):
        if i in TWINKLING_STARS: continue
        bright_star(s, x, y, BRIGHT_STAR_R[i], BRIGHT_STAR_COL[i % 4])
    s.save('Stage/stars.svg')

BRIGHT_STARS = [(120, 150), (330, 90), (560, 210), (960, 120), (210, 430), (470, 520), (1010, 560),
                (90, 760), (690, 700), (380, 900), (930, 860)]
BRIGHT_STAR_R = [22, 16, 26, 18, 14, 20, 16, 18, 14, 12, 13]
BRIGHT_STAR_COL = ['#fff3dc', '#dfe6ff', '#fff3dc', '#ffe6b8']
TWINKLING_STARS = range(5)

def bright_star(s, x, y, r, col):
    s.glow(x, y, r * 1.6, col, 0.35, mid=0.25)
    s.path(star4(x, y, r, 0.14), col, opacity=0.9)
    s.path(star4(x, y, r * 0.55, 0.18, rot=45), col, opacity=0.55)
    s.circle(x, y, r * 0.16, '#ffffff')

def star_bright():
    """One twinkling star of radius 26 on a 96 square, white: the skin tints
    and sizes each one."""
    s = Svg(96, 96)
    bright_star(s, 48, 48, 26, '#ffffff')
    s.save('Stage/star_bright.svg')

def moon():
    s = Svg(320, 320)
    s.glow(160, 160, 160, '#cfd2ff', 0.28, mid=0.3)
    s.glow(160, 160, 100, '#fff3dc', 0.35, mid=0.5)
    s.circle(160, 160, 62, s.rad(140, 140, 80, [(0, '#fffaf0'), (0.7, '#f3e8cf'), (1, '#d9cdb4')]))
    rnd = random.Random(3)
    for cx, cy, r in [(138, 138, 14), (182, 150, 9), (165, 190, 16), (130, 180, 7), (188, 120, 6), (150, 112, 5)]:
        s.path(blob(cx, cy, r, r * 0.85, rnd, 7, 0.12), '#c9bc9f', opacity=0.45)
        s.path(blob(cx + r * 0.2, cy + r * 0.25, r * 0.7, r * 0.55, rnd, 6, 0.1), '#fffaf0', opacity=0.35)
    # a soft terminator on the lower right
    s.circle(160, 160, 62, s.rad(110, 110, 150, [(0, '#ffffff', 0), (0.62, '#ffffff', 0), (1, '#6a6a9a', 0.45)]))
    s.save('Stage/moon.svg')

def pine(x, base, h, w, rnd, tiers=None):
    """A fir silhouette as a polygon: stacked tiers of boughs with drooping tips."""
    tiers = tiers or rnd.randint(4, 6)
    top = base - h
    crown = h * 0.9
    left, right = [], []
    for i in range(tiers):
        t1 = (i + 1) / tiers
        y_tip = top + crown * (0.1 + 0.9 * t1)
        tier_h = crown * 0.9 / tiers
        hw = w / 2 * (0.22 + 0.78 * t1)
        for side, lst in ((-1, left), (1, right)):
            k = rnd.uniform(0.88, 1.1)
            lst.append((x + side * hw * k, y_tip + rnd.uniform(-3, 3)))
            if i < tiers - 1:
                lst.append((x + side * hw * 0.42, y_tip - tier_h * 0.18))
    trunk = max(3, w * 0.06)
    pts = [(x, top)] + right + [(x + trunk, right[-1][1] - 2), (x + trunk, base + 60), (x - trunk, base + 60),
                                (x - trunk, left[-1][1] - 2)] + left[::-1]
    return pts

def round_tree(x, base, h, w, rnd):
    pts = []
    n = 11
    cy = base - h * 0.58
    for i in range(n):
        a = math.pi + math.pi * i / (n - 1)
        k = rnd.uniform(0.85, 1.1)
        pts.append((x + math.cos(a) * w / 2 * k, cy + math.sin(a) * h * 0.45 * k))
    d = smooth_open(pts)
    d += 'L%s %s L%s %s Z' % (f(x + w * 0.45), f(base + 40), f(x - w * 0.45), f(base + 40))
    return d

def trees_far():
    W, H = 1080, 520
    s = Svg(W, H)
    rnd = random.Random(11)
    haze = s.lin(0, 150, 0, H, [(0, '#342c6c'), (1, '#302966')])
    x = -10
    while x < W + 20:
        hh = rnd.uniform(70, 170)
        s.poly(pine(x, 340 + rnd.uniform(-14, 14), hh, hh * rnd.uniform(0.32, 0.42), rnd), haze)
        x += rnd.uniform(16, 34)
    s.rect(0, 335, W, H - 335, haze)
    s.rect(0, 240, W, 280, s.lin(0, 240, 0, 400, [(0, '#4a3c7e', 0), (1, '#4a3c7e', 0.35)]))
    body = s.lin(0, 150, 0, H, [(0, '#2e2762'), (0.6, '#2b245c'), (1, '#282256')])
    s.path('M0 %d C200 390 380 410 540 405 C720 400 880 385 1080 400 L1080 %d L0 %d Z' % (H, H, H), body)
    x = -20
    while x < W + 30:
        h = rnd.uniform(150, 240) * (1.2 if x < 220 or x > 860 else 0.85)
        if rnd.random() < 0.2:
            s.path(round_tree(x, 430, h * 0.6, rnd.uniform(70, 110), rnd), body)
        else:
            s.poly(pine(x, 430 + rnd.uniform(-12, 12), h, h * rnd.uniform(0.34, 0.42), rnd), body)
        x += rnd.uniform(24, 44)
    # mist between the far line and the clearing
    s.rect(0, 380, W, 140, s.lin(0, 380, 0, H, [(0, '#4a3c7e', 0), (1, '#4a3c7e', 0.4)]))
    s.save('Stage/trees_far.svg')

def trees_near():
    W, H = 1080, 760
    s = Svg(W, H)
    rnd = random.Random(5)
    # firelight from the clearing below tints the lower trunks and boughs
    body = s.rad(540, 860, 640, [(0, '#5a3448'), (0.45, '#2e2250'), (0.75, '#1e1a44'), (1, '#1b1740')], sy=0.7)
    s.path('M0 %d L0 560 C160 590 300 640 540 650 C780 640 920 590 1080 560 L1080 %d Z' % (H, H), body)
    layout = [(-30, 690, 640, 0.42), (70, 700, 560, 0.4), (160, 700, 430, 0.4), (250, 690, 300, 0.42),
              (1110, 690, 650, 0.42), (1010, 700, 580, 0.4), (925, 700, 440, 0.4), (835, 690, 310, 0.42)]
    for x, base, h, k in layout:
        s.poly(pine(x, base, h, h * k, rnd, tiers=6 if h > 500 else 5), body)
    # low bushes across the middle
    for x in range(300, 800, 42):
        s.path(round_tree(x + rnd.uniform(-10, 10), 690, rnd.uniform(60, 110), rnd.uniform(70, 110), rnd), body)
    s.save('Stage/trees_near.svg')

PIT = (540, 410)   # fire pit centre in ground coordinates

def ground():
    W, H = 1080, 900
    s = Svg(W, H)
    rnd = random.Random(21)
    top = 'M0 70 C140 40 300 55 420 44 C560 32 700 50 820 42 C930 36 1010 52 1080 46 L1080 %d L0 %d Z' % (H, H)
    s.path(top, s.lin(0, 40, 0, H, [(0, '#28214f'), (0.45, '#221c45'), (1, '#120f2a')]))
    # firelit earth around the pit
    s.path(top, s.rad(PIT[0], PIT[1], 560, [(0, '#a2603e', 0.95), (0.25, '#7a4a40', 0.8), (0.55, '#4a3448', 0.45),
                                            (1, '#2a2250', 0)], sy=0.58))
    # the trodden clearing
    s.ellipse(PIT[0], PIT[1] + 20, 400, 170, s.rad(PIT[0], PIT[1] + 20, 400,
              [(0, '#c07a4c', 0.35), (0.6, '#8a5a48', 0.25), (1, '#6a4a50', 0)], sy=170 / 400))
    # pebbles, warmer near the fire
    for _ in range(34):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(0.3, 1.0) ** 0.8
        x = PIT[0] + math.cos(a) * d * 560
        y = PIT[1] + math.sin(a) * d * 330 + 20
        if not (0 < x < W and 80 < y < H - 20): continue
        near = max(0.0, 1 - d)
        r = rnd.uniform(6, 13) * (0.8 + y / H * 0.5)
        base = mix('#2c2650', '#8a5a48', near)
        s.ellipse(x, y + r * 0.25, r * 1.1, r * 0.35, '#0e0b22', opacity=0.35)
        s.path(blob(x, y, r, r * 0.6, rnd, 6, 0.15), base)
        s.path(blob(x - r * 0.1, y - r * 0.2, r * 0.6, r * 0.28, rnd, 5, 0.1), mix(base, '#ffb468', 0.4 * near + 0.05),
               opacity=0.8)
    # grass tufts: dark away from the fire, lit tips nearer it
    for _ in range(90):
        x = rnd.uniform(0, W)
        y = rnd.uniform(60, H - 10)
        dx, dy = (x - PIT[0]) / 560, (y - PIT[1]) / 330
        dist = math.hypot(dx, dy)
        if dist < 0.62: continue
        near = max(0.0, 1.2 - dist)
        sc = 0.7 + y / H * 0.9
        col = mix('#1c1840', '#5a4048', near)
        tip = mix('#2a2456', '#d08a50', near * 0.8)
        d = ''
        for j in range(rnd.randint(4, 7)):
            bx = x + rnd.uniform(-9, 9) * sc
            lean = rnd.uniform(-12, 12) * sc
            hh = rnd.uniform(14, 30) * sc
            d += 'M%s %s Q%s %s %s %s Q%s %s %s %sZ' % (f(bx - 3 * sc), f(y), f(bx + lean * 0.3), f(y - hh * 0.6),
                                                       f(bx + lean), f(y - hh), f(bx + lean * 0.2), f(y - hh * 0.5),
                                                       f(bx + 3 * sc), f(y))
        s.path(d, s.lin(0, y - 30 * sc, 0, y, [(0, tip), (1, col)]))
    # darker foreground, where the buttons sit
    s.rect(0, 600, W, 300, s.lin(0, 600, 0, H, [(0, '#0b0920', 0), (1, '#0b0920', 0.7)]))
    s.save('Stage/ground.svg')

STONE_CX, STONE_CY, STONE_RX, STONE_RY = 260, 128, 200, 82

def stone_layout():
    rnd = random.Random(4)
    stones = []
    n = 15
    for i in range(n):
        a = 2 * math.pi * i / n + 0.1
        x = STONE_CX + math.cos(a) * STONE_RX
        y = STONE_CY + math.sin(a) * STONE_RY
        front = math.sin(a)
        size = 1 + 0.35 * front   # nearer stones look bigger
        rx = rnd.uniform(34, 44) * size
        ry = rnd.uniform(24, 30) * size
        stones.append((front, x, y, rx, ry, random.Random(i * 13 + 1)))
    stones.sort(key=lambda t: t[2])
    return stones

def draw_stone(s, x, y, rx, ry, rnd, light):
    s.ellipse(x, y + ry * 0.7, rx * 1.05, ry * 0.38, '#0a0818', opacity=0.5)
    s.path(blob(x, y, rx, ry, rnd, 8, 0.12), light)
    # the lit top facing the fire
    s.path(blob(x, y - ry * 0.35, rx * 0.78, ry * 0.45, rnd, 7, 0.12), s.rad(STONE_CX, STONE_CY, 240,
           [(0, '#ffc48a', 0.9), (0.55, '#e08a5a', 0.55), (0.85, '#8a6a8a', 0.2), (1, '#6a6a9a', 0)], sy=0.45))
    s.path(blob(x - rx * 0.25, y - ry * 0.5, rx * 0.3, ry * 0.14, rnd, 5, 0.1), '#ffffff', opacity=0.12)

def stone_ring(front_only=False):
    s = Svg(520, 260)
    light = s.rad(STONE_CX, STONE_CY, 270, [(0, '#a8684a'), (0.5, '#6a5056'), (0.75, '#454260'), (1, '#2c2a46')], sy=0.5)
    if not front_only:
        # ash bed of the pit
        s.ellipse(STONE_CX, STONE_CY + 4, 185, 72, '#140f20')
        s.ellipse(STONE_CX, STONE_CY + 4, 170, 64, s.rad(STONE_CX, STONE_CY, 170,
                  [(0, '#6a3a2e'), (0.45, '#3a2530'), (1, '#1a1424')], sy=64 / 170))
        rnd = random.Random(9)
        for _ in range(40):
            a = rnd.uniform(0, 2 * math.pi); d = rnd.uniform(0.2, 0.9)
            s.circle(STONE_CX + math.cos(a) * d * 150, STONE_CY + math.sin(a) * d * 56 + 4, rnd.uniform(1.5, 3.5),
                     rnd.choice(['#8a7a80', '#5a4a58', '#a08a80']), opacity=0.55)
    for front, x, y, rx, ry, rnd in stone_layout():
        if front_only and front < 0.25: continue
        draw_stone(s, x, y, rx, ry, rnd, light)
    s.save('Stage/stone_ring_front.svg' if front_only else 'Stage/stone_ring.svg')

def log_shape(s, x1, y1, x2, y2, r, rnd, bark='#5a3a26', end_at_1=True, char=0.45):
    ang = math.atan2(y2 - y1, x2 - x1)
    L = math.hypot(x2 - x1, y2 - y1)
    deg = math.degrees(ang)
    s.g(transform='translate(%s %s) rotate(%s)' % (f(x1), f(y1), f(deg)))
    s.ellipse(L / 2, r * 0.9, L / 2 + r * 0.3, r * 0.45, '#0a0818', opacity=0.4)
    s.rect(0, -r, L, 2 * r, s.lin(0, -r, 0, r, [(0, lit(bark, 0.55)), (0.35, bark), (1, shade(bark, 0.5))]), rx=r * 0.5)
    # charred, glowing end toward the centre
    s.rect(L * (1 - char), -r, L * char, 2 * r, s.lin(L * (1 - char), 0, L, 0,
           [(0, '#1e1418', 0), (0.3, '#1e1418', 0.9), (1, '#2a1612')]), rx=r * 0.5)
    for i in range(4):
        cx = L * (1 - char * rnd.uniform(0.1, 0.8))
        s.path('M%s %s l%s %s l%s %s' % (f(cx), f(-r * 0.5), f(rnd.uniform(-6, 6)), f(r * 0.5), f(rnd.uniform(-6, 6)),
               f(r * 0.5)), stroke='#ff8a3c', stroke_width=2.2, stroke_linecap='round', opacity=0.8)
    s.ellipse(L - r * 0.2, 0, r * 0.35, r * 0.95, '#ff7a34', opacity=0.75)
    # bark grain
    for i in range(3):
        yy = rnd.uniform(-r * 0.6, r * 0.6)
        s.path('M%s %s q%s %s %s 0' % (f(r * 0.8), f(yy), f(L * 0.2), f(rnd.uniform(-3, 3)), f(L * 0.4)),
               stroke=shade(bark, 0.6), stroke_width=2, opacity=0.6, stroke_linecap='round')
    # sawn end with rings
    s.ellipse(0, 0, r * 0.42, r * 0.98, '#c8925e')
    s.ellipse(0, 0, r * 0.42, r * 0.98, 'none', stroke=shade(bark, 0.3), stroke_width=3)
    s.ellipse(0, 0, r * 0.27, r * 0.62, 'none', stroke='#9a6a42', stroke_width=1.6)
    s.ellipse(0, 0, r * 0.12, r * 0.28, '#9a6a42')
    s.end()

def logs():
    s = Svg(380, 220)
    rnd = random.Random(2)
    cx, cy = 190, 120
    s.glow(cx, cy + 10, 150, '#ff7a34', 0.45, mid=0.3, sy=0.45)
    log_shape(s, 40, 60, cx + 10, cy + 5, 19, rnd, '#5a3a26')
    log_shape(s, 340, 62, cx - 10, cy + 4, 18, rnd, '#624030')
    log_shape(s, 30, 170, cx + 5, cy + 2, 21, rnd, '#5e3c28')
    log_shape(s, 350, 172, cx - 5, cy + 3, 20, rnd, '#553522')
    # embers in the heart
    for _ in range(14):
        a = rnd.uniform(0, 2 * math.pi); d = rnd.uniform(0, 1)
        x, y = cx + math.cos(a) * d * 48, cy + math.sin(a) * d * 20 + 6
        s.glow(x, y, rnd.uniform(7, 12), '#ffb04a', 0.8, mid=0.3)
        s.circle(x, y, rnd.uniform(1.5, 3), '#ffe6a0')
    s.save('Stage/logs.svg')

def fire_glow():
    # A smooth glow: drawn from one small raster at every size.
    s = Svg(256, 256, 1000, 1000)
    s.circle(500, 500, 500, s.rad(500, 500, 500, [(0, '#ffe2a0', 0.75), (0.12, '#ffd27a', 0.55), (0.3, '#ff9a3c', 0.32),
                                                  (0.55, '#e2452b', 0.13), (0.8, '#a02a3a', 0.05), (1, '#7a1a3a', 0)]))
    s.save('Stage/fire_glow.svg')

def fire_pit_out():
    s = Svg(380, 220)
    rnd = random.Random(8)
    cx, cy = 190, 120
    s.ellipse(cx, cy + 8, 150, 58, s.rad(cx, cy + 8, 150, [(0, '#6e6870'), (0.6, '#4a4450'), (1, '#2a2432', 0)], sy=58 / 150))
    for ang, ln, r in [(200, 150, 17), (-20, 150, 16), (150, 140, 18), (30, 140, 18)]:
        a = math.radians(ang)
        x1 = cx + math.cos(a) * ln; y1 = cy + math.sin(a) * ln * 0.42 + 4
        g = s.lin(0, -r, 0, r, [(0, '#5a5058'), (0.4, '#2a2228'), (1, '#141016')])
        d = math.degrees(math.atan2(cy - y1, cx - x1))
        L = math.hypot(cx - x1, cy - y1) * 0.92
        s.g(transform='translate(%s %s) rotate(%s)' % (f(x1), f(y1), f(d)))
        s.rect(0, -r, L, 2 * r, g, rx=r * 0.5)
        for k in range(5):
            xx = rnd.uniform(r, L - r)
            s.path('M%s %s l%s %s' % (f(xx), f(-r * 0.8), f(rnd.uniform(-4, 4)), f(r * 0.9)),
                   stroke='#0a080c', stroke_width=2, stroke_linecap='round', opacity=0.7)
        s.rect(r * 0.6, -r * 0.95, L - r * 1.2, r * 0.5, '#9a949c', rx=r * 0.25, opacity=0.45)
        s.ellipse(0, 0, r * 0.4, r * 0.95, '#4a3a34')
        s.ellipse(0, 0, r * 0.22, r * 0.55, 'none', stroke='#2a2024', stroke_width=1.5)
        s.end()
    # ash heap and a few dying embers
    s.path(blob(cx, cy + 6, 70, 26, rnd, 9, 0.15), s.rad(cx, cy, 80, [(0, '#a8a2a8'), (1, '#6a646e')], sy=0.4))
    for _ in range(30):
        a = rnd.uniform(0, 2 * math.pi); d = rnd.uniform(0, 1)
        s.circle(cx + math.cos(a) * d * 80, cy + 6 + math.sin(a) * d * 28, rnd.uniform(1, 3),
                 rnd.choice(['#d0cad0', '#4a444e', '#8a848e']), opacity=0.7)
    for x, y, r in [(172, 128, 9), (205, 120, 7), (190, 134, 6), (222, 132, 5), (160, 118, 5)]:
        s.glow(x, y, r * 2.2, '#e2452b', 0.55, mid=0.3)
        s.circle(x, y, r * 0.35, '#ff9a3c', opacity=0.9)
    # a thin thread of smoke
    s.path('M192 112 C180 90 206 74 194 52 C184 34 204 22 198 6', stroke='#9a94a8', stroke_width=5,
           stroke_linecap='round', opacity=0.25)
    s.save('Stage/fire_pit_out.svg')

def smoke():
    s = Svg(256, 256)
    rnd = random.Random(6)
    for cx, cy, r, op in [(128, 140, 90, 0.5), (92, 120, 62, 0.45), (160, 108, 66, 0.45), (128, 92, 58, 0.4),
                          (100, 160, 50, 0.35), (165, 160, 52, 0.35)]:
        s.circle(cx, cy, r, s.rad(cx - r * 0.15, cy - r * 0.2, r, [(0, '#d8d4e4', op), (0.55, '#aaa4bc', op * 0.55),
                                                                   (1, '#8a84a0', 0)]))
    s.save('Stage/smoke.svg')

# --- flames: all in the same 300x480 box, anchored at the bottom centre (150, 470)

FLAME_OUTER = ('M150 472 C78 472 34 428 36 360 C38 300 72 262 84 214 C92 182 84 158 70 120 '
               'C104 142 122 174 124 214 C130 160 124 96 152 16 C176 84 190 130 186 188 '
               'C200 164 212 146 232 112 C246 160 238 208 236 238 C252 222 262 206 266 190 '
               'C280 248 268 306 262 350 C258 428 218 472 150 472 Z')
FLAME_MID = ('M150 470 C96 470 66 434 68 380 C70 330 98 300 106 258 C112 230 106 208 98 182 '
             'C122 198 134 222 136 250 C142 210 140 160 158 104 C174 156 184 196 180 246 '
             'C192 230 200 214 206 190 C222 240 222 286 220 320 C232 350 236 370 232 392 '
             'C226 440 196 470 150 470 Z')
FLAME_CORE = ('M150 468 C114 468 96 442 98 404 C100 366 122 340 132 306 C138 282 134 262 130 246 '
              'C150 262 162 290 164 318 C170 300 174 284 174 266 C190 300 200 340 200 378 '
              'C202 436 182 468 150 468 Z')

def flame_file(name, d, stops, inner=None):
    s = Svg(300, 480)
    s.path(d, s.lin(0, 20, 0, 472, stops))
    if inner:
        s.path(d, s.rad(150, 430, 260, inner, sy=1.2))
    s.save('Stage/%s.svg' % name)

def flames():
    flame_file('flame_outer', FLAME_OUTER, [(0, '#ff8a3c', 0.85), (0.35, '#f2622e'), (0.8, '#e2452b'), (1, '#c8362a')],
               [(0, '#ff9a3c', 0.6), (0.6, '#ff7a34', 0.25), (1, '#e2452b', 0)])
    flame_file('flame_mid', FLAME_MID, [(0, '#ffc25a', 0.9), (0.4, '#ffa844'), (1, '#ff8a34')],
               [(0, '#ffd27a', 0.7), (0.6, '#ffbe5a', 0.3), (1, '#ff9a3c', 0)])
    flame_file('flame_core', FLAME_CORE, [(0, '#fff1c4', 0.95), (0.5, '#ffe9a8'), (1, '#ffd27a')],
               [(0, '#ffffff', 0.8), (0.5, '#fff6d8', 0.4), (1, '#ffe9a8', 0)])
    s = Svg(120, 240)
    d = 'M60 236 C30 236 18 214 20 188 C24 150 46 126 52 90 C56 64 50 40 44 8 C76 40 96 90 100 140 C104 200 92 236 60 236 Z'
    s.path(d, s.lin(0, 8, 0, 236, [(0, '#ffd27a', 0.85), (0.45, '#ff9a3c'), (1, '#e2452b')]))
    s.path('M62 228 C46 228 40 214 42 198 C44 176 56 160 60 138 C74 162 82 186 80 204 C80 220 74 228 62 228 Z',
           s.lin(0, 138, 0, 228, [(0, '#ffe9a8', 0.9), (1, '#fff3dc')]))
    s.save('Stage/flame_tongue.svg')

def all():
    sky(); stars(); star_bright(); moon(); trees_far(); trees_near(); ground()
    stone_ring(); stone_ring(front_only=True); logs(); fire_glow(); fire_pit_out(); smoke(); flames()

if __name__ == '__main__':
    all()
