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


def facing(dx, dz):
    """The yaw (degrees) that turns +z towards the direction (dx, dz)."""
    return round(math.degrees(math.atan2(dx, dz)) % 360, 3)


def heights(top, bottom, count):
    """`count` heights evenly spread from `top` down to `bottom`."""
    if count == 1:
        return [top]
    step = (top - bottom) / (count - 1)
    return [top - i * step for i in range(count)]


# ----- pieces of the fights, weapons and level-object kinds ------------------------------------
# Each writes one entry of the level format; docs/level-format.md has their keys.
def _add_kinds():
    def enemy_on_platform(self, angle, y, distance=2.2, skin="random"):
        x, z = polar(angle, distance)
        return self.entry("Enemy", position=(x, y, z), skin=skin)

    def spawner(self, count=3):
        return self.entry("EnemySpawner", count=count)

    def crashing_spawner(self, y, size=(8, 2, 8)):
        # Its enemy appears 12 below the box, in the player's way.
        return self.entry("CrashingEnemySpawner", position=(0, y, 0), size=size)

    def weapon(self, kind, y, offset=(0, 0)):
        return self.entry("WeaponPickup", position=(offset[0], y, offset[1]), kind=kind)

    def fight(self, kind, y, guards=2, skin="random"):
        """A weapon on the axis, a tripwire below it whose guard appears in the player's way, and guards on
        platforms beside the axis further down: a weapon only finds an enemy within two metres."""
        self.weapon(kind, y)
        self.crashing_spawner(y - 18)
        for i in range(guards):
            self.enemy_on_platform(130 * i + 40, y - 55 - 45 * i, skin=skin)

    def crossbow(self, angle, y, distance=6.0, rate=1.5, speed=8.0):
        # On the wall, aimed across the axis: its arrows fly 1.5 s, so 12 m at 8 m/s.
        x, z = polar(angle, distance)
        return self.entry("Crossbow", position=(x, y, z), euler=(0, facing(-x, -z), 0), rateOfFire=rate, speed=speed)

    def laser(self, angle, y, kind="break", distance=14.0, thick=False, radius=0.6):
        # Stands `distance / 2` out from the axis and fires across it (a beam runs along its +z).
        x, z = polar(angle, distance / 2)
        keys = dict(position=(x, y, z), euler=(0, facing(-x, -z), 0), type=kind, distance=distance)
        if thick:
            keys["radius"] = radius
        return self.entry("ThickLaser" if thick else "Laser", **keys)

    def fan_tube(self, angle, y, height=12.0, radius=1.2, power=30.0, fans=3, spacing=2.5, distance=2.2):
        # A row of fans beside the axis (not under it: an air column on the axis would hold a body
        # that steers for the middle hovering at its top), turned to run across the fall.
        x, z = polar(angle, distance)
        return self.entry("FanTube", position=(x, y, z), yaw=(-angle + 90) % 360, fans=fans, spacing=spacing,
                          height=height, radius=radius, power=power)

    def coin_line(self, start, end, count=8, arc=0.0):
        keys = dict(position=start, end=end, count=count)
        if arc:
            keys["arc"] = arc
        return self.entry("CoinLine", **keys)

    def coin(self, y, offset=(0, 0)):
        return self.entry("Coin", position=(offset[0], y, offset[1]))

    def parachute(self, angle, y, distance=2.6, force=10.0, radius=2.2):
        # Off the axis, its rim just reaching it: it throws a body that clips it away from the middle.
        x, z = polar(angle, distance)
        return self.entry("Parachute", position=(x, y, z), force=force, radius=radius)

    def portal(self, y, count=2):
        return self.entry("ClonePortal", position=(0, y, 0), count=count)

    def drop_surface(self, angle, y, length=6.0, width=5.0, gap=0.5):
        x, z = polar(angle, gap + length / 2)
        return self.entry("DropSurface", position=(x, y, z), euler=(0, -angle % 360, 0), size=(length, 0.8, width))

    def sweeper(self, angle, y, length=8.0, speed=60.0, distance=5.0):
        # A bar turning about a vertical axis beside the column; its tip passes a metre from the middle.
        x, z = polar(angle, distance)
        return self.entry("Rotator", position=(x, y, z), euler=(0, -angle % 360, 0), size=(length, 0.5, 1.2),
                          speed=speed)

    def twister(self, angle, y, speed=360.0, distance=3.2, size=(3, 0.6, 3)):
        x, z = polar(angle, distance)
        return self.entry("TwistingPlatform", position=(x, y, z), size=size, speed=speed)

    def fan(self, angle, y, distance=6.0, speed=240.0, radius=1.2):
        x, z = polar(angle, distance)
        return self.entry("Fan", position=(x, y, z), euler=(0, facing(-x, -z), 0), radius=radius, speed=speed)

    def hide_far_pieces(self):
        self.extra["inactiver"] = {"isRendering": True}

    for f in (enemy_on_platform, fight, spawner, crashing_spawner, weapon, crossbow, laser, fan_tube, coin_line, coin,
              parachute, portal, drop_surface, sweeper, twister, fan, hide_far_pieces):
        setattr(Level, f.__name__, f)


_add_kinds()
