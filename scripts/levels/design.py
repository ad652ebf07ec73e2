#!/usr/bin/env python3
"""The hand-written level files of levels 9 to 40: one function per level, each placing its own
course with the building blocks of course.py and sections.py. Run it to rewrite
assets/levels/level9.json .. level40.json; the files are what the game reads and what is committed.

    python3 scripts/levels/design.py [--only N]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from course import Level, heights  # noqa: E402
import sections as S  # noqa: E402

LEVELS = {}


def level(number, title, idea, **kw):
    def wrap(fn):
        LEVELS[number] = (fn, title, idea, kw)
        return fn
    return wrap


# ---------------------------------------------------------------------------------------------
@level(4, "ambush", "The first fights: a guard on the platform and one on a ledge beside the axis, a katana "
       "floating below it, a tripwire whose guard falls in your way, a shotgun halfway down, a punching fist, "
       "and guards dropping from above all the way down, on a staircase of ledges turning a quarter at a time.",
       auto_push=False)
def l4(L):
    L.entry("Enemy", position=(4.5, 500, -5), skin="agent")
    L.spawner(4)
    S.stairs(L, 470, 430, 3, start=200, turn=90, kind="slab", barrels=False)
    L.entry("Enemy", position=(2.2, 440, 0.5), skin="rugby", band=[6, 6])
    L.weapon("Katana", 415, offset=(0, 0.3))
    L.entry("CrashingEnemySpawner", position=(0, 392, 0), size=(10, 2, 10), spawnPoint=(0.3, 386, 0.3), skin="clown")
    S.zigzag(L, 370, 270, 5, axis_angle=60, kinds=("slab", "spikes"), on_axis=lambda y, i: L.glass(y))
    L.weapon("Shotgun", 250)
    S.stairs(L, 230, 150, 4, start=0, turn=-90, kind="slab")
    L.weapon("Katana", 197)
    L.entry("CrashingEnemySpawner", position=(0, 176, 0), size=(10, 2, 10), spawnPoint=(-0.3, 170, 0.2), skin="dino")
    L.entry("Fist", position=(-1.1, 140, 0), size=(1.2, 0.4, 1.4), force=14)
    S.rings(L, 130, 30, 5)
    S.spiral(L, 120, -40, 7, turn=100, start=30, kinds=("slab", "spikes", "fist"))


@level(9, "glass tower", "A tower of glass panes on the axis, one every fourteen metres, walled by a square "
       "shaft of short ledges; barrels wait on the shaft's corners.")
def l9(L):
    S.glass_stack(L, 476, -40, 34, loose=5, wide=True)
    S.well(L, 462, -30, 9, sides=4, start=0, length=5)
    for i, y in enumerate(heights(455, -20, 8)):
        L.barrel(45 + 90 * i, y, distance=1.5, barrel=i % 2 == 0)


@level(10, "first showpiece", "Everything of the first nine levels in one descent: glass, rings, saws, spike "
       "ledges, fist pads and barrels in a wide spiral, two guards on the platform, one on a ledge, and a katana "
       "to take them on.", auto_push=True)
def l10(L):
    L.enemy(4.5, -5, "clown")
    L.enemy(-4.5, -5, "bear")
    S.spiral(L, 470, 250, 9, turn=70, kinds=("slab", "spikes", "fist"), barrels=3,
             on_axis=S.alternate(lambda y: L.glass(y), lambda y: L.ring(y)))
    L.fight("Katana", 236, guards=1)
    L.spawner(2)
    S.saws(L, 222, 120, 5, start=30, turn=120)
    S.zigzag(L, 110, -40, 6, axis_angle=30, kinds=("slab", "spikes"),
             on_axis=S.alternate(lambda y: L.ring(y, tilt=20), lambda y: L.glass(y)))
    L.coin_line((0, 105, 0), (0, 40, 0), count=10)


@level(11, "saw mill", "Saw blades, two and three to a frame, turning round the axis at every storey; a few "
       "bare ledges to catch your breath and death traps out on the sides.")
def l11(L):
    S.saws(L, 472, 300, 8, start=0, turn=135, blades=2, speed=600)
    S.spiral(L, 290, 200, 4, turn=90, start=45, kinds=("slab",))
    S.saws(L, 190, 20, 9, start=90, turn=100, blades=3, speed=480, upright_every=3)
    L.slab(180, 10)
    S.saws(L, 0, -42, 3, start=200, turn=60, blades=2)
    for i, y in enumerate(heights(440, 40, 5)):
        L.death(90 * i + 45, y)


@level(12, "wood chimney", "A chimney of wooden rings, some tilted, with spike ledges spiralling round it "
       "every twenty metres.")
def l12(L):
    S.rings(L, 478, -44, 30, tilt_every=3)
    S.spiral(L, 466, -30, 17, turn=110, start=60, kinds=("spikes", "spikes", "slab"))


@level(13, "break beams", "Breaking beams cross the column; a zigzag of ledges hands you from one to the "
       "next.")
def l13(L):
    S.zigzag(L, 470, -30, 12, axis_angle=90, kinds=("slab", "spikes"))
    for i, y in enumerate(heights(455, -40, 11)):
        L.laser(30 * i, y, kind="break")


@level(14, "updraft", "Rows of fans beside the column blow your limbs back up between glass panes and soft "
       "landings; parachutes near the bottom throw you off the middle.")
def l14(L):
    for i, y in enumerate(heights(440, 40, 5)):
        L.fan_tube(90 * i, y - 25, power=30 + 5 * i)
        L.soft(90 * i, y - 28)
        L.glass(y, loose=3)
    L.parachute(45, 20)
    L.parachute(225, -20)
    S.spiral(L, 470, 450, 2, turn=180, kinds=("slab",))


@level(15, "clockwork", "Turning platforms and saws that keep time; cutting beams sweep between them, coins "
       "circle the axis and a portal doubles you for the last third.")
def l15(L):
    for i, y in enumerate(heights(470, 300, 5)):
        L.sweeper(72 * i, y, speed=60 + 20 * i)
        L.saw(90 * i, y - 17, blades=2)
    L.coin_line((1.5, 290, 0), (-1.5, 232, 0), count=12, arc=1.5)
    for i, y in enumerate(heights(220, 120, 4)):
        L.laser(45 * i, y, kind="cut" if i == 3 else "break")
    L.portal(110, count=2)
    L.enemy(4.5, -5)
    S.spiral(L, 95, -40, 6, turn=60, kinds=("slab", "fist"), on_axis=lambda y, i: L.ring(y))


@level(16, "coin spiral", "A spiral staircase of coins round the axis with ledges along its outer edge and "
       "two parachutes to stretch the ride.")
def l16(L):
    S.coin_zigzag(L, 472, 300, 6, turn=60)
    S.spiral(L, 465, 300, 7, turn=-120, kinds=("slab", "spikes"))
    L.parachute(150, 285)
    S.coin_zigzag(L, 270, 60, 7, turn=-75)
    S.spiral(L, 260, 60, 8, turn=-120, start=60, kinds=("slab", "fist"), on_axis=lambda y, i: i % 2 and L.glass(y))
    L.parachute(300, 45)
    S.glass_stack(L, 30, -40, 4)


@level(17, "hall of mirrors", "A portal makes three of you at the top; glass panes and wide panes of loose "
       "blocks fill the column for the crowd to smash.")
def l17(L):
    L.portal(470, count=3)
    S.glass_stack(L, 455, -40, 22, loose=8, wide=True)
    S.well(L, 440, 0, 6, sides=3, start=30, kind="spikes", length=6)


@level(18, "standing guard", "Guards stand on platforms all the way down; fist pads throw you at them.",
       auto_push=True)
def l18(L):
    L.enemy(4.5, -5)
    for i, y in enumerate(heights(450, 50, 5)):
        L.enemy_on_platform(72 * i, y, distance=3.5)
        L.fist(72 * i + 180, y - 20, force=7)
    S.rings(L, 470, -40, 9)


@level(19, "rain of foes", "Enemies drop from above all the way down; two tripwires bring more crashing in.")
def l19(L):
    L.spawner(5)
    L.crashing_spawner(320)
    L.crashing_spawner(140)
    S.zigzag(L, 470, -30, 10, axis_angle=45, kinds=("slab", "spikes", "slab"),
             on_axis=S.alternate(lambda y: L.glass(y), lambda y: None))


@level(20, "arsenal", "A shotgun halfway down, guards on the platform and falling from above, crossbows on "
       "the walls, breaking beams and a fan tube at the bottom.", auto_push=True)
def l20(L):
    L.enemy(4.5, -5)
    L.enemy(-4.5, -5)
    L.spawner(3)
    S.spiral(L, 470, 300, 6, turn=80, kinds=("slab", "spikes"), on_axis=lambda y, i: L.ring(y))
    L.fight("Shotgun", 285, guards=1)
    L.crossbow(0, 250)
    L.crossbow(180, 200)
    for i, y in enumerate(heights(170, 80, 3)):
        L.laser(60 * i, y, kind="break")
    L.fan_tube(30, -10, power=25)
    S.zigzag(L, 60, -40, 4, kinds=("slab",))


@level(21, "blade dance", "A katana at the top and guards standing on platforms below it; saws beside the "
       "axis cut whatever the blade leaves.")
def l21(L):
    L.fight("Katana", 460, guards=1)
    L.spawner(2)
    for i, y in enumerate(heights(380, 120, 3)):
        L.enemy_on_platform(120 * i, y)
    S.saws(L, 440, -40, 12, start=45, turn=75, blades=2)


@level(22, "bolt alley", "Crossbows line both walls of a narrow alley of spike ledges.")
def l22(L):
    S.zigzag(L, 470, -30, 14, axis_angle=0, kinds=("spikes",), tilt=5)
    for i, y in enumerate(heights(450, 0, 6)):
        L.crossbow(90 if i % 2 else 270, y)


@level(23, "cutting room", "Breaking and cutting beams slice through a tower of glass; only the pelvis is safe.")
def l23(L):
    S.glass_stack(L, 476, -40, 18, loose=3)
    for i, y in enumerate(heights(462, -30, 12)):
        L.laser(40 * i, y, kind="cut" if i % 3 == 2 else "break")
    S.spiral(L, 400, 100, 4, turn=90, kinds=("slab",))


@level(24, "carousel", "A stack of turning platforms, each faster than the last, with wooden rings between.")
def l24(L):
    for i, y in enumerate(heights(465, -30, 10)):
        L.sweeper(36 * i, y, length=8 + i % 3, speed=45 + 15 * i)
        L.sweeper(36 * i + 180, y - 4, length=8, speed=-(45 + 15 * i))
        if i % 3 == 1:
            L.twister(36 * i + 90, y - 12, speed=270)
    S.rings(L, 450, -40, 10)


@level(25, "inferno", "Flame beams, barrels and a fuel canister to burn the guards that fall after you; "
       "fans keep the smoke turning.", auto_push=True)
def l25(L):
    L.enemy(4.5, -5)
    L.spawner(3)
    for i, y in enumerate(heights(460, 280, 4)):
        L.laser(90 * i, y, kind="burn")
        L.fan(90 * i + 45, y - 10)
    L.fight("Canister", 262, guards=1)
    S.stairs(L, 240, 40, 8, kind="slab")
    L.fan_tube(0, 0, power=20)
    S.glass_stack(L, -10, -40, 2)


@level(26, "storm cell", "Electric beams, thin and thick, cross the column between wooden rings.")
def l26(L):
    for i, y in enumerate(heights(465, -30, 10)):
        L.laser(35 * i, y, kind="electrocute", thick=i % 2 == 1, radius=0.8)
    S.rings(L, 475, -40, 12, tilt_every=2)
    S.spiral(L, 440, 0, 6, turn=140, kinds=("spikes",))


@level(27, "wrecking ball", "A ball and chain at the top; guards keep falling beside you through wooden "
       "rings.")
def l27(L):
    L.fight("ChainBall", 465)
    L.spawner(3)
    S.rings(L, 445, -40, 14)
    S.zigzag(L, 430, 0, 6, axis_angle=120, kinds=("slab",))


@level(28, "ambush", "Nunchucks, and three tripwires that drop a guard on you each.")
def l28(L):
    L.weapon("Nunchucks", 460)
    for y in (440, 260, 120):
        L.crashing_spawner(y)
    S.spiral(L, 440, -30, 10, turn=-70, kinds=("slab", "spikes", "fist"))


@level(29, "dead drop", "Drop surfaces take the stick away: you fall straight down onto glass and soft "
       "landings.")
def l29(L):
    for i, y in enumerate(heights(460, 20, 5)):
        L.drop_surface(72 * i, y)
        L.glass(y - 12)
        L.soft(72 * i + 180, y - 40)
    S.glass_stack(L, 0, -40, 3)


@level(30, "tower of doom", "A tall tower, a hundred metres higher than any before: saws, glass, lasers, "
       "enemies, a chainsaw and coins, with far storeys hidden until you near them.", top=800, auto_push=True)
def l30(L):
    L.hide_far_pieces()
    L.enemy(4.5, -5)
    L.spawner(2)
    S.well(L, 780, 560, 6, sides=4, kind="slab", on_axis=lambda y, i: L.glass(y))
    L.fight("Saw", 540, guards=1)
    S.saws(L, 520, 380, 6, blades=2)
    for i, y in enumerate(heights(360, 240, 4)):
        L.laser(45 * i, y, kind="break" if i % 2 else "cut")
    L.coin_line((0, 230, 0), (0, 150, 0), count=12)
    S.spiral(L, 140, -40, 8, turn=90, kinds=("slab", "spikes", "fist"), on_axis=lambda y, i: L.ring(y))


@level(31, "skyscraper", "Forty storeys of floors with a hole in the middle, each a glass pane; far floors "
       "are hidden until the camera nears them.", top=900)
def l31(L):
    L.hide_far_pieces()
    for i, y in enumerate(heights(880, -30, 40)):
        for s in range(4):
            L.slab((i * 15) % 90 + 90 * s, y, length=7, width=3, thick=0.6, gap=0.7)
        if i % 2 == 0:
            L.glass(y - 5)


@level(32, "nunchuck temple", "Nunchucks and the guards of a temple of wooden rings and pillars.")
def l32(L):
    L.fight("Nunchucks", 455)
    L.spawner(3)
    S.rings(L, 440, -40, 16, radius=1.4)
    # The pillars start below the fight: a limb clipping a ledge on the way to the guards is a hard
    # hit, and a hard hit takes the weapon away.
    S.well(L, 340, 30, 5, sides=6, kind="slab", length=4)


@level(33, "lumberjack", "A chainsaw among the saws and wooden rings of a timber yard.")
def l33(L):
    L.fight("Saw", 460)
    L.spawner(2)
    S.saws(L, 440, 200, 3, turn=120)
    S.rings(L, 430, 40, 10, tilt_every=2)
    S.glass_stack(L, 425, 45, 8, loose=6)
    S.stairs(L, 180, -40, 6, kind="slab")


@level(34, "fuel depot", "Stacks of barrels, flame beams and a canister: everything here burns.")
def l34(L):
    L.fight("Canister", 455)
    L.spawner(2)
    S.stairs(L, 440, -20, 14, turn=100, kind="slab")
    for i, y in enumerate(heights(400, 100, 4)):
        L.laser(90 * i + 45, y, kind="burn")


@level(35, "siege", "A grenade launcher against guards on platforms, tripwires and crossbows, with "
       "breaking beams on the way down.", auto_push=True)
def l35(L):
    L.enemy(4.5, -5)
    L.fight("GrenadeLauncher", 450, guards=1)
    L.spawner(2)
    for i, y in enumerate(heights(420, 240, 3)):
        L.enemy_on_platform(120 * i + 60, y)
        L.crossbow(120 * i, y - 20)
    L.crashing_spawner(200)
    for i, y in enumerate(heights(180, 60, 4)):
        L.laser(50 * i, y, kind="break")
    S.zigzag(L, 470, -40, 8, axis_angle=150, kinds=("slab", "spikes"))


@level(36, "launcher", "A grenade launcher and guards on ledges all the way down.")
def l36(L):
    L.fight("GrenadeLauncher", 460)
    L.spawner(3)
    S.spiral(L, 440, -30, 12, turn=-100, kinds=("slab", "slab", "spikes"), on_axis=lambda y, i: i % 3 == 0 and L.glass(y))


@level(37, "tug of war", "Take a guard's own arm and use it on the others; fists and barrels below.")
def l37(L):
    L.fight("EnemyLimb", 455)
    L.spawner(3)
    S.stairs(L, 430, -30, 12, turn=-80, kind="fist")


@level(38, "wind tunnel", "Thick breaking beams across a column of fan tubes and parachutes.")
def l38(L):
    for i, y in enumerate(heights(460, 60, 5)):
        L.laser(60 * i, y, kind="break", thick=True, radius=0.7)
        L.fan_tube(60 * i + 30, y - 35, power=25, fans=4)
    L.parachute(100, 30)
    S.glass_stack(L, 10, -40, 3)
    S.spiral(L, 470, 440, 2, kinds=("slab",))


@level(39, "crossfire", "Crossbows, cutting and electric beams and turning platforms: nowhere is quiet.")
def l39(L):
    for i, y in enumerate(heights(460, 20, 8)):
        L.crossbow(45 * i, y)
        L.laser(45 * i + 90, y - 15, kind="cut" if i % 2 else "electrocute")
        if i % 2 == 0:
            L.sweeper(45 * i + 200, y - 28, speed=80)
    S.rings(L, 470, -40, 8)


@level(40, "grand finale", "The last level and the tallest: every hazard, every kind of enemy, weapons on "
       "the way and coins to the end.", top=900, auto_push=True)
def l40(L):
    L.hide_far_pieces()
    L.enemy(4.5, -5)
    L.enemy(-4.5, -5)
    L.spawner(4)
    S.spiral(L, 880, 700, 7, turn=60, kinds=("slab", "spikes", "fist"), on_axis=lambda y, i: L.glass(y))
    L.fight("Katana", 690, guards=1)
    S.saws(L, 670, 560, 5, blades=2)
    L.crashing_spawner(540)
    for i, y in enumerate(heights(520, 420, 4)):
        L.laser(45 * i, y, kind=("break", "cut", "burn", "electrocute")[i])
    L.fan_tube(90, 370, power=25)
    L.parachute(270, 340)
    L.portal(320, count=2)
    L.fight("Shotgun", 300, guards=1)
    L.coin_line((0, 290, 0), (0, 152, 0), count=20)
    S.rings(L, 280, 150, 5)
    for i, y in enumerate(heights(140, 40, 3)):
        L.crossbow(120 * i, y)
        L.sweeper(120 * i + 60, y - 10, speed=70)
    S.glass_stack(L, 30, -40, 4, wide=True)


# Spare designs for levels whose files are made by hand; written only with --spare, and only where the
# level has no file yet.
SPARE = {}


def spare(number, title, idea, **kw):
    def wrap(fn):
        SPARE[number] = (fn, title, idea, kw)
        return fn
    return wrap


@spare(5, "armoury", "Two weapons on the way down, a katana then a shotgun, each with a guard waiting below it, "
       "and a crossbow on the wall between them.", auto_push=True)
def s5(L):
    L.enemy(4.5, -5, "rugby")
    S.zigzag(L, 470, 380, 4, axis_angle=0, kinds=("slab", "spikes"), on_axis=lambda y, i: L.glass(y))
    L.fight("Katana", 370, guards=1)
    L.crossbow(90, 250)
    S.spiral(L, 240, 140, 4, turn=90, kinds=("slab",), on_axis=lambda y, i: L.ring(y))
    L.fight("Shotgun", 130, guards=1)
    S.glass_stack(L, 40, -40, 3)


@spare(6, "crossfire corridor", "Nunchucks, then a grenade launcher, between crossbows on both walls.")
def s6(L):
    L.fight("Nunchucks", 465, guards=1)
    L.crossbow(0, 380)
    L.crossbow(180, 320)
    S.stairs(L, 360, 200, 5, kind="slab")
    L.fight("GrenadeLauncher", 190, guards=1)
    S.rings(L, 100, -40, 5)


@spare(7, "light show", "Beams of every kind, a fan row, coins, two parachutes, a portal that makes three of you and "
       "a drop surface near the end.")
def s7(L):
    for i, (y, kind) in enumerate(zip(heights(470, 380, 4), ("break", "cut", "burn", "electrocute"))):
        L.laser(50 * i, y, kind=kind)
    L.coin_line((0, 370, 0), (0, 320, 0), count=10)
    L.fan_tube(45, 300)
    L.parachute(200, 260)
    L.portal(230, count=3)
    S.glass_stack(L, 210, 100, 5)
    L.parachute(20, 90)
    L.drop_surface(120, 60)
    S.rings(L, 40, -40, 3)


@spare(8, "thick of it", "Thick beams that walls do not stop, a coin arc over each, a fan row and a portal.")
def s8(L):
    for i, y in enumerate(heights(460, 200, 4)):
        L.laser(70 * i, y, kind="break" if i % 2 else "electrocute", thick=True, radius=0.6)
        L.coin_line((1.5, y - 10, 0), (-1.5, y - 10, 0), count=6, arc=1.5)
    L.portal(180, count=2)
    L.fan_tube(200, 150)
    S.zigzag(L, 140, -30, 6, axis_angle=75, kinds=("slab", "spikes"))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--only", type=int, help="write this level only")
    ap.add_argument("--skip", action="append", default=[], help="leave out entries of this kind (one the game cannot read yet)")
    ap.add_argument("--spare", action="store_true", help="also write the spare designs of levels that have no file")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets", "levels"))
    args = ap.parse_args()
    out = os.path.normpath(args.out)
    chosen = dict(LEVELS)
    if args.spare:
        for number, design in SPARE.items():
            if not os.path.exists(os.path.join(out, "level%d.json" % number)):
                chosen[number] = design
    for number, (fn, title, idea, kw) in sorted(chosen.items()):
        if args.only and number != args.only:
            continue
        L = Level(number, title, idea, auto_push=kw.get("auto_push", number % 3 == 2), top=kw.get("top", 500.0))
        fn(L)
        L.course = [c for c in L.course if c["prefab"] not in args.skip]
        print(L.write(out))


if __name__ == "__main__":
    main()
