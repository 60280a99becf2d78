"""The menus' look, shared by every authoring script: the pictures buttons, cards, panels, badges,
stars, empty slots, slider grips and switches are drawn with (assets/ui/kit/*.png), and the pass
that gives them to the objects of a template as it is written.

The pictures are drawn in greys and tinted by each object's own colour, so a template keeps
choosing its colours while every button has the same rounded face and lip, every panel the same
rim, every badge the same disc. They are sliced: the corners keep their shape at any size.

    style(tree)       the pass; author_lobby.write and author_content.write call it
    write_pictures()  draws the kit (author_lobby runs it first)
"""
import math
import os
import re

import pngdraw as d

KIT = 'ui/kit'

# name: (sprite, border in picture pixels, picture pixels per canvas unit)
SLICED = {
    'button': ('ui/kit/button', 24, 1.6),
    'card': ('ui/kit/card', 30, 2.0),
    'panel': ('ui/kit/panel', 40, 2.0),
    'slot': ('ui/kit/slot', 30, 2.0),
    'frame': ('ui/kit/frame', 30, 2.0),
}
STAR_READY, STAR_POSSIBLE, STAR_EMPTY = 'ui/kit/star_ready', 'ui/kit/star_possible', 'ui/kit/star_empty'
STAR = 'ui/kit/star'  # a star in the colour it is given
BACKDROP = 'ui/kit/backdrop'
HINT = 'ui/kit/disc'  # a round mark in the colour it is given: badges, hints, tries
CHEVRON = 'ui/kit/chevron'  # an upward chevron in the colour it is given (flipped for down)
SORT = 'ui/kit/sort'  # three bars falling to the right: a sort order (mirrored for the other way)
CARET = 'ui/kit/caret'  # a triangle pointing right (mirrored to point left)
MAGNIFIER = 'ui/kit/search'  # a magnifying glass in the colour it is given
HANDLE = 'ui/kit/handle'  # a slider's grip, upright, in the colour it is given
# A switch's track: a bar with half-round ends at any width (sliced: its ends are its borders, so
# the pass sets the scale from the track's height).
SWITCH, SWITCH_SIZE = 'ui/kit/switch', (64, 48)
LOCK = 'ui/campaign/lock_small'

# Full-screen shades and touch catchers: never given a face.
BACKDROP_NAMES = {'Dim', 'Shade', 'ClickZone', 'Fader', 'Fade'}
# A view's own background: a soft light from above instead of a flat colour.
BACKGROUND_NAMES = {'Background', 'Bg', 'Back', 'BG'}


LABEL_INSET = 10


def sliced(kind, color='white', **kw):
    """An Image component with one of the kit's sliced faces."""
    sprite, border, ppu = SLICED[kind]
    c = {'type': 'Image', 'color': color, 'sprite': sprite, 'imageType': 'Sliced', 'border': border,
         'pixelsPerUnitMultiplier': ppu}
    c.update(kw)
    return c


def give(image, kind):
    """Gives a plain Image component one of the kit's sliced faces, its colour kept."""
    sprite, border, ppu = SLICED[kind]
    image.update({'sprite': sprite, 'imageType': 'Sliced', 'border': border, 'pixelsPerUnitMultiplier': ppu})


# ------------------------------------------------------------------------------ the pass

def _alpha(color):
    if isinstance(color, list):
        return color[3] if len(color) > 3 else 1.0
    if isinstance(color, str) and color.startswith('#') and len(color) == 9:
        return int(color[7:9], 16) / 255
    if color == 'clear':
        return 0.0
    return 1.0


def _image(n):
    return next((c for c in n.get('components', []) if c.get('type') == 'Image'), None)


def _plain(img):
    return img is not None and not img.get('sprite') and _alpha(img.get('color', 'white')) > 0.01


def _rect(n):
    return next((c for c in n.get('components', []) if c.get('type') == 'RectTransform'), None)


