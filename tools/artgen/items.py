from common import *

def side(s, x0, x1, base, lit_from, k_lit=0.5, k_sh=0.5):
    """Horizontal light across a shape: warm on the side toward the fire."""
    a, b = (x1, x0) if lit_from == 'right' else (x0, x1)
    return s.lin(a, 0, b, 0, [(0, lit(base, k_lit)), (0.4, base), (1, shade(base, k_sh))])

def base(s, cx=150, w=100, y=276, lit_from='left'):
    s.ellipse(cx, y, w, w * 0.16, s.rad(cx, y, w, [(0, '#07051a', 0.55), (0.6, '#07051a', 0.3), (1, '#07051a', 0)], sy=0.16))
    # the fire's light on the ground beside the item
    gx = cx - w * 0.9 if lit_from == 'left' else cx + w * 0.9
    s.ellipse(gx, y, w * 0.6, w * 0.12, s.rad(gx, y, w * 0.6, [(0, '#ff9a3c', 0.22), (1, '#ff9a3c', 0)], sy=0.2))

def lantern():
    s = Svg(300, 300); L = 'left'
    base(s, 150, 80, 272, L)
    s.glow(150, 175, 140, '#ffd27a', 0.4, mid=0.3)
    # handle
    s.path('M118 100 C118 40 182 40 182 100', stroke='#2a2230', stroke_width=7, stroke_linecap='round')
    # glass with the flame
    s.rect(114, 128, 72, 96, s.rad(150, 190, 70, [(0, '#fff6d8'), (0.4, '#ffd27a'), (1, '#ff9a3c')]), rx=14)
    s.path('M150 208 C138 208 134 196 140 184 C144 176 148 168 150 156 C156 170 164 180 162 194 C162 204 156 208 150 208 Z',
           '#fffaf0')
    for x in (126, 150, 174):
        s.line(x, 130, x, 222, '#3a2a30', 4, opacity=0.8)
    s.rect(118, 134, 10, 80, '#ffffff', rx=5, opacity=0.35)
    # cap and base
    s.path('M102 132 L198 132 L182 102 L118 102 Z', side(s, 102, 198, '#b83a2c', L), stroke='#5a1a18', stroke_width=3,
           stroke_linejoin='round')
    s.rect(136, 90, 28, 14, side(s, 136, 164, '#9a2e24', L), rx=5)
    s.rect(104, 222, 92, 42, side(s, 104, 196, '#b83a2c', L), rx=10, stroke='#5a1a18', stroke_width=3)
    s.rect(110, 228, 80, 8, '#ffb060', rx=4, opacity=0.35)
    s.rect(196, 236, 12, 14, '#7a2a22', rx=3)
    s.save('Item/lantern.svg')

def tent():
    s = Svg(300, 300); R = 'right'
    base(s, 150, 135, 268, R)
    fab = '#3d8d7d'
    # back roof plane, in shadow
    s.poly([(96, 62), (196, 86), (112, 266), (14, 240)], s.lin(14, 0, 196, 0, [(0, shade(fab, 0.62)), (1, shade(fab, 0.35))]))
    # front face, toward the fire
    s.poly([(196, 86), (112, 266), (290, 262)], s.lin(112, 0, 290, 0, [(0, shade(fab, 0.2)), (0.6, fab), (1, lit(fab, 0.5))]))
    # door: open, warm inside
    s.poly([(198, 118), (162, 265), (236, 263)], s.rad(200, 240, 80, [(0, '#6a3a2a'), (1, '#1a1226')]))
    s.path('M198 118 L236 263 L252 262 C236 220 214 170 198 118 Z', lit(fab, 0.25))
    s.path('M198 118 L162 265 L150 265 C170 210 184 160 198 118 Z', shade(fab, 0.1))
    # seams, ridge, ropes, pegs
    s.line(96, 62, 196, 86, '#1c3a36', 5)
    s.line(196, 86, 112, 266, '#1c3a36', 3, opacity=0.6)
    s.line(196, 86, 290, 262, lit('#1c3a36', 0.4), 3, opacity=0.7)
    s.line(196, 86, 298, 180, '#d8c8a8', 2, opacity=0.7)
    s.line(96, 62, 4, 150, '#d8c8a8', 2, opacity=0.45)
    s.line(296, 178, 298, 190, '#8a6a4a', 4)
    s.rect(186, 78, 20, 12, '#e8a040', rx=4)
    s.save('Item/tent.svg')

