"""Shapes as sets of (x, y) pixels, and the shading of a shape in a ramp of
tones lit from the top left, with its outline in the ramp's darkest tone."""
import math

LIGHT = (-0.7071, -0.7071)   # towards the top left


def rotate(pts, a, cx=0.0, cy=0.0):
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + x * ca - y * sa, cy + x * sa + y * ca) for x, y in pts]


def inside_poly(pts, x, y):
    n, c = len(pts), False
    for i in range(n):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            c = not c
    return c


def poly_mask(w, h, pts):
    return {(x, y) for y in range(h) for x in range(w) if inside_poly(pts, x + 0.5, y + 0.5)}


def disc_mask(w, h, cx, cy, r):
    return {(x, y) for y in range(h) for x in range(w) if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r}


def ellipse_mask(w, h, cx, cy, rx, ry):
    if rx <= 0 or ry <= 0:
        return set()
    return {(x, y) for y in range(h) for x in range(w)
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1}


def edge_of(mask):
    """The pixels of a shape next to (4 ways) a pixel outside it."""
    return {(x, y) for (x, y) in mask
            if any((x + dx, y + dy) not in mask for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}


def seg_dist(px, py, a, b):
    (x1, y1), (x2, y2) = a, b
    dx, dy = x2 - x1, y2 - y1
    t = max(0.0, min(1.0, ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - x1 - t * dx, py - y1 - t * dy)


def fill(img, mask, c):
    for (x, y) in mask:
        img.put(x, y, c)


def chunk(img, pts, ramp, bevel=None, highlight=True, accents=None):
    """A faceted polygon lit from the top left: every pixel takes the tone of
    the nearest edge's facet (lit, middle or shaded), the rim is the ramp's
    darkest tone, the most lit inner pixel gets the highlight. On a piece too
    small for an outline (hardly a pixel clear of the rim) only the rim's
    shadow side is outlined, its lit side lit. ramp: [outline, dark, mid, light, highlight]."""
    mask = poly_mask(img.w, img.h, pts)
    if not mask:
        return mask
    edge = edge_of(mask)
    small = len(mask - edge) < 6
    n = len(pts)
    area = sum(pts[i][0] * pts[(i + 1) % n][1] - pts[(i + 1) % n][0] * pts[i][1] for i in range(n))
    sign = 1 if area > 0 else -1
    normals = []
    for i in range(n):
        (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % n]
        ex, ey = x2 - x1, y2 - y1
        ln = math.hypot(ex, ey) or 1
        normals.append((sign * ey / ln, -sign * ex / ln))
    best, best_v = None, -9
    for (x, y) in mask:
        d = [seg_dist(x + 0.5, y + 0.5, pts[i], pts[(i + 1) % n]) for i in range(n)]
        i = min(range(n), key=lambda k: d[k])
        lit = normals[i][0] * LIGHT[0] + normals[i][1] * LIGHT[1]
        if (x, y) in edge and small:
            tone = ramp[3] if lit > 0.2 else ramp[0] if lit < -0.5 else ramp[1]
        elif (x, y) in edge:
            tone = ramp[0]
        else:
            tone = ramp[3] if lit > 0.2 else ramp[2] if lit > -0.35 else ramp[1]
        img.put(x, y, tone)
        if (x, y) not in edge and lit > 0.2:
            v = lit - 0.15 * d[i] - (x + y) * 0.02
            if v > best_v:
                best, best_v = (x, y), v
    if highlight and best and len(ramp) > 4:
        img.put(best[0], best[1], ramp[4])
    return mask


def blob(img, mask, ramp, shine=True):
    """A round mass: outline, shaded by position against the light.
    ramp: [outline, dark, mid, light(, highlight)]."""
    if not mask:
        return
    edge = edge_of(mask)
    xs = [x for x, _ in mask]
    ys = [y for _, y in mask]
    cx, cy = (min(xs) + max(xs) + 1) / 2, (min(ys) + max(ys) + 1) / 2
    r = max(max(xs) - min(xs) + 1, max(ys) - min(ys) + 1) / 2
    for (x, y) in mask:
        if (x, y) in edge:
            img.put(x, y, ramp[0])
            continue
        v = ((x + 0.5 - cx) * LIGHT[0] + (y + 0.5 - cy) * LIGHT[1]) / max(r, 1)
        img.put(x, y, ramp[3] if v > 0.3 else ramp[1] if v < -0.35 else ramp[2])
    if shine and len(ramp) > 4 and len(mask) >= 9:
        hx, hy = int(cx - r * 0.4), int(cy - r * 0.4)
        if (hx, hy) in mask and (hx, hy) not in edge:
            img.put(hx, hy, ramp[4])


def rimmed(img, mask, ramp):
    """A flat shape in one ramp: the outline on its edge, the light tone along
    its top-left inside, the shade along its bottom-right inside, the fill
    between. ramp: [outline, shade, fill, light]."""
    outline, shade, body, light = ramp
    for x, y in mask:
        if any((x + a, y + b) not in mask for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            c = outline
        elif (x - 1, y - 1) not in mask or (x - 1, y) not in mask or (x, y - 1) not in mask:
            c = light
        elif (x + 1, y + 1) not in mask or (x + 2, y + 1) not in mask or (x + 1, y + 2) not in mask:
            c = shade
        else:
            c = body
        img.put(x, y, c)


def inside_rounded(x, y, x0, y0, x1, y1, r):
    """Whether (x, y) lies in the box (x0, y0)-(x1, y1) with corners rounded by r."""
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
        if (x < x0 + r or x > x1 - r) and (y < y0 + r or y > y1 - r):
            if abs(x - cx) <= r and abs(y - cy) <= r:
                return (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 1
    return True


def panel(g, x0, y0, x1, y1, edge, fill, lit=None, dark=None, r=2, lit_within=None):
    """A rounded panel from corner (x0, y0) to corner (x1, y1): an outline, a
    lit top-left rim and a dark bottom-right rim (lit_within: the lit rim only
    that many pixels from the top or left side)."""
    def ins(x, y):
        return inside_rounded(x, y, x0, y0, x1, y1, r)
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if not ins(x, y):
                continue
            if not (ins(x - 1, y) and ins(x + 1, y) and ins(x, y - 1) and ins(x, y + 1)):
                g.put(x, y, edge)
            elif (lit and not (ins(x - 1, y - 1) and ins(x - 2, y) and ins(x, y - 2))
                  and (lit_within is None or x - x0 < lit_within or y - y0 < lit_within)):
                g.put(x, y, lit)
            elif dark and not (ins(x + 1, y + 1) and ins(x + 2, y) and ins(x, y + 2)):
                g.put(x, y, dark)
            else:
                g.put(x, y, fill)
