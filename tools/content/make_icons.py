#!/usr/bin/env python3
"""Draws the menu's icon pictures: every "icons/..." sprite that the lookup tables
(assets/lookup/*.json) or the templates (assets/templates/**/*.json) name and that has no picture
yet gets a flat icon of its own under assets/icons/ (resources, ingredients, parts, car classes,
maps, quests, events, the auto-race backdrops). Pictures that already exist are left alone.

    tools/content/make_icons.py [ASSETS_DIR] [--all]

--all draws every icon it knows again, even where a picture exists. It fails, naming them, when
a sprite is named that it has no drawing for.
"""
import json
import math
import os
import re
import sys

from pngdraw import (box, circle, draw, ellipse, gear, hexcolour, polygon, regular, ring, rotated, shade, star,
                     stroke, vertical)

ARGS = [a for a in sys.argv[1:] if not a.startswith('--')]
ASSETS = ARGS[0] if ARGS else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
SMALL, LARGE = 64, 96  # item icons; map and event pictures

WHITE = (255, 255, 255)
OUTLINE = (30, 34, 44)


def named_sprites():
    names = set()

    def walk(node):
        if isinstance(node, dict):
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)
        elif isinstance(node, str) and node.startswith('icons/'):
            names.add(node)
    for folder in ('lookup', 'templates'):
        for root, _, files in os.walk(os.path.join(ASSETS, folder)):
            for f in files:
                if f.endswith('.json'):
                    with open(os.path.join(root, f)) as fh:
                        walk(json.load(fh))
    return sorted(names)


def exists(name):
    base = os.path.join(ASSETS, name)
    return any(os.path.isfile(base + ext) for ext in ('.png', '.jpg', '.jpeg', '.bmp'))


def outlined(shape_fn, colour, width=0.035):
    """A shape with a dark rim: the same shape grown by width drawn below it."""
    return [(shape_fn(width), OUTLINE), (shape_fn(0), colour)]


# --------------------------------------------------------------------------------- resources

def coin(face, rim, mark):
    return [(circle(0.5, 0.5, 0.44), OUTLINE), (circle(0.5, 0.5, 0.41), rim),
            (circle(0.5, 0.5, 0.33), vertical(shade(face, 0.35), face, 0.2, 0.8)),
            (ring(0.5, 0.5, 0.3, 0.33), shade(rim, -0.15)),
            (star(0.5, 0.5, 0.19, 0.08), mark),
            (ellipse(0.36, 0.3, 0.09, 0.04), (255, 255, 255, 110))]


def gem(colour):
    top = [(0.22, 0.36), (0.34, 0.2), (0.66, 0.2), (0.78, 0.36)]
    outline = [(0.17, 0.37), (0.32, 0.15), (0.68, 0.15), (0.83, 0.37), (0.5, 0.86)]
    return [(polygon(outline), OUTLINE),
            (polygon([(0.22, 0.36), (0.78, 0.36), (0.5, 0.8)]), shade(colour, -0.15)),
            (polygon([(0.36, 0.36), (0.64, 0.36), (0.5, 0.8)]), colour),
            (polygon(top), shade(colour, 0.35)),
            (polygon([(0.4, 0.2), (0.6, 0.2), (0.64, 0.36), (0.36, 0.36)]), shade(colour, 0.6))]


def fuel_can(colour):
    body = lambda g: box(0.22 - g, 0.28 - g, 0.78 + g, 0.88 + g, 0.07 + g)
    return [(stroke([(0.3, 0.27), (0.22, 0.12), (0.34, 0.08)], 0.1), OUTLINE),
            (stroke([(0.3, 0.27), (0.22, 0.12), (0.34, 0.08)], 0.05), (150, 150, 155)),
            *outlined(body, colour),
            (box(0.48, 0.14, 0.74, 0.3, 0.05) - box(0.54, 0.18, 0.68, 0.26), OUTLINE),
            (stroke([(0.34, 0.44), (0.66, 0.76)], 0.07), shade(colour, -0.3)),
            (stroke([(0.66, 0.44), (0.34, 0.76)], 0.07), shade(colour, -0.3)),
            (box(0.26, 0.32, 0.32, 0.84, 0.03), (255, 255, 255, 70))]


def xp_star():
    return [(star(0.5, 0.52, 0.46, 0.2), OUTLINE), (star(0.5, 0.52, 0.41, 0.17), (80, 170, 255)),
            (star(0.5, 0.52, 0.25, 0.1), (170, 220, 255)),
            (circle(0.5, 0.52, 0.06), WHITE)]


def car_shape(cx, cy, s, colour, wheel=OUTLINE):
    """A side-view car, s its length in unit coordinates."""
    body = polygon([(cx - 0.5 * s, cy), (cx - 0.46 * s, cy - 0.2 * s), (cx - 0.2 * s, cy - 0.22 * s),
                    (cx - 0.08 * s, cy - 0.42 * s), (cx + 0.22 * s, cy - 0.42 * s), (cx + 0.36 * s, cy - 0.2 * s),
                    (cx + 0.5 * s, cy - 0.16 * s), (cx + 0.5 * s, cy)])
    window = polygon([(cx - 0.04 * s, cy - 0.36 * s), (cx + 0.19 * s, cy - 0.36 * s), (cx + 0.27 * s, cy - 0.22 * s),
                      (cx - 0.12 * s, cy - 0.22 * s)])
    return [(body, colour), (window, (200, 230, 250)),
            (circle(cx - 0.28 * s, cy, 0.13 * s), wheel), (circle(cx + 0.3 * s, cy, 0.13 * s), wheel),
            (circle(cx - 0.28 * s, cy, 0.05 * s), (180, 180, 185)), (circle(cx + 0.3 * s, cy, 0.05 * s), (180, 180, 185))]


