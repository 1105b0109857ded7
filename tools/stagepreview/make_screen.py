"""Writes the stage screen template (Prefabs/UI/UIStage).

    python3 tools/stagepreview/make_screen.py

A 1080x1920 canvas: the stage skin under "Skin", the gauges top left, the
main buttons down the right, the firewood button and panel at the bottom,
the store-view slot buttons over the item spots, the photo panels and the
one-time tutorial. Positions are top-down.
"""
import os

from xmlgen import (El, Image, Label, Loc, Node, Rect, Track, Clip, at, comment, rel, stretch, write, H)
from make_skin import SLOTS, OUT, PX, PY, up

CREAM = '#fff3dc'
ACCENT_TEXT = '#fff8ea'
DIM_TEXT = '#e8d8c0'


def tween():
    return El('ButtonTween', pressScale='0.93', duration='0.08')


def title_banner(w, h, text, idx, font, outline=3):
    """A wooden banner straddling the top edge of a panel."""
    return Node('title', rel(0, 0, w, h, anchor=(0.5, 1), pivot=(0.5, 0.5)),
                Image('Textures/UI/panel_title', border='56 0 56 0'),
                Node('text', rel(0, 4, w - 140, h - 24),
                     Label(text, font, CREAM, bold=True, outline=outline, best=True, minsize=20, wrap=False), Loc(idx)))


def round_button(name, x, y, icon, caption_idx, caption, size=124):
    """An icon on a round slate button, a caption under it."""
    return Node(name, at(x, y, size, size),
                Image('Textures/UI/round_button', raycast=True),
                El('Button', transition='sprite', pressedSprite='Textures/UI/round_button_pressed'),
                tween(),
                Node('icon', rel(0, 4, size * 0.62, size * 0.62), Image(icon, preserveAspect='1')),
                # Narrow enough that the column by the right edge keeps a margin.
                Node('caption', rel(0, -size / 2 - 20, 180, 46, anchor=(0.5, 0.5)),
                     Label(caption, 32, CREAM, bold=True, outline=4, best=True, minsize=22, wrap=False),
                     Loc(caption_idx)))


def wobble():
    """A gentle rock of a button's icon, to catch the eye."""
    return El('Animation', [Clip('Wobble', 1.8, True, [
        Track('icon', 'rot', [(0, 0), (0.45, 9, 'inout'), (1.35, -9, 'inout'), (1.8, 0, 'inout')])])],
              clip='Wobble', wrap='loop')


def wide_button(name, x, y, w, h, icon, caption_idx, caption, accent, font=44, active=True, extra=()):
    face = 'Textures/UI/button' if accent else 'Textures/UI/button_secondary'
    pressed = face + '_pressed'
    icon_size = h * 0.78
    return Node(name, at(x, y, w, h),
                Image(face, raycast=True, border='40'),
                El('Button', transition='sprite', pressedSprite=pressed, border='40'),
                tween(),
                Node('icon', rel(-w / 2 + 24 + icon_size / 2, 4, icon_size, icon_size), Image(icon, preserveAspect='1')),
                Node('caption', rel(icon_size / 2 + 6, 6, w - icon_size - 60, h - 24),
                     Label(caption, font, ACCENT_TEXT if accent else CREAM, bold=True, outline=4 if accent else 3,
                           best=True, minsize=24, wrap=False), Loc(caption_idx)),
                *extra, active=active)


def gauge_row(y, icon, caption_idx, caption, value_name, value):
    return Node('row_' + value_name, at(24, y, 470, 100, (0, 1)),
                Image('Textures/UI/gauge_bg', border='36 30 36 30', borderScale='1.39', color='1 1 1 0.92'),
                Node('icon', rel(50, 0, 92, 92, anchor=(0, 0.5), pivot=(0.5, 0.5)), Image(icon, preserveAspect='1')),
                Node('caption', rel(112, -8, 330, 34, anchor=(0, 1), pivot=(0, 1)),
                     Label(caption, 26, DIM_TEXT, align='l', best=True, minsize=20, wrap=False), Loc(caption_idx)),
                Node(value_name, rel(112, 8, 330, 52, anchor=(0, 0), pivot=(0, 0)),
                     Label(value, 44, CREAM, align='l', bold=True, outline=3, best=True, minsize=24, wrap=False)))


