#!/usr/bin/env python3
"""Draws the car pictures of the menus from the cars' own shapes: every "largeIcon" that the car
catalogue (assets/cars/catalogue.json) names gets a side view of its car (assets/cars/Car_X.png,
the wheels, body and details of assets/templates/cars/Car_X.json, the standard look), and every
"shardIcon" the same car inside a shard (assets/cars/Car_X_shard.png). Each of its "skinsIcons"
(skin n, from 1) is the car in the look of its template's skin n (a repainted body or the other
body), and beside it its grey variant (the same name + "_grey"), the look of a locked skin.
Each largeIcon also gets its car's shadow (the same name + "_shadow", one dark colour: the empty
place of a class), and every catalogue car its avatar (assets/cars/avatars/<carSetting>.png): the
car's picture, repainted in a colour of its own where an earlier car has the same drawing.

    tools/content/make_car_pictures.py [ASSETS_DIR]
"""
import colorsys
import json
import os
import sys

from pngdraw import draw, ellipse, polygon, stroke

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
OUTLINE = (30, 34, 44)
SHARD = [(0.5, 0.03), (0.93, 0.34), (0.8, 0.95), (0.2, 0.95), (0.07, 0.34)]


GREY_SUFFIX = '_grey'


def skin_look(template, skin):
    """(body node name, {part path: tint}) of the car's skin number `skin` (0: the standard look)."""
    mods = []
    for comp in template.get('components', []):
        if comp.get('type') == 'CarsWheeledVisualize':
            mods = comp.get('skinsMods', [])
    if skin <= 0 or skin >= len(mods):
        return 'Body', {}
    mod = mods[skin]
    if mod.get('isColorSkinEnabled'):
        tints = {}
        for cs in mod.get('colorSkin', []):
            for path in cs.get('sprites', []):
                tints[path] = cs.get('color', [1, 1, 1, 1])
        return 'Body', tints
    bodies = mod.get('carSkin') or ['Body']
    return bodies[0], {}


def shapes_of(template, skin=0):
    """(sorting order, [(kind, data, colour)]) of the car in the look of that skin, in car units (y up)."""
    parts = []
    body, tints = skin_look(template, skin)

    def sprite(node, ox, oy, path=''):
        for comp in node.get('components', []):
            if comp.get('type') != 'VectorSprite':
                continue
            tint = tints.get(path, comp.get('color', [1, 1, 1, 1]))
            order = comp.get('sortingOrder', 0)
            for s in comp.get('shapes', []):
                c = tuple(int(round(255 * min(1, max(0, a * b)))) for a, b in zip(s.get('color', [1, 1, 1, 1]), tint))
                if 'points' in s:
                    parts.append((order, 'poly', [(x + ox, y + oy) for x, y in s['points']], c))
                elif 'circle' in s:
                    (x, y), r = s['circle'], s.get('radius', 0.1)
                    parts.append((order, 'circle', (x + ox, y + oy, r), c))
                elif 'line' in s:
                    parts.append((order, 'line', ([(x + ox, y + oy) for x, y in s['line']], s.get('width', 0.05)), c))
            if comp.get('picture', '').startswith('rims/'):
                # The rim pictures are drawn in the race; here a plain hub stands for them.
                parts.append((order, 'circle', (ox, oy, 0.2), (190, 194, 200, 255)))
                parts.append((order, 'circle', (ox, oy, 0.07), (70, 74, 84, 255)))

    for child in template.get('children', []):
        name = child.get('name', '')
        x, y = (child.get('position') or [0, 0])[:2]
        if name == body:
            for part in child.get('children', []):
                px, py = (part.get('position') or [0, 0])[:2]
                sprite(part, x + px, y + py, 'Body/' + part.get('name', ''))
        elif name.startswith('wheel_') or name.startswith('Rim_'):
            sprite(child, x, y)
    parts.sort(key=lambda p: p[0])
    return parts