def shard():
    edge = [(0.5, 0.06), (0.86, 0.36), (0.74, 0.9), (0.3, 0.94), (0.12, 0.5), (0.28, 0.42)]
    inner = [(0.5, 0.12), (0.8, 0.37), (0.7, 0.85), (0.33, 0.88), (0.18, 0.5), (0.32, 0.45)]
    return [(polygon(edge), OUTLINE), (polygon(inner), vertical((190, 120, 255), (110, 50, 200))),
            (polygon([(0.5, 0.12), (0.8, 0.37), (0.5, 0.45)]), (220, 180, 255, 160)),
            *car_shape(0.49, 0.7, 0.46, WHITE)]


def chest(wood, band):
    return [(box(0.1, 0.22, 0.9, 0.86, 0.08), OUTLINE),
            (box(0.14, 0.48, 0.86, 0.82, 0.04), wood),
            (box(0.14, 0.26, 0.86, 0.46, 0.06), shade(wood, 0.2)),
            (box(0.14, 0.44, 0.86, 0.5), band),
            (box(0.24, 0.26, 0.32, 0.82), band), (box(0.68, 0.26, 0.76, 0.82), band),
            (box(0.42, 0.4, 0.58, 0.6, 0.03), OUTLINE), (box(0.44, 0.42, 0.56, 0.58, 0.02), shade(band, 0.4)),
            (circle(0.5, 0.5, 0.025), OUTLINE)]


def present():
    red, ribbon = (220, 50, 70), (255, 210, 60)
    return [(stroke([(0.5, 0.3), (0.3, 0.12), (0.22, 0.26), (0.5, 0.3)], 0.09), ribbon),
            (stroke([(0.5, 0.3), (0.7, 0.12), (0.78, 0.26), (0.5, 0.3)], 0.09), ribbon),
            (box(0.12, 0.28, 0.88, 0.9, 0.05), OUTLINE),
            (box(0.16, 0.48, 0.84, 0.86, 0.03), red), (box(0.14, 0.32, 0.86, 0.48, 0.03), shade(red, 0.2)),
            (box(0.44, 0.32, 0.56, 0.86), ribbon)]


def powder():
    bag = lambda g: polygon([(0.32 - g, 0.3), (0.68 + g, 0.3), (0.86 + g, 0.72), (0.78 + g, 0.9 + g),
                             (0.22 - g, 0.9 + g), (0.14 - g, 0.72)])
    return [*outlined(bag, (236, 226, 200)),
            (box(0.3, 0.16, 0.7, 0.32, 0.05), OUTLINE), (box(0.34, 0.2, 0.66, 0.28, 0.03), (190, 170, 130)),
            (ellipse(0.5, 0.62, 0.2, 0.14), (60, 140, 230)),
            (star(0.5, 0.62, 0.11, 0.045, 4), WHITE)]


def ticket():
    body = box(0.08, 0.26, 0.92, 0.74, 0.05) - circle(0.08, 0.5, 0.08) - circle(0.92, 0.5, 0.08)
    inner = box(0.12, 0.3, 0.88, 0.7, 0.03) - circle(0.08, 0.5, 0.11) - circle(0.92, 0.5, 0.11)
    dash = box(0.0, 0.0, 0.0, 0.0)
    for i in range(5):
        dash = dash | box(0.655, 0.32 + i * 0.08, 0.675, 0.36 + i * 0.08)
    return [(body, OUTLINE), (inner, (255, 170, 40)), (dash, OUTLINE),
            (star(0.4, 0.5, 0.14, 0.06), WHITE)]


def medal(colour, mark):
    return [(polygon([(0.3, 0.05), (0.46, 0.05), (0.56, 0.4), (0.4, 0.4)]), (200, 40, 50)),
            (polygon([(0.7, 0.05), (0.54, 0.05), (0.44, 0.4), (0.6, 0.4)]), (40, 90, 200)),
            (circle(0.5, 0.62, 0.32), OUTLINE), (circle(0.5, 0.62, 0.28), colour),
            (ring(0.5, 0.62, 0.2, 0.22), shade(colour, -0.25))] + mark


def three_stars(cy=0.64):
    return [(star(0.5 + dx, cy, 0.09, 0.04), WHITE) for dx in (-0.11, 0, 0.11)]


def checkered_flag():
    cloth = polygon([(0.26, 0.14), (0.86, 0.14), (0.86, 0.58), (0.26, 0.58)])
    squares = box(0, 0, 0, 0)
    for i in range(5):
        for j in range(4):
            if (i + j) % 2 == 0:
                squares = squares | box(0.26 + i * 0.12, 0.14 + j * 0.11, 0.38 + i * 0.12, 0.25 + j * 0.11)
    return [(box(0.14, 0.08, 0.24, 0.94, 0.04), OUTLINE), (box(0.17, 0.1, 0.21, 0.92), (200, 200, 205)),
            (box(0.23, 0.1, 0.9, 0.62, 0.03), OUTLINE), (cloth, WHITE), (squares, OUTLINE)]


def key():
    return [(ring(0.32, 0.36, 0.1, 0.24), OUTLINE), (ring(0.32, 0.36, 0.13, 0.2), (255, 200, 40)),
            (stroke([(0.46, 0.5), (0.82, 0.86)], 0.14), OUTLINE), (stroke([(0.46, 0.5), (0.82, 0.86)], 0.08), (255, 200, 40)),
            (stroke([(0.7, 0.74), (0.6, 0.84)], 0.1), OUTLINE), (stroke([(0.7, 0.74), (0.6, 0.84)], 0.05), (255, 200, 40)),
            (stroke([(0.8, 0.84), (0.72, 0.92)], 0.1), OUTLINE)]


def shield(colour):
    edge = lambda g: polygon([(0.5, 0.06 - g), (0.86 + g, 0.18), (0.8 + g, 0.6), (0.5, 0.94 + g), (0.2 - g, 0.6),
                              (0.14 - g, 0.18)])
    return [*outlined(edge, colour), (polygon([(0.5, 0.1), (0.82, 0.2), (0.77, 0.58), (0.5, 0.88)]), shade(colour, -0.2)),
            (star(0.5, 0.46, 0.2, 0.08), WHITE)]


