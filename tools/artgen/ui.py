from common import *

ACCENT = ('#ffa64a', '#e8642c', '#9a3420')      # face top, face bottom, lip
SLATE = ('#5a5884', '#3e3c66', '#22203e')
GREY = ('#6e6c7a', '#5a5866', '#3a3846')

def button(name, cols, w=300, h=120, pressed=False, opacity=1.0):
    s = Svg(w, h)
    top, bot, lip = cols
    r = 30
    dy = 8 if pressed else 0
    lip_h = 4 if pressed else 12
    face_h = h - 12 - 4
    if pressed:
        top, bot = mix(top, bot, 0.5), shade(bot, 0.15)
    s.rect(2, 2 + dy + lip_h, w - 4, face_h, shade(lip, 0.3), rx=r, opacity=0.9 * opacity)   # lip
    s.rect(2, 2 + dy, w - 4, face_h, s.lin(0, 2 + dy, 0, 2 + dy + face_h, [(0, top), (1, bot)]), rx=r,
           stroke=shade(lip, 0.35), stroke_width=3, opacity=opacity)
    s.rect(14, 8 + dy, w - 28, 22, '#ffffff', rx=11, opacity=(0.08 if pressed else 0.2) * opacity)
    s.save('UI/%s.svg' % name)

def ui():
    button('button', ACCENT); button('button_pressed', ACCENT, pressed=True)
    button('button_secondary', SLATE); button('button_secondary_pressed', SLATE, pressed=True)
    button('button_disabled', GREY, opacity=0.75)

    # panel: dark translucent slate with warm rivets in the corners
    s = Svg(400, 400)
    s.rect(2, 2, 396, 396, s.lin(0, 0, 0, 400, [(0, '#2c2652'), (1, '#1a1636')]), rx=28, opacity=0.92,
           stroke='#0c0a1e', stroke_width=4)
    s.rect(10, 10, 380, 380, 'none', rx=21, stroke='#fff3dc', stroke_width=2, opacity=0.14)
    s.rect(20, 6, 360, 4, '#ffffff', rx=2, opacity=0.12)
    for x, y in ((22, 22), (378, 22), (22, 378), (378, 378)):
        s.circle(x, y, 5, '#c8844e', opacity=0.9)
        s.circle(x - 1.2, y - 1.2, 2, '#ffd8a8', opacity=0.8)
    s.save('UI/panel.svg')

    # title banner: a warm wooden plank with ribbon ends
    s = Svg(600, 120)
    s.path('M0 30 L46 30 L46 104 L0 104 L16 67 Z', '#8a3422')
    s.path('M600 30 L554 30 L554 104 L600 104 L584 67 Z', '#8a3422')
    s.rect(24, 8, 552, 96, s.lin(0, 8, 0, 104, [(0, '#c47a44'), (0.5, '#a45c32'), (1, '#7a4024')]), rx=22,
           stroke='#3a1e12', stroke_width=4)
    s.rect(40, 16, 520, 10, '#ffe0b0', rx=5, opacity=0.25)
    s.line(48, 74, 552, 74, '#6a3620', 2, opacity=0.35)
    s.line(48, 88, 552, 88, '#6a3620', 2, opacity=0.25)
    for x in (40, 560):
        s.circle(x, 56, 5, '#3a1e12'); s.circle(x - 1, 55, 2, '#ffd8a8', opacity=0.6)
    s.save('UI/panel_title.svg')

    def round_btn(name, pressed):
        s = Svg(140, 140)
        dy = 5 if pressed else 0
        s.circle(70, 76, 64, '#0c0a1e', opacity=0.5)
        s.circle(70, 70 + dy, 62, s.lin(0, 8, 0, 132, [(0, '#3e3870' if not pressed else '#2c2856'), (1, '#1e1a3c')]),
                 opacity=0.95, stroke='#0c0a1e', stroke_width=4)
        s.circle(70, 70 + dy, 54, 'none', stroke='#fff3dc', stroke_width=3, opacity=0.22 if not pressed else 0.12)
        s.ellipse(70, 36 + dy, 36, 14, '#ffffff', opacity=0.12 if not pressed else 0.05)
        s.save('UI/%s.svg' % name)
    round_btn('round_button', False); round_btn('round_button_pressed', True)

    s = Svg(400, 72)
    s.rect(2, 2, 396, 68, s.lin(0, 0, 0, 72, [(0, '#0c0a20'), (1, '#1e1a3c')]), rx=34, opacity=0.8,
           stroke='#fff3dc', stroke_width=2, stroke_opacity=0.2)
    s.rect(12, 50, 376, 10, '#ffffff', rx=5, opacity=0.06)
    s.save('UI/gauge_bg.svg')

    s = Svg(200, 200)
    s.rect(4, 8, 192, 188, '#0c0a1e', rx=32, opacity=0.5)
    s.rect(4, 4, 192, 188, s.lin(0, 4, 0, 192, [(0, '#3a3466'), (1, '#221e44')]), rx=32, opacity=0.94,
           stroke='#0c0a1e', stroke_width=4)
    s.rect(18, 18, 164, 160, s.lin(0, 18, 0, 178, [(0, '#120f28'), (1, '#1c1838')]), rx=22, opacity=0.9)
    s.rect(18, 18, 164, 160, 'none', rx=22, stroke='#fff3dc', stroke_width=2, opacity=0.15)
    s.save('UI/slot_bg.svg')

    s = Svg(240, 240)
    s.rect(0, 0, 240, 240, s.rad(120, 120, 124, [(0, '#ffd27a', 0), (0.55, '#ffd27a', 0), (0.72, '#ffb04a', 0.75),
                                               (0.82, '#ff9a3c', 0.45), (1, '#e2452b', 0)]), rx=60)
    s.rect(26, 26, 188, 188, 'none', rx=36, stroke='#ffd27a', stroke_width=5, opacity=0.85)
    s.save('UI/slot_ready_glow.svg')

    s = Svg(200, 200)
    s.rect(0, 0, 200, 200, s.lin(0, 0, 0, 200, [(0, '#ffd27a', 0.6), (0.15, '#ff9a3c', 0.45), (1, '#e2452b', 0.4)]), rx=22)
    s.rect(8, 0, 184, 6, '#fff3dc', rx=3, opacity=0.6)
    s.save('UI/slot_fill.svg')

    for name, on in (('toggle_on', True), ('toggle_off', False)):
        s = Svg(160, 80)
        t, b = (ACCENT[0], ACCENT[1]) if on else ('#2a2650', '#1e1a3c')
        s.rect(2, 6, 156, 68, s.lin(0, 6, 0, 74, [(0, b), (1, t)]), rx=34, stroke='#0c0a1e', stroke_width=4)
        kx = 118 if on else 42
        s.circle(kx, 43, 28, '#0c0a1e', opacity=0.4)
        s.circle(kx, 40, 28, s.lin(0, 12, 0, 68, [(0, '#fff9ee'), (1, '#e8d8bc')]), stroke='#0c0a1e', stroke_width=3)
        s.save('UI/%s.svg' % name)

    s = Svg(8, 8)
    s.rect(0, 0, 8, 8, '#000000')
    s.save('UI/dim.svg')

    s = Svg(128, 128)
    s.circle(64, 64, 50, 'none', stroke='#fff3dc', stroke_width=12, opacity=0.1)
    head = math.radians(180)
    for i in range(10):
        span = math.radians(270 * (i + 1) / 10)
        a0 = head - span
        s.path('M%s %s A50 50 0 %d 1 %s %s' % (f(64 + 50 * math.cos(a0)), f(64 + 50 * math.sin(a0)),
               1 if span > math.pi else 0, f(64 + 50 * math.cos(head)), f(64 + 50 * math.sin(head))),
               stroke=mix('#ffd27a', '#e2452b', i / 9), stroke_width=12, opacity=0.22)
    s.circle(64 + 50 * math.cos(head), 64 + 50 * math.sin(head), 6, '#fff3dc')
    s.save('UI/spinner.svg')

    s = Svg(400, 96)
    s.rect(2, 2, 396, 92, s.lin(0, 0, 0, 96, [(0, '#141130'), (1, '#221e44')]), rx=24, opacity=0.92,
           stroke='#fff3dc', stroke_width=2, stroke_opacity=0.25)
    s.path('M358 40 L372 54 L386 40', stroke='#fff3dc', stroke_width=6, stroke_linecap='round', stroke_linejoin='round')
    s.line(344, 20, 344, 76, '#fff3dc', 2, opacity=0.15)
    s.save('UI/dropdown.svg')

    s = Svg(24, 160)
    s.rect(4, 4, 16, 152, '#fff3dc', rx=8, opacity=0.5)
    s.save('UI/scroll_bar.svg')

    s = Svg(200, 80)
    s.ellipse(100, 40, 96, 36, s.rad(100, 40, 96, [(0, '#fff3dc', 0.18), (1, '#fff3dc', 0.02)], sy=0.375))
    s.ellipse(100, 40, 90, 32, 'none', stroke='#fff3dc', stroke_width=4, stroke_dasharray='14 10', opacity=0.55)
    s.path('M100 28 L100 52 M86 40 L114 40', stroke='#fff3dc', stroke_width=6, stroke_linecap='round', opacity=0.6)
    s.save('UI/item_slot_marker.svg')

    s = Svg(600, 180)
    s.rect(2, 6, 596, 172, '#0c0a1e', rx=24, opacity=0.45)
    s.rect(2, 2, 596, 170, s.lin(0, 2, 0, 172, [(0, '#3a3468'), (1, '#2a2652')]), rx=24, opacity=0.95,
           stroke='#0c0a1e', stroke_width=3)
    s.rect(16, 8, 568, 6, '#ffffff', rx=3, opacity=0.1)
    s.rect(10, 10, 580, 154, 'none', rx=18, stroke='#fff3dc', stroke_width=2, opacity=0.1)
    s.save('UI/row_bg.svg')

if __name__ == '__main__':
    ui()
