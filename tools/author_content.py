#!/usr/bin/env python3
"""Writes the game's authored content: the game scene, the shop scene and every template under assets/.

The game reads only the JSON this script writes; the script is the level designer's tool, kept so
that levels, chunks, themes and tuning can be changed in one place and written out again:

    python3 tools/author_content.py

Coordinates: the road runs along +z from z = 0, x from -4 to 4; the squad starts at the origin. Screens
are laid out on a 540 x 960 canvas with the origin at its centre.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# Layers (the same numbers as the game's layer table).
PLAYER, ENEMIES, BULLETS, ITEMS, GATES, FINISH, STOP, ROAD = 8, 9, 10, 11, 12, 13, 14, 15

ROAD_WIDTH = 8.0
CHUNK = 30.0
LEVEL_LENGTH = 360.0  # the longest road with its finish, for the scenery that lines it

# The five themes, in the order the stored theme index runs through them. Every per-theme list of the
# scenes is built from this table, so each has exactly five entries.
THEMES = [
    {"name": "meadow", "sky": "#7ec8f0", "ground": "#6cc24a", "road": "#5c6b7a", "kerb": "#f2f2f2",
     "mountain": "#5f8f56", "bar": "#4fd0ff", "enemy": "#d94141", "boss": "boss_ogre", "boss_colour": "#6aa84f",
     "flyer": "flyer_bee", "flyer_colour": "#ffcc33", "scenery": [("tree", "#3c9a4a", 1.5), ("bush", "#4caf50", 1.3)],
     "platform": "#ffd23f", "trim": "#ff7b54"},
    {"name": "desert", "sky": "#f4c27f", "ground": "#e6bd7a", "road": "#8a6f4d", "kerb": "#fff1d6",
     "mountain": "#c98b4f", "bar": "#ff9f40", "enemy": "#9b3fd1", "boss": "boss_golem", "boss_colour": "#c9a06a",
     "flyer": "flyer_drone", "flyer_colour": "#6d7f8f", "scenery": [("cactus", "#4f9a44", 1.4), ("rock", "#b07a4a", 1.3)],
     "platform": "#f0d9a8", "trim": "#d2691e"},
    {"name": "snow", "sky": "#cfe3f2", "ground": "#f4f8fb", "road": "#6d8196", "kerb": "#9fd3ff",
     "mountain": "#a9bfd6", "bar": "#7fd3ff", "enemy": "#e07b22", "boss": "boss_yeti", "boss_colour": "#eef4fa",
     "flyer": "flyer_ghost", "flyer_colour": "#f4f6ff", "scenery": [("pine_snow", "#2f7a55", 1.5), ("snowman", "#ffffff", 1.2)],
     "platform": "#bfe6ff", "trim": "#3f7fbf"},
    {"name": "night", "sky": "#2b2d5a", "ground": "#3d2f5c", "road": "#4a4560", "kerb": "#c77dff",
     "mountain": "#3a2f66", "bar": "#c77dff", "enemy": "#2fb8a6", "boss": "boss_demon", "boss_colour": "#7a2f8f",
     "flyer": "flyer_bat", "flyer_colour": "#4b3a6b", "scenery": [("crystal", "#7fe3ff", 1.3), ("mushroom", "#ff5fa2", 1.4)],
     "platform": "#6c4bd1", "trim": "#ffd23f"},
    {"name": "volcano", "sky": "#e07a4e", "ground": "#4a3b36", "road": "#3e3a3a", "kerb": "#ff7b2f",
     "mountain": "#5a3a30", "bar": "#ff5a3a", "enemy": "#3a5bd9", "boss": "boss_lava", "boss_colour": "#4a3a34",
     "flyer": "flyer_phoenix", "flyer_colour": "#ff7b2f", "scenery": [("lava_rock", "#3b3030", 1.3), ("tree_dead", "#5b4636", 1.5)],
     "platform": "#5a4a44", "trim": "#ff5a1f"},
]

# The characters of the shop, in shop order (the first is free). Each name is also the stored key of its
# bought flag, so it never changes once shipped; each has a model of its own.
CHARACTERS = [
    {"name": "Ranger", "mesh": "character", "colour": "#3f8cff", "price": 0, "label": "游侠"},
    {"name": "Soldier", "mesh": "character_soldier", "colour": "#5b8c3a", "price": 600, "label": "士兵"},
    {"name": "Ninja", "mesh": "character_ninja", "colour": "#2d2f3a", "price": 1200, "label": "忍者"},
    {"name": "Robot", "mesh": "character_robot", "colour": "#b8c4d0", "price": 2000, "label": "机器人"},
    {"name": "Knight", "mesh": "character_knight", "colour": "#c0c6cf", "price": 3000, "label": "骑士"},
    {"name": "Wizard", "mesh": "character_wizard", "colour": "#6a3fd1", "price": 4500, "label": "巫师"},
    {"name": "Pirate", "mesh": "character_pirate", "colour": "#b03a2e", "price": 6500, "label": "海盗"},
]


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def node_lines(node, depth, out):
    """One scene object per line (its own fields compact), its children indented below it: small files
    that still read and diff object by object."""
    own = {k: v for k, v in node.items() if k != "children"}
    head = compact(own)
    pad = " " * depth
    if "children" not in node:
        out.append(pad + head)
        return
    out.append(pad + head[:-1] + ',"children":[')
    kids = node["children"]
    for i, child in enumerate(kids):
        node_lines(child, depth + 1, out)
        if i + 1 < len(kids):
            out[-1] += ","
    out.append(pad + "]}")


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = []
    for i, node in enumerate(doc["objects"]):
        node_lines(node, 1, lines)
        if i + 1 < len(doc["objects"]):
            lines[-1] += ","
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"objects":[\n' + "\n".join(lines) + "\n]}\n")


def obj(name, pos=(0, 0, 0), comps=(), children=(), rot=None, scale=None, tag=None, layer=None, id=None,
        active=None):
    o = {"name": name, "transform": {"position": list(pos)}}
    if rot is not None:
        o["transform"]["rotation"] = list(rot)
    if scale is not None:
        o["transform"]["scale"] = scale if isinstance(scale, (int, float)) else list(scale)
    if id:
        o["id"] = id
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def material(colour, emission=0.0, name=None):
    m = {"name": name, "color": colour} if name else {"color": colour}
    if emission > 0:  # a glow of the material's own colour, at that strength
        c = colour.lstrip("#")
        m["emission"] = [round(int(c[i:i + 2], 16) / 255 * emission, 3) for i in (0, 2, 4)] + [1]
    return m


def mesh(kind, color, emission=0.0, extra=None):
    mats = [material(color, emission)]
    if extra:
        mats += [material(c, 0.0) for c in extra]
    return {"type": "MeshRenderer", "mesh": kind, "materials": mats}


def box(size, center=(0, 0, 0), trigger=True):
    return {"type": "BoxCollider", "size": list(size), "center": list(center), "isTrigger": trigger}


def world_text(text, size=1.0, color="#ffffff"):
    return {"type": "WorldText", "text": text, "characterSize": size, "fontSize": 64, "color": color,
            "faceCamera": True}


def particles(duration=1.0, color="#ffffff", burst=24, speed=4.0, size=0.25, loop=False, play=False,
              lifetime=0.8, gravity=0.5, rate=0.0, spread=None):
    p = {"type": "ParticleSystem", "duration": duration, "loop": loop, "playOnAwake": play,
         "startColor": color, "burstCount": burst, "startSpeed": speed, "startSize": size,
         "startLifetime": lifetime, "gravityModifier": gravity, "emissionRate": rate}
    if spread is not None:
        p["spreadAngle"] = spread
    return p


def template(name, root):
    write("templates/%s.json" % name, {"objects": [root]})


def per_theme(key):
    return [t[key] for t in THEMES]


def road_materials():
    return [material(t["road"], 0.0, "road_" + t["name"]) for t in THEMES]


# ---------------------------------------------------------------------------------------------------
# Effects, popups, bullets, enemies

def effects():
    template("effects/HitEffect", obj("HitEffect", comps=[particles(0.4, "#ffe066", 10, 3.0, 0.15, play=True,
                                                                    lifetime=0.3)]))
    template("effects/MuzzleFlash", obj("MuzzleFlash", comps=[particles(0.15, "#fff2a8", 4, 1.0, 0.3, play=True,
                                                                        lifetime=0.12, gravity=0)]))
    template("effects/TextBonus", obj("TextBonus", comps=[
        world_text("+0", 0.5, "#ffd23f"),
        {"type": "TextBonus", "coinText": "@TextBonus", "scaleFactor": [1.3, 1.3, 1.3], "scaleTime": 0.3,
         "ease": "OutBack", "positionOnY": 2.6, "posTime": 1.0, "scale2Factor": [0, 0, 0],
         "scale2Time": 0.6, "ease2": "InBack"}]))
    template("Bullet", obj("Bullet", layer=BULLETS, comps=[
        mesh("sphere", "#ffe14d", 0.8),
        {"type": "SphereCollider", "radius": 0.18, "isTrigger": True},
        {"type": "Rigidbody"},
        {"type": "ProjectileMover", "speed": 26, "hitOffset": 0.1, "destroyRange": 42,
         "hit": "effects/HitEffect", "flash": "effects/MuzzleFlash"},
        {"type": "Damage"}], scale=[0.6, 0.6, 1.4]))


def coin_effects():
    template("effects/FlyingCoin", obj("FlyingCoin", comps=[mesh("coin", "#ffd23f", 0.4),
                                                            {"type": "Rotator", "rotationSpeed": [0, 360, 0]}], scale=0.6))
    template("effects/CoinImage", ui("CoinImage", comps=[image("#ffd23f", "coin")], size=(44, 44)))


def enemies():
    for i, theme in enumerate(THEMES):
        body = obj("Body", comps=[mesh("enemy", theme["enemy"])])
        template("enemies/Enemy%d" % i, obj("Enemy", tag="Enemies", layer=ENEMIES, comps=[
            {"type": "Animator"},
            {"type": "CapsuleCollider", "radius": 0.45, "height": 1.7, "center": [0, 0.85, 0], "isTrigger": True},
            {"type": "Rigidbody", "isKinematic": True},
            {"type": "Enemy", "moveSpeed": 5, "attackRange": 15, "animator": "@Enemy"},
            {"type": "EnemyHealth", "health": 6, "coins": 5, "textBonus": "effects/TextBonus",
             "scaleOnDeath": [0.05, 0.05, 0.05], "scaleTime": 0.4, "rend": ["@Body"], "animator": "@Enemy"},
        ], children=[body], rot=(0, 180, 0)))


def world_bar(name, owner_ref, component, y, width, fill_colour, bar_id):
    """A small health bar floating over an enemy: a world-space canvas with a dark back and a fill."""
    return obj(name, pos=(0, y, 0), scale=0.012, id=bar_id, comps=[
        {"type": "Canvas", "worldSpace": True, "referenceWidth": width, "referenceHeight": 26},
        {"type": "RectTransform", "sizeDelta": [width, 26]}], children=[
        ui(name + "Back", comps=[image("#000000a0", "bar")], size=(width, 26)),
        ui(name + "Fill", comps=[{"type": "Image", "sprite": "bar", "color": fill_colour, "fillAmount": 1},
                                 {"type": component, "enemyBig": owner_ref}], size=(width - 6, 18),
           id=name + "Fill"),
    ])


def flying_enemy():
    """One flying enemy: the five themed models under the selector, its bar and its explosion."""
    models = [obj("Fly%d" % i, id="Fly%d" % i, comps=[mesh(t["flyer"], t["flyer_colour"])])
              for i, t in enumerate(THEMES)]
    template("enemies/FlyingEnemy", obj("FlyingEnemy", tag="Enemies", layer=ENEMIES, id="FlyingEnemy", comps=[
        {"type": "SphereCollider", "radius": 0.65, "isTrigger": True},
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "FlyingAnimations", "positionFactorY": 1.3, "time": 1.1, "ease": "OutQuad"},
        {"type": "FlyingEnemyHealth", "health": 10, "coins": 6, "healthBar": "@FlyBar",
         "textBonus": "effects/TextBonus", "explosionSound": "FlyExplosion", "explodeParticle": "@FlyBoom",
         "rend": ["@Fly%d" % i for i in range(5)]},
    ], children=[
        obj("Models", comps=[{"type": "FlytingEnemySlector", "flyEnemyTypes": ["@Fly%d" % i for i in range(5)]}],
            children=models),
        world_bar("FlyBar", "@FlyingEnemy", "FlyingHealthBar", 1.2, 130, "#ff5a5a", "FlyBar"),
        obj("FlyBoom", id="FlyBoom", comps=[particles(0.5, "#ff9a3c", 34, 6.0, 0.3, lifetime=0.7, gravity=0.4)]),
    ]))


# ---------------------------------------------------------------------------------------------------
# Road chunks

def road_base(name, length=CHUNK, extra=()):
    """A piece of road with its kerbs; the road takes the theme's material. The scenery beside the road
    belongs to the game scene, so that the many chunk templates stay small and quick to load."""
    children = [
        obj("Road", pos=(0, -0.25, length / 2), scale=[ROAD_WIDTH, 0.5, length],
            comps=[mesh("box", THEMES[0]["road"]), {"type": "ChangRoadMaterial", "materialTypes": road_materials()}]),
        obj("KerbLeft", pos=(-ROAD_WIDTH / 2 - 0.2, 0, length / 2), comps=[mesh("box", "#f2f2f2")],
            scale=[0.4, 0.3, length]),
        obj("KerbRight", pos=(ROAD_WIDTH / 2 + 0.2, 0, length / 2), comps=[mesh("box", "#f2f2f2")],
            scale=[0.4, 0.3, length]),
    ]
    children.extend(extra)
    return obj(name, comps=[{"type": "RoadChunk", "length": length, "gizmosColor": [0.2, 0.8, 0.2, 1]}],
               children=children)


def gate(name, x, z, count):
    label = "?" if count == 10 else str(count)
    colour = "#3fa9f5" if count != 10 else "#b455f5"
    return obj(name, pos=(x, 0, z), layer=GATES, comps=[
        box((2.6, 3, 0.6), (0, 1.5, 0)),
        {"type": "BulletBonus", "bulletCount": count, "bonusText": "@%sLabel" % name},
    ], children=[
        obj("Frame", pos=(0, 1.5, 0), comps=[mesh("gate", colour, 0.3)], scale=[2.6, 3, 0.2]),
        obj(name + "Label", id=name + "Label", pos=(0, 2.0, -0.2), comps=[world_text(label, 1.4)]),
    ])


def chunk_gates(left, right):
    name = "chunks/Gates_%s_%s" % (left, right)
    template(name, road_base("Gates", extra=[gate("GateLeft", -2.2, 15, left), gate("GateRight", 2.2, 15, right)]))
    return name


def chunk_gate_single(x, count):
    name = "chunks/Gate_%s_%s" % ("L" if x < 0 else "R", count)
    template(name, road_base("Gate", extra=[gate("Gate", x, 15, count)]))
    return name


def item(name, x, z, hp, kind="crate"):
    colour = {"crate": "#c58b4a", "barrel": "#b03a2e", "rock": "#8c8c8c"}[kind]
    return obj(name, pos=(x, 0, z), layer=ITEMS, comps=[
        box((1.4, 1.4, 1.4), (0, 0.7, 0)),
        {"type": "ItemHealth", "health": hp, "textBonus": "effects/TextBonus", "explosionSound": "Explosion",
         "healthText": "@%sHP" % name, "explodeParticle": "@%sBoom" % name, "rend": ["@%sBody" % name]},
    ], children=[
        obj(name + "Body", id=name + "Body", pos=(0, 0.7, 0), comps=[mesh("box", colour)], scale=1.4),
        obj(name + "HP", id=name + "HP", pos=(0, 1.9, 0), comps=[world_text(str(hp), 0.8)]),
        obj(name + "Boom", id=name + "Boom", pos=(0, 0.7, 0), active=False,
            comps=[particles(0.8, "#ff8a2f", 30, 6.0, 0.35)]),
    ])


def chunk_items(spec, tag):
    name = "chunks/Items_%s" % tag
    extra = [item("Item%d" % i, x, z, hp, kind) for i, (x, z, hp, kind) in enumerate(spec)]
    template(name, road_base("Items", extra=extra))
    return name


def spawner(name, count, x, z):
    return obj(name, pos=(x, 0, z), comps=[
        {"type": "EnemySpwaner", "spwanCount": count, "enemyParent": "@%sPoint" % name,
         "enemies": ["enemies/Enemy%d" % i for i in range(5)]},
    ], children=[obj(name + "Point", id=name + "Point", rot=(0, 180, 0))])


def chunk_enemies(count, x=0.0, tag=None):
    name = "chunks/Enemies_%d%s" % (count, "_" + tag if tag else "")
    template(name, road_base("Enemies", extra=[spawner("EnemyGroup", count, x, 20)]))
    return name


def launcher(name, x, z, hover_z, count, delay=0.6, distance=44.0):
    """A flying-enemy launch point high above the road; its enemies swoop down to hover at hover_z."""
    return [
        obj(name, pos=(x, 9, z), comps=[
            {"type": "FlyEnemySpawn", "distance": distance, "spwanCount": count, "delayToSpawn": delay,
             "parent": "@%sHover" % name, "flyEnemy": "enemies/FlyingEnemy"}]),
        obj(name + "Hover", id=name + "Hover", pos=(0, 0, hover_z)),
    ]


def chunk_flyers(tag, launchers, length=45.0, extra=()):
    name = "chunks/Flyers_%s" % tag
    parts = []
    for i, (x, z, hover, count) in enumerate(launchers):
        parts += launcher("Launcher%d" % i, x, z, hover, count)
    template(name, road_base("Flyers", length=length, extra=parts + list(extra)))
    return name


def door(name, side_x, text_id):
    return obj(name, pos=(side_x, 0, 0), layer=GATES, comps=[box((3.8, 3, 0.6), (0, 1.5, 0))], children=[
        obj("Panel", pos=(0, 1.5, 0), comps=[mesh("gate", "#46c06a", 0.3)], scale=[3.8, 3, 0.2]),
        obj(text_id, id=text_id, pos=(0, 2.0, -0.2), comps=[world_text("+0", 1.3)]),
    ], id=name)


def chunk_doors(random_pair, left=None, right=None):
    name = "chunks/Doors_%s" % ("random" if random_pair else "%s_%s" % (left, right))
    d = {"type": "Door", "randomBonuses": random_pair, "doorsColliders": ["@LeftDoor", "@RightDoor"],
         "rightDoorText": "@RightDoorText", "leftDoorText": "@LeftDoorText"}
    if not random_pair:
        d["leftBonus"] = {"bonusType": "Add" if left > 0 else "Minus", "value": left}
        d["rightBonus"] = {"bonusType": "Add" if right > 0 else "Minus", "value": right}
    pair = obj("DoorPair", pos=(0, 0, 15), comps=[d], children=[
        door("LeftDoor", -2.0, "LeftDoorText"), door("RightDoor", 2.0, "RightDoorText")])
    template(name, road_base("Doors", extra=[pair]))
    return name


def chunk_stop():
    name = "chunks/StopBarrier"
    # A cease-fire line painted across the road, with its sign: past it the squad holds its fire.
    barrier = obj("StopBarrier", pos=(0, 0, 15), layer=GATES, comps=[
        box((ROAD_WIDTH, 2, 0.5), (0, 1, 0)), {"type": "StopBullets"}], children=[
        obj("Line", pos=(0, 0.02, 0), comps=[mesh("box", "#e8413a", 0.35)], scale=[ROAD_WIDTH, 0.04, 0.6]),
        obj("LineEdge", pos=(0, 0.03, -0.45), comps=[mesh("box", "#ffffff")], scale=[ROAD_WIDTH, 0.04, 0.15]),
        obj("PostLeft", pos=(-ROAD_WIDTH / 2 - 0.3, 1.1, 0), comps=[mesh("cylinder", "#f2f2f2")], scale=[0.15, 1.1, 0.15]),
        obj("PostRight", pos=(ROAD_WIDTH / 2 + 0.3, 1.1, 0), comps=[mesh("cylinder", "#f2f2f2")], scale=[0.15, 1.1, 0.15]),
        obj("Sign", pos=(0, 2.2, 0), comps=[world_text("停火线", 1.0, "#ff5a5a")])])
    template(name, road_base("Stop", extra=[barrier]))
    return name


def chunk_plain():
    name = "chunks/Plain"
    template(name, road_base("Plain"))
    return name


def boss_spot(z):
    """The end of every road: the boss of the theme from the fifth level of each cycle, a small group of
    ground enemies before that."""
    models = [obj("BossModel%d" % i, id="BossModel%d" % i, comps=[mesh(t["boss"], t["boss_colour"])])
              for i, t in enumerate(THEMES)]
    booms = [obj("BossBoom%d" % i, id="BossBoom%d" % i, pos=(0, 1.5 + i * 0.8, 0),
                 comps=[particles(0.9, c, 50, 8.0, 0.45, lifetime=1.0, gravity=0.3)])
             for i, c in enumerate(["#ff8a2f", "#ffd23f"])]
    boss = obj("Boss", id="Boss", tag="Enemies", layer=ENEMIES, rot=(0, 180, 0), scale=1.5, comps=[
        {"type": "Animator"},
        {"type": "CapsuleCollider", "radius": 1.25, "height": 3.6, "center": [0, 1.8, 0], "isTrigger": True},
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "Enemy", "moveSpeed": 3.5, "attackRange": 17, "animator": "@Boss"},
        {"type": "BigEnemyHealth", "health": 60, "coins": 40, "scaleOnDeath": [0.05, 0.05, 0.05], "scaleTime": 0.4,
         "rend": ["@BossModel%d" % i for i in range(5)], "explotdePt": ["@BossBoom0", "@BossBoom1"]},
    ], children=[
        obj("BossModels", children=models),
        world_bar("BossBar", "@Boss", "HealthBar", 4.4, 220, "#ff3b3b", "BossBar"),
    ] + booms)
    small = spawner("SmallGroup", 3, 0, 0)
    small["id"] = "SmallGroup"
    return obj("BossSpot", pos=(0, 0, z), comps=[
        {"type": "BigEnemy", "bigEnemy": "@Boss", "smallEnemy": "@SmallGroup",
         "enemies": ["@BossModel%d" % i for i in range(5)]}], children=[boss, small])


def finish_platforms():
    """One finish platform per theme: the stage beyond the finish line."""
    out = []
    for i, t in enumerate(THEMES):
        parts = [
            obj("Stage", pos=(0, -0.2, 8), comps=[mesh("box", t["platform"])], scale=[ROAD_WIDTH + 4, 0.5, 16]),
            obj("Step", pos=(0, 0.1, 1), comps=[mesh("box", t["trim"])], scale=[ROAD_WIDTH + 4, 0.3, 1.2]),
        ]
        # Columns on both sides, a different crown per theme.
        crown = ["sphere", "cone", "cone", "sphere", "cone"][i]
        for side in (-1, 1):
            for k, z in enumerate((3, 13)):
                x = side * (ROAD_WIDTH / 2 + 1.2)
                parts.append(obj("Column", pos=(x, 1.6, z), comps=[mesh("cylinder", t["trim"])], scale=[0.7, 1.7, 0.7]))
                parts.append(obj("Crown", pos=(x, 3.7, z), comps=[mesh(crown, t["platform"], 0.25)], scale=1.0))
        out.append(obj("Platform_" + t["name"], id="Platform%d" % i, children=parts))
    return out


def chunk_finish():
    """The finish: the boss spot, the gate, the roll zone, the finish line and the themed platform with its
    level-complete or gift look and the mountain far behind."""
    length = 40.0
    confetti = [obj("Confetti%d" % i, id="Confetti%d" % i, pos=(x, 0.5, 30),
                    comps=[particles(1.5, c, 60, 9.0, 0.22, lifetime=1.4, gravity=0.8)])
                for i, (x, c) in enumerate([(-3.5, "#ff4f8b"), (3.5, "#4fd0ff"), (0, "#ffd23f")])]
    finish = obj("FinishLine", pos=(0, 0, 30), layer=FINISH, id="FinishLineObj", comps=[
        box((ROAD_WIDTH, 3, 0.2), (0, 1.5, 0)),
        {"type": "FinishLine", "confettis": ["@Confetti0", "@Confetti1", "@Confetti2"], "col": "@FinishLineObj"},
    ], children=[obj("Stripe", pos=(0, 0.02, 0), comps=[mesh("box", "#ffffff")], scale=[ROAD_WIDTH, 0.05, 0.8])])
    roll = obj("RollZone", pos=(0, 0, 27), layer=STOP, comps=[box((ROAD_WIDTH, 3, 0.6), (0, 1.5, 0))])
    gate_obj = obj("FinishDoor", pos=(0, 0, 24), layer=GATES, comps=[
        box((ROAD_WIDTH, 4, 0.5), (0, 2, 0)),
        {"type": "FinishDoor", "leftDoorRotation": [0, -100, 0], "rightDoorRotation": [0, 100, 0],
         "rotationTime": 0.8, "easeType": "OutBack", "doorSound": "Door", "triggerMove": -1.5,
         "moveTime": 0.5, "moveEaseType": "OutQuad", "leftDoor": "@LeftWing", "rightDoor": "@RightWing",
         "redTrigger": "@RedTrigger"}], children=[
        obj("LeftHinge", pos=(-ROAD_WIDTH / 2, 0, 0), id="LeftWing", children=[
            obj("Wing", pos=(ROAD_WIDTH / 4, 2, 0), comps=[mesh("door", "#ffd23f", 0.2)], scale=[ROAD_WIDTH / 2, 4, 0.3])]),
        obj("RightHinge", pos=(ROAD_WIDTH / 2, 0, 0), id="RightWing", children=[
            obj("Wing", pos=(-ROAD_WIDTH / 4, 2, 0), comps=[mesh("door", "#ffd23f", 0.2)], scale=[ROAD_WIDTH / 2, 4, 0.3])]),
        obj("RedTrigger", pos=(0, 4.3, 0), id="RedTrigger", comps=[mesh("box", "#e8413a", 0.5)],
            scale=[ROAD_WIDTH, 0.4, 0.4]),
    ])

    # Beyond the line: the stage of the theme, the finish look (title and flags) or the gift look (the
    # gift title, presents and the people the squad has freed), and the mountain of the theme.
    stage_z = 31.0
    flags = [obj("Flag", pos=(x, 0, stage_z + 4), comps=[mesh("flag", c)], scale=1.2)
             for x, c in ((-4.5, "#ff4f8b"), (4.5, "#4fd0ff"))]
    coins = [obj("Coin", pos=(x, 2.2, stage_z + 9), comps=[mesh("coin", "#ffd23f", 0.35),
                                                           {"type": "Rotator", "rotationSpeed": [0, 120, 0]}], scale=1.1)
             for x in (-2.5, 2.5)]
    level_texts = obj("LevelCompleteTexts", id="LevelCompleteTexts", pos=(0, 4.6, stage_z + 10),
                      comps=[world_text("终点", 2.4, "#ffffff")])
    gift_texts = obj("GiftTexts", id="GiftTexts", pos=(0, 4.6, stage_z + 10), comps=[world_text("礼物关卡", 2.0, "#ffd23f")])
    presents = [obj("Present", pos=(x, 0.05, stage_z + z), rot=(0, r, 0),
                    comps=[mesh("giftbox", c, 0.1, extra=["#ffffff"]),
                           {"type": "RotationAnimation", "rotation": 40}], scale=s)
                for x, z, r, c, s in ((-2.5, 7, 15, "#ff4f8b", 1.3), (2.6, 8, -20, "#4fd0ff", 1.1),
                                      (0, 11, 5, "#ffd23f", 1.6))]
    people = [obj("Freed", pos=(x, 0.05, stage_z + z), rot=(0, 180, 0), comps=[mesh("character", c), {"type": "Animator"}])
              for x, z, c in ((-1.2, 6, "#ff9f40"), (1.0, 6.5, "#c77dff"), (-0.1, 5.2, "#2fbf4f"), (3.4, 6, "#ffd23f"))]
    finish_look = obj("FinishFlags", id="FinishFlags", children=flags + coins)
    gift_look = obj("EscapedPeople", id="EscapedPeople", children=presents + people)
    mountain = obj("BigMountain", id="BigMountain", pos=(0, -1, stage_z + 75), scale=[70, 45, 30],
                   comps=[mesh("mountain", THEMES[0]["mountain"])])
    platforms = obj("Platforms", pos=(0, 0, stage_z), children=finish_platforms())
    look = obj("FinishLook", comps=[
        {"type": "FinishPlatForm", "bigMountain": "@BigMountain",
         "materialTypes": [material(t["mountain"], 0.0, "mountain_" + t["name"]) for t in THEMES],
         "levelComplteTexts": "@LevelCompleteTexts", "giftTexts": "@GiftTexts", "flag": "@FinishFlags",
         "escapedPeople": "@EscapedPeople", "changeAfter": 4,
         "finsihPlatforms": ["@Platform%d" % i for i in range(5)]}],
        children=[platforms, level_texts, gift_texts, finish_look, gift_look, mountain])
    template("chunks/Finish", road_base("Finish", length=length,
                                        extra=[boss_spot(11)] + confetti + [finish, roll, gate_obj, look]))
    return "chunks/Finish"


# ---------------------------------------------------------------------------------------------------
# Levels: sequences 0 to 5 ramp up gently for a new player; 6 and up are the pool drawn past them.

def levels():
    P = chunk_plain()
    g = chunk_gates
    e = chunk_enemies
    items_easy = chunk_items([(-2, 12, 5, "crate"), (2, 18, 5, "crate")], "easy")
    items_mid = chunk_items([(-2.5, 8, 10, "crate"), (0, 16, 10, "barrel"), (2.5, 24, 10, "crate")], "mid")
    items_hard = chunk_items([(-2.5, 8, 20, "rock"), (0, 14, 15, "barrel"), (2.5, 20, 20, "rock"),
                              (0, 26, 10, "crate")], "hard")
    doors_fixed = chunk_doors(False, -2, 3)
    doors_random = chunk_doors(True)
    stop = chunk_stop()
    L = chunk_gate_single(-2.2, 3)
    R = chunk_gate_single(2.2, 5)
    fly1 = chunk_flyers("1", [(0, 40, 26, 1)])
    fly2 = chunk_flyers("2", [(-2, 34, 20, 1), (2, 44, 36, 1)], length=50.0)
    fly_pair = chunk_flyers("pair", [(0, 48, 34, 2)], length=50.0)
    seqs = [
        [P, L, items_easy, e(2, 0.0), P],                                      # 0: one gate, two enemies
        [P, g(2, 4), items_easy, e(3, 0.0), P],                                # 1: choose the better gate
        [P, g(3, 5), e(3, 0.0), items_mid, e(3, 1.5, "r"), P],                 # 2
        [P, g(4, 2), items_mid, e(4, 0.0), doors_fixed, e(3, -1.5, "l")],      # 3: first door pair
        [P, g(5, 3), e(3, 0.0), items_mid, fly1, e(4, 0.0), P],                # 4: the first flying enemy
        [P, R, e(3, 0.0), items_hard, g(10, 7), fly1, e(5, 0.0), stop],        # 5: a stop barrier at the end
        [P, g(4, 6), e(4, 0.0), doors_random, fly1, items_mid, e(4, 1.5, "r"), P],   # 6..: the pool
        [P, g(7, 3), items_hard, e(5, 0.0), fly2, g(2, 6), e(4, -1.5, "l"), P],
        [P, g(10, 5), e(3, 0.0), items_mid, e(4, 1.5, "r"), fly1, doors_random, e(4, 0.0)],
        [P, g(6, 2), items_hard, fly2, e(4, 0.0), g(3, 7), e(5, 0.0), stop],
        [P, g(5, 7), e(4, 0.0), doors_fixed, items_mid, fly_pair, e(5, -1.5, "l"), P],
        [P, g(3, 6), e(3, 0.0), g(7, 4), items_hard, fly1, e(5, 0.0), doors_random, e(4, 1.5, "r")],
        [P, g(4, 7), fly2, e(5, 0.0), items_hard, e(4, 1.5, "r"), fly1, P],
        [P, g(6, 3), e(4, -1.5, "l"), fly_pair, items_mid, doors_random, e(5, 0.0), P],
    ]
    return [{"chunks": s} for s in seqs], chunk_finish()


# ---------------------------------------------------------------------------------------------------
# Screens

def rect(size=(100, 100), amin=(0.5, 0.5), amax=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "sizeDelta": list(size)}


def ui(name, pos=(0, 0), comps=(), children=(), size=(100, 100), id=None, full=False, active=None, rot=None):
    o = {"name": name, "transform": {"position": [pos[0], pos[1], 0]}}
    if rot is not None:
        o["transform"]["rotation"] = [0, 0, rot]
    if id:
        o["id"] = id
    if active is not None:
        o["active"] = active
    o["components"] = [rect((0, 0), (0, 0), (1, 1)) if full else rect(size)] + list(comps)
    if children:
        o["children"] = list(children)
    return o


def text(t, size=36, color="#ffffff", align="MiddleCenter"):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align}


def image(color, sprite="panel"):
    return {"type": "Image", "sprite": sprite, "color": color}


def call(method, comp="UIManager", target="@UIManager"):
    return {"target": target, "component": comp, "method": method}


def button(*calls):
    return {"type": "Button", "onClick": list(calls)}


# Enter and Space press the main control of the screen shown (lower priority numbers answer first).
def keys(priority=0):
    return {"type": "KeyShortcut", "keys": ["Return", "Space"], "priority": priority}


def label(name, t, pos, size=36, box_=(400, 60), color="#ffffff", id=None):
    return ui(name, pos, [text(t, size, color)], size=box_, id=id)


def btn(name, caption, pos, calls, color="#2fbf4f", box_=(300, 90), extra=(), id=None, font=40, label_id=None):
    return ui(name, pos, [image(color, "button"), button(*calls)] + list(extra),
              [label(name + " Label", caption, (0, 0), font, box_, id=label_id or name + "Label")], size=box_, id=id)


def screen(name, children, id):
    return {"name": name, "id": id, "transform": {},
            "components": [rect((0, 0), (0, 0), (1, 1)),
                           {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}],
            "children": children}


def posanim(come, out, start, t=0.6):
    return {"type": "PositionAnimation", "positionCome": list(come), "timeCome": t, "easeCome": "OutBack",
            "positionOut": list(out), "timeOut": 0.4, "easeOut": "InBack", "onStart": list(start)}


POPUP = {"type": "PopUpAnimations", "ease": "OutBack"}


def advert_placeholders(video=True, big_native=True):
    """What the desktop's local host shows for adverts, above every screen: a banner strip at the bottom, an
    interstitial card, a big native card and a rewarded video. ADManager switches each on when the host
    announces it; each closes with its own control. The cards and the video cover the whole screen and
    take every press below them (Enter and Space too: the cards' close answers first, the video swallows
    them); the banner covers only its strip. Returns the canvas children and the ADManager object."""
    def close(name, target, comp, pos, box_=(110, 50), priority=None, font=26):
        extra = [keys(priority)] if priority is not None else []
        return btn(name, "关闭", pos, [call("Close", comp, target)], color="#5a6470", box_=box_, extra=extra, font=font)

    children = [{"name": "AdBanner", "id": "AdBanner", "active": False, "transform": {},
                 "components": [rect((0, 40), (0, 0), (1, 0), (0.5, 0)), image("#262b38", ""),
                                {"type": "AdPlaceholder", "kind": "banner"}],
                 "children": [label("AdBannerTag", "广告", (-225, 0), 18, (44, 26), color="#ffd23f"),
                              label("AdBannerText", "本地横幅广告", (-30, 0), 20, (300, 30), color="#dfe8f0"),
                              close("AdBannerClose", "@AdBanner", "AdPlaceholder", (215, 0), (84, 32), font=22)]}]
    if big_native:
        children.append(ui("AdBigNative", (0, 0), [image("#00000090", ""), {"type": "AdPlaceholder", "kind": "bigNative"}], [
            ui("AdBigNativeCard", (0, 40), [image("#ffffff", "panel")], [
                label("AdBigNativeTag", "广告", (-165, 150), 22, (60, 30), color="#ff8a2f"),
                ui("AdBigNativeArt", (0, 30), [image("#2fbf4f", "panel")], [
                    ui("AdBigNativeIcon", (0, 0), [image("#ffffff", "gift")], size=(110, 110))], size=(360, 180)),
                label("AdBigNativeText", "原生大图广告", (0, -110), 32, (360, 50), color="#1d2a4a"),
                close("AdBigNativeClose", "@AdBigNative", "AdPlaceholder", (150, 150), priority=-10),
            ], size=(420, 360)),
        ], id="AdBigNative", full=True, active=False))
    # Drawn over the big native card: when both come up together, the interstitial is closed first.
    children.append(ui("AdInterstitial", (0, 0), [image("#000000b0", ""), {"type": "AdPlaceholder", "kind": "inter"}], [
        ui("AdInterstitialCard", (0, 10), [image("#f4f1ea", "panel")], [
            label("AdInterstitialTag", "广告", (-175, 265), 22, (60, 30), color="#ff8a2f"),
            label("AdInterstitialTitle", "插屏广告", (0, 200), 48, (360, 70), color="#1d2a4a"),
            ui("AdInterstitialArt", (0, 20), [image("#3f7fbf", "panel")], [
                ui("AdInterstitialStar", (0, 0), [image("#ffd23f", "star")], size=(140, 140))], size=(340, 240)),
            label("AdInterstitialText", "关闭后继续游戏", (0, -170), 28, (360, 50), color="#1d2a4a"),
            close("AdInterstitialClose", "@AdInterstitial", "AdPlaceholder", (150, 265), priority=-11),
        ], size=(440, 600)),
    ], id="AdInterstitial", full=True, active=False))
    refs = {"banner": "@AdBanner", "inter": "@AdInterstitial"}
    if big_native:
        refs["bigNative"] = "@AdBigNative"
    if video:
        # Five seconds of game time, counted down in the ring; closing it early earns nothing.
        children.append(ui("AdVideo", (0, 0), [image("#0b0e16", ""), button(), keys(-20),
                                               {"type": "VideoAdPlayer", "seconds": 5,
                                                "countdownText": "@AdVideoCountdown"}], [
            label("AdVideoTag", "广告", (-200, 420), 24, (70, 34), color="#ffd23f"),
            label("AdVideoTitle", "视频广告", (0, 300), 52, (400, 80)),
            ui("AdVideoScreen", (0, 70), [image("#1d2a4a", "panel")], [
                ui("AdVideoPlay", (0, 0), [image("#ffffff", "video")], size=(120, 120))], size=(440, 260)),
            ui("AdVideoRing", (0, -150), [image("#ffd23f", "dot")], [
                label("AdVideoCountdown", "5", (0, 0), 64, (120, 120), color="#1d2a4a", id="AdVideoCountdown")],
               size=(130, 130)),
            label("AdVideoHint", "看完视频即可获得奖励", (0, -270), 28, (440, 44), color="#dfe8f0"),
            close("AdVideoClose", "@AdVideo", "VideoAdPlayer", (190, 420), (120, 56)),
        ], id="AdVideo", full=True, active=False))
        refs["video"] = "@AdVideo"
    return children, obj("ADManager", comps=[dict(type="ADManager", **refs)])


def coins(name, id, pos=(150, 420)):
    return ui(name, pos, [text("0", 36, "#ffd23f", "MiddleRight")], size=(200, 50), id=id)


def coin_icon(pos, id=None):
    return ui("CoinIcon", pos, [image("#ffd23f", "coin")], size=(44, 44), id=id)


def coin_bar(prefix, coins_id, icon_id=None):
    """The wallet in the top right corner; it slides into its corner when the screen is built."""
    return ui(prefix + "CoinBar", (320, 420), [{"type": "PickUpUIMove", "TargetPositionLeft": 140,
                                                "TargetPositionTop": 420, "Speed": 6}], [
        coin_icon((-115, 0), id=icon_id), coins(prefix + "Coins", coins_id, (0, 0))], size=(260, 56))


def level_counter(i, x):
    n = "LevelDot%d" % i
    gift_icon = ui(n + "Gift", (0, 0), [image("#ff6b6b", "gift")], size=(56, 56), id=n + "Gift")
    # The gift icon wobbles a little, so the gift level catches the eye.
    wobble = {"type": "AnimationType", "uiobject": "@%sGift" % n, "rotationAngle": [0, 0, 12], "delay": 0.6}
    return ui(n, (x, 0), [{"type": "LevelCounter", "multiplayer": i, "levelCol": "@%sCol" % n,
                           "levelGift": "@%sGift" % n, "levelText1": "@%sText" % n}, wobble], [
        ui(n + "Col", (0, 0), [image("#ffffff" if i == 1 else "#9aa6b2", "dot")], size=(56, 56), id=n + "Col"),
        gift_icon,
        ui(n + "Text", (0, 0), [text("", 28, "#1d2a4a")], size=(56, 56), id=n + "Text"),
    ], size=(56, 56))


def upgrade_panel(kind, x):
    """One upgrade panel of the menu: icon, level, progress with its cap, and the coin or advert button."""
    bullets = kind == "bullets"
    p = "Bullet" if bullets else "Gun"
    icon = "bullet_icon" if bullets else "gun_icon"
    title = "子弹威力" if bullets else "枪械升级"
    cap = 20
    fields = {
        "upgradeSounds": "Upgrade", "prog": "@%sProg" % p, "levelFull": "@%sFull" % p,
        "sliderYellowFill": "meter_yellow", "sliderBlueFill": "@%sProgFill" % p,
    }
    if bullets:
        fields.update({"bulletCoinsBtn": "@BulletCoinsBtn", "bulletAdBtn": "@BulletAdBtn",
                       "bulletCoinText": "@BulletPrice", "bulletsLevelText": "@BulletLevelText",
                       "bulletsLevelTextUpper": "@BulletLevelUpper", "bulletsLevelTextSlider": "@BulletLevelSlider"})
        comp = dict(type="BulletsUpgradeSys", **fields)
        coins_method, ad_method, comp_name = "UpgradeBullets", "AdsUpgradeBullets", "BulletsUpgradeSys"
    else:
        fields.update({"gunCoinsBtn": "@GunCoinsBtn", "guntAdBtn": "@GunAdBtn",
                       "guntCoinText": "@GunPrice", "gunLevelText": "@GunLevelText",
                       "gunLevelTextUpper": "@GunLevelUpper", "gunLevelTextSlider": "@GunLevelSlider"})
        comp = dict(type="GunsUpgradeSys", **fields)
        coins_method, ad_method, comp_name = "UpgradeGuns", "AdsUpgradeGuns", "GunsUpgradeSys"
    target = "@%sPanel" % p
    pulse = call("PopupOpen", "BonusAnimations", "@%sIcon" % p)
    return ui(p + "Panel", (x, -372), [image("#1d2a4acc", "panel"), comp], [
        ui(p + "Icon", (-70, 55), [image("#ffffff", icon),
                                   {"type": "BonusAnimations", "sizePopup": [2, 2], "time": 1, "ease": "Punch"}],
           size=(64, 64), id=p + "Icon"),
        ui(p + "LevelUpper", (-45, 32), [image("#ffd23f", "dot")], [
            ui(p + "LevelUpperText", (0, 0), [text("0", 20, "#1d2a4a")], size=(30, 30), id=p + "LevelUpper")],
           size=(30, 30)),
        label(p + "Title", title, (35, 70), 24, (150, 34)),
        label(p + "LevelText", "等级 0", (35, 40), 22, (150, 30), color="#ffd23f", id=p + "LevelText"),
        ui(p + "Prog", (0, 5), [image("#00000080", "bar"),
                                {"type": "Slider", "minValue": 0, "maxValue": cap, "value": 0,
                                 "wholeNumbers": True, "fillImage": "@%sProgFill" % p}], [
            ui(p + "ProgFill", (0, 0), [{"type": "Image", "sprite": "meter_blue", "color": "#ffffff",
                                         "fillAmount": 0}], size=(200, 18), id=p + "ProgFill"),
            ui(p + "LevelSlider", (0, 0), [text("0/%d" % cap, 18, "#ffffff")], size=(200, 22), id=p + "LevelSlider"),
        ], size=(200, 18), id=p + "Prog"),
        ui(p + "CoinsBtn", (0, -50), [image("#2fbf4f", "button"), button(call(coins_method, comp_name, target), pulse)], [
            coin_icon((-55, 0)),
            label(p + "Price", "300", (15, 0), 30, (110, 44), id=p + "Price"),
        ], size=(190, 62), id=p + "CoinsBtn"),
        ui(p + "AdBtn", (0, -50), [image("#ff8a2f", "button"), button(call(ad_method, comp_name, target), pulse)], [
            ui(p + "AdIcon", (-55, 0), [image("#ffffff", "video")], size=(44, 44)),
            label(p + "AdLabel", "免费", (20, 0), 30, (110, 44)),
        ], size=(190, 62), id=p + "AdBtn", active=False),
        ui(p + "Full", (-70, 88), [image("#ffb000", "badge")], [label(p + "FullLabel", "MAX", (0, 0), 22, (80, 30))],
           size=(86, 34), id=p + "Full", active=False),
    ], size=(250, 200), id=p + "Panel")


def gift_chest(i, x, y):
    """A chest of the gift screen: the closed box wiggling in its glow, and the coins it reveals."""
    n = "GiftChest%d" % i
    # With the keyboard, Enter opens the chests one after another (after the way on, which comes later).
    return ui(n, (x, y), [image("#00000000", "panel"), button(call("RewardedDone", "GiftItem", "@" + n)), keys(i),
                          {"type": "GiftItem", "reward": "@%sReward" % n, "specialBox": "@%sBox" % n,
                           "effect": "@%sGlow" % n, "rewardText": "@%sAmount" % n, "pTS": "@GiftBurst%d" % i}], [
        ui(n + "Glow", (0, 0), [image("#fff3a0", "glow")], size=(150, 150), id=n + "Glow"),
        ui(n + "Box", (0, 0), [image("#c0392b", "chest"),
                               {"type": "GiftBoxAnimations", "rotationZ": 8, "rotationTime": 0.35 + 0.05 * i,
                                "ease": "InOutSine"}], size=(110, 110), id=n + "Box"),
        ui(n + "Reward", (0, 0), [image("#c0392b", "chest_open")], [
            label(n + "Amount", "0", (0, -62), 30, (120, 40), color="#ffd23f", id=n + "Amount")],
           size=(110, 110), id=n + "Reward", active=False),
    ], size=(130, 130), id=n)


def sound(name, clip=None, t="Sound", volume=1.0, pitch=1.0):
    return {"name": name, "audioType": t, "Clip": clip or name, "volume": volume, "pitch": pitch}


# Every sound the game plays by name, in one catalogue per scene; clips are synthesised by the game.
GAME_SOUNDS = ["Key", "Bonus", "GiftOpen", "EnemyDead", "Explosion", "FlyExplosion", "FinishFireworks", "Crowd",
               "Upgrade", "Gift", "Door", "Start", "LevelComplete", "GameOver"]
SHOP_SOUNDS = ["Key", "Bonus"]
# The two loops: quieter than the effects, governed by the music mute and the sound toggle.
MUSIC = [dict(sound("MenuMusic", t="Music", volume=0.35), loop=True),
         dict(sound("RunMusic", t="Music", volume=0.35), loop=True)]


def scenery_sets():
    """Five sets of scenery along both sides of the road, one per theme; the set of the stored theme is
    shown. Some pieces near the road are hidden below ground and rise as the squad comes near."""
    sets = []
    for i, t in enumerate(THEMES):
        pieces = []
        kinds = t["scenery"]
        for k in range(int(LEVEL_LENGTH // 18)):
            z = 4 + k * 18
            for side in (-1, 1):
                kind, colour, scale = kinds[(k + (side > 0)) % len(kinds)]
                x = side * (7.5 + ((k * 7 + (side > 0) * 3) % 4))
                comps = [mesh(kind, colour, 0.35 if t["name"] == "night" else 0.0)]
                if t["name"] == "night" and kind == "crystal":
                    comps.append({"type": "RotationAnimation", "rotation": 25})
                # A quarter turn now and then, so the pieces of one kind do not all face the road alike.
                pieces.append(obj(kind, pos=(x, 0, z + side * 4), rot=(0, 90, 0) if k % 3 == 1 else None,
                                  comps=comps, scale=scale))
        # Beside the road, a few pieces rise from the ground as the squad approaches; each shows one of
        # the theme's two kinds, drawn when the level is built.
        glow = 0.35 if t["name"] == "night" else 0.0
        for k in range(4):
            z = 40 + k * 80
            for side in (-1, 1):
                rid = "Riser%d_%d_%d" % (i, k, side > 0)
                variants = [obj("Variant", id="%s_%d" % (rid, v), comps=[mesh(kind, colour, glow)], scale=scale * 0.8)
                            for v, (kind, colour, scale) in enumerate(kinds)]
                pieces.append(obj("Riser", pos=(side * 5.6, -15, z + side * 6), comps=[
                    {"type": "UpAnimation", "onY": 0, "time": 0.35, "ease": "OutBack", "dropRange": 28},
                    {"type": "DropAnimation"},
                    {"type": "ItemSelector", "wallCubes": ["@%s_%d" % (rid, v) for v in range(len(kinds))]}],
                    children=variants))
        sets.append(obj("Scenery_" + t["name"], id="Scenery%d" % i, children=pieces))
    # The ground on both sides of the road takes the theme's colour.
    ground_materials = [material(t["ground"], 0.0, "ground_" + t["name"]) for t in THEMES]
    grounds = [obj("Ground%s" % s, id="Ground%s" % s, pos=(x, -0.45, LEVEL_LENGTH / 2 - 20),
                   scale=[60, 0.4, LEVEL_LENGTH + 60],
                   comps=[mesh("box", THEMES[0]["ground"]),
                          {"type": "ChangRoadMaterial", "materialTypes": ground_materials}])
               for s, x in (("Left", -34.4), ("Right", 34.4))]
    approach = obj("Approach", pos=(0, -0.25, -12), scale=[ROAD_WIDTH, 0.5, 24],
                   comps=[mesh("box", THEMES[0]["road"]), {"type": "ChangRoadMaterial", "materialTypes": road_materials()}])
    return obj("Scenery", comps=[
        {"type": "EnvironmentManger", "sideEnvironment": ["@Scenery%d" % i for i in range(5)]},
    ], children=sets + grounds + [approach])


def squad():
    muzzles = [obj("ShootPoint%d" % (i + 1), pos=(x, 1.0, 0.9))
               for i, x in enumerate([0.0, -0.27, 0.27, -0.53, 0.53, -0.8, 0.8])]
    members = []
    for m in range(8):
        models = [obj("Model%s" % c["name"], id="M%d_%d" % (m, j), comps=[mesh(c["mesh"], c["colour"])])
                  for j, c in enumerate(CHARACTERS)]
        members.append(obj("Character%d" % (m + 1), comps=[
            {"type": "Animator"},
            {"type": "CharterSelector", "charctersTypes": ["@M%d_%d" % (m, j) for j in range(len(CHARACTERS))]}],
            children=models))
    return obj("Player", tag="Player", layer=PLAYER, comps=[
        box((1.6, 2.0, 1.2), (0, 1.0, 0)),
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "Animator"},
        {"type": "PlayerController", "moveSpeed": 8, "moveCoefficient": 10, "platformWidth": 7},
        {"type": "AnimatorControl", "animator": "@Player"},
        {"type": "PlayerDetection", "finishLayer": 1 << FINISH, "stopLayer": 1 << STOP, "delay": 1.0,
         "changeAfterLevel": 4, "maxEHP": 100, "maxxFEHP": 200, "MaxBEHP": 500},
        {"type": "PlayerHealth"},
        {"type": "BulletsHandler", "shootRate": 0.15},
        {"type": "ShootControl", "bulletSound": "Shoot", "shootVFX": "Bullet"},
    ], children=[obj("Squad", comps=[{"type": "SquadFormation", "radiusFactor": 0.3, "angleFactor": 1.0}],
                     children=members)] + muzzles)


def game_scene(sequences, finish):
    menu = screen("MenuScreen", [
        ui("MenuAnimator", (0, 0), [{"type": "UIAnimator"}], size=(10, 10)),
        coin_bar("Menu", "menuCoins"),
        label("Title", "小队冲锋", (0, 250), 72, (500, 120)),
        label("Subtitle", "拖动手指左右移动", (0, 180), 30, (500, 50), color="#dfe8f0"),
        ui("LevelDots", (0, 95), children=[level_counter(i, -140 + (i - 1) * 70) for i in range(1, 6)],
           size=(400, 60)),
        btn("StartButton", "开始游戏", (0, -215), [call("SetGame"), call("PositionOut", "PositionAnimation", "@Title")],
            extra=[keys()]),
        btn("SettingsButton", "设置", (200, 345), [call("SetSettings")], color="#3f7fbf", box_=(110, 60), font=32),
        ui("ShopButton", (-195, 345), [image("#ff8a2f", "button"), button(call("OpenShop", "ShopBtn", "@ShopButton")),
                                       {"type": "ShopBtn"}], [
            ui("ShopIcon", (-28, 0), [image("#ffffff", "shop")], size=(40, 40)),
            label("ShopLabel", "商店", (18, 0), 30, (70, 44))], size=(130, 60), id="ShopButton"),
        upgrade_panel("bullets", -133),
        upgrade_panel("guns", 133),
    ], "menuScreen")
    # The title slides back up when the run starts.
    menu["children"][2]["components"].append(posanim((0, 250), (0, 900), (0, 250)))
    menu["children"][2]["id"] = "Title"

    game = screen("GameScreen", [
        coin_bar("Game", "gameCoins", "GameCoinIcon"),
        label("LevelTitle", "等级", (-190, 420), 30, (100, 50)),
        label("LevelText", "1", (-120, 420), 36, (60, 50), id="levelText"),
        ui("ProgressBar", (0, 360), [image("#00000080", "bar"),
                                     {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0,
                                      "fillImage": "@ProgressFill"}],
           [ui("ProgressFill", (0, 0), [{"type": "Image", "sprite": "bar", "color": THEMES[0]["bar"], "fillAmount": 0}],
               size=(360, 20), id="ProgressFill")], size=(360, 20), id="progressBar"),
        # The kill meter: fills as targets fall; each full meter raises the payout multiplier.
        ui("BonusMeter", (0, 310), [image("#00000080", "bar"),
                                    {"type": "Slider", "minValue": 0, "maxValue": 8, "value": 0,
                                     "fillImage": "@BonusFill", "handleRect": "@BonusHandle"}], [
            ui("BonusFill", (0, 0), [{"type": "Image", "sprite": "meter_blue", "color": "#ffffff",
                                      "fillAmount": 0}], size=(300, 18)),
            ui("BonusHandle", (0, 0), [image("#ffffff", "icon_blue")], size=(36, 36)),
        ], size=(300, 18), id="bonusMeter"),
        label("BonusOnDisplay", "X1", (190, 310), 32, (80, 40), color="#ffd23f", id="bonusOnDisplay"),
        ui("LevelDone", (0, 0), [{"type": "LevelDone", "levelCoinsText": "@EarningAmount",
                                  "multiPlyText": "@MultiplyText", "bonusCoinsText": "@BonusCoinsText",
                                  "adBtn": "@ClaimToggle", "smothTime": 0.25, "bonusSlider": "@bonusMeter",
                                  "bonusOnDiplay": "@bonusOnDisplay", "sliderFill": "@BonusFill",
                                  "blueFill": "meter_blue", "yellowFill": "meter_yellow",
                                  "handleIcon": "@BonusHandle", "blueIcon": "icon_blue",
                                  "yellowIcon": "icon_yellow"},
                                 {"type": "CoinPanel", "ObjforAnimation": "@GameCoinIcon", "scale": [1.4, 1.4, 1],
                                  "time": 0.15, "ease": "OutQuad"},
                                 {"type": "ProgresBarColor", "Images": ["@ProgressFill"], "colors": per_theme("bar")}],
           size=(10, 10)),
        # Coins that fly from the road to the counter, ready for whatever wants to send one.
        ui("CoinFlight", (0, 0), [{"type": "CoinCollecting", "time": 6, "coin": "effects/FlyingCoin",
                                   "target": "@GameCoinIcon"},
                                  {"type": "Collectable_UI", "canvas": "@gameScreen", "coinSpwan": "effects/CoinImage",
                                   "speed": 1}], size=(10, 10)),
    ], "gameScreen")
    levelcomplete = screen("LevelCompleteScreen", [
        coin_bar("LevelComplete", "levelCompleteCoins"),
        ui("WinTittle", (0, 900), [text("关卡完成!", 64, "#ffd23f"), posanim((0, 260), (0, 900), (0, 900))],
           size=(500, 100)),
        ui("Earning Cont", (0, 20), [image("#1d2a4a", "panel"), POPUP], [
            label("EarningLabel", "本关收入", (0, 100), 34, (360, 50)),
            label("EarningAmount", "0", (0, 45), 52, (360, 64), color="#ffd23f"),
            label("MultiplyText", "X1", (0, -15), 44, (200, 56), color="#ff8a2f"),
            label("BonusCoinsText", "0", (0, -75), 52, (360, 64), color="#ffd23f"),
        ], size=(420, 280)),
        ui("ClaimToggle", (0, -175), [image("#ffffff40", "toggle_bg"),
                                      {"type": "Toggle", "isOn": False, "graphic": "@ClaimToggleCheck",
                                       "onValueChanged": [call("ToggleOnClick", "ClaimButton", "@ClaimButton")]}],
           [ui("ClaimToggleCheck", (0, 0), [image("#2fbf4f", "check")], size=(44, 44)),
            label("ClaimToggleLabel", "看广告翻倍", (150, 0), 28, (220, 44))], size=(52, 52)),
        ui("ClaimButton", (0, -900), [image("#2fbf4f", "button"),
                                      button(call("BtnOnClick", "ClaimButton", "@ClaimButton")),
                                      {"type": "ClaimButton", "levelDone": "@LevelDone",
                                       "btnText": "@ClaimLabel", "toggle": "@ClaimToggle"},
                                      posanim((0, -270), (0, -900), (0, -900)), keys()],
           [label("ClaimLabel", "普通收集", (0, 0), 40, (320, 90), id="ClaimLabel")], size=(320, 90)),
    ], "levelCompleteScreen")
    gameover = screen("GameOverScreen", [
        coin_bar("GameOver", "gameOverCoins"),
        ui("You Lose Title", (0, 900), [text("失败了!", 64, "#ff5a5a"), posanim((0, 260), (0, 900), (0, 900))],
           size=(500, 100)),
        ui("EarnDetail", (0, 20), [image("#3a1d1d", "panel"), POPUP], [
            label("EarnDetailLabel", "本关收入作废", (0, 50), 34, (360, 50)),
            label("LostCoins", "0", (0, -20), 52, (360, 64), color="#ff8a2f", id="LostCoins"),
        ], size=(420, 220)),
        ui("GameLose", (0, 0), [{"type": "GameLose", "coinsText": "@LostCoins"}], size=(10, 10)),
        ui("Retry Btn", (0, -900), [image("#ff8a2f", "button"), button(call("RetryButtonCallback")),
                                    posanim((0, -260), (0, -900), (0, -900)), keys()],
           [label("RetryLabel", "重试", (0, 0), 44, (300, 90))], size=(300, 90)),
    ], "gameOverScreen")
    settings = screen("SettingsScreen", [
        ui("SetingPopup", (0, 0), [image("#1d2a4a", "panel"), POPUP], [
            label("SettingsTitle", "设置", (0, 150), 48, (360, 70)),
            ui("SoundToggle", (-80, 30), [image("#ffffff", "sound_on"),
                                          button(call("SwitchSoundState", "SoundButton", "@SoundToggle")),
                                          {"type": "SoundButton", "image": "@SoundToggle",
                                           "soundOnSprite": "sound_on", "soundOffSprite": "sound_off"}],
               [label("SoundLabel", "声音", (0, -70), 28, (120, 40))], size=(100, 100)),
            ui("ShockToggle", (80, 30), [image("#ffffff", "shock_on"),
                                         button(call("SwitchShockState", "ShockButton", "@ShockToggle")),
                                         {"type": "ShockButton", "image": "@ShockToggle",
                                          "shockOnSprite": "shock_on", "shockOffSprite": "shock_off"}],
               [label("ShockLabel", "振动", (0, -70), 28, (120, 40))], size=(100, 100)),
            btn("CloseButton", "关闭", (0, -140), [call("CloseSettings")], color="#ff5a5a", box_=(220, 80),
                extra=[keys()]),
        ], size=(440, 420)),
    ], "settingsScreen")

    chests = [gift_chest(i + 1, x, y) for i, (x, y) in
              enumerate([(-150, 150), (0, 150), (150, 150), (-150, -10), (0, -10), (150, -10)])]
    bonus_gift = ui("BonusGift", (0, -125), [{"type": "Gift", "minBonus": 50, "maxBonus": 500,
                                              "bonusText": "@BonusGiftText", "adbutton": "@BonusGiftAd",
                                              "giftBox": "@BonusGiftBox", "coinsBox": "@BonusGiftCoins",
                                              "giftSound": "Gift"}], [
        ui("BonusGiftBox", (0, 0), [image("#ff6b6b", "gift"), button(call("GiftBonus", "Gift", "@BonusGift"))],
           size=(90, 90), id="BonusGiftBox"),
        ui("BonusGiftCoins", (0, 0), [image("#ffd23f", "coin")], [
            label("BonusGiftText", "+0", (95, 0), 32, (120, 44), color="#ffd23f", id="BonusGiftText")],
           size=(70, 70), id="BonusGiftCoins", active=False),
        # Another gift costs a rewarded video.
        ui("BonusGiftAd", (110, -62), [image("#ff8a2f", "button"),
                                       button(call("Show", "RewardedAction", "@BonusGiftAd")),
                                       {"type": "RewardedAction", "onRewarded": [call("Adbutton", "Gift", "@BonusGift")]}], [
            ui("BonusGiftAdIcon", (-40, 0), [image("#ffffff", "video")], size=(36, 36)),
            label("BonusGiftAdLabel", "再来一个", (18, 0), 22, (100, 36))], size=(170, 50), id="BonusGiftAd",
           active=False),
    ], size=(100, 100), id="BonusGift")
    gift = screen("GiftScreen", [
        coin_bar("Gift", "giftCoins"),
        ui("GiftPopUp", (0, 0), [image("#1d2a4a", "panel"), POPUP,
                                 {"type": "GiftUI", "nxtBtn": "@NextButton",
                                  "btns": ["@GiftChest%d" % i for i in range(1, 7)]}], [
            label("GiftTitle", "幸运礼物", (0, 275), 52, (400, 70)),
            label("GiftHint", "选择三个宝箱", (0, 225), 28, (400, 40), color="#dfe8f0"),
        ] + chests + [bonus_gift,
                      ui("NextButton", (0, -275), [image("#2fbf4f", "button"), button(call("ContinueButtonCallback")),
                                                   {"type": "BtnAnimation", "ease": "OutBack"}, keys()],
                         [label("NextButtonLabel", "继续", (0, 0), 40, (240, 80))], size=(240, 80), id="NextButton")],
           size=(500, 660)),
    ], "giftScreen")

    canvas = {"name": "Canvas", "transform": {},
              "components": [{"type": "Canvas", "referenceWidth": 540, "referenceHeight": 960}, rect((540, 960))],
              "children": [menu, game, levelcomplete, gameover, settings, gift]}
    adverts, ad_manager = advert_placeholders()
    canvas["children"] += adverts

    catalogue = [sound(n) for n in GAME_SOUNDS] + [sound("Shoot", volume=0.5)] + MUSIC
    # Bursts for the gift chests, in front of the camera, where the chests sit on screen.
    bursts = [obj("GiftBurst%d" % (i + 1), id="GiftBurst%d" % (i + 1), pos=(x * 1.6, y * 1.6, 9),
                  comps=[particles(0.6, "#ffd23f", 40, 5.0, 0.18, lifetime=0.7, gravity=0.6, spread=180)])
              for i, (x, y) in enumerate([(-1, 1.1), (0, 1.1), (1, 1.1), (-1, 0), (0, 0), (1, 0)])]

    objects = [
        # The hub first: it repairs the stored defaults (the theme index among them) before anything reads them.
        obj("UIManager", comps=[{"type": "UIManager",
                                 "MENU": "@menuScreen", "GAME": "@gameScreen", "LEVELCOMPLETE": "@levelCompleteScreen",
                                 "GIFT": "@giftScreen", "GAMEOVER": "@gameOverScreen", "SETTINGS": "@settingsScreen",
                                 "menuCoinsText": "@menuCoins", "gameCoinsText": "@gameCoins",
                                 "levelCompleteCoinsText": "@levelCompleteCoins", "giftUICoins": "@giftCoins",
                                 "gamOverCoinsText": "@gameOverCoins", "progressBar": "@progressBar",
                                 "levelText": "@levelText", "keySounds": "Key", "startSound": "Start",
                                 "levelCompleteSounds": "LevelComplete", "gameOverSound": "GameOver"}]),
        # The fog's distances and the ambient light; the camera below gives the fog the theme's colour.
        obj("Environment", comps=[{"type": "RenderEnvironment", "settings": {
            "fog": True, "fogColor": THEMES[0]["sky"], "fogStart": 50, "fogEnd": 125, "ambientColor": "#8090a0"}}]),
        obj("Main Camera", pos=(0, 9, -10), rot=(30, 0, 0), tag="MainCamera", comps=[
            {"type": "Camera", "fieldOfView": 60, "backgroundColor": THEMES[0]["sky"], "farClip": 200},
            {"type": "CameraFollow", "targetName": "Player", "offset": [0, 9, -10], "followX": 0.5,
             "smoothing": 8},
            {"type": "BackgroundAndFog", "camColors": per_theme("sky")}], children=bursts),
        obj("Directional Light", rot=(50, -30, 0), comps=[{"type": "Light", "intensity": 1.0}]),
        obj("Audio_Manager", comps=[{"type": "Audio_Manager", "sounds": catalogue},
                                    {"type": "MusicPlayer", "menuMusic": "MenuMusic", "runMusic": "RunMusic"}]),
        obj("SlideInput", comps=[{"type": "SlideInput", "slideCoefficient": [1, 1],
                                  "onMouseDown": [call("StoreClickedPosition", "PlayerController", "@Player")],
                                  "onMouseDrag": [call("GetSlideValue", "PlayerController", "@Player")]}]),
        obj("RoadManager", comps=[{"type": "RoadManager", "finishChunk": finish, "levelSequences": sequences}]),
        obj("BulletParent"),
        scenery_sets(),
        squad(),
        canvas,
        ad_manager,
        tips_canvas(),
        # Progression analytics and the banner, once per load of a level; last, so that everything the
        # banner request may reach exists already.
        obj("GAManager", comps=[{"type": "GAManager"}]),
    ]
    write("scenes/Game.json", {"objects": objects})


def tips_canvas():
    """The "no advert" notice, above every screen. It takes no presses: whatever lies below stays usable."""
    panel = ui("TipsPanel", (0, 40), [image("#000000c0", "panel")], [
        label("TipsText", "暂无广告，请稍后再试", (0, 0), 32, (400, 60))], size=(420, 90), id="TipsPanel", active=False)
    return {"name": "TipsCanvas", "transform": {},
            "components": [{"type": "Canvas", "referenceWidth": 540, "referenceHeight": 960, "sortOrder": 10},
                           rect((540, 960)),
                           {"type": "CanvasGroup", "alpha": 1, "interactable": False, "blocksRaycasts": False}],
            "children": [ui("Tips", (0, 0), [{"type": "Tips", "tips": "@TipsPanel"}], [panel], size=(10, 10))]}


def shop_scene():
    """The character shop: one character at a time on a turning stand, browsed with the arrows."""
    models = []
    for j, c in enumerate(CHARACTERS):
        models.append(obj("Show%s" % c["name"], id="Show%d" % j, comps=[mesh(c["mesh"], c["colour"]), {"type": "Animator"}],
                          children=[obj("Name", pos=(0, 1.75, 0), comps=[world_text(c["label"], 0.28)])]))
    stand = obj("Stand", pos=(0, 0, 0), comps=[{"type": "Rotator", "rotationSpeed": [0, 45, 0]}], children=[
        obj("Pedestal", pos=(0, -0.15, 0), comps=[mesh("cylinder", "#ffd23f")], scale=[2.2, 0.15, 2.2]),
        obj("Characters", children=models, scale=1.5)])
    panel = ui("ShopPanel", (0, 0), [], [
        ui("ShopCoinBar", (320, 420), [{"type": "PickUpUIMove", "TargetPositionLeft": 140, "TargetPositionTop": 420,
                                        "Speed": 6}], [
            coin_icon((-115, 0)), coins("ShopCoins", "ShopCoins", (0, 0))], size=(260, 56)),
        # The title drops in from above the screen.
        ui("ShopTitle", (0, 700), [text("角色商店", 60, "#ffffff"),
                                   {"type": "PickUpUIMove", "TargetPositionLeft": 0, "TargetPositionTop": 330,
                                    "Speed": 5}], size=(500, 90), id="ShopTitle"),
        ui("PrevButton", (-205, -40), [image("#3f7fbf", "button"), button(call("PrevCharter", "CharacterShop", "@Shop"))],
           [ui("PrevArrow", (0, 0), [image("#ffffff", "arrow_left")], size=(50, 50))], size=(90, 90), id="PrevButton"),
        ui("NextButton", (205, -40), [image("#3f7fbf", "button"), button(call("NextCharter", "CharacterShop", "@Shop"))],
           [ui("NextArrow", (0, 0), [image("#ffffff", "arrow_right")], size=(50, 50))], size=(90, 90), id="NextButton"),
        ui("SelectionTick", (120, 170), [image("#2fbf4f", "tick")], size=(64, 64), id="SelectionTick"),
        ui("BuyButton", (0, -260), [image("#2fbf4f", "button"), button(call("UnlockedCharcter", "CharacterShop", "@Shop"))], [
            ui("BuyLock", (-85, 0), [image("#ffffff", "lock")], size=(40, 40)),
            coin_icon((-45, 0)),
            label("BuyPrice", "0", (40, 0), 40, (140, 60), id="BuyPrice")], size=(280, 90), id="BuyButton"),
        ui("SelectButton", (0, -260), [image("#3f7fbf", "button"),
                                       button(call("ItemSlectection", "CharacterShop", "@Shop"))], [
            label("SelectLabel", "使用", (0, 0), 40, (240, 60), id="SelectLabel")], size=(280, 90), id="SelectButton"),
        ui("BackButton", (-195, 345), [image("#ff5a5a", "button"), button(call("CloseShop", "ShopBtn", "@BackButton")),
                                       {"type": "ShopBtn"}],
           [label("BackLabel", "返回", (0, 0), 32, (120, 50))], size=(130, 60), id="BackButton"),
    ], full=True)
    # A visit of the shop is a break between levels with no advert of its own: a banner and an
    # interstitial each time the panel is switched on (every load of the shop).
    panel["components"].append({"type": "OnShowBannerAndInters"})
    # The panel's banner and interstitial show here too.
    adverts, ad_manager = advert_placeholders(video=False, big_native=False)
    canvas = {"name": "Canvas", "transform": {},
              "components": [{"type": "Canvas", "referenceWidth": 540, "referenceHeight": 960}, rect((540, 960))],
              "children": [panel] + adverts}
    shop = obj("Shop", id="Shop", comps=[{
        "type": "CharacterShop", "shopCoinsText": "@ShopCoins", "buyBotton": "@BuyButton",
        "selectedBotton": "@SelectButton", "selectionTick": "@SelectionTick",
        "charTypes": ["@Show%d" % j for j in range(len(CHARACTERS))],
        "characters": [{"name": c["name"], "index": j, "price": c["price"]} for j, c in enumerate(CHARACTERS)]}])
    objects = [
        obj("Environment", comps=[{"type": "RenderEnvironment", "settings": {
            "fog": False, "ambientColor": "#a0a8c0"}}]),
        obj("Main Camera", pos=(0, 2.6, -7.5), rot=(10, 0, 0), tag="MainCamera", comps=[
            {"type": "Camera", "fieldOfView": 50, "backgroundColor": "#3a4a8a", "farClip": 100}]),
        obj("Directional Light", rot=(40, -25, 0), comps=[{"type": "Light", "intensity": 1.1}]),
        obj("Audio_Manager", comps=[{"type": "Audio_Manager", "sounds": [sound(n) for n in SHOP_SOUNDS] + [
            dict(MUSIC[0], playOnStart=True)]}]),
        obj("Floor", pos=(0, -0.3, 6), comps=[mesh("plane", "#28366e")], scale=[3, 1, 3]),
        stand,
        shop,
        canvas,
        ad_manager,
    ]
    write("scenes/Shop.json", {"objects": objects})


def main():
    effects()
    coin_effects()
    enemies()
    flying_enemy()
    sequences, finish = levels()
    game_scene(sequences, finish)
    shop_scene()
    __import__("content_loading").main()  # the loading scene: tools/content_loading.py
    __import__("content_harness").main()  # the SDK test harness scenes: tools/content_harness.py


if __name__ == "__main__":
    main()
