#!/usr/bin/env python3
"""Writes the game's authored race content under assets/: effect templates, the zone table, the
map types' backgrounds, the maps' zones, props, pick-ups and decorations, the six cars' drawings,
skins and rims, the race camera, the skill button's pictures, and the race display's templates and
pictures (dashboard, pedals, start light, race windows, car titles, flags).

Everything is drawn here from simple shapes; run it again after changing it (it is idempotent:
the maps' ground and the cars' physics are kept, only the parts written here are replaced).

    tools/content/author_content.py [ASSETS_DIR]
"""
import json
import math
import os
import sys

import look
from pngdraw import inside, png

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
T = os.path.join(ASSETS, 'templates')

# Physics layers of the track's objects (8 is the ground the wheels stand on).
LAYER_ZONE, LAYER_LOOT, LAYER_PROP = 9, 10, 11


def write(path, doc, compact=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    look.style(doc)
    with open(path, 'w') as f:
        if compact:
            json.dump(doc, f, separators=(',', ':'))
        else:
            json.dump(doc, f, indent=1)
        f.write('\n')


def rnd(v, n=3):
    return round(v, n)


def pts(points):
    return [[rnd(x), rnd(y)] for x, y in points]


def rgba(c, a=None):
    c = list(c)
    if len(c) == 3:
        c.append(1.0)
    if a is not None:
        c[3] = a
    return [rnd(x) for x in c]


def poly(points, color):
    return {'points': pts(points), 'color': rgba(color)}


def circle(cx, cy, r, color):
    return {'circle': [rnd(cx), rnd(cy)], 'radius': rnd(r), 'color': rgba(color)}


def line(points, width, color):
    return {'line': pts(points), 'width': rnd(width), 'color': rgba(color)}


def rect(x0, y0, x1, y1, color):
    return poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], color)


def sprite(shapes, layer, order, tint=None):
    c = {'type': 'VectorSprite', 'shapes': shapes, 'sortingLayer': layer, 'sortingOrder': order}
    if tint is not None:
        c['color'] = rgba(tint)
    return c


def node(name, components=None, children=None, position=None, **kw):
    n = {'name': name}
    n.update(kw)
    if position is not None:
        n['position'] = [rnd(p) for p in position]
    if components:
        n['components'] = components
    if children:
        n['children'] = children
    return n


# ------------------------------------------------------------------------------------ effects

def emitter(**kw):
    c = {'type': 'ParticleEmitter', 'playOnAwake': False, 'simulationSpace': 'World'}
    c.update(kw)
    return c


def fx(name, *emitters):
    """An effect template: the first emitter on the root, further ones on children."""
    root = node(name, [emitters[0]])
    if len(emitters) > 1:
        root['children'] = [node('%s_%d' % (name, i), [e]) for i, e in enumerate(emitters[1:], 1)]
    write(os.path.join(T, 'fx', name + '.json'), root)


def dust(color, layer, order, rate=28, speed=(1.0, 2.6), size=(0.16, 0.36)):
    return emitter(looping=True, duration=1, emissionRate=rate, startLifetime=[0.5, 0.9], startSpeed=list(speed),
                   startSize=list(size), startColor=rgba(color, 0.75), endColor=rgba(color, 0), gravityModifier=0.15,
                   direction=150, spread=40, shapeRadius=0.08, maxParticles=80, sortingLayer=layer, sortingOrder=order)


def trace(color, layer, order):
    return emitter(looping=True, duration=1, emissionRate=45, startLifetime=[0.35, 0.5], startSpeed=[0.05, 0.2],
                   startSize=[0.07, 0.12], startColor=rgba(color, 0.8), endColor=rgba(color, 0), direction=180,
                   spread=20, maxParticles=40, sortingLayer=layer, sortingOrder=order)


def burst(color, layer, order, speed=(1.5, 3.5), size=(0.14, 0.3), life=(0.4, 0.8), count=6):
    return emitter(looping=False, duration=0.6, emissionRate=0, bursts=[{'time': 0, 'count': count}],
                   startLifetime=list(life), startSpeed=list(speed), startSize=list(size), startColor=rgba(color, 0.85),
                   endColor=rgba(color, 0), gravityModifier=0.5, direction=90, spread=160, maxParticles=60,
                   sortingLayer=layer, sortingOrder=order)


FRONT, BEHIND = ('Foreground', 6), ('Default', 0)


def wheel_fx(prefix, color, trace_color):
    fx(prefix + '_ground', dust(color, *FRONT))
    fx(prefix + '_ground_hide', dust(color, *BEHIND))
    fx(prefix + '_landing', burst(color, *FRONT))
    fx(prefix + '_landing_hide', burst(color, *BEHIND))
    fx(prefix + '_trace', trace(trace_color, *FRONT))
    fx(prefix + '_trace_hide', trace(trace_color, *BEHIND))
    return ['fx/%s_%s' % (prefix, k) for k in ('ground', 'ground_hide')], \
           ['fx/%s_%s' % (prefix, k) for k in ('landing', 'landing_hide')], \
           ['fx/%s_%s' % (prefix, k) for k in ('trace', 'trace_hide')]


MAP_FX = {
    'grass': ((0.45, 0.36, 0.22), (0.3, 0.24, 0.14)),
    'sand': ((0.9, 0.78, 0.52), (0.66, 0.55, 0.34)),
    'snow': ((0.97, 0.98, 1.0), (0.75, 0.8, 0.88)),
}

ZONE_FX = {
    'IceZone': ((0.8, 0.93, 1.0), (0.6, 0.8, 0.95)),
    'MarsheZone': ((0.32, 0.3, 0.16), (0.22, 0.2, 0.1)),
    'SandZone': ((0.94, 0.82, 0.5), (0.7, 0.58, 0.32)),
    'WaterZone': ((0.55, 0.78, 0.98), (0.4, 0.6, 0.85)),
    'WoodZone': ((0.62, 0.44, 0.24), (0.42, 0.28, 0.14)),
    'StoneZone': ((0.62, 0.62, 0.6), (0.4, 0.4, 0.4)),
    'RoofZone': ((0.72, 0.3, 0.2), (0.5, 0.2, 0.14)),
}

# Type number, duration (s), braking factor (N s/m), lift (N): strong enough to feel, mild enough
# that every car still finishes every map.
ZONE_ROWS = {
    'IceZone': (0, 2.0, 10, 0),
    'MarsheZone': (1, 2.0, 35, 120),
    'SandZone': (2, 2.0, 25, 100),
    'WaterZone': (3, 2.0, 30, 400),
    'WoodZone': (4, 2.0, 2, 10),
    'StoneZone': (5, 2.0, 2, 10),
    'RoofZone': (6, 2.0, 2, 10),
}


def write_effects():
    level = json.load(open(os.path.join(ASSETS, 'maps', 'level_settings.json')))
    paths = {k: wheel_fx(k, *v) for k, v in MAP_FX.items()}
    backgrounds = {0: 'backgrounds/Bg_Sand', 3: 'backgrounds/Bg_Hills', 4: 'backgrounds/Bg_Snow'}
    kinds = {0: 'sand', 3: 'grass', 4: 'snow'}
    for row in level['levelSettings']:
        kind = kinds.get(row['mapType'])
        row['pathBackground'] = backgrounds.get(row['mapType'], '')
        if kind:
            row['pathFXMapGround'], row['pathFXMapLanding'], row['pathFXMapTraces'] = paths[kind]
    write(os.path.join(ASSETS, 'maps', 'level_settings.json'), level)

    rows = []
    for kind, (number, duration, back, up) in ZONE_ROWS.items():
        ground, landing, traces = wheel_fx('zone_' + kind.lower(), *ZONE_FX[kind])
        rows.append({'zoneType': number, 'durationEffect': duration, 'backForce': back, 'upForce': up,
                     'pathFXWheelsGround': ground, 'pathFXWheelsLanding': landing, 'pathFXWheelsTraces': traces})
    write(os.path.join(ASSETS, 'maps', 'zone_database.json'), {'zoneSettings': rows})

    fx('wheel_break', burst((1.0, 0.85, 0.4), *FRONT, speed=(2, 5), size=(0.06, 0.14), life=(0.2, 0.45)))
    fx('smoke', emitter(looping=True, duration=1, emissionRate=18, startLifetime=[0.9, 1.5], startSpeed=[0.3, 0.8],
                        startSize=[0.2, 0.5], startColor=[0.55, 0.55, 0.58, 0.6], endColor=[0.8, 0.8, 0.82, 0],
                        gravityModifier=-0.05, direction=165, spread=30, maxParticles=60, sortingLayer='Cars',
                        sortingOrder=0))
    fx('boost', emitter(looping=True, duration=1, emissionRate=70, startLifetime=[0.15, 0.3], startSpeed=[3, 5],
                        startSize=[0.12, 0.26], startColor=[1.0, 0.85, 0.25, 1], endColor=[0.95, 0.25, 0.1, 0],
                        direction=180, spread=14, maxParticles=60, sortingLayer='Cars', sortingOrder=0),
       emitter(looping=True, duration=1, emissionRate=30, startLifetime=[0.1, 0.2], startSpeed=[2, 3],
               startSize=[0.08, 0.14], startColor=[1, 1, 0.85, 1], endColor=[1, 0.7, 0.2, 0], direction=180,
               spread=8, maxParticles=30, sortingLayer='Cars', sortingOrder=0))
    fx('transmission_change', burst((0.9, 0.9, 0.92), 'Cars', 0, speed=(0.6, 1.6), size=(0.15, 0.3), life=(0.3, 0.5),
                                    count=8))
    fx('die', emitter(looping=True, duration=1, emissionRate=30, startLifetime=[0.8, 1.3], startSpeed=[0.5, 1.5],
                      startSize=[0.3, 0.6], startColor=[0.2, 0.2, 0.2, 0.7], endColor=[0.4, 0.4, 0.4, 0],
                      gravityModifier=-0.1, direction=90, spread=60, shapeRadius=0.4, maxParticles=60,
                      sortingLayer='Foreground', sortingOrder=8),
       emitter(looping=True, duration=1, emissionRate=20, startLifetime=[0.2, 0.5], startSpeed=[2, 4],
               startSize=[0.05, 0.1], startColor=[1, 0.7, 0.2, 1], endColor=[1, 0.2, 0.1, 0], gravityModifier=0.6,
               direction=90, spread=120, maxParticles=40, sortingLayer='Foreground', sortingOrder=8))
    confetti = [(0.95, 0.3, 0.3), (0.3, 0.8, 0.35), (0.3, 0.55, 0.95), (1.0, 0.85, 0.2)]
    fx('win', *[burst(c, 'Foreground', 9, speed=(4, 8), size=(0.12, 0.22), life=(1.2, 2.0), count=25) for c in confetti])
    fx('player_finish', burst((1.0, 0.9, 0.5), 'Foreground', 9, speed=(3, 6), size=(0.1, 0.2), life=(0.8, 1.4),
                              count=30))
    fx('coin_take', burst((1.0, 0.86, 0.25), 'Foreground', 9, speed=(1.5, 3), size=(0.08, 0.16), life=(0.3, 0.6),
                          count=14))
    fx('skin_take', burst((0.8, 0.45, 1.0), 'Foreground', 9, speed=(1.5, 3.5), size=(0.1, 0.2), life=(0.4, 0.8),
                          count=20))
    fx('debris', burst((0.55, 0.5, 0.45), 'Foreground', 7, speed=(1, 2.5), size=(0.15, 0.3), life=(0.5, 1.0),
                       count=12))