def build_gage():
    buffs = []
    for n in range(1, 5):
        x = 24 + 54 + (n - 1) * 118
        icon = 'Textures/Icon/icon_buff_umbrella' if n == 1 else 'Textures/Icon/icon_fire_element'
        kids = [Node('img_buff_%d' % n, rel(0, 10, 92, 92), Image(icon, preserveAspect='1'))]
        if n == 1:
            # Off centre so that a long word stays clear of the screen's edge.
            kids.append(Node('caption', rel(24, -58, 184, 36),
                             Label('Sheltered', 26, CREAM, bold=True, outline=3, best=True, minsize=20, wrap=False),
                             Loc(89)))
        buffs.append(Node('buff_%d' % n, at(x, 600, 110, 150), *kids, active=False))
    return Node('gage', stretch(),
                comment('Burn time of this visit, fire left, happy points; the buffs beneath.'),
                gauge_row(180, 'Textures/Icon/icon_time', 10, 'Burn Time', 'txt_fireplaytime', '0sec'),
                gauge_row(290, 'Textures/Icon/icon_fire_time', 11, 'Fire Left', 'txt_fireremaintime', '0sec'),
                gauge_row(400, 'Textures/Icon/icon_happy_point', 12, 'Happy Points', 'txt_happypoint', '0'),
                Node('buffs', stretch(), *buffs))


def build_buttons():
    x = 976
    menu = Node('menu', stretch(),
                round_button('btn_store', x, 440, 'Textures/Icon/icon_shop', 1, 'Store'),
                round_button('btn_camera', x, 615, 'Textures/Icon/icon_photo', 3, 'Photo'),
                round_button('btn_view', x, 790, 'Textures/Icon/icon_camera', 7, 'Screenshot'),
                round_button('btn_settings', x, 965, 'Textures/Icon/icon_options', 2, 'Options'))
    return Node('button', stretch(),
                comment('The main buttons; the menu button shows and hides the menu and the gauges together.'),
                round_button('btn_menu', x, 250, 'Textures/Icon/icon_menu', 5, 'Menu', size=116),
                menu,
                wide_button('btn_umbrella', 194, 790, 340, 120, 'Textures/Icon/icon_umbrella', 8, 'Umbrella', False,
                            font=38, active=False, extra=[wobble()]),
                *build_firewood())


# Firewood slots on the panel, centre x; the panel's top-down centre line.
WOOD_X = [195, 425, 655, 885]
WOOD_ICONS = ['icon_twig', 'icon_branch', 'icon_log', 'icon_big_log']
WOOD_NAMES = [(21, 'Twig'), (22, 'Branch'), (23, 'Log'), (24, 'Big Log')]
PANEL_Y = 1612


