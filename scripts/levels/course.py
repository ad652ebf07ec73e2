"""Building blocks for writing level files by hand in Python.

A level is a column: the launch platform at the top, the finish floor at the bottom, and the
course between them. The vertical axis (x = z = 0) is where a steered body falls, so solid
pieces stop half a metre from it and only things that burst (glass, wooden rings) or that act
without holding the body (lasers, fans, coins, pickups) stand on it.

Angles are degrees round the vertical axis, measured from +x towards +z, as seen from above.
"""
import json
import math
import os


def r3(v):
    return [round(float(c), 3) for c in v]


def polar(angle, distance):
    a = math.radians(angle)
    return distance * math.cos(a), distance * math.sin(a)


class Level:
    def __init__(self, number, title, idea, auto_push=False, top=500.0, finish=-67.0):
        self.number = number
        self.title = title
        self.idea = idea
        self.auto_push = auto_push
        self.top = top
        self.finish = finish
        self.course = []
        self.enemies = []
        self.enemy_spawns = []
        self.extra = {}
        self.objects = set()  # kinds used, for docs/levels.md

    # ----- the file -----------------------------------------------------------------------
    def add(self, entry):
        self.objects.add(entry["prefab"])
        self.course.append(entry)
        return entry

    def document(self):
        doc = {
            "name": "Level %d: %s" % (self.number, self.title),
            "comment": self.idea,
            "GameSettings": {"AutoPush": self.auto_push},
            "launch": {"position": [0, self.top, -4], "radius": 2.5},
            "finish": {"height": self.finish},
            "spawnPoints": {"player": [0, self.top, -4]},
        }
        if self.enemy_spawns:
            doc["spawnPoints"]["enemies"] = [r3(p) for p in self.enemy_spawns]
            doc["enemies"] = self.enemies
        doc["course"] = self.course
        doc.update(self.extra)
        return doc

    def write(self, directory):
        path = os.path.join(directory, "level%d.json" % self.number)
        with open(path, "w") as f:
            json.dump(self.document(), f, indent=2)
            f.write("\n")
        return path

    # ----- standing enemies on the launch platform's level ----------------------------------
    def enemy(self, x, z, skin="random", y=None):
        self.enemy_spawns.append((x, self.top if y is None else y, z))
        self.enemies.append({"skin": skin})

    # ----- ledges: a slab whose inner edge is `gap` from the axis, pointing along `angle` -----
    def ledge(self, prefab, angle, y, length=8.0, width=5.0, thick=1.0, gap=0.5, tilt=0.0, **keys):
        x, z = polar(angle, gap + length / 2)
        entry = {"prefab": prefab, "position": r3((x, y, z)), "size": r3((length, thick, width)),
                 "euler": r3((0, -angle % 360, tilt))}
        entry.update(keys)
        return self.add(entry)

    def slab(self, angle, y, **kw):
        return self.ledge("GroundSlab", angle, y, **kw)

    def spikes(self, angle, y, travel=0.35, **kw):
        return self.ledge("Spikes", angle, y, travel=travel, **kw)

    def fist(self, angle, y, force=9, **kw):
        return self.ledge("FistPad", angle, y, force=force, **kw)

    def ramp(self, angle, y, length=8.0, width=6.0, rise=2.5, gap=0.5):
        # A ramp rises along its own +z; turned so that it rises towards the axis.
        x, z = polar(angle, gap + length / 2)
        return self.add({"prefab": "Ramp", "position": r3((x, y, z)), "size": r3((length, rise, width)),
                         "euler": r3((0, (-angle - 90) % 360, 0))})

    def soft(self, angle, y, side=5.0, gap=0.5):
        # Cushions are not turned: a square one, its nearest corner kept off the axis.
        x, z = polar(angle, gap + side * 0.71)
        return self.add({"prefab": "SoftLanding", "position": r3((x, y, z)), "size": r3((side, 0.6, side))})

    def barrel(self, angle, y, distance=1.6, barrel=True, mass=20, size=(0.8, 1.6, 0.8)):
        x, z = polar(angle, distance)
        return self.add({"prefab": "PhysicObstacle", "position": r3((x, y + size[1] / 2 + 0.3, z)),
                         "size": r3(size), "barrel": barrel, "mass": mass})

    def death(self, angle, y, distance=14.0, size=(8, 6, 8)):
        x, z = polar(angle, distance)
        return self.add({"prefab": "DeathTrigger", "position": r3((x, y, z)), "size": r3(size)})

    # ----- on the axis ------------------------------------------------------------------------
    def glass(self, y, size=(3, 0.2, 3), loose=4, shards=12, offset=(0, 0)):
        return self.add({"prefab": "Glass", "position": r3((offset[0], y, offset[1])), "size": r3(size),
                         "looseBlocks": loose, "shards": shards})

    def wall_glass(self, angle, y, height=4.0, width=3.0, distance=0.0):
        x, z = polar(angle, distance)
        return self.add({"prefab": "Glass", "position": r3((x, y, z)), "size": r3((width, height, 0.2)),
                         "looseBlocks": 2, "shards": 10, "euler": r3((0, -angle % 360, 0))})

    def ring(self, y, radius=1.2, shards=10, tilt=0.0, offset=(0, 0)):
        entry = {"prefab": "WoodRing", "position": r3((offset[0], y, offset[1])), "radius": radius, "shards": shards}
        if tilt:
            entry["euler"] = r3((tilt, 0, 0))
        return self.add(entry)

    def saw(self, angle, y, distance=1.6, radius=1.2, blades=1, speed=720, upright=False):
        x, z = polar(angle, distance)
        entry = {"prefab": "SawRing", "position": r3((x, y, z)), "radius": radius, "blades": blades,
                 "rotationSpeed": speed}
        if upright:
            entry["euler"] = r3((90, -angle % 360, 0))
        return self.add(entry)

    # ----- anything else, as written in the level format -------------------------------------
    def entry(self, prefab, **keys):
        entry = {"prefab": prefab}
        for k, v in keys.items():
            entry[k] = r3(v) if isinstance(v, (tuple, list)) and all(isinstance(c, (int, float)) for c in v) else v
        return self.add(entry)