# -------------------------------------------------------------------------------- backgrounds

TILE_PERIOD = 30.7  # where a layer's tiles sit apart; the drawings overlap their neighbours


def ridge(x, base, parts):
    return base + sum(a * math.sin(2 * math.pi * k * x / TILE_PERIOD + ph) for a, k, ph in parts)


def ridge_polygon(base, parts, bottom=-16, half=19.5, step=0.6):
    xs = [-half + i * step for i in range(int(2 * half / step) + 1)]
    top = [(x, ridge(x, base, parts)) for x in xs]
    return [(xs[0], bottom)] + top + [(xs[-1], bottom)]


def trees(kind, base, parts, color, every=2.4, size=1.0):
    out = []
    x = -19.0
    i = 0
    while x < 19.0:
        y = ridge(x, base, parts)
        s = size * (0.8 + 0.35 * ((i * 37) % 7) / 7)
        if kind == 'pine':
            out.append(poly([(x - 0.55 * s, y - 0.1), (x + 0.55 * s, y - 0.1), (x, y + 1.9 * s)], color))
            out.append(rect(x - 0.08 * s, y - 0.4, x + 0.08 * s, y, (0.3, 0.22, 0.15)))
        elif kind == 'round':
            out.append(rect(x - 0.08 * s, y - 0.3, x + 0.08 * s, y + 0.6 * s, (0.35, 0.25, 0.15)))
            out.append(circle(x, y + 0.9 * s, 0.55 * s, color))
        elif kind == 'cactus':
            out.append(rect(x - 0.12 * s, y - 0.2, x + 0.12 * s, y + 1.3 * s, color))
            out.append(rect(x - 0.45 * s, y + 0.5 * s, x - 0.12 * s, y + 0.65 * s, color))
            out.append(rect(x - 0.45 * s, y + 0.5 * s, x - 0.33 * s, y + 0.95 * s, color))
        x += every * (0.8 + 0.4 * ((i * 53) % 5) / 5)
        i += 1
    return out


def clouds(y, color):
    out = []
    for i, cx in enumerate([-14, -6, 3, 11]):
        cy = y + (i % 2) * 0.8
        for dx, dy, r in [(0, 0, 0.7), (0.8, 0.15, 0.55), (-0.8, 0.1, 0.5), (0.3, 0.45, 0.5)]:
            out.append(circle(cx + dx, cy + dy, r, color))
    return out


def layer(name, factor_x, factor_y, order, shapes, tint):
    tiles = [node('Tile%d' % i, [sprite(shapes, 'Background', order, tint)], position=(i * TILE_PERIOD, 0))
             for i in range(2)]
    return node(name, [{'type': 'ParallaxLayer', 'parallaxFactorX': factor_x, 'parallaxFactorY': factor_y,
                        'trTiles': ['Tile0', 'Tile1']}], tiles)


def sky(bands, sun, tint, steps=14):
    """Horizontal bands blending through the given colours, top to bottom."""
    shapes = []
    top, height = 9.0, 18.0
    for i in range(steps):
        f = i / (steps - 1) * (len(bands) - 1)
        a, b = bands[int(f)], bands[min(int(f) + 1, len(bands) - 1)]
        t = f - int(f)
        c = tuple(a[k] + (b[k] - a[k]) * t for k in range(3))
        shapes.append(rect(-14, top - (i + 1) * height / steps, 30, top - i * height / steps, c))
    shapes.append(circle(sun[0], sun[1], sun[2], sun[3]))
    return node('Sky', [sprite(shapes, 'Background', 0, tint)])


def background(name, camera_color, sky_bands, sun, layers, tint):
    children = [sky(sky_bands, sun, tint)] + [layer(*l, tint=tint) for l in layers]
    root = node(name, [{'type': 'ParallaxController', 'bgCameraColor': rgba(camera_color),
                        'listParallaxLayers': [l[0] for l in layers]}], children)
    write(os.path.join(T, 'backgrounds', name + '.json'), root)


def write_backgrounds():
    # The tints are the autumn season's look; out of season the background shows its own colours.
    autumn = (1.0, 0.9, 0.76)
    far = [(1.1, 1, 0.3), (0.6, 3, 1.2), (0.3, 5, 2.0)]
    mid = [(0.7, 2, 0.5), (0.35, 4, 2.3)]
    near = [(0.35, 3, 1.1), (0.2, 6, 0.4)]
    background('Bg_Hills', (0.55, 0.76, 0.95), [(0.5, 0.72, 0.94), (0.58, 0.78, 0.95), (0.68, 0.84, 0.96),
                                                 (0.78, 0.89, 0.97)], (12, 3.2, 0.9, (1, 0.97, 0.8)),
               [('Far', 0.03, 0.01, 2, [poly(ridge_polygon(0.0, far), (0.55, 0.68, 0.78))] + clouds(3.0, (1, 1, 1, 0.9))),
                ('Mid', 0.08, 0.03, 3, [poly(ridge_polygon(-2.0, mid), (0.42, 0.62, 0.33))] +
                 trees('round', -2.0, mid, (0.3, 0.5, 0.24), every=3.5, size=0.9)),
                ('Near', 0.16, 0.05, 4, [poly(ridge_polygon(-3.8, near), (0.34, 0.54, 0.26))] +
                 trees('round', -3.8, near, (0.24, 0.44, 0.2), every=2.6, size=1.2))], autumn)
    background('Bg_Sand', (0.95, 0.82, 0.6), [(0.86, 0.72, 0.55), (0.92, 0.78, 0.58), (0.97, 0.86, 0.64),
                                               (0.99, 0.92, 0.74)], (-4, 2.8, 1.1, (1, 0.95, 0.7)),
               [('Far', 0.03, 0.01, 2, [poly(ridge_polygon(-0.5, [(0.4, 1, 0.2), (1.2, 2, 1.0)]), (0.8, 0.6, 0.45))]),
                ('Mid', 0.08, 0.03, 3, [poly(ridge_polygon(-2.3, [(0.8, 2, 0.3), (0.3, 5, 1.0)]), (0.88, 0.72, 0.48))]),
                ('Near', 0.16, 0.05, 4, [poly(ridge_polygon(-4.0, near), (0.92, 0.78, 0.52))] +
                 trees('cactus', -4.0, near, (0.36, 0.55, 0.3), every=4.2, size=1.0))], autumn)
    background('Bg_Snow', (0.7, 0.8, 0.92), [(0.6, 0.7, 0.88), (0.68, 0.77, 0.9), (0.76, 0.84, 0.93),
                                              (0.85, 0.9, 0.96)], (9, 3.6, 0.7, (1, 1, 0.95)),
               [('Far', 0.03, 0.01, 2, [poly(ridge_polygon(0.6, [(1.8, 2, 0.4), (0.8, 5, 1.5)]), (0.8, 0.84, 0.92))] +
                 clouds(3.4, (1, 1, 1, 0.85))),
                ('Mid', 0.08, 0.03, 3, [poly(ridge_polygon(-2.0, mid), (0.9, 0.93, 0.97))] +
                 trees('pine', -2.0, mid, (0.25, 0.4, 0.35), every=2.2, size=0.8)),
                ('Near', 0.16, 0.05, 4, [poly(ridge_polygon(-3.8, near), (0.96, 0.97, 0.99))] +
                 trees('pine', -3.8, near, (0.18, 0.33, 0.28), every=1.8, size=1.1))], autumn)


# --------------------------------------------------------------------------------------- maps

class Ground:
    def __init__(self, mapdoc):
        self.points = []
        for piece in find(mapdoc, 'Grounds_TOP')['children']:
            for c in piece.get('components', []):
                if c['type'] == 'ChainCollider2D':
                    self.points += [tuple(p) for p in c['points']]
        self.points.sort()

    def y(self, x):
        p = self.points
        for (x0, y0), (x1, y1) in zip(p, p[1:]):
            if x0 <= x <= x1 and x1 > x0:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
        return p[-1][1] if x > p[-1][0] else p[0][1]

    def profile(self, x0, x1, step=1.0):
        n = max(1, int((x1 - x0) / step))
        return [(x0 + (x1 - x0) * i / n, self.y(x0 + (x1 - x0) * i / n)) for i in range(n + 1)]


def find(n, name):
    if n.get('name') == name:
        return n
    for c in n.get('children', []):
        r = find(c, name)
        if r:
            return r
    return None


def strip(ground, x0, x1, up, down, color, step=1.0):
    top = [(x, y + up) for x, y in ground.profile(x0, x1, step)]
    bottom = [(x, y - down) for x, y in reversed(ground.profile(x0, x1, step))]
    return poly(top + bottom, color)


ZONE_LOOK = {
    'IceZone': ((0.78, 0.92, 1.0, 0.95), 0.06, 0.35),
    'MarsheZone': ((0.3, 0.3, 0.14, 1.0), 0.12, 0.5),
    'SandZone': ((0.95, 0.83, 0.52, 1.0), 0.1, 0.45),
    'WaterZone': ((0.3, 0.55, 0.9, 0.55), 0.45, 0.3),
    'WoodZone': ((0.6, 0.42, 0.22, 1.0), 0.12, 0.25),
    'StoneZone': ((0.58, 0.58, 0.56, 1.0), 0.08, 0.4),
    'RoofZone': ((0.72, 0.26, 0.18, 1.0), 0.1, 0.3),
}
ZONE_TYPES = {'IceZone': 'Gameplay::IceZone', 'MarsheZone': 'MarshZone', 'SandZone': 'SandZone',
              'WaterZone': 'WaterZone', 'WoodZone': 'Gameplay::WoodZone', 'StoneZone': 'Gameplay::StoneZone',
              'RoofZone': 'Gameplay::RoofZone'}