def _fills(n):
    r = _rect(n)
    return r is not None and list(r.get('anchorMin', [0.5, 0.5])) == [0, 0] and \
        list(r.get('anchorMax', [0.5, 0.5])) == [1, 1] and list(r.get('sizeDelta', r.get('size', [100, 100]))) == [0, 0]


def _height(n):
    r = _rect(n)
    if r is None or r.get('anchorMin', [0.5, 0.5])[1] != r.get('anchorMax', [0.5, 0.5])[1]:
        return 0
    return r.get('sizeDelta', r.get('size', [100, 100]))[1]


def _has(n, kind):
    return any(c.get('type') == kind for c in n.get('components', []))


def child(n, path):
    """The object at a path of names below n, or None."""
    for part in path.split('/'):
        n = next((c for c in n.get('children', []) if c.get('name') == part), None)
        if n is None:
            return None
    return n


def _picture(n, sprite):
    img = _image(n)
    if img is not None and not img.get('sprite'):
        img.update({'sprite': sprite, 'color': 'white', 'preserveAspect': True})


def _stars(n):
    for comp in n.get('components', []):
        kind = comp.get('type')
        if kind == 'Menu::NewCar::Stars':
            # The new-car popup's row: a dark star for each frame the car can have, a lit one
            # over it for each star it opens with.
            for key, sprite in (('starsGO', STAR_EMPTY), ('listStars', STAR_READY)):
                for path in comp.get(key, []):
                    target = child(n, path)
                    if target:
                        _picture(target, sprite)
        elif kind == 'Menu::Star::StarUI':
            for key, sprite in (('readyStar', STAR_READY), ('possibleStar', STAR_POSSIBLE),
                                ('emptyStar', STAR_EMPTY)):
                target = child(n, comp.get(key, '')) if comp.get(key) else None
                if target:
                    _picture(target, sprite)
        elif kind == 'Menu::Workspace::Star':
            for part in n.get('children', []):
                if part.get('name') == 'Bg':
                    _picture(part, STAR_EMPTY)
                elif _plain(_image(part)):
                    _image(part).update({'sprite': STAR, 'preserveAspect': True})
        elif kind == 'Menu::RateGame::RateStar':
            for key, sprite in (('starEmpty', STAR_EMPTY), ('starFilled', STAR_READY)):
                target = child(n, comp.get(key, '')) if comp.get(key) else None
                if target:
                    _picture(target, sprite)


# The two-state switches: the race's pause window's and the settings screen's.
SWITCHES = {'Gameplay::ToggleButton', 'SettingsButton'}


def _controls(n):
    """A slider's grip and a switch's track and knob take the kit's pictures."""
    for comp in n.get('components', []):
        kind = comp.get('type')
        if kind == 'Slider' and comp.get('handleRect'):
            handle = child(n, comp['handleRect'])
            if handle and _plain(_image(handle)):
                _image(handle).update({'sprite': HANDLE, 'preserveAspect': True})
        elif kind in SWITCHES:
            track = n if comp.get('bgImage', '.') == '.' else child(n, comp['bgImage'])
            img = _image(track) if track else None
            height = _height(track) if track else 0
            if _plain(img) and height > 0:
                # Its ends are as round as the track is high.
                img.update({'sprite': SWITCH, 'imageType': 'Sliced', 'border': SWITCH_SIZE[1] // 2,
                            'pixelsPerUnitMultiplier': round(SWITCH_SIZE[1] / height, 4)})
            knob = child(n, comp['tumbler']) if comp.get('tumbler') else None
            if knob and _plain(_image(knob)):
                _image(knob).update({'sprite': HINT, 'preserveAspect': True})