def banknote():
    green = (60, 170, 90)
    return [(box(0.04, 0.22, 0.96, 0.78, 0.05), OUTLINE), (box(0.08, 0.26, 0.92, 0.74, 0.03), green),
            (box(0.13, 0.31, 0.87, 0.69, 0.02), shade(green, 0.25)),
            (circle(0.5, 0.5, 0.15), green), (circle(0.2, 0.5, 0.05), green), (circle(0.8, 0.5, 0.05), green),
            (stroke([(0.56, 0.42), (0.46, 0.42), (0.46, 0.5), (0.54, 0.5), (0.54, 0.58), (0.44, 0.58)], 0.04), WHITE),
            (box(0.49, 0.36, 0.51, 0.64), WHITE)]


def spray_can():
    return [(box(0.3, 0.3, 0.7, 0.92, 0.06), OUTLINE), (box(0.34, 0.34, 0.66, 0.88, 0.04), (230, 60, 160)),
            (box(0.34, 0.5, 0.66, 0.64), (255, 220, 60)),
            (box(0.38, 0.16, 0.62, 0.32, 0.03), OUTLINE), (box(0.41, 0.19, 0.59, 0.3), (200, 200, 205)),
            (box(0.46, 0.08, 0.56, 0.18, 0.02), OUTLINE),
            (circle(0.72, 0.12, 0.05), (80, 200, 255)), (circle(0.82, 0.2, 0.04), (120, 230, 120)),
            (circle(0.8, 0.06, 0.03), (255, 220, 60))]


def wrench_gear():
    return [(gear(0.5, 0.5, 0.42, 0.33, 10, 0.14), OUTLINE), (gear(0.5, 0.5, 0.38, 0.3, 10, 0.17), (150, 160, 175)),
            (ring(0.5, 0.5, 0.17, 0.22), (110, 118, 130)),
            (car_shape(0.5, 0.56, 0.22, (255, 170, 40))[0][0], (255, 170, 40))]


def star_car():
    return [(star(0.5, 0.46, 0.44, 0.2), OUTLINE), (star(0.5, 0.46, 0.39, 0.17), (255, 200, 40)),
            *car_shape(0.5, 0.82, 0.5, (220, 60, 60))]


def progress_bars():
    bars = [(box(0.1, 0.1, 0.9, 0.9, 0.1), OUTLINE), (box(0.14, 0.14, 0.86, 0.86, 0.08), (50, 60, 80))]
    for i, hgt in enumerate((0.2, 0.36, 0.52)):
        x = 0.22 + i * 0.2
        bars.append((box(x, 0.78 - hgt, x + 0.14, 0.78, 0.02), [(120, 200, 90), (80, 180, 240), (255, 190, 50)][i]))
    bars.append((stroke([(0.2, 0.5), (0.42, 0.36), (0.58, 0.42), (0.82, 0.2)], 0.05), WHITE))
    return bars


def check_mark():
    return [(circle(0.5, 0.5, 0.44), OUTLINE), (circle(0.5, 0.5, 0.4), (60, 180, 90)),
            (stroke([(0.3, 0.52), (0.44, 0.66), (0.72, 0.36)], 0.1), WHITE)]


def tile_bg():
    return [(box(0.02, 0.02, 0.98, 0.98, 0.14), (255, 255, 255, 70)),
            (box(0.06, 0.06, 0.94, 0.94, 0.11), vertical((210, 225, 245, 60), (150, 165, 195, 40)))]


def nut(colour):
    return [(regular(0.5, 0.5, 0.42, 6, math.pi / 6), OUTLINE), (regular(0.5, 0.5, 0.37, 6, math.pi / 6), colour),
            (circle(0.5, 0.5, 0.17), OUTLINE), (circle(0.5, 0.5, 0.13), shade(colour, -0.4))]


RESOURCES = {
    'silver': lambda: coin((190, 196, 206), (140, 146, 158), (235, 238, 245)),
    'gold': lambda: gem((255, 196, 30)),
    'benzin': lambda: fuel_can((215, 50, 40)),
    'diesel': lambda: fuel_can((40, 150, 70)),
    'userxp': xp_star,
    'shard': shard,
    'chest1': lambda: chest((150, 95, 50), (255, 200, 60)),
    'chest2': lambda: chest((220, 70, 160), (200, 210, 225)),
    'present': present,
    'powder': powder,
    'missiontries': ticket,
    'compaign3point': lambda: medal((255, 180, 40), three_stars()),
    'maraphonepoint': checkered_flag,
    'bigchestpoint': key,
    'clanpoint': lambda: shield((60, 110, 210)),
    'realmoney': banknote,
    'carskin': spray_can,
    'carcraftset': wrench_gear,
    'carstarslevel': star_car,
    'gameprogress': progress_bars,
    'free': check_mark,
    'ingredient': lambda: nut((120, 200, 230)),
    'bg': tile_bg,
}


# ------------------------------------------------------------------------------- ingredients
# Families by shape, told apart within a family by colour.

INGREDIENT_COLOURS = [(230, 80, 60), (70, 160, 230), (110, 200, 90), (250, 190, 50), (180, 100, 220), (60, 200, 190)]