def zone(ground, kind, x0, x1, index):
    color, up, down = ZONE_LOOK[kind]
    shapes = [strip(ground, x0, x1, up, down, color)]
    detail = tuple(c * 0.8 for c in color[:3])
    for x, y in ground.profile(x0 + 0.5, x1 - 0.5, 1.2):
        if kind == 'WoodZone':
            shapes.append(line([(x, y - down), (x, y + up)], 0.05, detail))
        elif kind == 'StoneZone':
            shapes.append(circle(x, y - 0.12, 0.16, detail))
        elif kind == 'RoofZone':
            shapes.append(circle(x, y - 0.05, 0.22, detail))
        elif kind == 'IceZone':
            shapes.append(line([(x - 0.3, y + 0.02), (x + 0.2, y + 0.04)], 0.03, (1, 1, 1)))
        elif kind == 'MarsheZone':
            shapes.append(circle(x, y + 0.05, 0.07, (0.45, 0.45, 0.25)))
        elif kind == 'SandZone':
            shapes.append(circle(x, y - 0.1, 0.05, detail))
    ys = [y for _, y in ground.profile(x0, x1)]
    low, high = min(ys), max(ys)
    centre = ((x0 + x1) / 2, (low + high) / 2 + 0.5)
    size = (x1 - x0, high - low + 2.2)
    return node('%s_%d' % (kind, index), [
        {'type': 'BoxCollider2D', 'isTrigger': True, 'size': [rnd(size[0]), rnd(size[1])],
         'offset': [rnd(centre[0]), rnd(centre[1])]},
        {'type': ZONE_TYPES[kind]},
        sprite(shapes, 'Foreground', 5)], layer=LAYER_ZONE)


def crate(name, x, y, size=0.32, color=(0.66, 0.48, 0.26)):
    h = size / 2
    art = [rect(-h, -h, h, h, color), line([(-h, -h), (h, h)], 0.05, (0.45, 0.3, 0.15)),
           line([(-h, h), (h, -h)], 0.05, (0.45, 0.3, 0.15))]
    # Small, light and slippery: in a side view nothing can leave the road, so a prop stays low
    # enough to pass under the car's body, and what the wheels push along costs the car little.
    return node(name, [{'type': 'Rigidbody2D', 'mass': 1.5, 'angularDrag': 0.3},
                       {'type': 'BoxCollider2D', 'size': [size, size], 'material': {'friction': 0.25}},
                       sprite(art, 'Default', 2)], position=(x, y + h + 0.02), layer=LAYER_PROP)


def props(ground, spots, tag):
    """A crate, a keg, loose planks (a balancer: several bodies) and a rock that kicks the front
    wheel up."""
    out = []
    x = spots[0]
    out.append(node('Crate_%s' % tag, [{'type': 'StaticProp'}] + crate('c', 0, 0)['components'],
                    position=(x, ground.y(x) + 0.18), layer=LAYER_PROP))
    x = spots[1]
    keg = [circle(0, 0, 0.16, (0.35, 0.45, 0.6)), circle(0, 0, 0.11, (0.28, 0.36, 0.48)), circle(0, 0, 0.04, (0.35, 0.45, 0.6))]
    out.append(node('Keg_%s' % tag, [{'type': 'StaticProp'}, {'type': 'Rigidbody2D', 'mass': 1, 'angularDrag': 0.5},
                                     {'type': 'CircleCollider2D', 'radius': 0.16, 'material': {'friction': 0.3}},
                                     sprite(keg, 'Default', 2)], position=(x, ground.y(x) + 0.18), layer=LAYER_PROP))
    x = spots[2]
    # Loose planks lying across the road: the wheels roll over them and throw them about.
    planks = []
    for i in range(3):
        px = x + (i - 1) * 1.25
        gy = ground.y(px)
        slope = math.degrees(math.atan2(ground.y(px + 0.5) - ground.y(px - 0.5), 1.0))
        art = [rect(-0.55, -0.04, 0.55, 0.04, (0.62, 0.45, 0.26)), line([(-0.2, -0.04), (-0.2, 0.04)], 0.03, (0.45, 0.3, 0.15)),
               line([(0.25, -0.04), (0.25, 0.04)], 0.03, (0.45, 0.3, 0.15))]
        planks.append(node('Plank%d' % i, [{'type': 'Rigidbody2D', 'mass': 3, 'angularDrag': 0.5},
                                           {'type': 'BoxCollider2D', 'size': [1.1, 0.08], 'material': {'friction': 0.5}},
                                           sprite(art, 'Default', 2)],
                           position=(px - x, gy - ground.y(x) + 0.06), rotation=rnd(slope), layer=LAYER_PROP))
    out.append(node('Planks_%s' % tag, [{'type': 'BalancerProp'}], planks, position=(x, ground.y(x))))
    x = spots[3]
    rock = [poly([(-0.45, -0.1), (-0.3, 0.22), (0.05, 0.32), (0.38, 0.18), (0.48, -0.1)], (0.45, 0.43, 0.42)),
            poly([(-0.2, 0.12), (0.05, 0.25), (0.25, 0.12)], (0.6, 0.58, 0.56))]
    out.append(node('Rock_%s' % tag, [{'type': 'Rigidbody2D', 'bodyType': 'Kinematic'},
                                      {'type': 'BoxCollider2D', 'isTrigger': True, 'size': [0.9, 0.6],
                                       'offset': [0, 0.2]},
                                      {'type': 'DemageProp', 'inmulsForce': 25},
                                      sprite(rock, 'Default', 3)], position=(x, ground.y(x)), layer=LAYER_PROP))
    return out


def coin(name, x, y, kind='Gameplay::CoinOnMap', art=None, take='fx/coin_take'):
    art = art or [circle(0, 0, 0.32, (0.85, 0.6, 0.1)), circle(0, 0, 0.25, (1.0, 0.82, 0.2)),
                  rect(-0.05, -0.14, 0.05, 0.14, (0.85, 0.6, 0.1))]
    return node(name, [{'type': 'CircleCollider2D', 'isTrigger': True, 'radius': 0.45},
                       {'type': kind, 'visualItem': 'Visual', 'fx_take': 'FxTake'}],
                [node('Visual', [sprite(art, 'Foreground', 7)]), {'name': 'FxTake', 'template': take}],
                position=(x, y), tag='Loot', layer=LAYER_LOOT)


def loot(ground, coin_spots, skin_spot, car_id, skin_id):
    out = []
    n = 0
    for x0 in coin_spots:
        for i in range(5):
            x = x0 + i * 1.6
            out.append(coin('Coin_%d' % n, x, ground.y(x) + 1.1 + 0.5 * math.sin(i * math.pi / 4)))
            n += 1
    x = skin_spot
    art = [poly([(-0.4, -0.3), (0.4, -0.3), (0.4, 0.3), (-0.4, 0.3)], (0.55, 0.25, 0.8)),
           poly([(-0.4, 0.05), (0.4, 0.05), (0.4, 0.15), (-0.4, 0.15)], (1, 0.85, 0.3)),
           rect(-0.05, -0.3, 0.05, 0.3, (1, 0.85, 0.3))]
    out.append(coin('Skin_car%d_skin%d' % (car_id, skin_id), x, ground.y(x) + 1.2, 'Gameplay::SkinOnMap', art,
                    'fx/skin_take'))
    return out


def fence(name, x, y):
    """Planks that drop once the car has passed: a decoration falling apart."""
    parts = []
    for i in range(4):
        art = [rect(-0.09, 0, 0.09, 1.3, (0.62, 0.45, 0.26)), poly([(-0.09, 1.3), (0.09, 1.3), (0, 1.45)], (0.62, 0.45, 0.26))]
        parts.append(node('Plank%d' % i, [{'type': 'Rigidbody', 'isKinematic': True, 'mass': 2},
                                          sprite(art, 'Default', 1)], position=(i * 0.35 - 0.5, 0)))
    parts.append(node('Rail', [{'type': 'Rigidbody', 'isKinematic': True, 'mass': 3},
                               sprite([rect(-0.7, 0.7, 0.7, 0.85, (0.55, 0.38, 0.2))], 'Default', 2)]))
    parts.append({'name': 'Fx', 'template': 'fx/debris'})
    return node(name, [{'type': 'XPosInteractionItem', 'xActivateOffset': 1.5, 'fxObject': 'Fx',
                        'rigidbodys': ['Plank0', 'Plank1', 'Plank2', 'Plank3', 'Rail']}], parts, position=(x, y))


def boulders(name, x, y):
    """A pile that bursts outwards when the car passes below its top."""
    parts = []
    for i, (dx, dy, r) in enumerate([(-0.5, 0.3, 0.35), (0.2, 0.3, 0.4), (-0.15, 0.85, 0.32), (0.55, 0.8, 0.25)]):
        art = [circle(0, 0, r, (0.5, 0.47, 0.44)), circle(-r * 0.3, r * 0.3, r * 0.35, (0.62, 0.6, 0.57))]
        parts.append(node('Stone%d' % i, [{'type': 'Rigidbody', 'isKinematic': True, 'mass': 1},
                                          sprite(art, 'Default', 1)], position=(dx, dy)))
    parts.append(node('Centre', position=(0, 0.2)))
    parts.append({'name': 'Fx', 'template': 'fx/debris'})
    return node(name, [{'type': 'XYosInteractionItem', 'xActivateOffset': 2.0, 'yActivateOffset': 4.0,
                        'fxObject': 'Fx', 'fragments': ['Stone0', 'Stone1', 'Stone2', 'Stone3'],
                        'centerExplosion': 'Centre', 'powerExplosion': 4}], parts, position=(x, y))