def firewood_slot(n):
    x = WOOD_X[n - 1]
    icon = 'Textures/Icon/' + WOOD_ICONS[n - 1]
    idx, name = WOOD_NAMES[n - 1]
    return Node('firewood_%d' % n, rel(x - 540, 16, 186, 186),
                Image('Textures/UI/slot_bg'),
                Node('fill_%d' % n, rel(0, 0, 170, 170), Image('Textures/UI/slot_fill', color='1 1 1 0.35')),
                Node('ghost', rel(0, 8, 150, 150), Image(icon, '1 1 1 0.16', preserveAspect='1')),
                Node('img_wood_%d' % n, rel(0, 8, 150, 150), Image(icon, raycast=True, preserveAspect='1')),
                Node('txt_regentime_%d' % n, rel(0, -62, 120, 50),
                     Image('Textures/UI/gauge_bg', border='36 30 36 30', borderScale='0.69', color='1 1 1 0.9'),
                     Label('0', 34, CREAM, bold=True, outline=3, wrap=False)),
                Node('glow_%d' % n, rel(0, 0, 230, 230),
                     Image('Textures/UI/slot_ready_glow'),
                     Node('fill', rel(0, 0, 170, 170), Image('Textures/UI/slot_fill', color='1 1 1 0.85')),
                     Node('icon', rel(0, 10, 156, 156), Image(icon, preserveAspect='1')),
                     Node('ready', rel(0, -74, 150, 50),
                          Image('Textures/UI/button', border='40', borderScale='0.45'),
                          Label('Ready!', 30, ACCENT_TEXT, bold=True, outline=3, best=True, minsize=20, wrap=False),
                          Loc(26)),
                     El('Animation', [Clip('Pulse', 1.6, True, [
                         Track('', 'scale', [(0, (1, 1)), (0.8, (1.06, 1.06), 'inout'), (1.6, (1, 1), 'inout')]),
                         Track('', 'alpha', [(0, 1), (0.8, 0.7, 'inout'), (1.6, 1, 'inout')])])],
                        clip='Pulse', wrap='loop'),
                     active=False),
                Node('name', rel(0, -120, 220, 40),
                     Label(name, 30, CREAM, bold=True, outline=3, best=True, minsize=20, wrap=False), Loc(idx)))


def build_firewood():
    panel = Node('obj_firewood', at(540, PANEL_Y, 1040, 300),
                 comment('The four firewood slots; a slot glows when its piece is ready to throw.'),
                 Image('Textures/UI/panel', border='48'),
                 title_banner(480, 84, 'Firewood', 20, 36),
                 *[firewood_slot(n) for n in range(1, 5)],
                 El('TweenPosition', **{'from': '540 %d' % (H - PANEL_Y - 80), 'to': '540 %d' % (H - PANEL_Y)},
                    duration='0.22', ease='out', playOnAwake='0'),
                 El('TweenAlpha', **{'from': '0', 'to': '1'}, duration='0.18', playOnAwake='0'),
                 active=False)
    button = wide_button('btn_firewood', 540, 1830, 420, 132, 'Textures/Icon/icon_log', 6, 'Firewood', True, font=46,
                         extra=[Node('img_dot', rel(-14, -14, 60, 60, anchor=(1, 1), pivot=(0.5, 0.5)),
                                     Image('Textures/UI/ready_dot'),
                                     El('Animation', [Clip('Blink', 1.2, True, [
                                         Track('', 'scale', [(0, (1, 1)), (0.6, (1.18, 1.18), 'inout'),
                                                             (1.2, (1, 1), 'inout')])])], clip='Blink', wrap='loop'),
                                     active=False)])
    return [panel, button]


def slot_info(n):
    """Store view: the spot marker (choose the spot); for a chosen item, its
    name above it and a remove button over it. Over item slot n of the skin."""
    x, y, s = SLOTS[n]
    foot = s * 0.42
    # Keep the name and the remove button on screen near the edges.
    cx = min(max(x, 170), 1080 - 170)
    shift = cx - x
    return Node('slot_info_%d' % n, at(x, y, s, s),
                Node('btn_slot_pos_%d' % n, rel(0, -foot, 250, 250 * 0.4),
                     Image('Textures/UI/item_slot_marker', raycast=True),
                     El('Button', transition='color', pressedColor='1 0.85 0.6 1'),
                     tween(),
                     Node('caption', rel(0, 58, 200, 40),
                          Label('Spot', 30, CREAM, bold=True, outline=4, best=True, minsize=20, wrap=False), Loc(36))),
                Node('txt_slot_name_%d' % n, rel(shift, s / 2 + 10, 300, 60),
                     Image('Textures/UI/gauge_bg', border='36 30 36 30', borderScale='0.83', color='1 1 1 0.95'),
                     Label('', 32, CREAM, bold=True, best=True, minsize=20, wrap=False), active=False),
                Node('btn_slot_del_%d' % n, rel(shift, 0, 220, 76),
                     Image('Textures/UI/button_secondary', raycast=True, border='40', borderScale='0.6'),
                     El('Button', transition='sprite', pressedSprite='Textures/UI/button_secondary_pressed',
                        border='40'),
                     tween(),
                     Node('icon', rel(-72, 2, 52, 52), Image('Textures/Icon/icon_close', preserveAspect='1')),
                     Node('caption', rel(26, 4, 140, 52),
                          Label('Remove', 30, CREAM, bold=True, best=True, minsize=20, wrap=False), Loc(37)),
                     active=False),
                active=False)