def ingredient_shape(family, colour):
    if family == 0:  # nut
        return nut(colour)
    if family == 1:  # gear
        return [(gear(0.5, 0.5, 0.44, 0.34, 9, 0.0), OUTLINE), (gear(0.5, 0.5, 0.4, 0.31, 9, 0.12), colour),
                (circle(0.5, 0.5, 0.12), (0, 0, 0, 0))]
    if family == 2:  # bolt
        return [(regular(0.5, 0.24, 0.2, 6, math.pi / 6), OUTLINE), (regular(0.5, 0.24, 0.16, 6, math.pi / 6), colour),
                (box(0.4, 0.38, 0.6, 0.92, 0.04), OUTLINE), (box(0.44, 0.4, 0.56, 0.88, 0.03), shade(colour, -0.1)),
                *[(box(0.44, 0.48 + i * 0.1, 0.56, 0.5 + i * 0.1), OUTLINE) for i in range(4)]]
    if family == 3:  # spring
        pts = [(0.5 + 0.24 * math.sin(t / 40 * 8 * math.pi), 0.12 + 0.76 * t / 40) for t in range(41)]
        return [(stroke(pts, 0.12), OUTLINE), (stroke(pts, 0.07), colour)]
    if family == 4:  # battery cell
        return [(box(0.2, 0.16, 0.8, 0.88, 0.08), OUTLINE), (box(0.24, 0.2, 0.76, 0.84, 0.06), colour),
                (box(0.38, 0.06, 0.62, 0.18, 0.03), OUTLINE),
                (box(0.44, 0.36, 0.56, 0.68), WHITE), (box(0.34, 0.46, 0.66, 0.58), WHITE)]
    if family == 5:  # oil drop
        drop = lambda g: circle(0.5, 0.62, 0.28 + g) | polygon([(0.5, 0.06 - 1.5 * g), (0.76 + g, 0.52), (0.24 - g, 0.52)])
        return [*outlined(drop, colour), (ellipse(0.4, 0.58, 0.06, 0.1), (255, 255, 255, 120))]
    if family == 6:  # spark plug
        return [(box(0.38, 0.06, 0.62, 0.3, 0.04), OUTLINE), (box(0.42, 0.1, 0.58, 0.28), (235, 235, 235)),
                (regular(0.5, 0.42, 0.2, 6, math.pi / 6), OUTLINE), (regular(0.5, 0.42, 0.16, 6, math.pi / 6), colour),
                (box(0.4, 0.56, 0.6, 0.84, 0.03), OUTLINE), (box(0.44, 0.58, 0.56, 0.82), (170, 170, 175)),
                (stroke([(0.5, 0.86), (0.5, 0.94), (0.6, 0.94)], 0.05), OUTLINE)]
    # chip
    pins = box(0, 0, 0, 0)
    for i in range(4):
        p = 0.26 + i * 0.16
        pins = pins | box(p - 0.03, 0.08, p + 0.03, 0.92) | box(0.08, p - 0.03, 0.92, p + 0.03)
    return [(pins, (190, 190, 195)), (box(0.18, 0.18, 0.82, 0.82, 0.06), OUTLINE),
            (box(0.22, 0.22, 0.78, 0.78, 0.04), colour), (box(0.36, 0.36, 0.64, 0.64, 0.03), shade(colour, -0.35))]