MAPS = {
    # map: zones (kind, from x, to x), prop spots, coin rows, skin spot, the skin it opens, decorations
    'Map_Hills_01': ([('WoodZone', 140, 158), ('MarsheZone', 300, 320), ('WaterZone', 560, 578), ('StoneZone', 690, 712)],
                     [95, 250, 420, 640], [60, 360, 800], 470, (1, 2), [('fence', 200), ('boulders', 520)]),
    'Map_Sand_01': ([('SandZone', 120, 145), ('StoneZone', 330, 350), ('RoofZone', 600, 620), ('SandZone', 760, 790)],
                    [90, 260, 450, 700], [55, 400, 850], 520, (5, 2), [('fence', 230), ('boulders', 660)]),
    'Map_Snow_01': ([('IceZone', 110, 135), ('WoodZone', 280, 296), ('RoofZone', 470, 488), ('IceZone', 740, 770)],
                    [80, 230, 400, 620], [60, 330, 880], 560, (2, 2), [('fence', 180), ('boulders', 690)]),
}


def surface(ground_node, color):
    for c in ground_node.get('components', []):
        if c['type'] == 'GroundDrawable':
            c['topColor'] = rgba(color)
            c['topDepth'] = 0.35


SURFACE = {'Map_Hills_01': (0.36, 0.6, 0.22), 'Map_Sand_01': (0.93, 0.8, 0.52), 'Map_Snow_01': (1.0, 1.0, 1.0)}
DIRT = {'Map_Hills_01': (0.5, 0.38, 0.24), 'Map_Sand_01': (0.8, 0.64, 0.4), 'Map_Snow_01': (0.78, 0.84, 0.92)}


START_ABOVE_GROUND = 0.6


def write_maps():
    for name, (zones, prop_spots, coin_spots, skin_spot, skin, decorations) in MAPS.items():
        path = os.path.join(T, 'maps', name + '.json')
        doc = json.load(open(path))
        ground = Ground(doc)
        for piece in find(doc, 'Grounds_TOP')['children']:
            for c in piece.get('components', []):
                if c['type'] == 'GroundDrawable':
                    c['color'] = rgba(DIRT[name])
            surface(piece, SURFACE[name])
        keep = ('Grounds_TOP', 'StartRoadPoint', 'FinishPoints')
        doc['children'] = [c for c in doc['children'] if c['name'] in keep]
        # The race places the player's car 0.3 above the start point; its wheels reach 0.9 below
        # the car's origin, so the point stands 0.6 above the ground and the tyres touch it.
        start = find(doc, 'StartRoadPoint')
        start['position'] = [start['position'][0], rnd(ground.y(start['position'][0]) + START_ABOVE_GROUND)]
        doc['children'].append(node('Zones', children=[zone(ground, k, a, b, i) for i, (k, a, b) in enumerate(zones)]))
        doc['children'].append(node('Props', children=props(ground, prop_spots, name.split('_')[1])))
        doc['children'].append(node('Loot', children=loot(ground, coin_spots, skin_spot, *skin)))
        decor = []
        for i, (kind, x) in enumerate(decorations):
            decor.append((fence if kind == 'fence' else boulders)('%s_%d' % (kind.capitalize(), i), x, ground.y(x)))
        doc['children'].append(node('Decorations', children=decor))
        doc['children'].append(node('FinishFlag', [sprite(finish_flag(), 'Default', 1)],
                                    position=(1000, ground.y(1000))))
        controller = doc['components'][0]
        controller['interactiveProps'] = ['Decorations/' + d['name'] for d in decor]
        # What lies on the track and the decorations' parent, for the map tools.
        lying = find(doc, 'Loot')['children']
        controller['coins'] = ['Loot/' + c['name'] for c in lying if c['name'].startswith('Coin_')]
        controller['skins'] = ['Loot/' + c['name'] for c in lying if c['name'].startswith('Skin_')]
        controller['interactiveGroup'] = 'Decorations'
        write(path, doc, compact=True)


def finish_flag():
    shapes = [rect(-0.06, 0, 0.06, 4.2, (0.3, 0.3, 0.3))]
    for row in range(3):
        for col in range(4):
            c = (0.1, 0.1, 0.1) if (row + col) % 2 else (0.97, 0.97, 0.97)
            shapes.append(rect(0.06 + col * 0.4, 3.0 + row * 0.4, 0.46 + col * 0.4, 3.4 + row * 0.4, c))
    return shapes


# --------------------------------------------------------------------------------------- cars

WHEEL_R, WHEEL_F, RADIUS = (-1.0, -0.45), (1.05, -0.45), 0.45
GLASS, DARK, LIGHT, CHROME = (0.62, 0.8, 0.92), (0.16, 0.16, 0.18), (1.0, 0.92, 0.6), (0.78, 0.8, 0.82)


CARS = {
    # name: paint, two more paints, body outline (paint), extra shapes, alternative parts, rims
    'Car_Hill01': dict(
        paint=(0.25, 0.6, 0.25), alt=[(0.85, 0.55, 0.2), (0.3, 0.35, 0.4)],
        body=[(-1.45, -0.28), (1.45, -0.28), (1.5, 0.05), (1.42, 0.22), (0.45, 0.3), (0.22, 0.78), (-0.15, 0.8),
              (-0.15, 0.34), (-1.38, 0.36), (-1.48, 0.1)],
        details=[poly([(0.28, 0.34), (0.45, 0.34), (0.26, 0.72), (0.12, 0.72)], GLASS),
                 line([(-0.15, 0.8), (-1.1, 0.82), (-1.2, 0.36)], 0.07, DARK),
                 circle(-1.55, 0.15, 0.3, DARK), circle(-1.55, 0.15, 0.16, CHROME),
                 rect(1.38, 0.02, 1.52, 0.14, LIGHT), rect(-0.8, -0.05, -0.25, 0.0, DARK)],
        extra=[rect(-1.3, 0.84, 0.0, 0.92, DARK), rect(-1.2, 0.92, -0.6, 1.1, (0.5, 0.35, 0.2))],
        rims=['spoke5', 'disc']),
    'Car_Ram01': dict(
        paint=(0.75, 0.2, 0.15), alt=[(0.15, 0.3, 0.6), (0.9, 0.9, 0.88)],
        body=[(-1.5, -0.25), (1.45, -0.25), (1.5, 0.05), (1.45, 0.28), (0.55, 0.34), (0.3, 0.9), (-0.45, 0.92),
              (-0.5, 0.34), (-1.5, 0.34)],
        details=[poly([(0.35, 0.38), (0.52, 0.38), (0.3, 0.84), (0.05, 0.84), (0.05, 0.38)], GLASS),
                 rect(-1.45, 0.28, -0.55, 0.34, DARK), line([(-0.5, 0.34), (-0.5, -0.2)], 0.04, DARK),
                 rect(1.42, -0.05, 1.65, 0.2, CHROME), rect(1.4, 0.08, 1.5, 0.2, LIGHT)],
        extra=[rect(-0.4, 0.92, 0.25, 1.02, DARK), rect(-0.3, 1.02, -0.1, 1.1, (0.95, 0.6, 0.1)),
               rect(-1.5, 0.34, -1.4, 0.7, DARK), rect(-1.5, 0.62, -0.6, 0.7, DARK)],
        rims=['dish', 'star']),
    'Car_Sand01': dict(
        paint=(0.85, 0.6, 0.3), alt=[(0.9, 0.25, 0.5), (0.2, 0.6, 0.65)],
        body=[(-1.45, -0.2), (1.4, -0.2), (1.5, 0.05), (0.9, 0.22), (0.0, 0.3), (-1.1, 0.3), (-1.5, 0.15)],
        details=[line([(-0.9, 0.3), (-0.6, 0.95), (0.45, 0.95), (0.75, 0.25)], 0.08, DARK),
                 line([(-0.1, 0.3), (0.0, 0.95)], 0.06, DARK), circle(-0.2, 0.55, 0.14, (0.85, 0.2, 0.2)),
                 rect(-1.5, 0.25, -1.05, 0.55, (0.35, 0.35, 0.38)), circle(-1.3, 0.42, 0.08, CHROME),
                 rect(1.4, 0.02, 1.5, 0.12, LIGHT)],
        extra=[poly([(-1.5, 0.55), (-1.0, 0.55), (-1.25, 0.8)], DARK), line([(0.45, 0.95), (0.9, 1.3)], 0.04, DARK),
               poly([(0.9, 1.3), (1.25, 1.2), (0.9, 1.1)], (0.95, 0.2, 0.2))],
        rims=['star', 'spoke5']),
    'Car_Snow01': dict(
        paint=(0.2, 0.45, 0.8), alt=[(0.95, 0.95, 0.97), (0.55, 0.1, 0.15)],
        body=[(-1.45, -0.28), (1.45, -0.28), (1.5, 0.1), (1.4, 0.3), (0.7, 0.38), (0.45, 0.85), (-1.35, 0.88),
              (-1.48, 0.6)],
        details=[poly([(0.5, 0.42), (0.68, 0.42), (0.47, 0.8), (0.2, 0.8), (0.2, 0.42)], GLASS),
                 poly([(0.05, 0.42), (0.05, 0.8), (-0.7, 0.8), (-0.7, 0.42)], GLASS),
                 poly([(-0.85, 0.42), (-0.85, 0.8), (-1.3, 0.8), (-1.3, 0.42)], GLASS),
                 rect(1.4, 0.12, 1.52, 0.24, LIGHT), rect(-1.45, -0.05, 1.45, 0.0, DARK)],
        extra=[rect(-1.2, 0.92, 0.3, 0.98, DARK), line([(-1.1, 1.02), (0.25, 1.02)], 0.05, (0.9, 0.3, 0.2)),
               line([(-1.1, 1.1), (0.25, 1.1)], 0.05, (0.9, 0.3, 0.2))],
        rims=['disc', 'dish']),
    'Car_Sport01': dict(
        paint=(0.95, 0.75, 0.1), alt=[(0.85, 0.1, 0.1), (0.1, 0.1, 0.12)],
        body=[(-1.48, -0.22), (1.5, -0.22), (1.55, -0.05), (1.2, 0.12), (0.5, 0.22), (0.05, 0.55), (-0.7, 0.56),
              (-1.45, 0.3)],
        details=[poly([(0.1, 0.28), (0.42, 0.24), (0.04, 0.5), (-0.25, 0.5)], GLASS),
                 poly([(-0.35, 0.3), (-0.35, 0.5), (-0.75, 0.5), (-1.0, 0.3)], GLASS),
                 rect(1.35, -0.02, 1.52, 0.06, LIGHT), line([(-1.3, -0.1), (1.3, -0.1)], 0.03, DARK)],
        extra=[rect(-1.5, 0.3, -1.42, 0.62, DARK), rect(-1.62, 0.6, -1.05, 0.68, DARK)],
        rims=['star', 'star']),
    'Car_Swamp01': dict(
        paint=(0.35, 0.4, 0.2), alt=[(0.55, 0.45, 0.3), (0.2, 0.28, 0.3)],
        body=[(-1.45, -0.18), (1.45, -0.18), (1.5, 0.3), (1.25, 0.42), (0.6, 0.45), (0.45, 1.0), (-1.3, 1.0),
              (-1.48, 0.45)],
        details=[poly([(0.5, 0.5), (0.58, 0.5), (0.44, 0.92), (0.1, 0.92), (0.1, 0.5)], GLASS),
                 poly([(-0.05, 0.5), (-0.05, 0.92), (-0.8, 0.92), (-0.8, 0.5)], GLASS),
                 line([(0.8, 0.45), (0.8, 1.15), (0.6, 1.25)], 0.09, DARK), rect(1.42, 0.2, 1.55, 0.32, LIGHT),
                 rect(-1.45, -0.18, 1.45, -0.08, DARK)],
        extra=[line([(-1.3, 1.0), (-1.3, 1.15), (0.45, 1.15), (0.45, 1.0)], 0.06, DARK),
               circle(-1.55, 0.4, 0.28, DARK), rect(1.45, -0.1, 1.75, 0.0, DARK)],
        rims=['spoke5', 'dish']),
}