def style(n, parent_face=None, depth=0):
    """Gives the tree's plain buttons, cards, panels, badges, stars, slider grips, switches and
    backgrounds their faces; what already has a picture keeps it. Idempotent."""
    img = _image(n)
    name = n.get('name', '')
    face = None
    _stars(n)
    _controls(n)
    leaf = not n.get('children')
    if leaf and _plain(img) and re.fullmatch(r'Star\d+', name):
        # A star of a row that its screen colours (lit, dim, out of reach).
        img.update({'sprite': STAR, 'preserveAspect': True})
    elif leaf and _plain(img) and re.fullmatch(r'(Try|Left|Max)\d+', name):
        # A try of the day, lit or spent.
        img.update({'sprite': HINT, 'preserveAspect': True})
    elif name in ('RedAlert', 'GreenAlert') and img is not None and not img.get('sprite'):
        # A badge keeps its colour (its screen greys it while its control is locked).
        img.update({'sprite': HINT, 'preserveAspect': True})
    elif _plain(img) and name not in BACKDROP_NAMES:
        if name in BACKGROUND_NAMES and _fills(n) and depth <= 1:
            img['sprite'] = BACKDROP
        elif _has(n, 'Button') and (depth >= 2 or not _fills(n)):
            # (A button filling a view is a touch catcher; filling a small parent, a button.)
            face = 'card' if _height(n) > 120 else 'button'
        elif name == 'Panel':
            face = 'panel'
        elif parent_face and _fills(n):
            # An overlay on a face (a lock's shade, a selection, a tab's state) takes its shape.
            face = parent_face
        if face:
            give(img, face)
    elif img is not None and img.get('imageType') == 'Sliced':
        face = next((k for k, v in SLICED.items() if v[0] == img.get('sprite')), None)
    elif _has(n, 'Button') and not (img and img.get('sprite')):
        # A see-through button (a tab): its state overlays are the faces.
        face = 'button'
    if face == 'button':
        for c in n.get('children', []):
            if _fills(c) and not c.get('children') and (_has(c, 'Text') or _has(c, 'LocalUIText')):
                # A label keeps clear of its button's rim, so that a long word shrinks
                # inside the face instead of touching its edges.
                _rect(c)['sizeDelta'] = [-2 * LABEL_INSET, 0]
    for c in n.get('children', []):
        style(c, face, depth + 1)
    return n


# ------------------------------------------------------------------------------ the pictures

def _path(assets, sprite):
    return os.path.join(assets, sprite + '.png')


def _button(assets):
    # A rounded face lit from above, a darker lip at the bottom, a thin dark rim and a soft shadow.
    w = h = 72
    r = 0.26
    layers = [
        (d.box(0.02, 0.06, 0.98, 1.0, r), (0, 0, 0, 70)),                       # shadow
        (d.box(0.0, 0.0, 1.0, 0.95, r), (92, 92, 92)),                            # rim
        (d.box(0.03, 0.03, 0.97, 0.92, r - 0.02), (178, 178, 178)),               # lip
        (d.box(0.03, 0.03, 0.97, 0.84, r - 0.02), d.vertical((255, 255, 255), (236, 236, 236), 0.05, 0.84)),
        (d.box(0.09, 0.07, 0.91, 0.2, 0.06), (255, 255, 255, 90)),                # gloss
    ]
    d.draw(_path(assets, SLICED['button'][0]), w, h, layers)


def _framed(assets, kind, size, shadow, rim, edge, bottom):
    """A rounded face with a grey rim and a shadow under it, lit from above: the cards and panels."""
    r = 0.2
    layers = [
        (d.box(0.0, 1.0 - 0.975 - 0.005, 1.0, 1.0, r), (0, 0, 0, shadow)),
        (d.box(0.0, 0.0, 1.0, 0.975, r), (rim, rim, rim)),
        (d.box(edge, edge, 1 - edge, 0.975 - edge, r - 0.02), d.vertical((255, 255, 255), (bottom,) * 3, 0.0, 0.95)),
    ]
    d.draw(_path(assets, SLICED[kind][0]), size, size, layers)