def kettle():
    s = Svg(300, 300); L = 'left'
    base(s, 150, 110, 274, L)
    stick = '#6a4630'
    s.line(152, 36, 152, 262, shade(stick, 0.4), 9)                 # back leg
    # chain and kettle
    s.path('M150 44 L150 118', stroke='#4a4450', stroke_width=4, stroke_dasharray='6 4')
    s.path('M112 150 C112 112 188 112 188 150', stroke='#2a2634', stroke_width=5)
    body = side(s, 96, 204, '#2c5a8a', L, 0.55)
    s.path('M104 226 C92 190 104 152 150 148 C196 152 208 190 196 226 C190 240 110 240 104 226 Z', body,
           stroke='#142a44', stroke_width=3)
    s.path('M104 196 C84 190 70 170 62 150 L70 146 C82 164 94 176 108 180 Z', side(s, 62, 108, '#2c5a8a', L, 0.6))
    s.ellipse(150, 150, 38, 10, shade('#2c5a8a', 0.2), stroke='#142a44', stroke_width=3)
    s.circle(150, 139, 7, '#1c3a5a')
    s.path('M112 178 C116 198 116 212 112 222', stroke='#ffffff', stroke_width=6, stroke_linecap='round', opacity=0.25)
    s.path('M112 178 C114 190 115 200 114 210', stroke='#ffc080', stroke_width=4, stroke_linecap='round', opacity=0.5)
    # steam
    for cx, cy, r, op in [(60, 126, 12, 0.35), (52, 100, 16, 0.25), (62, 70, 20, 0.16)]:
        s.glow(cx, cy, r, '#e8e4f4', op, mid=0.6)
    # front legs, lit on their fire side
    s.line(152, 36, 72, 272, side(s, 60, 160, stick, L, 0.6), 10)
    s.line(152, 36, 236, 270, side(s, 140, 240, stick, L, 0.3), 10)
    s.path('M140 46 L164 46 L152 30 Z', '#c89a6a')
    s.path('M138 50 C146 40 158 40 166 50', stroke='#d8c8a8', stroke_width=4)
    s.save('Item/kettle.svg')

def guitar():
    s = Svg(300, 300); R = 'right'
    base(s, 150, 115, 274, R)
    # a rock to lean on
    rnd = random.Random(4)
    s.path(blob(236, 252, 46, 26, rnd, 8, 0.1), side(s, 190, 282, '#4a4866', R, 0.55))
    s.g(transform='rotate(18 120 270)')
    wood = '#d08a40'
    s.rect(112, 30, 18, 150, side(s, 112, 130, '#6a3e22', R), rx=4)             # neck
    s.path('M108 34 L134 34 L138 6 L104 6 Z', '#3a2218')                          # head
    for y in (12, 20, 28):
        s.circle(102, y, 3.5, '#d8c8a8'); s.circle(140, y, 3.5, '#d8c8a8')
    body = 'M121 112 C86 112 80 146 94 168 C72 184 64 214 74 238 C86 266 156 266 168 238 C178 214 170 184 148 168 ' \
           'C162 146 156 112 121 112 Z'
    s.path(body, side(s, 70, 172, wood, R, 0.5), stroke='#5a3018', stroke_width=4)
    s.circle(121, 190, 16, '#2a1610')
    s.circle(121, 190, 21, 'none', stroke='#7a4a22', stroke_width=3)
    s.rect(104, 226, 34, 8, '#3a2218', rx=3)
    for dx in (-5, -1.7, 1.7, 5):
        s.line(121 + dx, 8, 121 + dx, 230, '#f0e6d0', 1, opacity=0.8)
    s.path('M150 130 C162 150 160 160 150 170', stroke='#ffd09a', stroke_width=5, stroke_linecap='round', opacity=0.5)
    s.end()
    s.save('Item/guitar.svg')

