"""Course sections: each fills a band of heights of a level with one arrangement of pieces."""
from course import heights, polar


def spiral(L, top, bottom, count, turn=50, start=0, kinds=("slab", "spikes", "slab", "fist"), on_axis=None,
           barrels=0):
    """Ledges winding round the axis, `turn` degrees further at every step; `on_axis(y)` fills the
    gaps between them."""
    ys = heights(top, bottom, count)
    for i, y in enumerate(ys):
        angle = start + i * turn
        getattr(L, kinds[i % len(kinds)])(angle, y)
        if barrels and i % barrels == 0:
            L.barrel(angle, y + 0.5)
        if on_axis and i + 1 < len(ys):
            on_axis((y + ys[i + 1]) / 2, i)


def zigzag(L, top, bottom, count, axis_angle=0, kinds=("slab", "spikes"), tilt=-8, on_axis=None):
    """Ledges alternating on the two sides of one line through the axis, tilted towards it."""
    ys = heights(top, bottom, count)
    for i, y in enumerate(ys):
        angle = axis_angle + (0 if i % 2 == 0 else 180)
        kind = kinds[i % len(kinds)]
        if kind in ("slab", "spikes", "fist"):
            getattr(L, kind)(angle, y, tilt=tilt)
        else:
            getattr(L, kind)(angle, y)
        if on_axis and i + 1 < len(ys):
            on_axis((y + ys[i + 1]) / 2, i)


def well(L, top, bottom, count, sides=4, start=45, kind="slab", on_axis=None, length=6.0):
    """Rings of ledges all round the axis at each height: a shaft with walls to clip."""
    ys = heights(top, bottom, count)
    for i, y in enumerate(ys):
        for s in range(sides):
            getattr(L, kind)(start + i * (180 / sides) + s * 360 / sides, y, length=length, width=3.5)
        if on_axis and i + 1 < len(ys):
            on_axis((y + ys[i + 1]) / 2, i)


def saws(L, top, bottom, count, start=0, turn=90, blades=1, speed=720, upright_every=0):
    """Saw blades beside the axis, turning round it."""
    for i, y in enumerate(heights(top, bottom, count)):
        L.saw(start + i * turn, y, blades=blades, speed=speed + (i % 3) * 120,
              upright=bool(upright_every and i % upright_every == 0))


def glass_stack(L, top, bottom, count, loose=4, wide=False):
    for i, y in enumerate(heights(top, bottom, count)):
        size = (5, 0.2, 5) if wide and i % 2 else (3, 0.2, 3)
        L.glass(y, size=size, loose=loose + i % 3)


def rings(L, top, bottom, count, tilt_every=0, radius=1.2):
    for i, y in enumerate(heights(top, bottom, count)):
        L.ring(y, radius=radius, tilt=25 if tilt_every and i % tilt_every == 0 else 0)


def stairs(L, top, bottom, count, start=0, turn=90, kind="fist", barrels=True):
    """Short ledges stepping round the axis with barrels on their inner edges."""
    for i, y in enumerate(heights(top, bottom, count)):
        angle = start + i * turn
        getattr(L, kind)(angle, y, length=5, width=4)
        if barrels:
            L.barrel(angle + 20, y + 0.5, distance=1.4)


def alternate(*fills):
    """An on-axis filler that cycles through the given fillers."""
    def fill(y, i):
        fills[i % len(fills)](y)
    return fill


def coin_zigzag(L, top, bottom, count, turn=60, reach=1.5):
    """Rows of coins crossing the axis, each turned `turn` further, each bowed up a metre."""
    ys = heights(top, bottom, count + 1)
    for i in range(count):
        a = turn * i
        x0, z0 = polar(a, reach)
        L.coin_line((x0, ys[i], z0), (-x0, ys[i + 1] + 4, -z0), count=6, arc=1.0)
