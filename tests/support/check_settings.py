#!/usr/bin/env python3
"""Checks a settings database left by a game that was killed, for tests/cli/killed_at_random.sh.

    check_settings.py DATABASE ASSET_DIR

The file must open and pass PRAGMA integrity_check. Every row of the settings table must be a key the game
writes, holding a 32-bit integer in the range the game gives it; the other tables must be the text tables
of the local host. The game flushes the writes of a frame in one transaction, so values written in the
same frame must agree with each other: an upgrade writes its level, its next price and the bullet damage
together; a won level writes the level, the level counter, the theme index and the enemies' hit points
together; a purchase writes the character and the selection together. The limits (the upgrade cap, the
cycle length, the hit point caps, the characters) are read from the shipped scenes.

On success prints "LEVEL n" and "ACCOUNT id" (an empty id when the login has not been recorded yet) and
exits 0; on a fault prints one line per fault and exits 1. A database that does not exist prints
"MISSING" and exits 0: the game may be killed before it has made one.
"""
import json
import os
import sqlite3
import sys

# Constants of the code (not data): UIManager::FixingVariables starts both prices at 300 and the damage
# at 1; UpgradePanel::kPriceStep raises a price by 100 per level; the theme index counts five themes.
kFirstPrice = 300
kPriceStep = 100
kThemes = 5
kInt32 = (-2**31, 2**31 - 1)
# Text tables that the local host (and analytics, when configured) create in the same file.
kTextTables = {"local_host_account", "local_host_orders", "local_host_archives", "local_host_redeem_codes",
               "local_host_redeemed", "local_host_blocked_words", "analytics_config", "analytics_events"}


def objects(node):
    if isinstance(node, dict):
        yield node
        for v in node.values():
            yield from objects(v)
    elif isinstance(node, list):
        for v in node:
            yield from objects(v)


def component(scene, type_name):
    for o in objects(scene):
        for c in o.get("components", []) if isinstance(o.get("components"), list) else []:
            if c.get("type") == type_name:
                return c
    raise SystemExit(f"check_settings: no {type_name} in the scene")


def named(scene, name):
    for o in objects(scene):
        if o.get("name") == name and "components" in o:
            return o
    raise SystemExit(f"check_settings: no object {name} in the scene")


def slider_max(scene, panel_type):
    prog = component(scene, panel_type)["prog"].lstrip("@")
    for c in named(scene, prog)["components"]:
        if c.get("type") == "Slider":
            return int(c["maxValue"])
    raise SystemExit(f"check_settings: {prog} has no Slider")


