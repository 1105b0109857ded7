import sys
T = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'resources', 'Textures') + '/'
grade = int(sys.argv[1]) if len(sys.argv) > 1 else 4
out = sys.argv[2] if len(sys.argv) > 2 else '/tmp/stage_mock_layout.txt'
L = ['canvas 1080 1920 #000000']
def img(p, x, y, w, h, *opt): L.append('img %s%s %d %d %d %d %s' % (T, p, x, y, w, h, ' '.join(opt)))
img('Stage/sky.svg', 0, 0, 1080, 1920)
img('Stage/stars.svg', 0, 0, 1080, 1300)
img('Stage/moon.svg', 640, 170, 320, 320)
img('Stage/trees_far.svg', 0, 620, 1080, 520)
img('Stage/trees_near.svg', 0, 470, 1080, 760)
img('Stage/ground.svg', 0, 1020, 1080, 900)
PX, PY = 540, 1430
k = [0, 0.45, 0.6, 0.75, 0.9, 1.05, 1.2][grade]
g = 1000 * (0.6 + 0.5 * k)
if grade: img('Stage/fire_glow.svg', PX - g / 2, PY - 60 - g / 2, g, g, 'alpha=%.2f' % min(1, 0.5 + 0.4 * k))
items = [('Item/tent.svg', 70, 1090, 340), ('Item/lantern.svg', 760, 1180, 200), ('Item/guitar.svg', 40, 1330, 250),
         ('Item/kettle.svg', 740, 1300, 230), ('Item/camp_chair.svg', 120, 1530, 270), ('Item/backpack.svg', 700, 1560, 250),
         ('Item/sleeping_bag.svg', 830, 1400, 240), ('Item/marshmallow_stick.svg', 360, 1540, 220)]
import os
for p, x, y, s in items:
    if os.path.exists(T + p) and 'noitems' not in sys.argv:
        img(p, x, y, s, s)
img('Stage/stone_ring.svg', PX - 260, PY - 130, 520, 260)
img('Stage/logs.svg', PX - 190, PY - 120, 380, 220)
if grade == 0:
    L.pop()  # logs
    img('Stage/fire_pit_out.svg', PX - 190, PY - 120, 380, 220)
if grade:
    fw, fh = 300 * k, 480 * k
    bx, by = PX - fw / 2, PY + 10 - fh * 470 / 480
    img('Stage/flame_outer.svg', bx, by, fw, fh)
    img('Stage/flame_tongue.svg', PX - 120 * k - 60 * k * 0.7, PY - 200 * k * 0.8, 120 * k * 0.7, 240 * k * 0.8)
    img('Stage/flame_mid.svg', bx + fw * 0.05, by + fh * 0.08, fw * 0.9, fh * 0.92)
    img('Stage/flame_core.svg', bx + fw * 0.1, by + fh * 0.16, fw * 0.8, fh * 0.84)
img('Stage/stone_ring_front.svg', PX - 260, PY - 130, 520, 260)
if 'rain' in sys.argv:
    import random
    r = random.Random(3)
    img('FX/cloud.svg', -100, 180, 800, 300, 'alpha=0.9'); img('FX/cloud.svg', 420, 120, 800, 300, 'alpha=0.85')
    for _ in range(90):
        img('FX/rain_drop.svg', r.uniform(0, 1080), r.uniform(300, 1850), 12, 72, 'alpha=0.6')
    for _ in range(14):
        img('FX/splash.svg', r.uniform(0, 1080), r.uniform(1150, 1880), 60, 30, 'alpha=0.6')
if grade:
    r2 = __import__('random').Random(5)
    for _ in range(10):
        x = PX + r2.uniform(-90, 90) * k; y = PY - r2.uniform(120, 520) * k
        img('FX/spark.svg', x, y, 28, 28, 'blend=add')
    img('Stage/smoke.svg', PX - 80, PY - 520 * k - 240, 200, 200, 'alpha=0.25')
if 'umbrella' in sys.argv and os.path.exists(T + 'Item/umbrella.svg'):
    img('Item/umbrella.svg', 230, 860, 680, 567)
open(out, 'w').write('\n'.join(L) + '\n')