def build_photo():
    burn = Node('Photo_Burn_P', at(PX, 1160, 400, 400),
                comment('A picked photo drifts into the fire and burns away from the bottom up; the stage '
                        'draws the burn into the picture itself, paper border included.'),
                Node('img_gallery', rel(0, 0, 400, 400), Image('Textures/UI/photo_frame')),
                El('Animation', [Clip('Photo_Burn', 12, False, [
                    Track('', 'pos', [(0, up(PX, 930)), (6, up(PX + 12, 1060), 'inout'), (11, up(PX, 1330), 'in'),
                                      (12, up(PX, 1350))]),
                    Track('', 'rot', [(0, -6), (3, 4, 'inout'), (6, -3, 'inout'), (9, 6, 'inout'), (12, 0)]),
                    Track('', 'scale', [(0, (0.5, 0.5)), (1, (0.72, 0.72), 'out'), (7, (0.62, 0.62), 'inout'),
                                        (11.5, (0.22, 0.22), 'in'), (12, (0.2, 0.2))]),
                    Track('', 'alphaTree', [(0, 0), (0.6, 1, 'out'), (10.8, 1), (11.8, 0, 'in'), (12, 0)]),
                ], note='Twelve seconds at speed 1; the stage plays it at speed 2.')],
                   clip='Photo_Burn'),
                active=False)
    gallery = Node('Gallery_Main', stretch(),
                   comment('The picked photo, waiting: tap it to burn it, or put it away.'),
                   Node('dim', stretch(), Image('Textures/UI/dim', color='1 1 1 0.55', raycast=True)),
                   Node('panel', rel(0, 40, 800, 1000),
                        Image('Textures/UI/panel', border='48', color='1 1 1 0.96'),
                        title_banner(620, 110, 'Burn Photo', 91, 42),
                        Node('frame', rel(0, 90, 580, 580), Image('Textures/UI/photo_frame')),
                        Node('btn_gallery', rel(0, 110, 500, 500),
                             Image('Textures/UI/photo_empty', raycast=True),
                             El('Button', transition='color', pressedColor='1 0.8 0.6 1'), tween()),
                        Node('hint', rel(0, -270, 700, 100),
                             Label('Tap the photo to let the fire take it.', 34, CREAM, best=True, minsize=20),
                             Loc(93)),
                        wide_button('btn_gallery_reset', 400, 930, 360, 120, 'Textures/Icon/icon_close', 92, 'Put Away',
                                    False, font=38)),
                   active=False)
    # The reset button is placed on the panel's own 800x1000 box.
    reset = gallery.children[-1].children[-1]
    reset.children[0] = Rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 110), (360, 120))
    return burn, gallery


def tutorial_row(y, icon, idx, text):
    return Node('row_%d' % idx, rel(0, y, 800, 170),
                Node('icon', rel(76, 0, 116, 116, anchor=(0, 0.5), pivot=(0.5, 0.5)), Image('Textures/Icon/' + icon, preserveAspect='1')),
                Node('text', rel(160, 0, 620, 160, anchor=(0, 0.5), pivot=(0, 0.5)),
                     Label(text, 34, CREAM, align='l', best=True, minsize=22), Loc(idx)))


