"""Pixel tests of shapes the character authors fill: whether the centre of
pixel (x, y) lies inside."""


def in_polygon(pts):
    """The test of a polygon (its corners in order), by the crossing rule."""
    def t(x, y):
        px, py = x + 0.5, y + 0.5
        inside = False
        for i in range(len(pts)):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
            if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return inside
    return t