def main():
    if len(sys.argv) != 3:
        print("usage: check_settings.py DATABASE ASSET_DIR", file=sys.stderr)
        return 2
    path, assets = sys.argv[1], sys.argv[2]
    with open(os.path.join(assets, "scenes", "Game.json"), encoding="utf-8") as f:
        game = json.load(f)
    with open(os.path.join(assets, "scenes", "Shop.json"), encoding="utf-8") as f:
        shop = json.load(f)
    detection = component(game, "PlayerDetection")
    cycle = int(detection["changeAfterLevel"]) + 1
    # Each hit point key grows by its step once per cycle while it is at most its cap (PlayerDetection).
    hit_points = [("ENEMYHEALTHPOINTKEY", 10, int(detection["maxEHP"])),
                  ("FLYENEMYHEALTHPOINTKEY", 20, int(detection["maxxFEHP"])),
                  ("BIGENEMYHEALTHPOINTKEY", 50, int(detection["MaxBEHP"]))]
    bullet_cap = slider_max(game, "BulletsUpgradeSys")
    gun_cap = slider_max(game, "GunsUpgradeSys")
    characters = component(shop, "CharacterShop")["characters"]
    bought = {c["name"] for c in characters if c["price"] > 0}

    if not os.path.exists(path):
        print("MISSING")
        return 0
    faults = []
    try:
        db = sqlite3.connect(f"file:{path}?mode=rw", uri=True)
        verdict = [r[0] for r in db.execute("PRAGMA integrity_check")]
        if verdict != ["ok"]:
            faults.append("integrity_check: " + " | ".join(map(str, verdict)))
        tables = {r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
        rows = db.execute("SELECT key, typeof(value), value FROM settings").fetchall() if "settings" in tables else []
        account = db.execute("SELECT value FROM local_host_account WHERE key = 'id'").fetchall() \
            if "local_host_account" in tables else []
        db.close()
    except sqlite3.Error as e:
        print(f"the database does not open: {e}")
        return 1
    for t in sorted(tables - kTextTables - {"settings"}):
        faults.append(f"a table the game never makes: {t}")

    # Ranges per key: (lowest, highest); None is open-ended.
    ranges = {"COINS": (0, None), "LEVELCOINS": (0, None), "LEVEL": (0, None), "SOUNDS": (0, 1), "SHOCK": (0, 1),
              "BULLETLEVEL": (0, bullet_cap), "WEAOPNLEVEL": (0, gun_cap),
              "BULLETSUPGRADECOINS": (kFirstPrice, None), "WEAOPNSUPGRADECOINS": (kFirstPrice, None),
              "BULLETDAMAGE": (1, None), "LEVELCOUNTER": (0, cycle - 1), "INDEXCOUNT": (0, kThemes),
              "ITEMSELECTED": (0, len(characters) - 1), "Logo": (0, 1)}
    for key, _, cap in hit_points:
        ranges[key] = (0, None)
    for name in bought:
        ranges[name] = (1, 1)
    v = {}
    for key, kind, value in rows:
        if key not in ranges:
            faults.append(f"a key the game never writes: {key!r} = {value!r}")
            continue
        if kind != "integer" or not kInt32[0] <= value <= kInt32[1]:
            faults.append(f"{key}: {value!r} ({kind}) is not a 32-bit integer")
            continue
        low, high = ranges[key]
        if value < low or (high is not None and value > high):
            faults.append(f"{key}: {value} is outside {low}..{'' if high is None else high}")
        v[key] = value
    get = lambda k: v.get(k, 0)  # a key never written reads 0, as in the game

    # The first frame of the game scene writes these together (UIManager::FixingVariables).
    fixed = ["BULLETDAMAGE", "BULLETSUPGRADECOINS", "WEAOPNSUPGRADECOINS", "LEVELCOINS"]
    if v and any(k not in v for k in fixed):
        faults.append(f"part of the first frame's writes: {sorted(k for k in fixed if k in v)} of {fixed}")
    if all(k in v for k in fixed):
        # An upgrade: its level, its next price and the damage, in one frame.
        for level_key, price_key in (("BULLETLEVEL", "BULLETSUPGRADECOINS"), ("WEAOPNLEVEL", "WEAOPNSUPGRADECOINS")):
            if get(price_key) != kFirstPrice + kPriceStep * get(level_key):
                faults.append(f"{price_key} {get(price_key)} does not go with {level_key} {get(level_key)}")
        if get("BULLETDAMAGE") != 1 + get("BULLETLEVEL") + get("WEAOPNLEVEL"):
            faults.append(f"BULLETDAMAGE {get('BULLETDAMAGE')} is not 1 + BULLETLEVEL {get('BULLETLEVEL')}"
                          f" + WEAOPNLEVEL {get('WEAOPNLEVEL')}")

    # A won level: the level, the counter within the cycle and, at the end of a cycle, the theme index and
    # the hit points, in one frame. From an empty database every level is a win of the bot's.
    level, counter = get("LEVEL"), get("LEVELCOUNTER")
    if (level - counter) % cycle != 0 or level < counter:
        faults.append(f"LEVEL {level} does not go with LEVELCOUNTER {counter} (cycles of {cycle})")
    else:
        cycles = (level - counter) // cycle
        for key, step, cap in hit_points:
            want = step * min(cycles, cap // step + 1)
            if get(key) != want:
                faults.append(f"{key} {get(key)} after {cycles} cycles, expected {want}")
        index = get("INDEXCOUNT")
        # A 5 is the step past the last theme before the next frame puts it back to 0.
        if index % kThemes != cycles % kThemes:
            faults.append(f"INDEXCOUNT {index} after {cycles} cycles")

    # A purchase: the character and the selection of it, in one frame. The first character is free.
    selected = get("ITEMSELECTED")
    if 0 < selected < len(characters) and get(characters[selected]["name"]) != 1:
        faults.append(f"ITEMSELECTED {selected} ({characters[selected]['name']}) was never bought")

    if faults:
        for fault in faults:
            print(fault)
        print("values: " + " ".join(f"{k}={x}" for k, x in sorted(v.items())))
        return 1
    print(f"LEVEL {level}")
    print(f"ACCOUNT {account[0][0] if account else ''}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
