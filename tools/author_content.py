#!/usr/bin/env python3
"""Writes the game's authored content: the game scene and every template under assets/.

The game reads only the JSON this script writes; the script is the level designer's tool, kept so
that levels, chunks and tuning can be changed in one place and written out again:

    python3 tools/author_content.py

Coordinates: the road runs along +z from z = 0, x from -4 to 4; the squad starts at the origin.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# Layers (the same numbers as the game's layer table).
PLAYER, ENEMIES, BULLETS, ITEMS, GATES, FINISH, STOP, ROAD = 8, 9, 10, 11, 12, 13, 14, 15

ROAD_WIDTH = 8.0
CHUNK = 30.0

# Per-theme looks: road, enemy body and scenery colours for theme indices 0..4.
THEMES = [
    {"road": "#5c6b7a", "enemy": "#d94141", "scenery": "#3c9a4a"},
    {"road": "#8a6f4d", "enemy": "#9b3fd1", "scenery": "#c9a44a"},
    {"road": "#4d6d8a", "enemy": "#e07b22", "scenery": "#dfe8f0"},
    {"road": "#5a4d6e", "enemy": "#2fb8a6", "scenery": "#7a3f8f"},
    {"road": "#6e5a4d", "enemy": "#3a5bd9", "scenery": "#d06a3a"},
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


def mesh(kind, color, emission=0.0):
    material = {"name": kind, "color": color}
    if emission > 0:  # a glow of the material's own colour, at that strength
        c = color.lstrip("#")
        material["emission"] = [round(int(c[i:i + 2], 16) / 255 * emission, 3) for i in (0, 2, 4)] + [1]
    return {"type": "MeshRenderer", "mesh": kind, "materials": [material]}


def box(size, center=(0, 0, 0), trigger=True):
    return {"type": "BoxCollider", "size": list(size), "center": list(center), "isTrigger": trigger}


def world_text(text, size=1.0, color="#ffffff"):
    return {"type": "WorldText", "text": text, "characterSize": size, "fontSize": 64, "color": color,
            "faceCamera": True}


def particles(duration=1.0, color="#ffffff", burst=24, speed=4.0, size=0.25, loop=False, play=False,
              lifetime=0.8, gravity=0.5):
    return {"type": "ParticleSystem", "duration": duration, "loop": loop, "playOnAwake": play,
            "startColor": color, "burstCount": burst, "startSpeed": speed, "startSize": size,
            "startLifetime": lifetime, "gravityModifier": gravity}


def template(name, root):
    write("templates/%s.json" % name, {"objects": [root]})


# ---------------------------------------------------------------------------------------------------
# Effects, popups, bullets, enemies

def effects():
    template("effects/HitEffect", obj("HitEffect", comps=[particles(0.4, "#ffe066", 10, 3.0, 0.15, play=True,
                                                                    lifetime=0.3)]))
    template("effects/MuzzleFlash", obj("MuzzleFlash", comps=[particles(0.15, "#fff2a8", 4, 1.0, 0.3, play=True,
                                                                        lifetime=0.12, gravity=0)]))
    template("effects/TextBonus", obj("TextBonus", comps=[
        world_text("+0", 0.9, "#ffd23f"),
        {"type": "TextBonus", "coinText": "@TextBonus", "scaleFactor": [1.4, 1.4, 1.4], "scaleTime": 0.3,
         "ease": "OutBack", "positionOnY": 3.5, "posTime": 1.0, "scale2Factor": [0, 0, 0],
         "scale2Time": 0.6, "ease2": "InBack"}]))
    template("Bullet", obj("Bullet", layer=BULLETS, comps=[
        mesh("sphere", "#ffe14d", 0.8),
        {"type": "SphereCollider", "radius": 0.18, "isTrigger": True},
        {"type": "Rigidbody"},
        {"type": "ProjectileMover", "speed": 26, "hitOffset": 0.1, "destroyRange": 42,
         "hit": "effects/HitEffect", "flash": "effects/MuzzleFlash"},
        {"type": "Damage"}], scale=[0.6, 0.6, 1.4]))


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


# ---------------------------------------------------------------------------------------------------
# Road chunks

def road_base(name, length=CHUNK, extra=()):
    """A piece of road with its kerbs. The scenery beside the road belongs to the game scene, so that the
    many chunk templates stay small and quick to load."""
    children = [
        obj("Road", pos=(0, -0.25, length / 2), comps=[mesh("box", "#5c6b7a")], scale=[ROAD_WIDTH, 0.5, length]),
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


def chunk_enemies(count, x=0.0, tag=None):
    name = "chunks/Enemies_%d%s" % (count, "_" + tag if tag else "")
    spawner = obj("EnemyGroup", pos=(x, 0, 20), comps=[
        {"type": "EnemySpwaner", "spwanCount": count, "enemyParent": "@SpawnPoint",
         "enemies": ["enemies/Enemy%d" % i for i in range(5)]},
    ], children=[obj("SpawnPoint", rot=(0, 180, 0))])
    template(name, road_base("Enemies", extra=[spawner]))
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
    barrier = obj("StopBarrier", pos=(0, 0, 15), layer=GATES, comps=[
        box((ROAD_WIDTH, 2, 0.5), (0, 1, 0)), {"type": "StopBullets"}], children=[
        obj("Bar", pos=(0, 1, 0), comps=[mesh("box", "#e8413a", 0.4)], scale=[ROAD_WIDTH, 0.3, 0.3])])
    template(name, road_base("Stop", extra=[barrier]))
    return name


def chunk_plain():
    name = "chunks/Plain"
    template(name, road_base("Plain"))
    return name


def chunk_finish():
    confetti = [obj("Confetti%d" % i, id="Confetti%d" % i, pos=(x, 0.5, 9),
                    comps=[particles(1.5, c, 60, 9.0, 0.22, lifetime=1.4, gravity=0.8)])
                for i, (x, c) in enumerate([(-3.5, "#ff4f8b"), (3.5, "#4fd0ff"), (0, "#ffd23f")])]
    finish = obj("FinishLine", pos=(0, 0, 9), layer=FINISH, id="FinishLineObj", comps=[
        box((ROAD_WIDTH, 3, 0.2), (0, 1.5, 0)),
        {"type": "FinishLine", "confettis": ["@Confetti0", "@Confetti1", "@Confetti2"], "col": "@FinishLineObj"},
    ], children=[obj("Stripe", pos=(0, 0.02, 0), comps=[mesh("box", "#ffffff")], scale=[ROAD_WIDTH, 0.05, 0.8])])
    roll = obj("RollZone", pos=(0, 0, 6), layer=STOP, comps=[box((ROAD_WIDTH, 3, 0.6), (0, 1.5, 0))])
    gate_obj = obj("FinishDoor", pos=(0, 0, 3), layer=GATES, comps=[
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
    platform = obj("FinishPlatform", pos=(0, -0.2, 20), comps=[mesh("box", "#ffd23f")], scale=[ROAD_WIDTH + 2, 0.4, 12])
    template("chunks/Finish", road_base("Finish", length=CHUNK, extra=confetti + [finish, roll, gate_obj, platform]))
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
    seqs = [
        [P, L, items_easy, e(2, 0.0), P],                                      # 0: one gate, two enemies
        [P, g(2, 4), items_easy, e(3, 0.0), P],                                # 1: choose the better gate
        [P, g(3, 5), e(3, 0.0), items_mid, e(3, 1.5, "r"), P],                 # 2
        [P, g(4, 2), items_mid, e(4, 0.0), doors_fixed, e(3, -1.5, "l")],      # 3: first door pair
        [P, g(5, 3), e(3, 0.0), items_mid, g(6, 10), e(4, 0.0), P],            # 4: a "?" gate
        [P, R, e(3, 0.0), items_hard, g(10, 7), e(5, 0.0), stop],              # 5: a stop barrier at the end
        [P, g(4, 6), e(4, 0.0), doors_random, items_mid, e(4, 1.5, "r"), P],   # 6..: the pool
        [P, g(7, 3), items_hard, e(5, 0.0), g(2, 6), e(4, -1.5, "l"), P],
        [P, g(10, 5), e(3, 0.0), items_mid, e(4, 1.5, "r"), doors_random, e(4, 0.0)],
        [P, g(6, 2), items_hard, e(4, 0.0), g(3, 7), e(5, 0.0), stop],
        [P, g(5, 7), e(4, 0.0), doors_fixed, items_mid, e(5, -1.5, "l"), P],
        [P, g(3, 6), e(3, 0.0), g(7, 4), items_hard, e(5, 0.0), doors_random, e(4, 1.5, "r")],
    ]
    return [{"chunks": s} for s in seqs], chunk_finish()


# ---------------------------------------------------------------------------------------------------
# The game scene

def rect(size=(100, 100), amin=(0.5, 0.5), amax=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "sizeDelta": list(size)}


def ui(name, pos=(0, 0), comps=(), children=(), size=(100, 100), id=None, full=False, active=None):
    o = {"name": name, "transform": {"position": [pos[0], pos[1], 0]}}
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


def label(name, t, pos, size=36, box_=(400, 60), color="#ffffff", id=None):
    return ui(name, pos, [text(t, size, color)], size=box_, id=id)


def btn(name, caption, pos, calls, color="#2fbf4f", box_=(300, 90), extra=(), id=None):
    return ui(name, pos, [image(color, "button"), button(*calls)] + list(extra),
              [label(name + " Label", caption, (0, 0), 40, box_, id=name + "Label")], size=box_, id=id)


def screen(name, children, id):
    return {"name": name, "id": id, "transform": {},
            "components": [rect((0, 0), (0, 0), (1, 1)),
                           {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}],
            "children": children}


def posanim(come, out, start, t=0.6):
    return {"type": "PositionAnimation", "positionCome": list(come), "timeCome": t, "easeCome": "OutBack",
            "positionOut": list(out), "timeOut": 0.4, "easeOut": "InBack", "onStart": list(start)}


POPUP = {"type": "PopUpAnimations", "ease": "OutBack"}


def coins(name, id):
    return ui(name, (150, 420), [text("0", 36, "#ffd23f", "MiddleRight")], size=(200, 50), id=id)


def coin_icon(pos, id=None):
    return ui("CoinIcon", pos, [image("#ffd23f", "coin")], size=(44, 44), id=id)


def level_counter(i, x):
    n = "LevelDot%d" % i
    return ui(n, (x, 0), [{"type": "LevelCounter", "multiplayer": i, "levelCol": "@%sCol" % n,
                           "levelGift": "@%sGift" % n, "levelText1": "@%sText" % n}], [
        ui(n + "Col", (0, 0), [image("#ffffff" if i == 1 else "#9aa6b2", "dot")], size=(56, 56), id=n + "Col"),
        ui(n + "Gift", (0, 0), [image("#ff6b6b", "gift")], size=(56, 56), id=n + "Gift"),
        ui(n + "Text", (0, 0), [text("", 28, "#1d2a4a")], size=(56, 56), id=n + "Text"),
    ], size=(56, 56))


def scenery(length=330.0):
    """Trees on both sides of the road, far enough to line the longest level and its finish."""
    trees = []
    for k in range(int(length // 10)):
        z = 5 + k * 10
        trees.append(obj("Tree", pos=(-7 - (k % 2) * 2, 0, z), comps=[mesh("tree", "#3c9a4a")], scale=1.5))
        trees.append(obj("Tree", pos=(7 + ((k + 1) % 2) * 2, 0, z + 5), comps=[mesh("tree", "#3c9a4a")], scale=1.5))
    # The road behind the start line, so the camera behind the squad looks at road, not sky.
    approach = obj("Approach", pos=(0, -0.25, -12), comps=[mesh("box", "#5c6b7a")], scale=[ROAD_WIDTH, 0.5, 24])
    return obj("Scenery", children=trees + [approach])


def game_scene(sequences, finish):
    menu = screen("MenuScreen", [
        label("Title", "小队冲锋", (0, 220), 72, (500, 120)),
        label("Subtitle", "拖动手指左右移动", (0, 140), 30, (500, 50), color="#dfe8f0"),
        coin_icon((25, 420)), coins("MenuCoins", "menuCoins"),
        ui("LevelDots", (0, 40), children=[level_counter(i, -140 + (i - 1) * 70) for i in range(1, 6)],
           size=(400, 60)),
        btn("StartButton", "开始游戏", (0, -200), [call("SetGame")]),
        btn("SettingsButton", "设置", (200, 350), [call("SetSettings")], color="#3f7fbf", box_=(110, 60)),
    ], "menuScreen")
    game = screen("GameScreen", [
        coin_icon((25, 420), id="GameCoinIcon"), coins("GameCoins", "gameCoins"),
        label("LevelTitle", "等级", (-190, 420), 30, (100, 50)),
        label("LevelText", "1", (-120, 420), 36, (60, 50), id="levelText"),
        ui("ProgressBar", (0, 360), [image("#00000080", "bar"),
                                     {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0,
                                      "fillImage": "@ProgressFill"}],
           [ui("ProgressFill", (0, 0), [{"type": "Image", "sprite": "bar", "color": "#4fd0ff", "fillAmount": 0}],
               size=(360, 20))], size=(360, 20), id="progressBar"),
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
                                  "time": 0.15, "ease": "OutQuad"}], size=(10, 10)),
    ], "gameScreen")
    levelcomplete = screen("LevelCompleteScreen", [
        coin_icon((25, 420)), coins("LevelCompleteCoins", "levelCompleteCoins"),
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
                                      posanim((0, -270), (0, -900), (0, -900))],
           [label("ClaimLabel", "普通收集", (0, 0), 40, (320, 90), id="ClaimLabel")], size=(320, 90)),
    ], "levelCompleteScreen")
    gameover = screen("GameOverScreen", [
        coin_icon((25, 420)), coins("GameOverCoins", "gameOverCoins"),
        ui("You Lose Title", (0, 900), [text("失败了!", 64, "#ff5a5a"), posanim((0, 260), (0, 900), (0, 900))],
           size=(500, 100)),
        ui("EarnDetail", (0, 20), [image("#3a1d1d", "panel"), POPUP], [
            label("EarnDetailLabel", "本关收入作废", (0, 50), 34, (360, 50)),
            label("LostCoins", "0", (0, -20), 52, (360, 64), color="#ff8a2f", id="LostCoins"),
        ], size=(420, 220)),
        ui("GameLose", (0, 0), [{"type": "GameLose", "coinsText": "@LostCoins"}], size=(10, 10)),
        ui("Retry Btn", (0, -900), [image("#ff8a2f", "button"),
                                    button(call("LoseCoins", "GameLose", "@GameLose"), call("RetryButtonCallback")),
                                    posanim((0, -260), (0, -900), (0, -900))],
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
            btn("CloseButton", "关闭", (0, -140), [call("CloseSettings")], color="#ff5a5a", box_=(220, 80)),
        ], size=(440, 420)),
    ], "settingsScreen")

    def giftbox(i, x):
        return ui("GiftBox%d" % i, (x, 40), [image("#c0392b", "chest"),
                                             {"type": "GiftBoxAnimations", "rotationZ": 8, "rotationTime": 0.35,
                                              "ease": "InOutSine"}], size=(120, 120))

    gift = screen("GiftScreen", [
        coin_icon((25, 420)), coins("GiftCoins", "giftCoins"),
        ui("GiftPopUp", (0, 0), [image("#1d2a4a", "panel"), POPUP], [
            label("GiftTitle", "幸运礼物", (0, 200), 52, (400, 70)),
            giftbox(1, -140), giftbox(2, 0), giftbox(3, 140),
            btn("ContinueButton", "继续", (0, -200), [call("ContinueButtonCallback")], box_=(260, 80)),
        ], size=(480, 560)),
    ], "giftScreen")

    canvas = {"name": "Canvas", "transform": {},
              "components": [{"type": "Canvas", "referenceWidth": 540, "referenceHeight": 960}, rect((540, 960))],
              "children": [menu, game, levelcomplete, gameover, settings, gift]}

    def sound(name, clip=None, t="Sound", volume=1.0, pitch=1.0):
        return {"name": name, "audioType": t, "Clip": clip or name, "volume": volume, "pitch": pitch}

    names = ["Key", "Bonus", "GiftOpen", "EnemyDead", "Explosion", "FinishFireworks", "Crowd", "Upgrade",
             "Gift", "Door", "Start", "LevelComplete", "GameOver"]
    catalogue = [sound(n) for n in names] + [sound("Shoot", volume=0.5)]

    muzzles = [obj("ShootPoint%d" % (i + 1), pos=(x, 1.0, 0.9))
               for i, x in enumerate([0.0, -0.22, 0.22, -0.44, 0.44, -0.66, 0.66])]
    characters = [obj("Character%d" % (i + 1), comps=[mesh("character", "#3f8cff"), {"type": "Animator"}])
                  for i in range(8)]
    player = obj("Player", tag="Player", layer=PLAYER, comps=[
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
                     children=characters)] + muzzles)

    objects = [
        obj("Main Camera", pos=(0, 9, -10), rot=(30, 0, 0), tag="MainCamera", comps=[
            {"type": "Camera", "fieldOfView": 60, "backgroundColor": "#7ec8f0", "farClip": 200},
            {"type": "CameraFollow", "targetName": "Player", "offset": [0, 9, -10], "followX": 0.5,
             "smoothing": 8}]),
        obj("Directional Light", rot=(50, -30, 0), comps=[{"type": "Light", "intensity": 1.0}]),
        obj("Environment", comps=[{"type": "RenderEnvironment", "settings": {
            "fog": True, "fogColor": "#7ec8f0", "fogStart": 40, "fogEnd": 110, "ambientColor": "#8090a0"}}]),
        obj("Audio_Manager", comps=[{"type": "Audio_Manager", "sounds": catalogue}]),
        obj("UIManager", comps=[{"type": "UIManager",
                                 "MENU": "@menuScreen", "GAME": "@gameScreen", "LEVELCOMPLETE": "@levelCompleteScreen",
                                 "GIFT": "@giftScreen", "GAMEOVER": "@gameOverScreen", "SETTINGS": "@settingsScreen",
                                 "menuCoinsText": "@menuCoins", "gameCoinsText": "@gameCoins",
                                 "levelCompleteCoinsText": "@levelCompleteCoins", "giftUICoins": "@giftCoins",
                                 "gamOverCoinsText": "@gameOverCoins", "progressBar": "@progressBar",
                                 "levelText": "@levelText", "keySounds": "Key", "startSound": "Start",
                                 "levelCompleteSounds": "LevelComplete", "gameOverSound": "GameOver"}]),
        obj("SlideInput", comps=[{"type": "SlideInput", "slideCoefficient": [1, 1],
                                  "onMouseDown": [call("StoreClickedPosition", "PlayerController", "@Player")],
                                  "onMouseDrag": [call("GetSlideValue", "PlayerController", "@Player")]}]),
        obj("RoadManager", comps=[{"type": "RoadManager", "finishChunk": finish, "levelSequences": sequences}]),
        obj("BulletParent"),
        scenery(),
        player,
        canvas,
    ]
    write("scenes/Game.json", {"objects": objects})


def main():
    effects()
    enemies()
    sequences, finish = levels()
    game_scene(sequences, finish)


if __name__ == "__main__":
    main()