def build_tutorial():
    return Node('Tutorial', stretch(),
                comment('Shown once, on the first visit; it fades by itself after a while. Its labels have no outline, '
                        'since an outline does not fade with its label.'),
                Node('dim', stretch(), Image('Textures/UI/dim', color='1 1 1 0.6')),
                Node('panel', rel(0, 20, 900, 1180),
                     Image('Textures/UI/panel', border='48', color='1 1 1 0.97'),
                     title_banner(760, 120, 'Welcome to the campfire', 80, 42, outline=None),
                     tutorial_row(330, 'icon_log', 81, 'Tap glowing firewood to keep the fire burning.'),
                     tutorial_row(150, 'icon_happy_point', 82,
                                  'At the two brightest grades the fire gives you a Happy Point every 10 seconds.'),
                     tutorial_row(-30, 'icon_shop', 83,
                                  'Spend Happy Points in the store on gear that helps firewood grow back faster.'),
                     tutorial_row(-210, 'icon_umbrella', 84, 'Rain makes the fire burn faster. An umbrella keeps it safe.'),
                     Node('btn_tutorial_close', Rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 110), (600, 132)),
                          Image('Textures/UI/button', raycast=True, border='40'),
                          El('Button', transition='sprite', pressedSprite='Textures/UI/button_pressed', border='40'),
                          tween(),
                          Node('caption', rel(0, 6, 540, 100),
                               Label('Tap to start', 44, ACCENT_TEXT, bold=True, best=True, minsize=24,
                                     wrap=False), Loc(85)))),
                El('Animation', [Clip('Show', 30, False, [
                    Track('', 'alphaTree', [(0, 0), (0.5, 1, 'out'), (18, 1), (20, 0, 'in')]),
                    Track('', 'active', [(0, True), (20, False)]),
                ])], clip='Show', wrap='once'),
                active=False)


def build_note():
    """A short note over the bottom of the screen (where a screenshot went,
    how to pick a photo here); the stage sets its text and plays it."""
    return Node('Note', at(PX, 1590, 940, 150),
                comment('A note the stage shows for a few seconds; it takes no touches.'),
                Image('Textures/UI/panel', border='48', color='1 1 1 0.97'),
                Node('txt_note', rel(0, 2, 860, 118),
                     Label('', 34, CREAM, bold=True, best=True, minsize=20)),
                El('Animation', [Clip('Show', 4.5, False, [
                    Track('', 'alphaTree', [(0, 0), (0.25, 1, 'out'), (3.9, 1), (4.5, 0, 'in')]),
                    Track('', 'active', [(0, True), (4.5, False)]),
                ])], clip='Show', wrap='once'),
                active=False)


def build_screen():
    slots = Node('slots', stretch(), comment('Store view: the spots by the fire, as the skin places its item slots.'),
                 *[slot_info(n) for n in range(1, 9)])
    burn, gallery = build_photo()
    canvas = Node('Canvas', stretch(),
                  El('Canvas', referenceResolution='1080 1920'),
                  Node('Skin', Rect(size=(1080 / 0.53, 1920 / 0.53), scale=(0.53, 0.53))),
                  burn,
                  slots,
                  build_gage(),
                  build_buttons(),
                  gallery,
                  Node('txt_playdata', at(540, 1890, 300, 40), Label('Test', 24, '#fff3dc80'), active=False),
                  build_tutorial(),
                  build_note())
    return Node('UIStage', stretch(), canvas)


def main():
    write(os.path.join(OUT, 'Prefabs', 'UI', 'UIStage.xml'), build_screen(),
          'The stage screen. Written by tools/stagepreview/make_screen.py.')


if __name__ == '__main__':
    main()