def write_rims():
    pics = {
        'spoke5': [circle(0, 0, 0.27, CHROME), circle(0, 0, 0.22, (0.5, 0.52, 0.55))] +
                  [line([(0, 0), (0.24 * math.cos(a), 0.24 * math.sin(a))], 0.06, CHROME)
                   for a in [i * 2 * math.pi / 5 for i in range(5)]] + [circle(0, 0, 0.07, DARK)],
        'star': [circle(0, 0, 0.27, (0.3, 0.3, 0.32))] +
                [poly([(0, 0), (0.26 * math.cos(a - 0.15), 0.26 * math.sin(a - 0.15)),
                       (0.26 * math.cos(a + 0.15), 0.26 * math.sin(a + 0.15))], (0.95, 0.8, 0.2))
                 for a in [i * 2 * math.pi / 6 for i in range(6)]] + [circle(0, 0, 0.06, DARK)],
        'disc': [circle(0, 0, 0.27, (0.92, 0.92, 0.9)), circle(0, 0, 0.18, (0.8, 0.8, 0.78)),
                 circle(0.12, 0, 0.035, DARK), circle(-0.12, 0, 0.035, DARK), circle(0, 0.12, 0.035, DARK),
                 circle(0, -0.12, 0.035, DARK)],
        'dish': [circle(0, 0, 0.28, (0.85, 0.2, 0.15)), circle(0, 0, 0.2, (0.2, 0.2, 0.22))] +
                [circle(0.13 * math.cos(a), 0.13 * math.sin(a), 0.04, CHROME)
                 for a in [i * 2 * math.pi / 8 for i in range(8)]],
    }
    for name, shapes in pics.items():
        write(os.path.join(ASSETS, 'pictures', 'rims', name + '.json'), {'shapes': shapes})


def tyre():
    shapes = [circle(0, 0, RADIUS, (0.12, 0.12, 0.13)), circle(0, 0, RADIUS * 0.72, (0.2, 0.2, 0.21))]
    for i in range(10):
        a = i * 2 * math.pi / 10
        shapes.append(line([(0.36 * math.cos(a), 0.36 * math.sin(a)), (0.44 * math.cos(a), 0.44 * math.sin(a))],
                           0.07, (0.06, 0.06, 0.07)))
    return shapes


def car_parts(spec, suffix, with_extra):
    paint = sprite([poly(spec['body'], (1, 1, 1))], 'Cars', 3, spec['paint'])
    under = sprite([rect(-1.35, -0.3, 1.35, -0.18, DARK)], 'Cars', 2)
    details = sprite(spec['details'], 'Cars', 4)
    children = [node('Paint', [paint]), node('Under', [under]), node('Details', [details])]
    if with_extra:
        children.append(node('Extra', [sprite(spec['extra'], 'Cars', 4)]))
    return node('Body' + suffix, children=children)


def write_cars():
    write_rims()
    for name, spec in CARS.items():
        path = os.path.join(T, 'cars', name + '.json')
        doc = json.load(open(path))
        doc['components'] = [c for c in doc['components']
                             if c['type'] not in ('CarBodyDrawable', 'CarsWheeledVisualize')]
        keep = ('wheel_r', 'wheel_f', 'spring_r', 'spring_f')
        doc['children'] = [c for c in doc['children'] if c['name'] in keep]
        for wheel in doc['children']:
            if wheel['name'].startswith('wheel_'):
                wheel['components'] = [c for c in wheel['components'] if c['type'] not in ('WheelDrawable', 'VectorSprite')]
                wheel['components'].append(sprite(tyre(), 'Cars', 5))
        doc['children'] += [
            car_parts(spec, '', False),
            car_parts(spec, 'Alt', True),
            node('Rim_R', [{'type': 'RotationWheelJoint', 'jointToTransform': 'wheel_r', 'isRotate': True},
                           {'type': 'VectorSprite', 'picture': 'rims/' + spec['rims'][0], 'sortingLayer': 'Cars',
                            'sortingOrder': 6}], position=WHEEL_R),
            node('Rim_F', [{'type': 'RotationWheelJoint', 'jointToTransform': 'wheel_f', 'isRotate': True},
                           {'type': 'VectorSprite', 'picture': 'rims/' + spec['rims'][1], 'sortingLayer': 'Cars',
                            'sortingOrder': 6}], position=WHEEL_F),
            node('SmokePoint', position=(-1.5, -0.1)),
            node('Interaction', [{'type': 'CircleCollider2D', 'isTrigger': True, 'radius': 1.1, 'offset': [0, 0.2]},
                                 {'type': 'Gameplay::Interaction'}]),
        ]
        r0, r1 = spec['rims']
        rims = lambda a, b, spin=True: [{'isDiskRotate': spin, 'diskSprite': 'rims/' + a},
                                        {'isDiskRotate': spin, 'diskSprite': 'rims/' + b}]
        skins = [
            {'editorName': 'factory', 'carSkin': ['Body'], 'discBehaviour': rims(r0, r1),
             'smokePointLocalPos': [-1.5, -0.1]},
            {'editorName': 'paint 1', 'carSkin': [], 'isColorSkinEnabled': True,
             'colorSkin': [{'sprites': ['Body/Paint'], 'color': rgba(spec['alt'][0])}], 'gosToActive': ['Body'],
             'discBehaviour': rims(r1, r1), 'smokePointLocalPos': [-1.5, -0.1]},
            {'editorName': 'paint 2', 'carSkin': [], 'isColorSkinEnabled': True,
             'colorSkin': [{'sprites': ['Body/Paint'], 'color': rgba(spec['alt'][1])}], 'gosToActive': ['Body'],
             'discBehaviour': rims('disc', 'disc', False), 'smokePointLocalPos': [-1.5, -0.1]},
            {'editorName': 'expedition', 'carSkin': ['BodyAlt'], 'discBehaviour': rims(r0, r0),
             'smokePointLocalPos': [-1.5, 0.0]},
        ]
        doc['components'].append({'type': 'CarsWheeledVisualize', 'trSmokePoint': 'SmokePoint', 'lSprCar': 'all',
                                  'wheels': [['Rim_R'], ['Rim_F']], 'skinsMods': skins})
        write(path, doc)


# --------------------------------------------------------------------------------- race scene

def write_scene():
    path = os.path.join(ASSETS, 'scenes', 'Race.json')
    scene = json.load(open(path))
    scene['objects'] = [o for o in scene['objects'] if o['name'] != 'Main Camera']
    gameplay = [o for o in scene['objects'] if o['name'] == 'Gameplay'][0]
    maps = [c for c in gameplay['components'] if c['type'] == 'MapsManager'][0]
    maps.update({'pathFXBreakWheels': 'fx/wheel_break', 'pathFXSmoke': 'fx/smoke', 'pathFXDie': 'fx/die',
                 'pathFXBoost': 'fx/boost', 'pathFXTransmissionChange': 'fx/transmission_change',
                 'winFX': 'fx/win', 'playerFinishFX': 'fx/player_finish',
                 'curveBeakFXLimit': [[100, 3], [400, 7], [1200, 14]],
                 'curveLandingFXLimit': [[0.5, 4], [1.0, 7], [2.5, 14]]})
    camera = {'name': 'Main Camera', 'position': [0, 0, -10], 'components': [
        {'type': 'Camera', 'orthographic': False, 'fieldOfView': 60, 'backgroundColor': [0.55, 0.76, 0.95, 1]},
        {'type': 'CameraController', 'offset': [2.5, 1.0, -10], 'minZoom': -10, 'maxZoom': -14,
         'curveCameraZoom': [[0, 0], [40, 25], [80, 75], [120, 100]]}]}
    scene['objects'].insert(0, camera)
    # The race display's screen items go below this canvas.
    service = [c for c in gameplay['components'] if c['type'] == 'GameplayService'][0]
    service['screenCanv'] = 'ScreenCanv'
    gameplay['children'] = [c for c in gameplay.get('children', []) if c['name'] != 'ScreenCanv'] + [
        {'name': 'ScreenCanv', 'components': [
            {'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [1, 1], 'anchoredPosition': [0, 0],
             'sizeDelta': [0, 0], 'pivot': [0.5, 0.5]},
            {'type': 'Canvas', 'sortingLayer': 'UI', 'sortingOrder': 10},
            {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize', 'referenceResolution': [1280, 720],
             'matchWidthOrHeight': 0.5}]}]
    write(path, scene)


# ------------------------------------------------------------------------------- UI pictures

BOLT = [(0.56, 0.12), (0.3, 0.54), (0.48, 0.54), (0.4, 0.88), (0.72, 0.42), (0.53, 0.42), (0.64, 0.12)]


def skill_face(ready):
    ring = (255, 190, 40) if ready else (120, 120, 125)
    fill = (230, 90, 30) if ready else (70, 72, 78)
    bolt = (255, 245, 200) if ready else (150, 150, 155)

    def pixel(x, y):
        u, v = x / 128, y / 128
        d = math.hypot(u - 0.5, v - 0.5)
        if d > 0.5:
            return (0, 0, 0, 0)
        if d > 0.44:
            return ring + (255,)
        if inside(u, v, BOLT):
            return bolt + (255,)
        return fill + (255,)
    return pixel