def ingredient(n):
    # The same shape comes back every eight kinds, each time in another colour.
    return ingredient_shape(n % 8, INGREDIENT_COLOURS[(n + 4 * (n // 8)) % len(INGREDIENT_COLOURS)])


def ingredient_tier(n):
    colours = {1: '9E9E9E', 2: '4CAF50', 3: '2196F3', 4: '9C27B0', 5: 'FF9800', 6: 'F44336', 7: 'FFD700', 8: '00BCD4'}
    c = hexcolour(colours.get(n, '546E7A'))
    layers = [(regular(0.5, 0.5, 0.46, 6), OUTLINE), (regular(0.5, 0.5, 0.41, 6), vertical(shade(c, 0.3), shade(c, -0.2)))]
    # n pips on a ring (one in the middle for the first tier).
    if n == 1:
        layers.append((circle(0.5, 0.5, 0.08), WHITE))
    else:
        for i in range(n):
            a = 2 * math.pi * i / n
            layers.append((circle(0.5 + 0.22 * math.sin(a), 0.5 - 0.22 * math.cos(a), 0.065), WHITE))
    return layers


# ------------------------------------------------------------------------------------ parts
# One shape per kind (motor, turbine, wheel, transmission, tank, crash power), tinted by the set.

SET_COLOURS = [(160, 165, 175), (110, 190, 80), (60, 140, 230), (170, 90, 220), (255, 150, 40), (230, 60, 60),
               (250, 210, 50), (40, 200, 200), (240, 100, 180), (90, 90, 100)]


def part(kind, s):
    c = SET_COLOURS[s % len(SET_COLOURS)]
    frame = [(box(0.04, 0.04, 0.96, 0.96, 0.14), shade(c, -0.55)), (box(0.08, 0.08, 0.92, 0.92, 0.11), shade(c, -0.35))]
    metal, dark = (215, 220, 228), OUTLINE
    if kind == 0:  # motor block
        shape = [(box(0.2, 0.3, 0.8, 0.8, 0.05), dark), (box(0.24, 0.34, 0.76, 0.76, 0.03), c),
                 *[(box(0.28 + i * 0.16, 0.18, 0.4 + i * 0.16, 0.34, 0.02), dark) for i in range(3)],
                 *[(box(0.3 + i * 0.16, 0.2, 0.38 + i * 0.16, 0.32), metal) for i in range(3)],
                 (box(0.3, 0.46, 0.7, 0.52), dark), (box(0.3, 0.6, 0.7, 0.66), dark)]
    elif kind == 1:  # turbine
        blades = box(0, 0, 0, 0)
        for i in range(6):
            blades = blades | rotated(ellipse(0.5, 0.34, 0.07, 0.16), 0.5, 0.5, i * math.pi / 3 + 0.3)
        shape = [(circle(0.5, 0.5, 0.36), dark), (circle(0.5, 0.5, 0.32), metal), (blades, c), (circle(0.5, 0.5, 0.08), dark)]
    elif kind == 2:  # wheel
        shape = [(circle(0.5, 0.5, 0.4), dark), (circle(0.5, 0.5, 0.24), metal), (circle(0.5, 0.5, 0.18), c),
                 *[(rotated(box(0.47, 0.28, 0.53, 0.72), 0.5, 0.5, i * math.pi / 3), metal) for i in range(3)],
                 (circle(0.5, 0.5, 0.07), dark)]
    elif kind == 3:  # transmission: two gears
        shape = [(gear(0.38, 0.42, 0.26, 0.19, 8), dark), (gear(0.38, 0.42, 0.23, 0.17, 8, 0.07), c),
                 (gear(0.66, 0.68, 0.2, 0.14, 7), dark), (gear(0.66, 0.68, 0.17, 0.12, 7, 0.05), metal)]
    elif kind == 4:  # tank
        shape = [(box(0.2, 0.2, 0.8, 0.84, 0.12), dark), (box(0.24, 0.24, 0.76, 0.8, 0.1), c),
                 (box(0.42, 0.12, 0.58, 0.24, 0.03), dark),
                 (stroke([(0.34, 0.62), (0.34, 0.4)], 0.06), (255, 255, 255, 90)),
                 (ellipse(0.56, 0.6, 0.1, 0.12), shade(c, -0.35))]
    else:  # crash power: a bumper and impact lines
        shape = [(polygon([(0.14, 0.56), (0.24, 0.36), (0.6, 0.36), (0.6, 0.76), (0.14, 0.76)]), dark),
                 (polygon([(0.18, 0.58), (0.26, 0.4), (0.56, 0.4), (0.56, 0.72), (0.18, 0.72)]), c),
                 (box(0.6, 0.3, 0.7, 0.82, 0.04), dark), (box(0.62, 0.32, 0.68, 0.8), metal),
                 (stroke([(0.76, 0.36), (0.88, 0.26)], 0.05), WHITE), (stroke([(0.78, 0.56), (0.92, 0.56)], 0.05), WHITE),
                 (stroke([(0.76, 0.76), (0.88, 0.86)], 0.05), WHITE)]
    return frame + shape


# ----------------------------------------------------------------------------- car classes

CLASS_COLOURS = {'ram': '#C0392B', 'snow': '#2E86C1', 'hill': '#27AE60', 'sport': '#F39C12', 'sand': '#D4AC0D',
                 'swamp': '#6E2C00', 'id': '#7F8C8D'}


def emblem(kind):
    """The class's sign, in white."""
    if kind == 'ram':
        return [(stroke([(0.3, 0.3), (0.18, 0.18), (0.22, 0.44), (0.4, 0.52)], 0.09), WHITE),
                (stroke([(0.7, 0.3), (0.82, 0.18), (0.78, 0.44), (0.6, 0.52)], 0.09), WHITE),
                (ellipse(0.5, 0.56, 0.14, 0.2), WHITE)]
    if kind == 'snow':
        flake = box(0, 0, 0, 0)
        for i in range(3):
            flake = flake | rotated(box(0.47, 0.16, 0.53, 0.84), 0.5, 0.5, i * math.pi / 3)
            for sgn in (-1, 1):
                flake = flake | rotated(stroke([(0.5, 0.28), (0.5 + 0.08 * sgn, 0.2)], 0.05), 0.5, 0.5, i * math.pi / 3)
                flake = flake | rotated(stroke([(0.5, 0.72), (0.5 + 0.08 * sgn, 0.8)], 0.05), 0.5, 0.5, i * math.pi / 3)
        return [(flake, WHITE)]
    if kind == 'hill':
        return [(polygon([(0.12, 0.78), (0.4, 0.3), (0.56, 0.52), (0.66, 0.4), (0.88, 0.78)]), WHITE),
                (polygon([(0.4, 0.3), (0.47, 0.42), (0.33, 0.42)]), (255, 255, 255, 120))]
    if kind == 'sport':
        return [(polygon([(0.56, 0.1), (0.28, 0.54), (0.48, 0.54), (0.4, 0.9), (0.72, 0.42), (0.52, 0.42), (0.64, 0.1)]),
                 WHITE)]
    if kind == 'sand':
        return [(circle(0.62, 0.36, 0.14), WHITE),
                (polygon([(0.1, 0.8), (0.3, 0.58), (0.5, 0.66), (0.7, 0.56), (0.9, 0.8)]), WHITE)]
    if kind == 'swamp':
        return [(stroke([(0.14, 0.66), (0.3, 0.58), (0.46, 0.66), (0.62, 0.58), (0.78, 0.66), (0.88, 0.62)], 0.06), WHITE),
                (stroke([(0.14, 0.8), (0.3, 0.72), (0.46, 0.8), (0.62, 0.72), (0.78, 0.8), (0.88, 0.76)], 0.06), WHITE),
                (stroke([(0.36, 0.56), (0.32, 0.2)], 0.04), WHITE), (ellipse(0.32, 0.26, 0.04, 0.1), WHITE),
                (stroke([(0.6, 0.54), (0.64, 0.28)], 0.04), WHITE), (ellipse(0.64, 0.32, 0.04, 0.09), WHITE)]
    # any car class: a car in the badge
    return car_shape(0.5, 0.62, 0.66, WHITE, wheel=(70, 75, 80))


def car_class(kind):
    c = hexcolour(CLASS_COLOURS[kind])
    return [(circle(0.5, 0.5, 0.46), OUTLINE), (circle(0.5, 0.5, 0.42), vertical(shade(c, 0.25), shade(c, -0.2))),
            (ring(0.5, 0.5, 0.36, 0.38), (255, 255, 255, 90))] + emblem(kind)


# --------------------------------------------------------------------------- scenes (maps)

SCENES = {  # sky top, sky bottom, far ground, near ground, sun
    'ram': ((120, 70, 60), (230, 150, 110), (120, 90, 80), (90, 70, 60), (255, 220, 170)),
    'snow': ((110, 170, 230), (220, 240, 255), (200, 220, 240), (245, 250, 255), (255, 255, 230)),
    'hill': ((90, 170, 240), (200, 235, 255), (90, 170, 90), (60, 140, 60), (255, 240, 150)),
    'sport': ((60, 120, 220), (170, 210, 250), (120, 130, 140), (70, 72, 80), (255, 240, 150)),
    'sand': ((240, 170, 80), (255, 225, 160), (225, 175, 90), (200, 150, 70), (255, 250, 210)),
    'swamp': ((70, 100, 90), (150, 180, 150), (70, 110, 60), (50, 80, 50), (230, 240, 200)),
}


def landscape(kind, car=True):
    sky0, sky1, far, near, sun = SCENES[kind]

    def hills(base, amp, freq, phase):
        return lambda u, v: v > base + amp * math.sin(u * freq + phase) + 0.4 * amp * math.sin(u * freq * 2.3 + phase * 2)
    frame = lambda u, v: True
    from pngdraw import Shape
    layers = [(box(0, 0, 1, 1, 0.1), OUTLINE), (box(0.03, 0.03, 0.97, 0.97, 0.08), vertical(sky0, sky1, 0.03, 0.7)),
              (circle(0.74, 0.26, 0.1), sun)]
    inner = box(0.03, 0.03, 0.97, 0.97, 0.08)
    layers.append((Shape(hills(0.58, 0.08, 6, 1.0), inner.box) & inner, far))
    if kind == 'sport':
        layers += [(box(0.03, 0.7, 0.97, 0.97, 0.08) & inner, near),
                   *[(box(0.08 + i * 0.24, 0.8, 0.2 + i * 0.24, 0.83), WHITE) for i in range(4)]]
    elif kind == 'swamp':
        layers += [(Shape(hills(0.74, 0.03, 9, 0.5), inner.box) & inner, near),
                   (ellipse(0.3, 0.86, 0.2, 0.05), (80, 130, 150)), (ellipse(0.76, 0.9, 0.14, 0.04), (80, 130, 150))]
    elif kind == 'ram':
        layers += [(Shape(hills(0.76, 0.02, 5, 0.0), inner.box) & inner, near),
                   (box(0.12, 0.56, 0.24, 0.7, 0.01), (170, 120, 60)), (box(0.2, 0.62, 0.3, 0.72, 0.01), (150, 100, 50)),
                   (box(0.8, 0.6, 0.9, 0.72, 0.01), (170, 120, 60))]
    else:
        layers.append((Shape(hills(0.74, 0.05, 7, 2.0), inner.box) & inner, near))
    if kind == 'snow':
        layers += [(circle(x, y, 0.015), WHITE) for x, y in ((0.2, 0.2), (0.4, 0.12), (0.56, 0.3), (0.3, 0.4), (0.88, 0.44))]
    if car:
        layers += car_shape(0.46, 0.72, 0.34, hexcolour(CLASS_COLOURS[kind]))
    return layers


def editor_map():
    grid = box(0, 0, 0, 0)
    for i in range(1, 6):
        grid = grid | box(0.03 + i * 0.157, 0.03, 0.04 + i * 0.157, 0.97) | box(0.03, 0.03 + i * 0.157, 0.97, 0.04 + i * 0.157)
    inner = box(0.03, 0.03, 0.97, 0.97, 0.08)
    pencil = rotated(polygon([(0.44, 0.14), (0.56, 0.14), (0.56, 0.7), (0.5, 0.82), (0.44, 0.7)]), 0.5, 0.5, 0.7)
    tip = rotated(polygon([(0.44, 0.7), (0.56, 0.7), (0.5, 0.82)]), 0.5, 0.5, 0.7)
    return [(box(0, 0, 1, 1, 0.1), OUTLINE), (inner, (40, 80, 140)), (grid & inner, (90, 140, 200)),
            (stroke([(0.1, 0.76), (0.3, 0.62), (0.5, 0.7), (0.7, 0.52), (0.9, 0.58)], 0.05), (120, 220, 120)),
            (pencil, (255, 200, 50)), (tip, (240, 210, 170))]


MAPS = {'Map_Hills_01': 'hill', 'Map_Sand_01': 'sand', 'Map_Snow_01': 'snow'}


# ---------------------------------------------------------------------------- quests, events

def quest(n):
    colours = [(230, 80, 60), (250, 180, 40), (90, 190, 90), (60, 150, 230), (170, 100, 220), (40, 190, 190),
               (240, 120, 170), (140, 140, 150)]
    c = colours[(n - 1) % len(colours)]
    base = [(box(0.06, 0.06, 0.94, 0.94, 0.16), OUTLINE), (box(0.1, 0.1, 0.9, 0.9, 0.13), vertical(shade(c, 0.25), c))]
    marks = {
        1: lambda: checkered_flag(),
        2: lambda: coin((250, 200, 60), (210, 150, 30), (255, 240, 180)),
        3: lambda: [(polygon([(0.26, 0.22), (0.74, 0.22), (0.68, 0.5), (0.5, 0.6), (0.32, 0.5)]), (255, 210, 60)),
                    (ring(0.26, 0.34, 0.06, 0.1) - box(0.26, 0.2, 0.5, 0.5), (255, 210, 60)),
                    (ring(0.74, 0.34, 0.06, 0.1) - box(0.5, 0.2, 0.74, 0.5), (255, 210, 60)),
                    (box(0.46, 0.58, 0.54, 0.72), (255, 210, 60)), (box(0.32, 0.72, 0.68, 0.8, 0.02), (255, 210, 60))],
        4: lambda: [(ring(0.5, 0.58, 0.26, 0.32) - box(0.1, 0.62, 0.9, 0.95), WHITE),
                    (stroke([(0.5, 0.58), (0.66, 0.36)], 0.06), (255, 80, 60)), (circle(0.5, 0.58, 0.06), WHITE)],
        5: lambda: [(stroke([(0.3, 0.7), (0.62, 0.38)], 0.12), WHITE),
                    (ring(0.68, 0.32, 0.06, 0.15) - rotated(box(0.64, 0.1, 0.72, 0.32), 0.68, 0.32, 0.8), WHITE)],
        6: lambda: [(star(0.5, 0.5, 0.32, 0.14), WHITE)],
        7: lambda: car_shape(0.5, 0.64, 0.6, WHITE),
        8: lambda: chest((150, 95, 50), (255, 200, 60)),
    }
    mark = marks.get(n, marks[6])()
    if n in (1, 2, 8):  # full icons: drawn smaller on the badge
        mark = [(scaled(s, 0.7), col) for s, col in mark]
    return base + mark


def scaled(shape, f, cx=0.5, cy=0.5):
    from pngdraw import Shape
    b = shape.box
    return Shape(lambda u, v: shape.test(cx + (u - cx) / f, cy + (v - cy) / f),
                 (cx + (b[0] - cx) * f, cy + (b[1] - cy) * f, cx + (b[2] - cx) * f, cy + (b[3] - cy) * f))


def event(n, search):
    kinds = {11: 'sand', 12: 'snow'}
    layers = landscape(kinds.get(n, 'hill'), car=True)
    layers += [(star(0.2, 0.22, 0.13, 0.06), OUTLINE), (star(0.2, 0.22, 0.1, 0.045), (255, 220, 60))]
    if search:  # looking for a rival: a magnifier over the picture
        layers += [(ring(0.62, 0.46, 0.16, 0.22), OUTLINE), (ring(0.62, 0.46, 0.17, 0.2), WHITE),
                   (circle(0.62, 0.46, 0.16), (255, 255, 255, 60)),
                   (stroke([(0.78, 0.62), (0.9, 0.76)], 0.09), OUTLINE)]
    return layers


# ------------------------------------------------------------------------------------ lobby
# The lobby's mode pictures: light shapes with dark rims, to stand on the coloured cards.

def trophy(colour=(255, 210, 60)):
    cup = lambda g: polygon([(0.24 - g, 0.16 - g), (0.76 + g, 0.16 - g), (0.7 + g, 0.46), (0.5, 0.6 + g),
                             (0.3 - g, 0.46)])
    return [(ring(0.24, 0.3, 0.06, 0.14) - box(0.24, 0.1, 0.5, 0.5), OUTLINE),
            (ring(0.76, 0.3, 0.06, 0.14) - box(0.5, 0.1, 0.76, 0.5), OUTLINE),
            (ring(0.24, 0.3, 0.08, 0.11) - box(0.24, 0.1, 0.5, 0.5), colour),
            (ring(0.76, 0.3, 0.08, 0.11) - box(0.5, 0.1, 0.76, 0.5), colour),
            *outlined(cup, colour),
            (box(0.43, 0.56, 0.57, 0.74), OUTLINE), (box(0.46, 0.56, 0.54, 0.74), shade(colour, -0.15)),
            (box(0.28, 0.72, 0.72, 0.88, 0.03), OUTLINE), (box(0.31, 0.75, 0.69, 0.85, 0.02), colour),
            (polygon([(0.34, 0.2), (0.44, 0.2), (0.42, 0.42), (0.36, 0.36)]), (255, 255, 255, 110))]


def envelope():
    paper = (245, 245, 240)
    return [(box(0.1, 0.22, 0.9, 0.8, 0.05), OUTLINE), (box(0.14, 0.26, 0.86, 0.76, 0.03), paper),
            (stroke([(0.15, 0.28), (0.5, 0.56), (0.85, 0.28)], 0.06), OUTLINE),
            (stroke([(0.15, 0.75), (0.4, 0.5)], 0.04), (190, 190, 185)),
            (stroke([(0.85, 0.75), (0.6, 0.5)], 0.04), (190, 190, 185))]


def lightning():
    bolt = lambda g: polygon([(0.58 + g, 0.04 - g), (0.22 - g, 0.56 + g * 0.5), (0.48, 0.56), (0.38 - g, 0.96 + g),
                              (0.8 + g, 0.4 - g * 0.5), (0.54, 0.4), (0.66 + g, 0.04 - g)])
    return [(bolt(0.04), OUTLINE), (bolt(0), vertical((255, 240, 130), (255, 170, 20)))]


def clipboard():
    return [(box(0.18, 0.12, 0.82, 0.92, 0.06), OUTLINE), (box(0.22, 0.16, 0.78, 0.88, 0.04), (245, 240, 225)),
            (box(0.36, 0.06, 0.64, 0.2, 0.04), OUTLINE), (box(0.39, 0.09, 0.61, 0.17, 0.03), (160, 165, 175))] + \
        [item for y in (0.34, 0.52, 0.7) for item in (
            (stroke([(0.29, y), (0.34, y + 0.05), (0.42, y - 0.04)], 0.045), (60, 170, 80)),
            (box(0.48, y - 0.02, 0.72, y + 0.03, 0.02), (120, 125, 135)))]


def calendar():
    red = (220, 60, 60)
    return [(box(0.12, 0.16, 0.88, 0.9, 0.07), OUTLINE), (box(0.16, 0.2, 0.84, 0.86, 0.05), (245, 245, 245)),
            (box(0.16, 0.2, 0.84, 0.38, 0.05), red), (box(0.16, 0.32, 0.84, 0.38), red),
            (box(0.28, 0.08, 0.36, 0.28, 0.03), OUTLINE), (box(0.64, 0.08, 0.72, 0.28, 0.03), OUTLINE),
            (star(0.5, 0.62, 0.2, 0.09), OUTLINE), (star(0.5, 0.62, 0.16, 0.07), (255, 200, 40))]


def friends():
    a, b = (90, 170, 240), (250, 150, 60)
    return [(circle(0.66, 0.34, 0.14), OUTLINE), (circle(0.66, 0.34, 0.11), b),
            (ellipse(0.66, 0.78, 0.24, 0.22) - box(0, 0.86, 1, 1), OUTLINE),
            (ellipse(0.66, 0.78, 0.21, 0.19) - box(0, 0.83, 1, 1), b),
            (circle(0.38, 0.4, 0.16), OUTLINE), (circle(0.38, 0.4, 0.13), a),
            (ellipse(0.38, 0.88, 0.27, 0.25) - box(0, 0.92, 1, 1), OUTLINE),
            (ellipse(0.38, 0.88, 0.24, 0.22) - box(0, 0.89, 1, 1), a)]


def stopwatch():
    face = (245, 245, 245)
    return [(box(0.42, 0.06, 0.58, 0.18, 0.03), OUTLINE), (circle(0.5, 0.56, 0.38), OUTLINE),
            (circle(0.5, 0.56, 0.33), face), (ring(0.5, 0.56, 0.27, 0.3), (90, 170, 240)),
            (stroke([(0.5, 0.56), (0.5, 0.34)], 0.06), OUTLINE), (stroke([(0.5, 0.56), (0.66, 0.64)], 0.05), (220, 60, 60)),
            (circle(0.5, 0.56, 0.05), OUTLINE)]


def flame():
    outer = lambda g: polygon([(0.5, 0.04 - g), (0.72 + g, 0.34), (0.82 + g, 0.62), (0.7 + g, 0.86 + g * 0.5),
                               (0.5, 0.95 + g), (0.3 - g, 0.86 + g * 0.5), (0.18 - g, 0.6), (0.3 - g, 0.4),
                               (0.38, 0.52), (0.42, 0.26)])
    inner = polygon([(0.52, 0.42), (0.66, 0.62), (0.62, 0.82), (0.5, 0.88), (0.38, 0.82), (0.36, 0.66), (0.46, 0.7)])
    return [(outer(0.04), OUTLINE), (outer(0), vertical((255, 200, 60), (230, 60, 30), 0.1, 0.95)),
            (inner, (255, 240, 160))]


def race_flag():
    return [(stroke([(0.24, 0.92), (0.24, 0.1)], 0.09), OUTLINE), (stroke([(0.24, 0.9), (0.24, 0.12)], 0.05), (220, 220, 225)),
            *[(scaled(s, 0.9, 0.55, 0.4), c) for s, c in checkered_flag()[2:]]]


def garage_house():
    wall = (235, 230, 220)
    roof = lambda g: polygon([(0.06 - g, 0.44 + g * 0.5), (0.5, 0.1 - g), (0.94 + g, 0.44 + g * 0.5)])
    return [(roof(0.05), OUTLINE), (roof(0), (210, 70, 60)),
            (box(0.14, 0.38, 0.86, 0.92, 0.03), OUTLINE), (box(0.18, 0.42, 0.82, 0.88), wall),
            (box(0.28, 0.54, 0.72, 0.92, 0.02), OUTLINE), (box(0.31, 0.57, 0.69, 0.92), (150, 160, 175)),
            *[(box(0.31, y, 0.69, y + 0.025), (110, 118, 130)) for y in (0.64, 0.72, 0.8)]]


LOBBY = {
    'campaign': race_flag,
    'heroic': flame,
    'quickrace': lightning,
    'quests': clipboard,
    'event': calendar,
    'friends': friends,
    'autorace': stopwatch,
    'mail': envelope,
    'achievements': trophy,
    'garage': garage_house,
}


# ------------------------------------------------------------------------------------ names

# ------------------------------------------------------------------------------ tutorial

POINTER_TURNS = {'down': 0.0, 'left': math.pi / 2, 'up': math.pi, 'right': -math.pi / 2}


def pointer(way):
    """The tutorial's arrow, its tip at the picture's edge in the direction it points."""
    def arrow(grow):
        shaft = box(0.34 - grow, 0.02 - grow, 0.66 + grow, 0.56 + grow, 0.06)
        head = polygon([(0.06 - grow * 1.6, 0.46 - grow), (0.94 + grow * 1.6, 0.46 - grow), (0.5, 0.985 + grow * 0.4)])
        return [rotated(shaft, 0.5, 0.5, POINTER_TURNS[way]), rotated(head, 0.5, 0.5, POINTER_TURNS[way])]
    fill = vertical((255, 236, 120), (255, 170, 20))
    return [(s, OUTLINE) for s in arrow(0.045)] + [(s, fill) for s in arrow(0)]


def drawing(name):
    """(size, layers) for a sprite name, or None when it is not one of ours."""
    folder, _, leaf = name[len('icons/'):].partition('/')
    m = re.fullmatch(r'pointer_(down|up|left|right)', leaf)
    if folder == 'tutorial' and m:
        return SMALL, pointer(m.group(1))
    if folder == 'lobby' and leaf in LOBBY:
        return LARGE, LOBBY[leaf]()
    if folder == 'res' and leaf in RESOURCES:
        return SMALL, RESOURCES[leaf]()
    m = re.fullmatch(r'kind(\d+)', leaf)
    if folder == 'ingredients' and m:
        return SMALL, ingredient(int(m.group(1)))
    m = re.fullmatch(r'tier(\d+)', leaf)
    if folder == 'ingredients' and m:
        return SMALL, ingredient_tier(int(m.group(1)))
    m = re.fullmatch(r'slot(\d+)_set(\d+)', leaf)
    if folder == 'parts' and m:
        return SMALL, part(int(m.group(1)), int(m.group(2)))
    if folder == 'classes' and leaf in CLASS_COLOURS:
        return SMALL, car_class(leaf)
    if folder == 'autorace' and leaf in SCENES:
        return LARGE, landscape(leaf, car=False)  # the slot's own car stands on it
    if folder == 'maps' and leaf in MAPS:
        return LARGE, landscape(MAPS[leaf], car=False)
    if folder == 'maps' and leaf == 'editor':
        return LARGE, editor_map()
    m = re.fullmatch(r'q(\d+)', leaf)
    if folder == 'quests' and m:
        return SMALL, quest(int(m.group(1)))
    m = re.fullmatch(r'event(\d+)(_search)?', leaf)
    if folder == 'events' and m:
        return LARGE, event(int(m.group(1)), bool(m.group(2)))
    return None


def main():
    again = '--all' in sys.argv
    unknown = []
    for name in named_sprites():
        if exists(name) and not again:
            continue
        d = drawing(name)
        if d is None:
            if not exists(name):
                unknown.append(name)
            continue
        size, layers = d
        draw(os.path.join(ASSETS, name + '.png'), size, size, layers)
        print('drew', name)
    if unknown:
        sys.exit('no drawing for: ' + ', '.join(unknown))


if __name__ == '__main__':
    main()
