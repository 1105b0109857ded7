from common import *

def fx():
    s = Svg(64, 64)
    s.glow(32, 32, 32, '#ff9a3c', 0.55, mid=0.25)
    s.glow(32, 32, 14, '#ffd27a', 0.9, mid=0.5)
    s.circle(32, 32, 4.5, '#fff6dc')
    s.save('FX/spark.svg')

    s = Svg(48, 48)
    s.glow(24, 24, 24, '#e2452b', 0.5, mid=0.3)
    s.path(blob(24, 24, 6.5, 5, random.Random(1), 6, 0.2), '#ff8a34')
    s.circle(23, 23, 3, '#ffd27a')
    s.save('FX/ember.svg')

    s = Svg(16, 96)
    s.path('M8 2 C10 30 12 70 11.5 86 C11 93 5 93 4.5 86 C4 70 6 30 8 2 Z',
           s.lin(0, 2, 0, 94, [(0, '#c8d4ff', 0), (0.6, '#c8d4ff', 0.55), (1, '#eef2ff', 0.95)]))
    s.save('FX/rain_drop.svg')

    s = Svg(96, 48)
    s.ellipse(48, 34, 40, 10, 'none', stroke='#c8d4ff', stroke_width=3, opacity=0.7)
    s.ellipse(48, 34, 24, 5.5, 'none', stroke='#eef2ff', stroke_width=2, opacity=0.5)
    for x, y, r in [(30, 18, 3), (48, 10, 3.5), (66, 17, 3), (20, 26, 2), (76, 25, 2.2)]:
        s.circle(x, y, r, '#eef2ff', opacity=0.85)
    s.save('FX/splash.svg')

    s = Svg(800, 300)
    pts = [(120, 180, 62), (250, 118, 88), (420, 78, 112), (575, 112, 96), (695, 170, 76), (762, 248, 62)]
    d = 'M38 252'
    for x, y, r in pts:
        d += ' A%s %s 0 0 1 %s %s' % (f(r), f(r), f(x), f(y))
    d += ' C790 262 770 280 730 280 L80 280 C40 280 18 268 38 252 Z'
    s.ellipse(400, 284, 360, 16, '#0a0a1e', opacity=0.3)
    s.path(d, s.lin(0, 20, 0, 280, [(0, '#57547f'), (0.45, '#3c3a64'), (1, '#22203f')]))
    for cx, cy, r in [(190, 190, 60), (335, 140, 80), (500, 128, 80), (640, 175, 60)]:
        s.ellipse(cx, cy, r, r * 0.4, s.rad(cx, cy, r, [(0, '#7a78a6', 0.4), (1, '#7a78a6', 0)], sy=0.4))
    s.path('M90 262 C250 240 550 240 730 262', stroke='#1c1a36', stroke_width=14, stroke_linecap='round', opacity=0.5)
    s.save('FX/cloud.svg')

    s = Svg(200, 500)
    bolt = 'M118 4 L52 214 L100 214 L64 354 L92 354 L58 496 L160 300 L112 300 L150 170 L104 170 L150 4 Z'
    s.glow(100, 250, 190, '#b8c8ff', 0.3, mid=0.3, sx=0.55, sy=1.3)
    s.path(bolt, '#e4ecff', stroke='#9ab0ff', stroke_width=6, stroke_linejoin='round', opacity=0.95)
    s.path('M122 20 L74 198 L112 198 L84 330 L104 330', stroke='#ffffff', stroke_width=5, stroke_linejoin='round',
           stroke_linecap='round')
    s.save('FX/lightning.svg')

    s = Svg(128, 128)
    s.glow(64, 64, 64, '#ffe6a0', 0.45, mid=0.25)
    s.path(star4(64, 64, 60, 0.12), '#fff3dc')
    s.path(star4(64, 64, 30, 0.2, rot=45), '#ffd27a', opacity=0.8)
    s.circle(64, 64, 7, '#ffffff')
    s.save('FX/sparkle.svg')

    s = Svg(64, 64)
    s.circle(32, 32, 32, s.rad(32, 32, 32, [(0, '#ffffff'), (0.35, '#ffffff', 0.6), (1, '#ffffff', 0)]))
    s.save('FX/soft_dot.svg')

if __name__ == '__main__':
    fx()