def heights(top, bottom, count):
    """`count` heights evenly spread from `top` down to `bottom`."""
    if count == 1:
        return [top]
    step = (top - bottom) / (count - 1)
    return [top - i * step for i in range(count)]


# ----- pieces of the fights, weapons and level-object kinds ------------------------------------
# Each writes one entry of the level format; docs/level-format.md has their keys.
def _add_kinds():
    def enemy_on_platform(self, angle, y, distance=3.0, skin="random"):
        x, z = polar(angle, distance)
        return self.entry("Enemy", position=(x, y, z), skin=skin)

    def spawner(self, count=3):
        return self.entry("EnemySpawner", count=count)

    def crashing_spawner(self, y, size=(8, 2, 8)):
        # Its enemy appears 12 below the box, in the player's way.
        return self.entry("CrashingEnemySpawner", position=(0, y, 0), size=size)

    def weapon(self, kind, y, offset=(0, 0)):
        return self.entry("WeaponPickup", position=(offset[0], y, offset[1]), kind=kind)

    def crossbow(self, angle, y, distance=9.0):
        x, z = polar(angle, distance)
        return self.entry("Crossbow", position=(x, y, z), euler=(0, (90 - angle + 180) % 360, 0))

    def laser(self, angle, y, kind="Breaker", distance=14.0, thick=False, radius=0.6):
        # Stands `distance / 2` out from the axis and fires across it.
        x, z = polar(angle, distance / 2)
        keys = dict(position=(x, y, z), euler=(0, (90 - angle + 180) % 360, 0), kind=kind, distance=distance)
        if thick:
            keys["radius"] = radius
        return self.entry("ThickLaser" if thick else "Laser", **keys)

    def fan_tube(self, y, height=30.0, radius=2.0, power=40.0, points=1, spread=0.0):
        pts = [(0, y, 0)] if points == 1 else [polar(i * 360 / points, spread) for i in range(points)]
        if points != 1:
            pts = [(p[0], y, p[1]) for p in pts]
        return self.entry("FanTube", points=[r3(p) for p in pts], distance=height, radius=radius, power=power)

    def coin_line(self, start, end, count=8):
        return self.entry("CoinLine", start=start, end=end, count=count)

    def coin_arc(self, centre, radius, y_top, y_bottom, count=10, turns=1.0):
        return self.entry("CoinLine", start=(centre[0] + radius, y_top, centre[1]), end=(centre[0] + radius, y_bottom,
                          centre[1]), count=count, arc={"centre": r3((centre[0], centre[1])), "turns": turns})

    def parachute(self, y, offset=(0, 0), force=18.0):
        return self.entry("Parachute", position=(offset[0], y, offset[1]), force=force)

    def portal(self, y, count=2):
        return self.entry("ClonePortal", position=(0, y, 0), count=count)

    def drop_surface(self, angle, y, length=6.0, width=5.0):
        return self.ledge("DropSurface", angle, y, length=length, width=width)

    def twisting(self, y, length=9.0, speed=90.0):
        return self.entry("TwistingPlatform", position=(0, y, 0), size=(length, 0.8, 2.5), speed=speed)

    def fan(self, angle, y, distance=6.0, speed=240.0):
        x, z = polar(angle, distance)
        return self.entry("Fan", position=(x, y, z), speed=speed)

    for f in (enemy_on_platform, spawner, crashing_spawner, weapon, crossbow, laser, fan_tube, coin_line, coin_arc,
              parachute, portal, drop_surface, twisting, fan):
        setattr(Level, f.__name__, f)


_add_kinds()