def bounds(parts):
    xs, ys = [], []
    for _, kind, data, _ in parts:
        if kind == 'poly':
            xs += [p[0] for p in data]
            ys += [p[1] for p in data]
        elif kind == 'circle':
            x, y, r = data
            xs += [x - r, x + r]
            ys += [y - r, y + r]
        else:
            pts, w = data
            xs += [p[0] - w for p in pts] + [p[0] + w for p in pts]
            ys += [p[1] - w for p in pts] + [p[1] + w for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def layers(parts, box, aspect):
    """The shapes fitted into the unit box (u0, v0, u1, v1) of a picture w/h = aspect."""
    x0, y0, x1, y1 = bounds(parts)
    bu0, bv0, bu1, bv1 = box
    # One car unit in u and in v, keeping the car's proportions on a picture of that aspect.
    su = min((bu1 - bu0) / (x1 - x0), (bv1 - bv0) / aspect / (y1 - y0))
    sv = su * aspect
    cu = (bu0 + bu1) / 2 - (x0 + x1) / 2 * su
    cv = (bv0 + bv1) / 2 + (y0 + y1) / 2 * sv
    to = lambda x, y: (cu + x * su, cv - y * sv)
    out = []
    for _, kind, data, colour in parts:
        if kind == 'poly':
            out.append((polygon([to(x, y) for x, y in data]), colour))
        elif kind == 'circle':
            x, y, r = data
            u, v = to(x, y)
            out.append((ellipse(u, v, r * su, r * sv), colour))
        else:
            pts, w = data
            out.append((stroke([to(x, y) for x, y in pts], w * su), colour))
    return out


def grey(shapes):
    """The same shapes in grey, by luminance, a little lighter so a locked skin still reads."""
    out = []
    for shape, (r, g, b, *a) in shapes:
        l = int(round(0.299 * r + 0.587 * g + 0.114 * b))
        l = min(255, int(l * 0.8 + 40))
        out.append((shape, (l, l, l, *(a or [255]))))
    return out


def shadow(shapes, colour=(52, 64, 74, 255)):
    return [(shape, colour) for shape, _ in shapes]


def repainted(shapes, turn):
    """The same shapes with every coloured part's hue turned by `turn` (0..1); greys stay."""
    out = []
    for shape, (r, g, b, *a) in shapes:
        h, l, s = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
        if s > 0.25:
            r, g, b = (int(round(255 * c)) for c in colorsys.hls_to_rgb((h + turn) % 1, l, s))
        out.append((shape, (r, g, b, *(a or [255]))))
    return out


# The turns of the hue for the cars that share an earlier car's drawing, in catalogue order.
AVATAR_TURNS = [0.55, 0.3, 0.8, 0.15, 0.45, 0.68, 0.92, 0.05]


def avatars(cars):
    seen = {}
    for car in cars:
        icon = car.get('largeIcon', '')
        if not icon:
            continue
        path = os.path.join(ASSETS, 'templates', 'cars', os.path.basename(icon) + '.json')
        with open(path) as f:
            shapes = layers(shapes_of(json.load(f)), (0.04, 0.06, 0.96, 0.94), 2.0)
        n = seen.get(icon, 0)
        seen[icon] = n + 1
        if n:
            shapes = repainted(shapes, AVATAR_TURNS[(n - 1) % len(AVATAR_TURNS)])
        draw(os.path.join(ASSETS, 'cars', 'avatars', car['carSetting'] + '.png'), 256, 128, shapes)
        print('drew the avatar of', car['carSetting'])


def main():
    with open(os.path.join(ASSETS, 'cars', 'catalogue.json')) as f:
        cars = json.load(f)['carInfos']
    done = set()
    for car in cars:
        icon, shard = car.get('largeIcon', ''), car.get('shardIcon', '')
        if not icon or icon in done:
            continue
        done.add(icon)
        name = os.path.basename(icon)
        path = os.path.join(ASSETS, 'templates', 'cars', name + '.json')
        if not os.path.isfile(path):
            sys.exit('no car template for ' + icon)
        with open(path) as f:
            parts = shapes_of(json.load(f))
        if not parts:
            sys.exit('no shapes in ' + path)
        w, h = 256, 128
        box = (0.04, 0.06, 0.96, 0.94)
        draw(os.path.join(ASSETS, icon + '.png'), w, h, layers(parts, box, w / h))
        draw(os.path.join(ASSETS, icon + '_shadow.png'), w, h, shadow(layers(parts, box, w / h)))
        print('drew', icon, 'and its shadow')
        with open(path) as f:
            template = json.load(f)
        for number, skin_icon in enumerate(car.get('skinsIcons', []), start=1):
            look = layers(shapes_of(template, number), box, w / h)
            draw(os.path.join(ASSETS, skin_icon + '.png'), w, h, look)
            draw(os.path.join(ASSETS, skin_icon + GREY_SUFFIX + '.png'), w, h, grey(look))
            print('drew', skin_icon, 'and its grey variant')
        if shard:
            size = 96
            crystal = [(polygon([(0.5 + (u - 0.5) * 1.08, 0.5 + (v - 0.5) * 1.08) for u, v in SHARD]), OUTLINE),
                       (polygon(SHARD), (120, 200, 235, 255)),
                       (polygon([(0.5, 0.03), (0.93, 0.34), (0.5, 0.5)]), (170, 225, 250, 255))]
            draw(os.path.join(ASSETS, shard + '.png'), size, size,
                 crystal + layers(parts, (0.14, 0.36, 0.86, 0.8), 1.0))
            print('drew', shard)
    avatars(cars)


if __name__ == '__main__':
    main()