def camp_chair():
    s = Svg(300, 300); R = 'right'
    base(s, 150, 115, 274, R)
    metal, cloth = '#4a4a5e', '#c0443a'
    s.line(90, 150, 210, 270, shade(metal, 0.4), 7)                 # far legs
    s.line(210, 150, 100, 262, shade(metal, 0.4), 7)
    s.poly([(98, 62), (214, 76), (210, 160), (96, 150)], side(s, 96, 214, shade(cloth, 0.25), R, 0.5))   # back rest
    s.line(120, 70, 118, 150, shade(cloth, 0.5), 3, opacity=0.5)
    s.line(190, 74, 188, 156, shade(cloth, 0.5), 3, opacity=0.5)
    s.poly([(86, 168), (234, 176), (204, 198), (66, 188)], side(s, 66, 234, cloth, R, 0.55))            # seat
    s.line(88, 150, 190, 270, side(s, 80, 200, metal, R, 0.5), 8)     # near legs
    s.line(232, 160, 78, 272, side(s, 70, 240, metal, R, 0.6), 8)
    s.line(72, 150, 238, 160, side(s, 70, 240, '#6a6a7e', R, 0.6), 8)  # arm rests
    s.line(98, 60, 214, 74, side(s, 96, 214, metal, R, 0.5), 6)
    s.line(66, 188, 96, 62, metal, 6)
    s.line(204, 198, 214, 74, side(s, 200, 220, metal, R, 0.6), 6)
    s.ellipse(244, 156, 12, 5, '#2a2a36')
    s.save('Item/camp_chair.svg')

def backpack():
    s = Svg(300, 300); L = 'left'
    base(s, 150, 95, 272, L)
    green = '#557f40'
    s.path('M104 256 C92 256 88 240 90 210 C92 160 96 120 108 100 L192 100 C204 120 210 160 210 210 C212 240 208 256 196 256 Z',
           side(s, 88, 212, green, L, 0.5), stroke='#23361c', stroke_width=3)
    s.path('M112 180 L188 180 C194 214 192 246 180 248 L120 248 C108 246 106 214 112 180 Z',
           side(s, 106, 194, shade(green, 0.15), L, 0.5), stroke='#23361c', stroke_width=3)
    s.line(118, 196, 182, 196, '#23361c', 3, opacity=0.6)
    s.rect(140, 190, 20, 12, '#d8b060', rx=3)
    # top flap and bed roll
    s.path('M104 110 C104 90 196 90 196 110 L192 146 C170 156 130 156 108 146 Z', side(s, 104, 196, lit(green, 0.1), L, 0.5),
           stroke='#23361c', stroke_width=3)
    s.rect(138, 138, 24, 26, '#d8b060', rx=4)
    s.rect(88, 62, 124, 40, side(s, 88, 212, '#b8643a', L, 0.5), rx=20)
    s.ellipse(98, 82, 12, 20, lit('#d88a5a', 0.4))
    s.ellipse(98, 82, 6, 11, 'none', stroke='#8a4a2a', stroke_width=2)
    s.line(128, 62, 128, 102, '#3a2a20', 5, cap='butt')
    s.line(176, 62, 176, 102, '#3a2a20', 5, cap='butt')
    # side strap
    s.path('M206 130 C222 160 222 210 206 240', stroke='#2a3a20', stroke_width=7, stroke_linecap='round')
    s.save('Item/backpack.svg')

def sleeping_bag():
    s = Svg(300, 300); L = 'left'
    base(s, 160, 120, 270, L)
    c = '#4d58b4'
    s.rect(70, 168, 190, 100, side(s, 70, 260, c, L, 0.45), rx=46)
    s.rect(80, 176, 170, 22, '#ffffff', rx=11, opacity=0.1)
    for x in (130, 200):
        s.rect(x, 164, 14, 108, side(s, 70, 260, '#2a2a3a', L, 0.5), rx=3)
        s.rect(x - 2, 210, 18, 14, '#c8a060', rx=3)
    # rolled end with the lining spiral, toward the fire
    s.ellipse(84, 218, 36, 50, lit(c, 0.3), stroke=shade(c, 0.4), stroke_width=3)
    for i, k in enumerate((0.78, 0.56, 0.36, 0.18)):
        s.ellipse(84 + (1 - k) * 6, 218 + (1 - k) * 4, 36 * k, 50 * k, '#f0c870' if i % 2 == 0 else lit(c, 0.2 + 0.1 * i),
                  stroke=shade(c, 0.3), stroke_width=2)
    s.save('Item/sleeping_bag.svg')