def write_ui():
    png(os.path.join(ASSETS, 'ui', 'skill_speedup_0.png'), 128, 128, skill_face(False))
    png(os.path.join(ASSETS, 'ui', 'skill_speedup_1.png'), 128, 128, skill_face(True))
    png(os.path.join(ASSETS, 'ui', 'skill_ring.png'), 128, 128,
        lambda x, y: (255, 255, 255, 200) if 0.4 < math.hypot(x / 128 - 0.5, y / 128 - 0.5) <= 0.5 else (0, 0, 0, 0))
    full = {'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [1, 1], 'anchoredPosition': [0, 0],
            'sizeDelta': [0, 0], 'pivot': [0.5, 0.5]}
    button = {'name': 'SkillBtn', 'active': False, 'components': [
        {'type': 'RectTransform', 'anchorMin': [1, 0], 'anchorMax': [1, 0], 'anchoredPosition': [-110, 262],
         'sizeDelta': [140, 140], 'pivot': [0.5, 0.5]},
        {'type': 'Image', 'sprite': 'ui/skill_speedup_0'},
        {'type': 'Button'},
        {'type': 'Gameplay::SkillBtn', 'bg': '.', 'loader': 'Ring',
         'speedupSkillBg': ['ui/skill_speedup_0', 'ui/skill_speedup_1']}],
        'children': [{'name': 'Ring', 'active': False, 'components': [
            full, {'type': 'Image', 'sprite': 'ui/skill_ring', 'color': [1, 0.8, 0.2, 1], 'imageType': 'Filled',
                   'fillMethod': 'Radial360', 'fillAmount': 0, 'raycastTarget': False}]}]}
    write(os.path.join(T, 'race', 'ScreenItems', 'SkillBtn.json'), button)


# ------------------------------------------------------------------------------ race display
# The race display's templates: screen items below the race scene's screen canvas, windows with
# their own canvas at the scene root, the car title, and their pictures. Layout in the canvas
# units of a 1280 x 720 screen.

