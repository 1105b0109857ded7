"""A small writer for UI templates and animation clips.

Nodes are placed on a 1080x1920 parent with top-down coordinates (as the art
is drawn), converted to the template's y-up anchored positions.
"""

H = 1920


def fmt(v):
    if isinstance(v, float):
        s = ('%.4f' % v).rstrip('0').rstrip('.')
        return '0' if s in ('-0', '') else s
    return str(v)


def vec(*vs):
    return ' '.join(fmt(v) for v in vs)


def esc(v):
    return str(v).replace('&', '&amp;').replace('"', '&quot;').replace('<', '&lt;')


def attrs(d):
    return ''.join(' %s="%s"' % (k, esc(v)) for k, v in d.items() if v is not None)


class El:
    def __init__(self, tag, children=None, **a):
        self.tag, self.a, self.children = tag, a, list(children or [])

    def write(self, ind=0):
        pad = '  ' * ind
        if not self.children:
            return '%s<%s%s/>\n' % (pad, self.tag, attrs(self.a))
        out = '%s<%s%s>\n' % (pad, self.tag, attrs(self.a))
        for c in self.children:
            out += c.write(ind + 1) if isinstance(c, El) else '%s  %s\n' % (pad, c)
        return out + '%s</%s>\n' % (pad, self.tag)


def comment(text):
    return '<!-- %s -->' % text


def Node(name, rect, *comps_and_children, active=True):
    kids = [rect] if rect is not None else []
    kids += [c for c in comps_and_children if c is not None]
    return El('Node', kids, name=name, active=None if active else '0')


def Rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100), scale=None, rot=None):
    amax = amax or amin
    return El('RectTransform', anchorMin=vec(*amin), anchorMax=vec(*amax), pivot=vec(*pivot), pos=vec(*pos),
              size=vec(*size), scale=None if scale is None else (vec(*scale) if isinstance(scale, tuple) else fmt(scale)),
              rot=None if rot is None else fmt(rot))


def stretch(inset=(0, 0, 0, 0)):
    """Fills the parent, less l, b, r, t insets."""
    l, b, r, t = inset
    return Rect((0, 0), (1, 1), (0.5, 0.5), ((l - r) / 2.0, (b - t) / 2.0), (-(l + r), -(b + t)))


def at(x, y, w, h, pivot=(0.5, 0.5), scale=None, rot=None, ph=H):
    """The pivot at (x, y) from the parent's top-left, y down."""
    return Rect((0, 0), (0, 0), pivot, (x, ph - y), (w, h), scale, rot)


def rel(x, y, w, h, anchor=(0.5, 0.5), pivot=None, scale=None, rot=None):
    """Offset from an anchor point of the parent, y up."""
    return Rect(anchor, anchor, pivot or anchor, (x, y), (w, h), scale, rot)


def Image(sprite, color=None, raycast=False, **kw):
    return El('Image', sprite=sprite, color=color, raycastTarget=None if raycast else '0', **kw)


def Label(text, size, color='#fff3dc', align='c', bold=False, outline=None, shadow=None, best=False, minsize=None,
          wrap=True):
    return El('Label', text=text, fontSize=fmt(size), color=color, align=align, bold='1' if bold else None,
              outline=None if outline is None else fmt(outline), outlineColor='#1b1433e0' if outline else None,
              shadowColor=shadow, bestFit='1' if best else None, minSize=None if minsize is None else fmt(minsize),
              wrap=None if wrap else '0')


def Loc(idx):
    return El('UILocalize', idx=str(idx))


def write(path, root, note):
    with open(path, 'w') as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n')
        f.write('<!-- %s -->\n' % note)
        f.write(root.write())


# ---- clips ----

def Track(path, prop, keys):
    """keys: (t, value) or (t, value, ease); value a number, a pair or a bool."""
    out = []
    for k in keys:
        t, v = k[0], k[1]
        ease = k[2] if len(k) > 2 else None
        if isinstance(v, bool):
            v = '1' if v else '0'
        elif isinstance(v, tuple):
            v = vec(*v)
        else:
            v = fmt(v)
        out.append(El('Key', t=fmt(float(t)), v=v, ease=ease))
    return El('Track', out, path=path, property=prop)


def Clip(name, length, loop, tracks, note=None):
    kids = [comment(note)] if note else []
    return El('Clip', kids + tracks, name=name, length=fmt(float(length)), loop='1' if loop else '0')
