import math, os, random

OUT = os.environ.get('VOSKET_ART_OUT', os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'resources', 'Textures'))

def f(v):
    if isinstance(v, str): return v
    s = '%.2f' % v
    s = s.rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s

def mix(c1, c2, t):
    a = [int(c1[i:i+2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i+2], 16) for i in (1, 3, 5)]
    return '#%02x%02x%02x' % tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))

WARM = '#ffb468'     # firelight tint
SHADE = '#171433'    # night shade
OUTLINE = '#1b1433'  # icon outline
CREAM = '#fff3dc'

def lit(c, k=0.35):  return mix(c, WARM, k)
def shade(c, k=0.45): return mix(c, SHADE, k)

class Svg:
    def __init__(self, w, h, vw=None, vh=None):
        self.w, self.h = w, h
        self.vw, self.vh = vw or w, vh or h
        self.defs, self.body, self.n = [], [], 0

    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            a = '<stop offset="%s" stop-color="%s"' % (f(off), col)
            if op != 1: a += ' stop-opacity="%s"' % f(op)
            out.append(a + '/>')
        return ''.join(out)

    def lin(self, x1, y1, x2, y2, stops, transform=None):
        self.n += 1; gid = 'g%d' % self.n
        t = ' gradientTransform="%s"' % transform if transform else ''
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), t, self._stops(stops)))
        return 'url(#%s)' % gid

    def rad(self, cx, cy, r, stops, sx=1, sy=1, rot=0, transform=None):
        """Radial gradient in user space; sx/sy/rot squash and turn it about its centre."""
        self.n += 1; gid = 'g%d' % self.n
        if transform is None and (sx != 1 or sy != 1 or rot):
            transform = 'translate(%s %s) rotate(%s) scale(%s %s) translate(%s %s)' % (
                f(cx), f(cy), f(rot), f(sx), f(sy), f(-cx), f(-cy))
        t = ' gradientTransform="%s"' % transform if transform else ''
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>'
                         % (gid, f(cx), f(cy), f(r), t, self._stops(stops)))
        return 'url(#%s)' % gid

    def el(self, tag, **a):
        parts = []
        for k, v in a.items():
            if v is None: continue
            k = k.rstrip('_').replace('_', '-')
            parts.append('%s="%s"' % (k, f(v) if not isinstance(v, str) else v))
        self.body.append('<%s %s/>' % (tag, ' '.join(parts)))

    def raw(self, s): self.body.append(s)
    def g(self, **a):
        parts = ['%s="%s"' % (k.rstrip('_').replace('_', '-'), f(v)) for k, v in a.items() if v is not None]
        self.body.append('<g %s>' % ' '.join(parts))
    def end(self): self.body.append('</g>')

    # shorthands
    def path(self, d, fill='none', **a): self.el('path', d=d, fill=fill, **a)
    def circle(self, cx, cy, r, fill, **a): self.el('circle', cx=cx, cy=cy, r=r, fill=fill, **a)
    def ellipse(self, cx, cy, rx, ry, fill, **a): self.el('ellipse', cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **a)
    def rect(self, x, y, w, h, fill, rx=None, **a): self.el('rect', x=x, y=y, width=w, height=h, rx=rx, fill=fill, **a)
    def poly(self, pts, fill, **a): self.el('polygon', points=' '.join('%s,%s' % (f(x), f(y)) for x, y in pts), fill=fill, **a)
    def line(self, x1, y1, x2, y2, stroke, width, **a):
        self.el('line', x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=width, stroke_linecap=a.pop('cap', 'round'), **a)

    def glow(self, cx, cy, r, col, op=1.0, mid=0.35, sx=1, sy=1):
        """Soft light: a circle whose radial fill fades to nothing."""
        fill = self.rad(cx, cy, r, [(0, col, op), (mid, col, op * 0.45), (1, col, 0)], sx=sx, sy=sy)
        if sx == 1 and sy == 1:
            self.circle(cx, cy, r, fill)
        else:
            self.ellipse(cx, cy, r * sx, r * sy, fill)

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n'
                '<defs>%s</defs>\n%s\n</svg>\n') % (f(self.w), f(self.h), f(self.vw), f(self.vh),
                                                   '\n'.join(self.defs), '\n'.join(self.body))

    def save(self, rel):
        p = os.path.join(OUT, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, 'w') as fh: fh.write(self.text())

def smooth_closed(pts):
    """Closed Catmull-Rom curve through pts, as an SVG path."""
    n = len(pts)
    d = 'M%s %s' % (f(pts[0][0]), f(pts[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += 'C%s %s %s %s %s %s' % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + 'Z'

def smooth_open(pts):
    n = len(pts)
    d = 'M%s %s' % (f(pts[0][0]), f(pts[0][1]))
    for i in range(n - 1):
        p0 = pts[max(i - 1, 0)]; p1 = pts[i]; p2 = pts[i + 1]; p3 = pts[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += 'C%s %s %s %s %s %s' % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d

def blob(cx, cy, rx, ry, rnd, n=8, jitter=0.18, rot=0):
    pts = []
    for i in range(n):
        a = rot + 2 * math.pi * i / n
        k = 1 + rnd.uniform(-jitter, jitter)
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return smooth_closed(pts)

def star4(cx, cy, r, inner=0.22, rot=0):
    """Four-point star with concave sides."""
    d = ''
    for i in range(4):
        a = math.radians(rot + 90 * i)
        b = math.radians(rot + 90 * i + 45)
        c = math.radians(rot + 90 * (i + 1))
        tip = (cx + math.cos(a) * r, cy + math.sin(a) * r)
        mid = (cx + math.cos(b) * r * inner, cy + math.sin(b) * r * inner)
        nxt = (cx + math.cos(c) * r, cy + math.sin(c) * r)
        if i == 0: d += 'M%s %s' % (f(tip[0]), f(tip[1]))
        d += 'Q%s %s %s %s' % (f(mid[0]), f(mid[1]), f(nxt[0]), f(nxt[1]))
    return d + 'Z'
