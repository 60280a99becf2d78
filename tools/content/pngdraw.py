"""Small picture writing for the content scripts, standard library only: a PNG writer fed by a
pixel function, and flat vector shapes (circles, boxes, polygons, stars, strokes) composited with
supersampled edges.

Shapes work in unit coordinates: u to the right, v down, both 0..1 across the picture.
"""
import math
import os
import struct
import zlib


def png(path, w, h, pixel):
    """Writes an RGBA PNG; pixel(x, y) gets the pixel's centre and returns (r, g, b, a) in 0..255."""
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw += bytes(pixel(x + 0.5, y + 0.5))
    chunk = lambda tag, data: struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data))
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + \
        chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def inside(px, py, polygon):
    c = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > py) != (y1 > py) and px < (x1 - x0) * (py - y0) / (y1 - y0) + x0:
            c = not c
    return c


# ------------------------------------------------------------------------------------ shapes

class Shape:
    """A test of whether a point lies inside, with the box it can lie in (to skip it quickly)."""

    def __init__(self, test, box):
        self.test = test
        self.box = box  # (u0, v0, u1, v1)

    def __call__(self, u, v):
        return self.test(u, v)

    def __sub__(self, other):
        return Shape(lambda u, v: self.test(u, v) and not other.test(u, v), self.box)

    def __or__(self, other):
        a, b = self.box, other.box
        return Shape(lambda u, v: self.test(u, v) or other.test(u, v),
                     (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3])))

    def __and__(self, other):
        a, b = self.box, other.box
        return Shape(lambda u, v: self.test(u, v) and other.test(u, v),
                     (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])))


def circle(cx, cy, r):
    r2 = r * r
    return Shape(lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r2, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    return Shape(lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1, (cx - rx, cy - ry, cx + rx, cy + ry))


def ring(cx, cy, r0, r1):
    return circle(cx, cy, r1) - circle(cx, cy, r0)


def box(u0, v0, u1, v1, r=0.0):
    """A box, its corners rounded by r."""
    def test(u, v):
        if u < u0 or u > u1 or v < v0 or v > v1:
            return False
        if r <= 0:
            return True
        qx = max(u0 + r - u, 0, u - (u1 - r))
        qy = max(v0 + r - v, 0, v - (v1 - r))
        return qx * qx + qy * qy <= r * r
    return Shape(test, (u0, v0, u1, v1))


def polygon(points):
    pts = list(points)
    return Shape(lambda u, v: inside(u, v, pts),
                 (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts)))


def regular(cx, cy, r, n, turn=0.0):
    return polygon([(cx + r * math.sin(turn + 2 * math.pi * i / n), cy - r * math.cos(turn + 2 * math.pi * i / n))
                    for i in range(n)])


def star(cx, cy, r_out, r_in, n=5, turn=0.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = turn + math.pi * i / n
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return polygon(pts)


def stroke(points, width):
    """A polyline of the given width with round ends and joins."""
    h = width / 2
    segs = list(zip(points, points[1:]))

    def test(u, v):
        for (x0, y0), (x1, y1) in segs:
            dx, dy = x1 - x0, y1 - y0
            t = ((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy or 1)
            t = min(1, max(0, t))
            if (u - x0 - t * dx) ** 2 + (v - y0 - t * dy) ** 2 <= h * h:
                return True
        return False
    return Shape(test, (min(p[0] for p in points) - h, min(p[1] for p in points) - h,
                        max(p[0] for p in points) + h, max(p[1] for p in points) + h))


def gear(cx, cy, r_out, r_in, teeth, hole=0.0):
    def test(u, v):
        d = math.hypot(u - cx, v - cy)
        if d > r_out:
            return False
        if hole and d < hole:
            return False
        if d <= r_in:
            return True
        a = (math.atan2(v - cy, u - cx) / (2 * math.pi) * teeth) % 1
        return 0.25 < a < 0.75
    return Shape(test, (cx - r_out, cy - r_out, cx + r_out, cy + r_out))


def rotated(shape, cx, cy, angle):
    """The shape turned by angle (radians, clockwise on screen) about (cx, cy)."""
    c, s = math.cos(angle), math.sin(angle)
    r = max(math.hypot(x - cx, y - cy) for x in shape.box[0::2] for y in shape.box[1::2])
    return Shape(lambda u, v: shape.test(cx + (u - cx) * c + (v - cy) * s, cy - (u - cx) * s + (v - cy) * c),
                 (cx - r, cy - r, cx + r, cy + r))


# ------------------------------------------------------------------------------------ colours

def hexcolour(text, a=255):
    text = text.lstrip('#')
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), a)


def mix(c0, c1, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c0, c1))


def shade(c, f):
    """Lighter (f > 0) or darker (f < 0) by a share of the way to white or black."""
    target = (255, 255, 255) if f > 0 else (0, 0, 0)
    f = abs(f)
    return tuple(int(round(x + (t - x) * f)) for x, t in zip(c[:3], target)) + tuple(c[3:4] or (255,))


def vertical(top, bottom, v0=0.0, v1=1.0):
    """A colour running from top at v0 to bottom at v1."""
    return lambda u, v: mix(top, bottom, min(1, max(0, (v - v0) / ((v1 - v0) or 1))))


# ------------------------------------------------------------------------------------ drawing

def draw(path, w, h, layers, ss=3):
    """Writes the layers, bottom first: (shape, colour), colour an (r, g, b[, a]) or a function of
    (u, v). Each pixel averages ss x ss samples, so edges come out smooth."""
    layers = [(s, c if callable(c) else (lambda col: (lambda u, v: col))(tuple(c) + (255,) * (4 - len(c))))
              for s, c in layers]
    offsets = [(i + 0.5) / ss - 0.5 for i in range(ss)]
    n = ss * ss

    def pixel(x, y):
        u0, v0, du, dv = x / w, y / h, 1 / w, 1 / h
        live = [(s, c) for s, c in layers
                if s.box[0] <= u0 + du and s.box[2] >= u0 - du and s.box[1] <= v0 + dv and s.box[3] >= v0 - dv]
        if not live:
            return (0, 0, 0, 0)
        r = g = b = a = 0.0
        for oy in offsets:
            v = v0 + oy * dv
            for ox in offsets:
                u = u0 + ox * du
                sr = sg = sb = sa = 0.0  # premultiplied
                for s, c in live:
                    if s.test(u, v):
                        col = c(u, v)
                        cr, cg, cb = col[:3]
                        ca = col[3] / 255 if len(col) > 3 else 1.0
                        sr, sg, sb = cr * ca + sr * (1 - ca), cg * ca + sg * (1 - ca), cb * ca + sb * (1 - ca)
                        sa = ca + sa * (1 - ca)
                r, g, b, a = r + sr, g + sg, b + sb, a + sa
        if a <= 0:
            return (0, 0, 0, 0)
        return (int(round(r / a)), int(round(g / a)), int(round(b / a)), int(round(255 * a / n)))
    png(path, w, h, pixel)