def rt(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    return {'type': 'RectTransform', 'anchorMin': list(anchor), 'anchorMax': list(anchor_max or anchor),
            'anchoredPosition': list(pos), 'sizeDelta': list(size), 'pivot': list(pivot)}


def full():
    return rt((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


def ui(name, rect, *components, children=None, active=True):
    n = {'name': name, 'components': [rect] + list(components)}
    if not active:
        n['active'] = False
    if children:
        n['children'] = children
    return n


def image(color=(1, 1, 1, 1), sprite=None, raycast=False, **kw):
    c = {'type': 'Image', 'color': rgba(color), 'raycastTarget': raycast}
    if sprite:
        c['sprite'] = sprite
    c.update(kw)
    return c


def text(value, size=28, color=(1, 1, 1, 1), align='MiddleCenter', bold=False, local=False):
    c = {'type': 'LocalUIText' if local else 'Text', 'text': value, 'fontSize': size, 'color': rgba(color),
         'alignment': align, 'raycastTarget': False}
    if bold:
        c['bold'] = True
    return c


def label(name, value, size=28, color=(1, 1, 1, 1), local=True, bold=True, rect=None, align='MiddleCenter'):
    return ui(name, rect or full(), text(value, size, color, align, bold, local))


def button(name, rect, key, color, size=30):
    return ui(name, rect, image(color, 'ui/race/button', raycast=True), {'type': 'Button'},
              children=[label('Label', key, size)])


def corner_tag(name, value, color, right, clickable, size=34):
    # A small hidden tag in a top corner of a panel; a button when it can be clicked.
    x = 1 if right else 0
    parts = [image(color, 'ui/race/rounded', raycast=clickable)] + ([{'type': 'Button'}] if clickable else [])
    return ui(name, rt((x, 1), (-24 if right else 24, -20), (120, 64), (x, 1)), *parts, active=False,
              children=[label('Label', value, size, local=False)])


def canvas(order):
    return [{'type': 'Canvas', 'sortingLayer': 'UI', 'sortingOrder': order},
            {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize', 'referenceResolution': [1280, 720],
             'matchWidthOrHeight': 0.5}]


def window(name, order, component, panel_size, panel_children, extra=None, panel_color=(0.11, 0.13, 0.17, 1)):
    # A dimmed screen that takes every touch, and the panel in its middle.
    panel = ui('Panel', rt(size=panel_size), image(panel_color, raycast=True),
               children=panel_children)
    return {'name': name, 'active': False,
            'components': [full()] + canvas(order) + [image((0, 0, 0, 0.55), raycast=True), component],
            'children': [panel] + (extra or [])}


RIVAL, PLAYER, GOLD, SILVER, BRONZE = (0.86, 0.88, 0.92), (1.0, 0.84, 0.25), (1.0, 0.8, 0.2), (0.8, 0.84, 0.9), (0.85, 0.55, 0.3)
# Name colours by index: the finish window uses place - 1, the line-ups 0 (player) and 3 (rival).
STAGE_COLORS = [rgba(PLAYER), rgba(SILVER), rgba(BRONZE), rgba(RIVAL)]


def racer_row(name, y, width=620):
    # One racer: background, avatar, flag, name, country and the power or time.
    value = ui('Value', rt((0.7, 0.5), (0, 0), (150, 44), (0, 0.5)), children=[
        ui('PowerIcon', rt((0, 0.5), (0, 0), (30, 30), (0, 0.5)), image(sprite='ui/race/power'), active=False),
        ui('TimeIcon', rt((0, 0.5), (0, 0), (30, 30), (0, 0.5)), image(sprite='ui/race/time'), active=False),
        ui('Text', rt((1, 0.5), (0, 0), (114, 44), (1, 0.5)), text('0', 26, (1, 1, 1, 1), 'MiddleRight', True))])
    return ui(name, rt((0.5, 1), (0, y), (width, 62), (0.5, 1)),
              image((1, 1, 1, 0.06)),
              {'type': 'Gameplay::RaceWItem', 'stageColors': STAGE_COLORS},
              children=[
                  ui('UserBg', full(), image((1, 0.84, 0.25, 0.22)), active=False),
                  ui('Avatar', rt((0, 0.5), (10, 0), (50, 50), (0, 0.5)), image(sprite='ui/race/avatar')),
                  ui('Flag', rt((0, 0.5), (70, 0), (40, 27), (0, 0.5)), image(sprite='icons/flags/gb')),
                  ui('Name', rt((0, 0.5), (122, 9), (330, 34), (0, 0.5)), text('Racer', 26, RIVAL, 'MiddleLeft', True)),
                  ui('Country', rt((0, 0.5), (122, -17), (200, 22), (0, 0.5)), text('', 16, (0.6, 0.64, 0.7), 'MiddleLeft')),
                  value])


def rows(count, top, step=70, width=620):
    return ui('Rows', rt((0.5, 1), (0, top), (width, count * step), (0.5, 1)),
              children=[racer_row('Row%d' % i, -i * step, width) for i in range(count)])


ROW_PATHS = ['Panel/Rows/Row%d' % i for i in range(4)]


def with_kept(path, doc):
    """The tree as written here, with what the file as it stands adds to it kept: the values of
    its components that this script leaves out, and the objects it does not write (the dials
    and the progress strip's markers, authored on the templates themselves)."""
    if not os.path.isfile(path):
        return doc
    with open(path) as f:
        old = json.load(f)

    def merge(new, was):
        for comp in new.get('components', []):
            before = next((c for c in was.get('components', []) if c.get('type') == comp.get('type')), None)
            if before:
                for k, v in before.items():
                    comp.setdefault(k, v)
        names = [c.get('name') for c in new.get('children', [])]
        for i, child in enumerate(was.get('children', [])):
            if child.get('name') in names:
                merge(new['children'][names.index(child['name'])], child)
            else:
                new.setdefault('children', []).insert(min(i, len(new.get('children', []))), child)
                names = [c.get('name') for c in new['children']]
        return new
    return merge(doc, old)


def write_screen_items():
    d = os.path.join(T, 'race', 'ScreenItems')
    # The start light stands right of the middle, clear of the player's car and its name label
    # (the race camera holds the car left of the middle at the start) and of a caption under the
    # progress strip.
    light = {'name': 'TrafficLight', 'components': [rt(pos=(270, 90), size=(200, 200)),
                                                      {'type': 'TrafficLight', 'number': 'Number', 'numberText': 'Number/Value'}],
             'children': [ui('Number', full(), image((0.08, 0.09, 0.11, 0.85), 'ui/race/circle'),
                             children=[ui('Value', full(), text('3', 130, (1.0, 0.82, 0.2), bold=True))])]}
    write(os.path.join(d, 'TrafficLight.json'), light)

    caption = (0.62, 0.66, 0.72, 1)
    dash = ui('Dashboard', rt((0.5, 0), (0, 14), (600, 112), (0.5, 0)),
              image((0.07, 0.08, 0.1, 0.86)), children=[
                  label('TimeCaption', 'gp_time', 18, caption, rect=rt(pos=(-190, 34), size=(200, 24))),
                  ui('Time', rt(pos=(-190, -6), size=(210, 60)), text('0', 40, bold=True)),
                  label('SpeedCaption', 'gp_speed', 18, caption, rect=rt(pos=(10, 34), size=(160, 24))),
                  ui('Speed', rt(pos=(10, -6), size=(170, 60)), text('0', 46, bold=True)),
                  label('GearCaption', 'gp_gear', 18, caption, rect=rt(pos=(170, 34), size=(100, 24))),
                  ui('Gear', rt(pos=(170, -6), size=(100, 60)), text('1', 46, (1.0, 0.6, 0.15), bold=True)),
                  ui('FuelLow', rt(pos=(258, 60), size=(40, 40)), image(sprite='ui/race/fuel_low'), active=False)])
    panel = {'name': 'BottomPanel',
             'components': [rt((0, 0), (0, 0), (0, 190), (0.5, 0), anchor_max=(1, 0)),
                            {'type': 'Gameplay::BottomPanel', 'timerTxt': 'Dashboard/Time', 'speedTxt': 'Dashboard/Speed',
                             'numTrans': 'Dashboard/Gear', 'fuelLowIcon': 'Dashboard/FuelLow',
                             'tutorBoostZone': 'TutorBoostZone', 'surrendedFuelEnd': 'SurrenderButton',
                             'dashboardTransform': 'Dashboard', 'gazTransform': 'Gas', 'breakTransform': 'Brake'}],
             'children': [
                 ui('Brake', rt((0, 0), (24, 20), (170, 150), (0, 0)), image(sprite='ui/race/pedal_brake', raycast=True),
                    children=[label('Label', 'gp_brake', 24, rect=rt((0.5, 0), (0, 12), (160, 30), (0.5, 0)))]),
                 ui('Gas', rt((1, 0), (-24, 20), (170, 150), (1, 0)), image(sprite='ui/race/pedal_gas', raycast=True),
                    children=[label('Label', 'gp_gas', 24, rect=rt((0.5, 0), (0, 12), (160, 30), (0.5, 0)))]),
                 dash,
                 button('SurrenderButton', rt((0.5, 0), (0, 160), (280, 66), (0.5, 0)), 'gp_giveup', (0.8, 0.2, 0.18)),
                 ui('TutorBoostZone', rt((0.5, 0), (0, 140), (10, 10)), active=False)]}
    write(os.path.join(d, 'BottomPanel.json'), with_kept(os.path.join(d, 'BottomPanel.json'), panel))

    pause = ui('PauseBtn', rt((1, 1), (-24, -24), (84, 84), (1, 1)),
               image((0.08, 0.09, 0.11, 0.8), 'ui/race/circle', raycast=True), {'type': 'Button'},
               children=[ui('Label', full(), text('II', 38, bold=True))])
    write(os.path.join(d, 'PauseBtn.json'), pause)
    # The strip's markers and slider come with the strip itself.
    path = os.path.join(d, 'MapProgress.json')
    write(path, with_kept(path, ui('MapProgress', rt((0.5, 1), (0, -40), (768, 24), (0.5, 1)),
                                  {'type': 'Gameplay::MapProgress'})))
    # Just under the progress strip and clear of the line-up window's panel (from 130 px down).
    # The digits stand on a dark plate, as the dashboard's and the pause button's do: the sky's
    # sun and clouds and the finish flag's white squares pass right behind them, and white digits
    # on their own vanish there.
    timer = ui('TimerOut', rt((0.5, 1), (0, -60), (300, 70), (0.5, 1)),
               image((0.07, 0.08, 0.1, 0.86), 'ui/race/button'), {'type': 'Gameplay::TimerOut', 'time': 'Time'},
               children=[ui('Time', full(), text('0.000', 52, bold=True))])
    write(os.path.join(d, 'TimerOut.json'), timer)


def write_windows():
    d = os.path.join(T, 'race', 'Windows')
    ok, leave, neutral = (0.2, 0.65, 0.3), (0.55, 0.2, 0.2), (0.3, 0.34, 0.4)
    prepare = window('CompaignPrepareStartCanv', 30,
                     {'type': 'PrepareStartWindow', 'numRace': 'Panel/Title', 'listItems': ROW_PATHS,
                      'raceBtn': 'Panel/StartButton', 'exitBtn': 'Panel/ExitButton', 'rewardX2': 'Panel/X2Button',
                      'stickerX2': 'Panel/X2Sticker', 'debugSkipRace': 'Panel/DebugSkipButton'},
                     (760, 500), [
                         label('Title', 'Level 1', 40, local=False, rect=rt((0.5, 1), (0, -22), (700, 56), (0.5, 1))),
                         rows(4, -92),
                         button('ExitButton', rt((0.5, 0), (-170, 26), (220, 70), (0.5, 0)), 'gp_exit', leave),
                         button('StartButton', rt((0.5, 0), (130, 26), (300, 70), (0.5, 0)), 'gp_race', ok, 36),
                         # The doubled-reward offer, the sticker once it is taken, and the developer's skip.
                         corner_tag('X2Button', 'x2', (0.95, 0.65, 0.1), right=True, clickable=True),
                         corner_tag('X2Sticker', 'x2', (0.25, 0.6, 0.2), right=True, clickable=False),
                         corner_tag('DebugSkipButton', 'Skip', (0.4, 0.4, 0.45), right=False, clickable=True, size=26)])
    write(os.path.join(d, 'CompaignPrepareStartCanv.json'), prepare)

    tutor = window('TutorPrepareStartCanv', 30,
                   {'type': 'TutorPrepareStartWindow', 'listItems': ROW_PATHS, 'raceBtn': 'Panel/StartButton',
                    'exitBtn': 'Panel/ExitButton'},
                   (760, 500), [
                       label('Title', 'gp_first_race', 40, rect=rt((0.5, 1), (0, -22), (700, 56), (0.5, 1))),
                       rows(4, -92),
                       button('ExitButton', rt((0.5, 0), (-170, 26), (220, 70), (0.5, 0)), 'gp_exit', leave),
                       button('StartButton', rt((0.5, 0), (130, 26), (300, 70), (0.5, 0)), 'gp_race', ok, 36)])
    write(os.path.join(d, 'TutorPrepareStartCanv.json'), tutor)

    finish = window('CompaignRaceFinishCanv', 31,
                    {'type': 'FinishWindow', 'userTimeTx': 'Panel/First/Time', 'firstOpenGroupAnim': 'Panel/First',
                     'secondOpenGroupAnim': 'Panel/Second', 'continueBtn': 'Panel/Second/NextButton',
                     'reasonTx': 'Panel/First/Reason',
                     'listItems': ['Panel/First/Rows/Row%d' % i for i in range(4)]},
                    (760, 580), [
                        ui('First', full(), children=[
                            label('Title', 'gp_finish', 44, GOLD, rect=rt((0.5, 1), (0, -18), (700, 56), (0.5, 1))),
                            ui('Time', rt((0.5, 1), (0, -70), (700, 76), (0.5, 1)),
                               dict(text('', 34, bold=True), richText=True, verticalOverflow='Overflow')),
                            # Why a lost race was lost (empty for a race that reached the finish).
                            ui('Reason', rt((0.5, 1), (0, -146), (700, 30), (0.5, 1)),
                               text('', 24, (1, 0.55, 0.45, 1))),
                            rows(4, -180)]),
                        ui('Second', full(), children=[
                            button('NextButton', rt((0.5, 0), (0, 24), (300, 72), (0.5, 0)), 'gp_next', ok, 36)])])
    write(os.path.join(d, 'CompaignRaceFinishCanv.json'), finish)

    def toggle(name, key, x):
        # The track and the knob take the look's switch (half-round ends) and disc.
        return ui(name, rt((0.5, 0), (x, 118), (96, 46), (0.5, 0)),
                  image((0.45, 0.45, 0.5, 1), raycast=True), {'type': 'Button'},
                  {'type': 'Gameplay::ToggleButton', 'shift': 24, 'enableColor': rgba((0.3, 0.75, 0.35)),
                   'disableColor': rgba((0.45, 0.45, 0.5)), 'bgImage': '.', 'tumblerImage': 'Knob', 'tumbler': 'Knob'},
                  children=[ui('Knob', rt(pos=(-24, 0), size=(40, 40)), image()),
                            # Narrow enough that the two switches' captions stand apart, and low enough
                            # to clear the last racer row above them.
                            label('Caption', key, 20, rect=rt((0.5, 1), (0, 16), (160, 26), (0.5, 0)))])
    confirm = ui('Confirm', full(), image((0, 0, 0, 0.5), raycast=True), active=False, children=[
        ui('Panel', rt(size=(520, 240)), image((0.14, 0.16, 0.2, 1), raycast=True),
           children=[label('Text', 'gp_leave_ask', 30, rect=rt((0.5, 1), (0, -30), (480, 90), (0.5, 1))),
                     button('NoButton', rt((0.5, 0), (-120, 28), (200, 66), (0.5, 0)), 'gp_no', neutral),
                     button('YesButton', rt((0.5, 0), (120, 28), (200, 66), (0.5, 0)), 'gp_yes', leave)])])
    pause = window('PausePanelCanv', 40,
                   {'type': 'Gameplay::PauseWindow', 'soundToggle': 'Panel/Sound', 'musicToggle': 'Panel/Music',
                    'ynDialog': 'Confirm', 'resumeBtn': 'Panel/ResumeButton', 'exitBtn': 'Panel/ExitButton',
                    'yesBtn': 'Confirm/Panel/YesButton', 'noBtn': 'Confirm/Panel/NoButton', 'listItems': ROW_PATHS},
                   (760, 560), [
                       label('Title', 'gp_pause', 44, rect=rt((0.5, 1), (0, -18), (700, 56), (0.5, 1))),
                       rows(4, -84),
                       toggle('Music', 'gp_music', -90), toggle('Sound', 'gp_sound', 90),
                       button('ExitButton', rt((0.5, 0), (-170, 24), (220, 70), (0.5, 0)), 'gp_exit', leave),
                       button('ResumeButton', rt((0.5, 0), (130, 24), (300, 70), (0.5, 0)), 'gp_resume', ok, 36)],
                   extra=[confirm])
    write(os.path.join(d, 'PausePanelCanv.json'), pause)

    caption = (0.62, 0.66, 0.72, 1)
    marathon = window('MarathoneCanv', 30,
                      {'type': 'MarathoneWindow', 'titleFinish': 'Panel/TitleFinish', 'titleStart': 'Panel/TitleStart',
                       'reqTime': 'Panel/ReqTime/Value', 'finishTime': 'Panel/Second/FinishTime/Value',
                       'userItem': 'Panel/User', 'startBtn': 'Panel/StartButton', 'continueBtn': 'Panel/Second/NextButton',
                       'firstOpenGroupAnim': 'Panel/First', 'secondOpenGroupAnim': 'Panel/Second',
                       'winColor': rgba((0.35, 0.9, 0.35)), 'failColor': rgba((1, 0.3, 0.3))},
                      (720, 460), [
                          # The start title's text is the key of the level title.
                          label('TitleStart', 'gp_marathon_level', 40, local=False,
                                rect=rt((0.5, 1), (0, -22), (680, 56), (0.5, 1))),
                          label('TitleFinish', 'gp_marathon_level', 40, GOLD, local=False,
                                rect=rt((0.5, 1), (0, -22), (680, 56), (0.5, 1))),
                          ui('ReqTime', rt((0.5, 1), (0, -92), (660, 44), (0.5, 1)), children=[
                              label('Caption', 'gp_req_time', 26, caption, rect=rt((0, 0.5), (0, 0), (360, 44), (0, 0.5)),
                                    align='MiddleLeft'),
                              ui('Value', rt((1, 0.5), (0, 0), (300, 44), (1, 0.5)), text('', 30, align='MiddleRight', bold=True))]),
                          ui('User', rt((0.5, 1), (0, -150), (660, 62), (0.5, 1))),
                          ui('First', full()),
                          ui('Second', full(), children=[
                              ui('FinishTime', rt((0.5, 1), (0, -232), (660, 44), (0.5, 1)), children=[
                                  label('Caption', 'gp_your_time', 26, caption,
                                        rect=rt((0, 0.5), (0, 0), (360, 44), (0, 0.5)), align='MiddleLeft'),
                                  ui('Value', rt((1, 0.5), (0, 0), (300, 44), (1, 0.5)),
                                     text('----', 30, align='MiddleRight', bold=True))]),
                              button('NextButton', rt((0.5, 0), (0, 24), (300, 72), (0.5, 0)), 'gp_next', ok, 36)]),
                          button('StartButton', rt((0.5, 0), (0, 24), (300, 72), (0.5, 0)), 'gp_race', ok, 36)])
    # The player's row sits in the panel in place of the empty 'User' node.
    row = racer_row('User', -150)
    panel = marathon['children'][0]
    panel['children'] = [row if c['name'] == 'User' else c for c in panel['children']]
    write(os.path.join(d, 'MarathoneCanv.json'), marathon)


def write_car_title():
    # A rival's title fades in with its distance to the player's car; right beside it (the line-up,
    # a car overtaking) it stays hidden so that the two titles never lie on top of each other.
    title = {'name': 'CarTitle',
             'components': [{'type': 'Gameplay::CarTitle', 'faderCurve': [[0, 0], [2.5, 0], [4, 1], [12, 1], [30, 0]],
                             'nameUser': 'Canvas/Title/Name', 'flag': 'Canvas/Title/Flag', 'label': 'Canvas/Title'}],
             'children': [{'name': 'Canvas',
                           'components': [full(), {'type': 'Canvas', 'sortingLayer': 'UIDown', 'sortingOrder': 0},
                                          {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize',
                                           'referenceResolution': [1280, 720], 'matchWidthOrHeight': 0.5}],
                           'children': [ui('Title', rt((0, 0), (0, 0), (260, 32), (0.5, 0)), children=[
                               ui('Flag', rt((0.5, 0.5), (-4, 0), (30, 20), (1, 0.5)), image(sprite='icons/flags/gb')),
                               ui('Name', rt((0.5, 0.5), (4, 0), (220, 32), (0, 0.5)),
                                  text('', 22, (1, 1, 1, 1), 'MiddleLeft', True))])]}]}
    write(os.path.join(T, 'race', 'CarTitle.json'), title)
    # The display managers of the playback scene and of the sandbox (the other modes add theirs
    # to the race manager).
    for name in ('UICompaign', 'WindowsCompaign'):
        write(os.path.join(T, 'race', name + '.json'),
              {'name': name, 'components': [{'type': 'Gameplay::UIGameplayManagerCompaign'}]})


# Flags of the countries the package names, simplified: stripes, a cross or a canton.
FLAGS = {
    'de': ('h', [(0, 0, 0), (0.87, 0, 0), (1, 0.8, 0)]),
    'fr': ('v', [(0, 0.14, 0.58), (1, 1, 1), (0.93, 0.16, 0.22)]),
    'it': ('v', [(0, 0.57, 0.27), (1, 1, 1), (0.8, 0.17, 0.2)]),
    'ru': ('h', [(1, 1, 1), (0, 0.22, 0.65), (0.84, 0.17, 0.12)]),
    'pl': ('h', [(1, 1, 1), (0.86, 0.08, 0.24)]),
    'ua': ('h', [(0, 0.36, 0.73), (1, 0.84, 0)]),
    'es': ('h', [(0.67, 0.08, 0.11), (0.95, 0.75, 0), (0.95, 0.75, 0), (0.67, 0.08, 0.11)]),
    'gr': ('h', [(0.05, 0.37, 0.69), (1, 1, 1)] * 4 + [(0.05, 0.37, 0.69)]),
    'us': ('h', [(0.7, 0.13, 0.2), (1, 1, 1)] * 3 + [(0.7, 0.13, 0.2)]),
    'tr': ('h', [(0.89, 0.04, 0.09)]),
    'br': ('h', [(0, 0.61, 0.23)]),
    'gb': ('h', [(0, 0.14, 0.49)]),
}


def flag_pixel(code):
    kind, stripes = FLAGS[code]
    W, H = 60, 40

    def pixel(x, y):
        i = int((x / W if kind == 'v' else y / H) * len(stripes))
        c = stripes[min(i, len(stripes) - 1)]
        u, v = x / W, y / H
        if code == 'gb':
            if abs(v - 0.5) < 0.12 or abs(u - 0.5) < 0.08:
                c = (0.8, 0.07, 0.18)
            elif abs(v - 0.5) < 0.2 or abs(u - 0.5) < 0.13 or abs(v - u) < 0.07 or abs(v - (1 - u)) < 0.07:
                c = (1, 1, 1)
        elif code == 'br' and abs(u - 0.5) / 0.42 + abs(v - 0.5) / 0.4 < 1:
            c = (1, 0.87, 0) if math.hypot(u - 0.5, (v - 0.5) * 0.66) > 0.15 else (0, 0.15, 0.46)
        elif code == 'tr' and math.hypot(u - 0.38, (v - 0.5) * 0.66) < 0.17 and math.hypot(u - 0.43, (v - 0.5) * 0.66) > 0.14:
            c = (1, 1, 1)
        elif code == 'us' and u < 0.42 and v < 0.54:
            c = (0.24, 0.23, 0.43)
        elif code == 'gr' and u < 0.38 and v < 0.56:
            c = (1, 1, 1) if abs(u - 0.19) < 0.05 or abs(v - 0.28) < 0.08 else (0.05, 0.37, 0.69)
        return tuple(int(255 * k) for k in c) + (255,)
    return W, H, pixel


def rounded_pixel(r=0.22):
    def pixel(x, y):
        u, v = x / 64, y / 64
        du, dv = max(r - u, 0, u - (1 - r)), max(r - v, 0, v - (1 - r))
        return (255, 255, 255, 255 if math.hypot(du, dv) <= r else 0)
    return pixel


def pill_pixel(w, h):
    # A button: a rectangle with half-round ends, for widths near w at height h.
    r = h / 2

    def pixel(x, y):
        dx = max(r - x, 0, x - (w - r))
        return (255, 255, 255, 255 if math.hypot(dx, y - r) <= r else 0)
    return pixel


def pedal_pixel(color):
    def pixel(x, y):
        u, v = x / 170, y / 150
        du, dv = max(0.1 - u, 0, u - 0.9), max(0.1 - v, 0, v - 0.9)
        if math.hypot(du, dv) > 0.1:
            return (0, 0, 0, 0)
        ridge = 0.18 < v < 0.72 and (int(v * 30) % 3 == 0) and 0.16 < u < 0.84
        k = 0.7 if ridge else 1.0
        edge = u < 0.04 or u > 0.96 or v < 0.04 or v > 0.96
        k = 0.55 if edge else k
        return tuple(int(255 * c * k) for c in color) + (235,)
    return pixel


def write_race_display_pictures():
    ui_dir = os.path.join(ASSETS, 'ui', 'race')
    png(os.path.join(ui_dir, 'circle.png'), 128, 128,
        lambda x, y: (255, 255, 255, 255) if math.hypot(x / 128 - 0.5, y / 128 - 0.5) <= 0.5 else (0, 0, 0, 0))
    png(os.path.join(ui_dir, 'rounded.png'), 64, 64, rounded_pixel())
    png(os.path.join(ui_dir, 'button.png'), 300, 70, pill_pixel(300, 70))
    png(os.path.join(ui_dir, 'pedal_gas.png'), 170, 150, pedal_pixel((0.3, 0.72, 0.32)))
    png(os.path.join(ui_dir, 'pedal_brake.png'), 170, 150, pedal_pixel((0.78, 0.26, 0.22)))

    def fuel(x, y):
        u, v = x / 64, y / 64
        can = 0.2 < u < 0.72 and 0.22 < v < 0.92
        spout = 0.6 < u < 0.86 and 0.1 < v < 0.3 and abs((v - 0.1) - (u - 0.6) * 0.8) < 0.08
        hole = 0.34 < u < 0.58 and 0.4 < v < 0.64
        if (can and not hole) or spout:
            return (255, 150, 30, 255)
        return (0, 0, 0, 0)
    png(os.path.join(ui_dir, 'fuel_low.png'), 64, 64, fuel)
    png(os.path.join(ui_dir, 'power.png'), 64, 64,
        lambda x, y: (255, 205, 60, 255) if inside(x / 64, y / 64, BOLT) else (0, 0, 0, 0))

    def clock(x, y):
        d = math.hypot(x / 64 - 0.5, y / 64 - 0.5)
        hand = (abs(x / 64 - 0.5) < 0.05 and 0.2 < y / 64 < 0.52) or (abs(y / 64 - 0.5) < 0.05 and 0.48 < x / 64 < 0.75)
        if d <= 0.46 and (d > 0.38 or hand):
            return (140, 210, 255, 255)
        return (0, 0, 0, 0)
    png(os.path.join(ui_dir, 'time.png'), 64, 64, clock)

    def avatar(x, y):
        u, v = x / 64, y / 64
        if math.hypot(u - 0.5, v - 0.5) > 0.5:
            return (0, 0, 0, 0)
        if math.hypot(u - 0.5, v - 0.38) < 0.17 or (v > 0.62 and math.hypot((u - 0.5) * 0.8, v - 0.95) < 0.34):
            return (210, 216, 226, 255)
        return (70, 80, 96, 255)
    png(os.path.join(ui_dir, 'avatar.png'), 64, 64, avatar)
    for code in FLAGS:
        w, h, pixel = flag_pixel(code)
        png(os.path.join(ASSETS, 'icons', 'flags', code + '.png'), w, h, pixel)


def write_race_display():
    write_race_display_pictures()
    write_screen_items()
    write_windows()
    write_car_title()


if __name__ == '__main__':
    write_effects()
    write_backgrounds()
    write_maps()
    write_cars()
    write_scene()
    write_ui()
    write_race_display()
    print('content written under', os.path.abspath(ASSETS))