def _slot(assets):
    # An empty place: a dashed rounded outline on a faint ground.
    w = h = 96
    r = 0.2
    outline = d.box(0.0, 0.0, 1.0, 1.0, r) - d.box(0.045, 0.045, 0.955, 0.955, r - 0.03)

    def gap(u, v):
        # Every other stretch of the outline along its length is left out.
        a = math.atan2(v - 0.5, u - 0.5)
        return int((a + math.pi) / (2 * math.pi) * 28) % 2 == 0
    dashed = d.Shape(lambda u, v: outline(u, v) and not gap(u, v), outline.box)
    layers = [(d.box(0.02, 0.02, 0.98, 0.98, r), (255, 255, 255, 40)), (dashed, (255, 255, 255, 200))]
    d.draw(_path(assets, SLICED['slot'][0]), w, h, layers)


def _frame(assets):
    # A glowing outline around a control a hint points at.
    w = h = 96
    r = 0.22
    glow = d.box(0.0, 0.0, 1.0, 1.0, r) - d.box(0.12, 0.12, 0.88, 0.88, r - 0.08)
    line = d.box(0.05, 0.05, 0.95, 0.95, r - 0.03) - d.box(0.1, 0.1, 0.9, 0.9, r - 0.06)
    layers = [(glow, (255, 255, 255, 70)), (line, (255, 255, 255))]
    d.draw(_path(assets, SLICED['frame'][0]), w, h, layers)


def _tinted_star(assets):
    layers = [
        (d.star(0.5, 0.55, 0.48, 0.22), (0, 0, 0, 60)),
        (d.star(0.5, 0.52, 0.48, 0.22), (105, 105, 105)),
        (d.star(0.5, 0.53, 0.39, 0.175), d.vertical((255, 255, 255), (226, 226, 226), 0.15, 0.85)),
    ]
    d.draw(_path(assets, STAR), 64, 64, layers)


def _disc(assets):
    layers = [
        (d.circle(0.5, 0.53, 0.47), (0, 0, 0, 80)),
        (d.circle(0.5, 0.5, 0.46), (110, 110, 110)),
        (d.circle(0.5, 0.5, 0.4), d.vertical((255, 255, 255), (238, 238, 238), 0.1, 0.9)),
        (d.ellipse(0.42, 0.3, 0.17, 0.08), (255, 255, 255, 120)),
    ]
    d.draw(_path(assets, HINT), 48, 48, layers)



def _chevron(assets):
    layers = [
        (d.stroke([(0.14, 0.74), (0.5, 0.3), (0.86, 0.74)], 0.2), (0, 0, 0, 70)),
        (d.stroke([(0.14, 0.68), (0.5, 0.24), (0.86, 0.68)], 0.2), (255, 255, 255)),
    ]
    d.draw(_path(assets, CHEVRON), 48, 32, layers)



def _sort(assets):
    layers = []
    for i, top in enumerate((0.1, 0.35, 0.6)):
        x0 = 0.06 + i * 0.32
        layers.append((d.box(x0, top, x0 + 0.24, 0.94, 0.04), (255, 255, 255)))
    d.draw(_path(assets, SORT), 32, 32, layers)


def _caret(assets):
    d.draw(_path(assets, CARET), 32, 32, [(d.polygon([(0.22, 0.12), (0.86, 0.5), (0.22, 0.88)]), (255, 255, 255))])



def _magnifier(assets):
    layers = [
        (d.ring(0.42, 0.42, 0.22, 0.32), (255, 255, 255)),
        (d.stroke([(0.62, 0.62), (0.86, 0.86)], 0.14), (255, 255, 255)),
    ]
    d.draw(_path(assets, MAGNIFIER), 32, 32, layers)