def marshmallow_stick():
    s = Svg(300, 300); R = 'right'
    base(s, 150, 100, 272, R)
    rnd = random.Random(9)
    s.path(blob(170, 252, 34, 18, rnd, 7, 0.12), side(s, 136, 204, '#4a4866', R, 0.55))
    s.path('M70 270 C120 200 180 130 262 72', stroke=side(s, 70, 262, '#7a5232', R, 0.4), stroke_width=7, stroke_linecap='round')
    s.path('M232 94 L250 78', stroke='#c8a070', stroke_width=4, stroke_linecap='round')
    # the toasted marshmallow
    s.g(transform='rotate(-36 262 72)')
    s.rect(244, 58, 40, 30, s.lin(244, 0, 284, 0, [(0, '#f6ead8'), (0.5, '#e8b870'), (1, '#b86a32')]), rx=10)
    s.rect(248, 60, 14, 26, '#ffffff', rx=7, opacity=0.55)
    s.end()
    # a bag of spares
    s.path('M46 268 L54 208 L112 208 L120 268 Z', side(s, 46, 120, '#d8c8a8', R, 0.5))
    s.path('M54 208 L60 196 L106 196 L112 208 Z', '#bfae8e')
    s.rect(62, 226, 42, 22, '#e2452b', rx=6, opacity=0.85)
    for x, y in ((74, 188), (92, 190)):
        s.rect(x, y, 18, 14, '#f8f2e6', rx=5)
    s.save('Item/marshmallow_stick.svg')

def log_bench():
    s = Svg(300, 300); R = 'right'
    base(s, 150, 130, 270, R)
    bark = '#6a4630'
    for x in (70, 230):
        s.rect(x - 22, 200, 44, 68, side(s, x - 22, x + 22, shade(bark, 0.1), R), rx=8)
        s.ellipse(x, 200, 22, 7, '#c8925e')
    s.rect(26, 168, 248, 44, side(s, 26, 274, bark, R, 0.45), rx=20)
    s.rect(40, 170, 220, 10, '#d8a070', rx=5, opacity=0.5)
    s.ellipse(30, 190, 14, 22, '#c8925e', stroke=shade(bark, 0.3), stroke_width=3)
    s.ellipse(30, 190, 7, 11, 'none', stroke='#9a6a42', stroke_width=2)
    s.save('Item/log_bench.svg')

def umbrella():
    """A big canopy on a slanted pole staked beside the pit, tilted over the fire."""
    s = Svg(600, 500)
    foot = (150, 484)
    hub = (300, 120)
    tilt = math.degrees(math.atan2(hub[0] - foot[0], foot[1] - hub[1]))
    s.ellipse(foot[0], foot[1] + 4, 36, 7, '#07051a', opacity=0.45)
    s.line(foot[0], foot[1], hub[0], hub[1], s.lin(foot[0] - 8, 0, foot[0] + 8, 0, [(0, '#9a9aac'), (1, '#4a4a5a')]), 10)
    s.line(foot[0] - 16, foot[1], foot[0] + 16, foot[1], '#3a3a4a', 8)
    s.g(transform='rotate(%s %s %s)' % (f(tilt), f(hub[0]), f(hub[1])))
    # warm underside lit by the fire
    s.ellipse(300, 206, 262, 36, s.lin(0, 176, 0, 242, [(0, '#ffc27a'), (1, '#d0703a')]))
    for x in (120, 210, 390, 480):
        s.line(300, 128, x, 212, '#8a4a2a', 3, opacity=0.55)
    n = 8
    edge = [(40 + 520 * i / n, 200 + 18 * math.sin(math.pi * i / n)) for i in range(n + 1)]
    top = (300, 44)
    for i in range(n):
        (x0, y0), (x1, y1) = edge[i], edge[i + 1]
        col = '#c8432e' if i % 2 == 0 else '#f2e2c2'
        mx, my = (x0 + x1) / 2, max(y0, y1) + 18
        g = s.lin(0, 44, 0, 220, [(0, lit(col, 0.05)), (0.7, col), (1, lit(col, 0.35))])
        s.path('M%s %s L%s %s Q%s %s %s %s Z' % (f(top[0]), f(top[1]), f(x0), f(y0), f(mx), f(my), f(x1), f(y1)), g)
    for x, y in edge:
        s.line(300, 44, x, y, '#7a2a22', 2, opacity=0.45)
    s.path('M40 200 Q170 150 300 44 Q430 150 560 200', stroke='#ffffff', stroke_width=3, opacity=0.15)
    s.circle(300, 40, 9, '#d8c8a8')
    s.end()
    s.save('Item/umbrella.svg')

def all():
    lantern(); tent(); kettle(); guitar(); camp_chair(); backpack(); sleeping_bag(); marshmallow_stick(); log_bench(); umbrella()

if __name__ == '__main__':
    all()