def _pill(x0, y0, x1, y1, w, h):
    """A bar with half-round ends, in the picture's pixels (w x h): round across its short side."""
    r = min(x1 - x0, y1 - y0) / 2

    def test(u, v):
        x, y = u * w, v * h
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        qx = max(x0 + r - x, 0, x - (x1 - r))
        qy = max(y0 + r - y, 0, y - (y1 - r))
        return qx * qx + qy * qy <= r * r
    return d.Shape(test, (x0 / w, y0 / h, x1 / w, y1 / h))


def _switch(assets):
    # A sunken track: a dark rim, the face shaded at the top where the rim overhangs it.
    w, h = SWITCH_SIZE
    layers = [
        (_pill(0, 1, w, h, w, h), (0, 0, 0, 50)),                                        # the light below the rim
        (_pill(0, 0, w, h - 1, w, h), (96, 96, 96)),                                       # rim
        (_pill(2.5, 2.5, w - 2.5, h - 3.5, w, h), d.vertical((196, 196, 196), (250, 250, 250), 0.05, 0.7)),
        (_pill(6, h - 14, w - 6, h - 7, w, h), (255, 255, 255, 70)),                       # gloss at the foot
    ]
    d.draw(_path(assets, SWITCH), w, h, layers)


def _handle(assets):
    # An upright grip with a rim and a soft shadow, lit from above, two notches across its middle.
    w, h = 32, 48
    layers = [
        (_pill(2, 3, w - 2, h, w, h), (0, 0, 0, 70)),                                      # shadow
        (_pill(1, 0, w - 1, h - 2, w, h), (100, 100, 100)),                                # rim
        (_pill(3.5, 2.5, w - 3.5, h - 4.5, w, h), d.vertical((255, 255, 255), (222, 222, 222), 0.1, 0.9)),
        (d.box(9 / w, 18 / h, 23 / w, 20 / h), (150, 150, 150)),                           # notches
        (d.box(9 / w, 25 / h, 23 / w, 27 / h), (150, 150, 150)),
    ]
    d.draw(_path(assets, HANDLE), w, h, layers)


def _star(assets, sprite, face, rim):
    face, rim = d.hexcolour(face), d.hexcolour(rim)
    layers = [
        (d.star(0.5, 0.55, 0.48, 0.22), (0, 0, 0, 60)),
        (d.star(0.5, 0.52, 0.48, 0.22), rim),
        (d.star(0.5, 0.53, 0.39, 0.175), d.vertical(d.shade(face, 0.25), d.shade(face, -0.1), 0.15, 0.85)),
        (d.polygon([(0.5, 0.18), (0.42, 0.4), (0.5, 0.5)]), (255, 255, 255, 90)),
    ]
    d.draw(_path(assets, sprite), 64, 64, layers)


def _backdrop(assets):
    # White at the top fading to a soft grey below, with faint diagonal bands: tinted by a view's
    # colour it reads as light falling on the screen.
    def colour(u, v):
        g = 255 - int(55 * v ** 1.2) - int(80 * ((u - 0.5) ** 2))
        band = 4 if int((u * 16 + v * 9)) % 2 == 0 else 0
        g = max(0, min(255, g - band))
        return (g, g, g, 255)
    d.png(_path(assets, BACKDROP), 160, 90, lambda x, y: colour(x / 160, y / 90))


def write_pictures(assets):
    _button(assets)
    _framed(assets, 'card', 96, 60, 120, 0.025, 226)
    _framed(assets, 'panel', 128, 90, 140, 0.02, 234)
    _slot(assets)
    _frame(assets)
    _star(assets, STAR_READY, '#FFC107', '#8D5A00')
    _star(assets, STAR_POSSIBLE, '#FFF59D', '#A1887F')
    _star(assets, STAR_EMPTY, '#546E7A', '#263238')
    _disc(assets)
    _chevron(assets)
    _sort(assets)
    _caret(assets)
    _magnifier(assets)
    _tinted_star(assets)
    _backdrop(assets)
    _switch(assets)
    _handle(assets)
