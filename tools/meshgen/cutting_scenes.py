#!/usr/bin/env python3
"""Writes the data of the two knife-cutting demos (run once; the files are kept in data/):
the shared meshes, materials, item templates, art and sounds in resources/cutting/, and each
game's scene, item list and pictures in games/KnifeChop/ and games/ConveyorChop/."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import cutting_meshes  # noqa: E402

DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../data")
SHARED = "resources/cutting"


def path(rel):
    full = os.path.join(DATA, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


def write_json(rel, value, compact=False):
    with open(path(rel), "w") as f:
        if compact:
            json.dump(value, f, separators=(",", ":"))
        else:
            json.dump(value, f, indent=1)
        f.write("\n")


def asset(rel):
    return {"asset": rel}


def ref(target, type_name=None):
    return {"ref": target + ("/" + type_name if type_name else "")}


def call(target, method, arg=None):
    entry = {"target": target, "method": method}
    if arg is not None:
        entry["arg"] = arg
    return entry


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def obj(name, components=(), children=(), id=None, position=None, rotation=None, scale=None, active=True):
    o = {"name": name}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    t = {}
    if position is not None:
        t["position"] = position
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def ui(name, size, position, components=(), children=(), id=None, anchor=(0.5, 0.5), active=True):
    o = {"name": name, "rect": {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
                                "sizeDelta": list(size), "anchoredPosition": list(position)},
         "components": list(components)}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def image(sprite, raycast=True, color=None):
    fields = {"sprite": asset(sprite)}
    if not raycast:
        fields["raycastTarget"] = False
    if color:
        fields["color"] = color
    return comp("engine.Image", **fields)


# --- shared: materials ------------------------------------------------------------------------

def lambert(color, texture=None):
    m = {"shader": "Lambert", "colors": {"_Color": color}, "cull": "Off"}
    if texture:
        m["textures"] = {"_MainTex": texture}
    return m


# name: (skin colour, inside colour, tag, non-sliceable)
ITEMS = {
    "cucumber": ("#3F8F2EFF", "#D8F2A6FF", "cucumber", False),
    "carrot": ("#FF8A1EFF", "#FFB04DFF", "carrot", False),
    "tomato": ("#E8322AFF", "#F4604AFF", "tomato", False),
    "sausage": ("#C8553DFF", "#F4A48CFF", "sausage", False),
    "bread": ("#C98A3EFF", "#FFF1CFFF", "bread", False),
    "cheese": ("#FFCC33FF", "#FFE27AFF", "cheese", False),
    "watermelon": ("#2E8B3AFF", "#FF4D5EFF", "gift", False),
    "stone": ("#8C8C94FF", None, "stone", True),
}

MATERIALS = {
    "steel": lambert("#DDE3EAFF"),
    "handle": lambert("#8A4B22FF"),
    "floor": lambert("#F3D9B1FF"),
    "leg": lambert("#7A7F8AFF"),
    "pot": lambert("#3D7DD8FF"),
    "default_inside": lambert("#FFF4DDFF"),
    "belt": {"shader": "Custom/UVScroll", "colors": {"_Color": "#FFFFFFFF"},
             "textures": {"_MainTex": SHARED + "/belt.png"}, "floats": {"_Speed": 1.5}},
    "belt_still": lambert("#FFFFFFFF", SHARED + "/belt.png"),
}
for item, (skin, inside, _, _) in ITEMS.items():
    MATERIALS[item + "_skin"] = lambert(skin)
    if inside:
        MATERIALS[item + "_inside"] = lambert("#FFFFFFFF", SHARED + "/" + item + "_inside.png")


def mat(name):
    return asset(SHARED + "/" + name + ".mat")


def mesh(name):
    return asset(SHARED + "/" + name + ".mesh")


def item_template(name, centre, size):
    skin, inside, tag, bad = ITEMS[name]
    components = [
        comp("engine.MeshFilter", sharedMesh=mesh(name)),
        comp("engine.MeshRenderer", sharedMaterial=mat(name + "_skin")),
        comp("engine.BoxCollider", center=centre, size=size),
    ]
    if bad:
        # Its own clang and a wobble when the knife lands on it; it rides on to the end.
        components += [
            comp("engine.AudioSource", clip=asset(SHARED + "/clang.wav"), playOnAwake=False),
            comp("engine.TweenAnimation", animationType="PunchScale", endValueV3=[0.35, 0.35, 0.35], duration=0.4,
                 vibrato=8),
            comp("CuttingGame.NonSliceableItem", _tag=tag,
                 OnCut=[call(ref(name, "AudioSource"), "Play"), call(ref(name, "engine.TweenAnimation"),
                                                                    "RecreateTweenAndPlay")]),
        ]
    else:
        components.append(comp("CuttingGame.SliceableItem", _insideMaterial=mat(name + "_inside"), _tag=tag))
    return {"name": name.capitalize(), "id": name, "components": components}


def inside_art(name, size=128):
    """The cap's picture: the cap's UVs put one mesh unit across the texture, centred."""
    c = [size / 2, size / 2]
    s = size / 128.0
    shapes = {
        "cucumber": [
            {"type": "circle", "center": c, "radius": 31 * s, "fill": "#3F8F2EFF"},
            {"type": "circle", "center": c, "radius": 27 * s, "fill": "#D8F2A6FF"},
            {"type": "circle", "center": c, "radius": 15 * s, "fill": "#EAF9C8FF"},
        ] + [{"type": "ellipse", "center": [c[0] + 10 * s * dx, c[1] + 10 * s * dy], "rx": 2.5 * s, "ry": 4 * s,
              "fill": "#F9FFE8FF"} for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7),
                                                   (0.7, -0.7), (-0.7, -0.7))],
        "carrot": [
            {"type": "circle", "center": c, "radius": 34 * s, "fill": "#FF8A1EFF"},
            {"type": "circle", "center": c, "radius": 18 * s, "fill": "#FFB04DFF"},
            {"type": "circle", "center": c, "radius": 9 * s, "fill": "#FFD08AFF"},
        ],
        "tomato": [
            {"type": "circle", "center": c, "radius": 46 * s, "fill": "#E8322AFF"},
            {"type": "circle", "center": c, "radius": 40 * s, "fill": "#F4604AFF"},
            {"type": "circle", "center": c, "radius": 10 * s, "fill": "#F8A090FF"},
        ] + [{"type": "ellipse", "center": [c[0] + 24 * s * dx, c[1] + 24 * s * dy], "rx": 8 * s, "ry": 8 * s,
              "fill": "#FFD36BFF"} for dx, dy in ((1, 0), (-0.5, 0.87), (-0.5, -0.87))],
        "sausage": [
            {"type": "circle", "center": c, "radius": 26 * s, "fill": "#C8553DFF"},
            {"type": "circle", "center": c, "radius": 23 * s, "fill": "#F4A48CFF"},
        ] + [{"type": "circle", "center": [c[0] + dx * s, c[1] + dy * s], "radius": 2.5 * s, "fill": "#FFFFFFFF"}
             for dx, dy in ((8, 4), (-6, 9), (-9, -5), (5, -10), (0, 0), (12, -3))],
        "bread": [
            {"type": "circle", "center": [c[0] + dx * s, c[1] + dy * s], "radius": r * s, "fill": "#F2DDAAFF"}
            for dx, dy, r in ((10, 8, 6), (-14, -6, 5), (-4, 18, 4), (18, -14, 4), (-20, 14, 3), (2, -20, 5))],
        "cheese": [
            {"type": "circle", "center": [c[0] + dx * s, c[1] + dy * s], "radius": r * s, "fill": "#F2C84BFF"}
            for dx, dy, r in ((8, 6, 7), (-12, -4, 5), (14, -10, 4), (-6, 14, 4))],
        "watermelon": [
            {"type": "circle", "center": c, "radius": 64 * s, "fill": "#2E8B3AFF"},
            {"type": "circle", "center": c, "radius": 58 * s, "fill": "#F4FFE8FF"},
            {"type": "circle", "center": c, "radius": 53 * s, "fill": "#FF4D5EFF"},
        ] + [{"type": "ellipse", "center": [c[0] + 30 * s * dx, c[1] + 30 * s * dy], "rx": 3 * s, "ry": 5 * s,
              "fill": "#2A1A1AFF"} for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7),
                                                   (0.7, -0.7), (-0.7, -0.7), (0.3, 0.1), (-0.2, -0.4))],
    }[name]
    return {"output": SHARED + "/" + name + "_inside.png", "width": size, "height": size,
            "background": ITEMS[name][1], "settings": {"filter": "Bilinear"}, "shapes": shapes}


def shared_art():
    images = [inside_art(name) for name, (_, inside, _, _) in ITEMS.items() if inside]
    images.append({"output": SHARED + "/belt.png", "width": 64, "height": 64, "background": "#4A4F5CFF",
                   "settings": {"filter": "Bilinear", "wrap": "Repeat"},
                   "shapes": [{"type": "rect", "x": 0, "y": 0, "width": 12, "height": 64, "fill": "#6B7283FF"},
                              {"type": "rect", "x": 30, "y": 0, "width": 4, "height": 64, "fill": "#3A3E48FF"}]})
    # A finger pressing and held down: rings round the fingertip.
    images.append({"output": SHARED + "/hint_hold.png", "width": 200, "height": 200, "background": "#00000000",
                   "settings": {"pivot": [0.5, 0.5]},
                   "shapes": [
                       {"type": "ring", "center": [100, 150], "inner": 34, "outer": 42, "fill": "#FFFFFFCC"},
                       {"type": "ring", "center": [100, 150], "inner": 18, "outer": 24, "fill": "#FFFFFFEE"},
                       {"type": "roundrect", "x": 84, "y": 40, "width": 32, "height": 120, "radius": 16,
                        "fill": "#FFD9B8FF", "stroke": "#8A5A3CFF", "strokeWidth": 5},
                       {"type": "roundrect", "x": 58, "y": 10, "width": 90, "height": 80, "radius": 30,
                        "fill": "#FFD9B8FF", "stroke": "#8A5A3CFF", "strokeWidth": 5}]})
    images.append({"output": SHARED + "/done_star.png", "width": 320, "height": 320, "background": "#00000000",
                   "settings": {"pivot": [0.5, 0.5]},
                   "shapes": [
                       {"type": "circle", "center": [160, 160], "radius": 150, "fill": "#FFFFFFDD"},
                       {"type": "star", "center": [160, 168], "outer": 120, "inner": 55, "fill": "#FFD23FFF",
                        "stroke": "#E08A00FF", "strokeWidth": 8},
                       {"type": "circle", "center": [130, 180], "radius": 10, "fill": "#5A3A1AFF"},
                       {"type": "circle", "center": [190, 180], "radius": 10, "fill": "#5A3A1AFF"},
                       {"type": "line", "points": [[128, 140], [145, 128], [160, 125], [175, 128], [192, 140]],
                        "width": 8, "stroke": "#5A3A1AFF"}]})
    images.append({"output": SHARED + "/done_backdrop.png", "width": 16, "height": 16, "background": "#FFFFFFFF"})
    return {"images": images}


def tone(out, duration, parts):
    return {"output": out, "duration": duration, "rate": 44100, "parts": parts}


def shared_sounds():
    return {"sounds": [
        tone(SHARED + "/chop.wav", 0.18, [
            {"wave": "noise", "start": 0, "length": 0.12, "volume": 0.35, "attack": 0.001, "release": 0.1, "seed": 11},
            {"wave": "sine", "freq": 220, "freqEnd": 110, "start": 0, "length": 0.12, "volume": 0.3,
             "attack": 0.001, "release": 0.1}]),
        tone(SHARED + "/clang.wav", 0.5, [
            {"wave": "triangle", "freq": 900, "freqEnd": 860, "start": 0, "length": 0.45, "volume": 0.3,
             "attack": 0.001, "release": 0.4},
            {"wave": "sine", "freq": 1370, "start": 0, "length": 0.3, "volume": 0.15, "attack": 0.001,
             "release": 0.25}]),
        tone(SHARED + "/sparkle.wav", 0.6, [
            {"wave": "sine", "freq": f, "start": 0.08 * i, "length": 0.2, "volume": 0.25, "attack": 0.005,
             "release": 0.15} for i, f in enumerate((1046, 1318, 1568, 2093))]),
        tone(SHARED + "/sparkle2.wav", 0.6, [
            {"wave": "triangle", "freq": f, "start": 0.1 * i, "length": 0.25, "volume": 0.25, "attack": 0.005,
             "release": 0.2} for i, f in enumerate((784, 988, 1175))]),
        tone(SHARED + "/bonk.wav", 0.45, [
            {"wave": "square", "freq": 180, "freqEnd": 90, "start": 0, "length": 0.4, "volume": 0.2,
             "attack": 0.002, "release": 0.3}]),
        tone(SHARED + "/bonk2.wav", 0.45, [
            {"wave": "saw", "freq": 240, "freqEnd": 120, "start": 0, "length": 0.35, "volume": 0.18,
             "attack": 0.002, "release": 0.3}]),
        tone(SHARED + "/cheer.wav", 1.0, [
            {"wave": "sine", "freq": f, "start": 0.12 * i, "length": 0.4, "volume": 0.25, "attack": 0.01,
             "release": 0.3} for i, f in enumerate((523, 659, 784, 1046))]),
    ]}


def write_shared():
    sizes = cutting_meshes.build(os.path.dirname(path(SHARED + "/belt.mesh")))
    for name, m in MATERIALS.items():
        write_json(SHARED + "/" + name + ".mat", m, compact=True)
    for name in ITEMS:
        centre, size = sizes[name]
        write_json(SHARED + "/" + name + ".template", item_template(name, centre, size))
    write_json(SHARED + "/cutting.art.json", shared_art())
    write_json(SHARED + "/cutting.sound.json", shared_sounds())


# --- scenes -------------------------------------------------------------------------------------

def common_objects(background):
    return [
        obj("EventSystem", [comp("engine.EventSystem"), comp("engine.PointerInputModule")]),
        obj("Sun", [comp("engine.Light", type="Directional", color="#FFFFFFFF", intensity=1.0)], rotation=[50, 40, 0]),
        obj("Main Camera", [comp("engine.Camera", orthographic=False, fieldOfView=45, clearFlags="SolidColor",
                                 backgroundColor=background, nearClipPlane=0.3, farClipPlane=100)],
            id="cam", position=[-3.4, 3.3, -6.4], rotation=[24, 28, 0]),
        obj("Logger", [comp("YolBase.GameUtils.Scripts.ComponentLogger")], id="logger"),
    ]


def kitchen(belt_material, belt_components=()):
    """Two belts with a pot in the gap under the knife at x = 0; a cut item falls into the pot."""
    objects = [
        obj("Floor", [comp("engine.MeshFilter", sharedMesh=mesh("block")),
                      comp("engine.MeshRenderer", sharedMaterial=mat("floor"))],
            position=[0, -1.4, 10], scale=[60, 0.2, 30]),
        obj("Belt In", [comp("engine.MeshFilter", sharedMesh=mesh("belt")),
                        comp("engine.MeshRenderer", sharedMaterial=mat(belt_material))] + list(belt_components),
            id="beltin", position=[-4.9, -0.08, 0]),
        obj("Belt Out", [comp("engine.MeshFilter", sharedMesh=mesh("belt")),
                         comp("engine.MeshRenderer", sharedMaterial=mat("belt"))], position=[4.9, -0.08, 0]),
        obj("Pot", [comp("engine.MeshFilter", sharedMesh=asset("resources/kitchen3d/bowl.obj")),
                    comp("engine.MeshRenderer", sharedMaterial=mat("pot"))],
            position=[0, -1.3, 0], scale=[1.9, 3.4, 1.9]),
        # Whatever falls into the pot is gone; so is whatever rides off the end.
        obj("Pot Catcher", [comp("engine.BoxCollider", isTrigger=True, size=[1.6, 0.8, 1.6]),
                            comp("engine.Rigidbody", isKinematic=True, useGravity=False),
                            comp("CuttingGame.Destroyer")], position=[0, -0.95, 0]),
        obj("End Catcher", [comp("engine.BoxCollider", isTrigger=True, size=[0.5, 4, 4]),
                            comp("engine.Rigidbody", isKinematic=True, useGravity=False),
                            comp("CuttingGame.Destroyer")], position=[7.5, 0.5, 0]),
    ]
    for x in (-8.0, -1.4, 1.4, 8.0):
        for z in (-0.7, 0.7):
            objects.append(obj("Leg", [comp("engine.MeshFilter", sharedMesh=mesh("block")),
                                       comp("engine.MeshRenderer", sharedMaterial=mat("leg"))],
                               position=[x, -0.73, z], scale=[0.22, 1.14, 0.22]))
    return objects


def supply(items_file, spawn_x=-7.5):
    return [
        obj("Carrier", [comp("CuttingGame.MovingParent", _movementSpeed=1.5)], id="carrier", rotation=[0, 90, 0]),
        # The supply starts once the scene has settled (a still tween's end).
        obj("Spawner", [comp("CuttingGame.ItemSpawner", _itemContainer=asset(items_file), _probabilityItemChances=15,
                             _movingParent=ref("carrier", "Transform"), _distanceBetweenObjects=2.3),
                        comp("engine.TweenAnimation", animationType="Move", isRelative=True, endValueV3=[0, 0, 0],
                             duration=0.3, autoPlay=True, hasOnComplete=True,
                             onComplete=[call(ref("spawner", "CuttingGame.ItemSpawner"), "StartSpawning")])],
            id="spawner", position=[spawn_x, 0, 0]),
    ]


def knife(blade_fields, extra_components=(), on_item_cut=(), on_bad=()):
    fields = {"_bladeController": ref("knife", "CuttingGame.BladeController"),
              "CapMaterial": mat("default_inside"),
              "OnItemCut": list(on_item_cut),
              "OnNonSlicibleItemCut": list(on_bad)}
    fields.update(blade_fields)
    return obj("Knife", [
        comp("engine.MeshFilter", sharedMesh=mesh("knife_chef")),
        comp("engine.MeshRenderer", sharedMaterials=[mat("steel"), mat("handle")]),
        comp("CuttingGame.BladeController", _blade=ref("knife", "CuttingGame.Blade"),
             _downTweensAnimation=ref("knife", "engine.TweenAnimation"),
             OnCuttingStart=[call(ref("knife", "engine.TweenAnimation"), "RecreateTweenAndPlay"),
                             call(ref("holdhint"), "SetActive", False)]),
        comp("CuttingGame.Blade", **fields),
        # The down stroke and back: its start asks for the chop, its end chops again while held.
        comp("engine.TweenAnimation", animationType="LocalMove", endValueV3=[0, 0.95, 0], duration=0.13, loops=2,
             loopType="Yoyo", ease="InQuad", hasOnStart=True,
             onStart=[call(ref("knife", "CuttingGame.BladeController"), "Cut")], hasOnComplete=True,
             onComplete=[call(ref("knife", "CuttingGame.BladeController"), "OnBladeUp")]),
    ] + list(extra_components), id="knife", position=[0, 2.2, 0], rotation=[90, 0, 0])


def sound(id, clip):
    return obj(id, [comp("engine.AudioSource", clip=asset(clip), playOnAwake=False)], id=id)


def canvas(children, done_log, extra_done=()):
    back = ui("Back Button", (120, 120), (90, -80), [
        image("resources/menus/btn_back.png"),
        comp("engine.Button", onClick=[call(ref("canvas", "Zavrin.Modules.SystemBack.Scripts.SystemBackButton"),
                                            "OnBackButtonClicked")])], anchor=(0, 1))
    hint = ui("Hold Hint", (170, 170), (0, -60), [
        image(SHARED + "/hint_hold.png", raycast=False),
        comp("engine.TweenAnimation", animationType="Scale", uniformScale=True, endValueFloat=1.15, duration=0.5,
             loops=-1, loopType="Yoyo", ease="InOutSine", autoPlay=True)], id="holdhint")
    done = ui("Done Panel", (0, 0), (0, 0), [], [
        ui("Veil", (2400, 1400), (0, 0), [image(SHARED + "/done_backdrop.png", raycast=False, color="#FFF3C466")]),
        ui("Star", (320, 320), (0, 20), [
            image(SHARED + "/done_star.png", raycast=False),
            comp("engine.TweenAnimation", animationType="Scale", uniformScale=True, endValueFloat=1.1, duration=0.6,
                 loops=-1, loopType="Yoyo", ease="InOutSine", autoPlay=True)]),
    ], id="done", active=False)
    return {"name": "Canvas", "id": "canvas",
            "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "sizeDelta": [0, 0],
                     "anchoredPosition": [0, 0]},
            "components": [comp("engine.Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=10),
                           comp("engine.CanvasScaler", uiScaleMode="ScaleWithScreenSize",
                                referenceResolution=[1280, 720], matchWidthOrHeight=0.5),
                           comp("engine.GraphicRaycaster"),
                           comp("Zavrin.Modules.SystemBack.Scripts.SystemBackButton")],
            "children": [hint, done] + list(children) + [back]}


def counter(target, done_log):
    return obj("Cut Counter", [comp("YolBase.GameUtils.Scripts.Counter", targetValue=target, onValueReachedEvents=[
        {"value": target, "onValueReached": [call(ref("done"), "SetActive", True),
                                             call(ref("snd_cheer", "AudioSource"), "Play"),
                                             call(ref("logger", "YolBase.GameUtils.Scripts.ComponentLogger"),
                                                  "Log", done_log)]}])], id="counter")


def count_cut():
    return call(ref("counter", "YolBase.GameUtils.Scripts.Counter"), "IncreaseValueBy", 1)


def knife_chop():
    game = "games/KnifeChop"
    write_json(game + "/KnifeChop.items", {
        "ItemTemplates": [asset(SHARED + "/" + n + ".template")
                          for n in ("cucumber", "carrot", "tomato", "stone", "sausage", "bread", "cheese")],
        "ProbabilityItemTemplates": [asset(SHARED + "/watermelon.template")]})
    log = lambda text: call(ref("logger", "YolBase.GameUtils.Scripts.ComponentLogger"), "Log", text)  # noqa: E731
    objects = common_objects("#CFEFFFFF") + kitchen("belt") + supply(game + "/KnifeChop.items") + [
        knife({"_specialItemsEventsSetup": [{"Tag": "gift", "Event": [call(ref("snd_gift", "AudioSource"), "Play"),
                                                                      log("KnifeChop: a gift was cut")]}],
               "_nonSlicibleEventsSetup": [{"Tag": "stone", "Event": [log("KnifeChop: the knife hit a stone")]}]},
              on_item_cut=[call(ref("snd_chop", "AudioSource"), "Play"), count_cut()]),
        obj("Sounds", [], [sound("snd_chop", SHARED + "/chop.wav"), sound("snd_gift", SHARED + "/sparkle.wav"),
                           sound("snd_cheer", SHARED + "/cheer.wav")]),
        counter(6, "KnifeChop: all cut"),
        canvas([], "KnifeChop: all cut"),
    ]
    write_json(game + "/KnifeChopScene.scene", {"objects": objects})


DIGIT_COLOURS = ["#FF5A5AFF", "#FF9A3CFF", "#FFD23FFF", "#7BD36BFF", "#3CC7C2FF", "#4A90E2FF", "#9B6BE0FF",
                 "#E06BC4FF", "#FF7F9EFF", "#8BC34AFF"]


def conveyor_art():
    game = "games/ConveyorChop"
    images = []
    for d in range(10):
        images.append({"output": "%s/digit_%d.png" % (game, d), "width": 96, "height": 96,
                       "background": "#00000000", "settings": {"pivot": [0.5, 0.5]},
                       "shapes": [{"type": "circle", "center": [48, 48], "radius": 44, "fill": DIGIT_COLOURS[d],
                                   "stroke": "#FFFFFFFF", "strokeWidth": 5},
                                  {"type": "text", "text": str(d), "size": 60, "bold": True, "fill": "#FFFFFFFF"}]})
    images.append({"output": game + "/score_star.png", "width": 96, "height": 96, "background": "#00000000",
                   "shapes": [{"type": "star", "center": [48, 48], "outer": 44, "inner": 20, "fill": "#FFD23FFF",
                               "stroke": "#E08A00FF", "strokeWidth": 4}]})
    images.append({"output": game + "/trophy.png", "width": 96, "height": 96, "background": "#00000000",
                   "shapes": [{"type": "polygon", "points": [[22, 84], [74, 84], [64, 44], [32, 44]],
                               "fill": "#FFC83DFF", "stroke": "#B07800FF", "strokeWidth": 4},
                              {"type": "rect", "x": 42, "y": 22, "width": 12, "height": 24, "fill": "#FFC83DFF"},
                              {"type": "roundrect", "x": 26, "y": 8, "width": 44, "height": 16, "radius": 4,
                               "fill": "#B07800FF"}]})
    images.append({"output": game + "/btn_knife.png", "width": 160, "height": 160, "background": "#00000000",
                   "settings": {"pivot": [0.5, 0.5]},
                   "shapes": [
                       {"type": "circle", "center": [80, 80], "radius": 74, "fill": "#FFFFFFFF", "stroke": "#4A90E2FF",
                        "strokeWidth": 8},
                       {"type": "polygon", "points": [[48, 40], [58, 30], [118, 104], [104, 114]],
                        "fill": "#C9D2DCFF", "stroke": "#7A8696FF", "strokeWidth": 3},
                       {"type": "roundrect", "x": 96, "y": 104, "width": 30, "height": 16, "radius": 6,
                        "fill": "#8A4B22FF"},
                       {"type": "line", "points": [[30, 110], [40, 130], [62, 140]], "width": 8, "stroke": "#4A90E2FF"},
                       {"type": "polygon", "points": [[58, 150], [74, 138], [56, 128]], "fill": "#4A90E2FF"}]})
    images.append({"output": game + "/cat_conveyor_chop.png", "width": 300, "height": 300,
                   "background": "#00000000", "shapes": [
                       {"type": "roundrect", "x": 6, "y": 6, "width": 288, "height": 288, "radius": 48,
                        "fill": {"type": "linear", "from": [0, 0], "to": [0, 300], "colors": ["#B8E6FFFF", "#EAF7FFFF"]},
                        "stroke": "#3A7CC2FF", "strokeWidth": 8},
                       {"type": "roundrect", "x": 20, "y": 70, "width": 260, "height": 30, "radius": 15,
                        "fill": "#4A4F5CFF"},
                       {"type": "circle", "center": [40, 85], "radius": 12, "fill": "#6B7283FF"},
                       {"type": "circle", "center": [260, 85], "radius": 12, "fill": "#6B7283FF"},
                       {"type": "circle", "center": [70, 128], "radius": 28, "fill": "#E8322AFF"},
                       {"type": "ellipse", "center": [230, 122], "rx": 42, "ry": 20, "fill": "#3F8F2EFF"},
                       {"type": "polygon", "points": [[140, 110], [170, 110], [176, 230], [130, 210]],
                        "fill": "#DDE3EAFF", "stroke": "#7A8696FF", "strokeWidth": 4},
                       {"type": "roundrect", "x": 132, "y": 226, "width": 46, "height": 50, "radius": 10,
                        "fill": "#8A4B22FF"},
                       {"type": "star", "center": [240, 240], "outer": 30, "inner": 13, "fill": "#FFD23FFF"}]})
    write_json(game + "/conveyor_chop.art.json", {"images": images})


def knife_art():
    game = "games/KnifeChop"
    write_json(game + "/knife_chop.art.json", {"images": [
        {"output": game + "/cat_knife_chop.png", "width": 300, "height": 300, "background": "#00000000",
         "shapes": [
             {"type": "roundrect", "x": 6, "y": 6, "width": 288, "height": 288, "radius": 48,
              "fill": {"type": "linear", "from": [0, 0], "to": [0, 300], "colors": ["#C8F2B4FF", "#F2FFE8FF"]},
              "stroke": "#3F8F2EFF", "strokeWidth": 8},
             {"type": "roundrect", "x": 30, "y": 40, "width": 240, "height": 40, "radius": 14, "fill": "#E2B47AFF"},
             {"type": "ellipse", "center": [100, 100], "rx": 60, "ry": 24, "fill": "#3F8F2EFF"},
             {"type": "circle", "center": [190, 100], "radius": 24, "fill": "#D8F2A6FF", "stroke": "#3F8F2EFF",
              "strokeWidth": 5},
             {"type": "circle", "center": [235, 98], "radius": 22, "fill": "#D8F2A6FF", "stroke": "#3F8F2EFF",
              "strokeWidth": 5},
             {"type": "polygon", "points": [[150, 140], [182, 140], [190, 250], [140, 230]], "fill": "#DDE3EAFF",
              "stroke": "#7A8696FF", "strokeWidth": 4},
             {"type": "roundrect", "x": 142, "y": 244, "width": 48, "height": 40, "radius": 10, "fill": "#8A4B22FF"}]}]})


def conveyor_chop():
    game = "games/ConveyorChop"
    write_json(game + "/ConveyorChop.items", {
        "ItemTemplates": [asset(SHARED + "/" + n + ".template")
                          for n in ("tomato", "cucumber", "stone", "carrot", "sausage", "bread")],
        "ProbabilityItemTemplates": [asset(SHARED + "/watermelon.template")]})
    manager = ref("manager", "CustomCutting3D.CustomCuttingGameManager")
    sounds = ref("sounds", "CustomCutting3D.CuttingSoundManager")
    log = lambda text: call(ref("logger", "YolBase.GameUtils.Scripts.ComponentLogger"), "Log", text)  # noqa: E731
    colour = lambda n: call(manager, "ChangeParticleColor", n)  # noqa: E731
    specials = [{"Tag": "tomato", "Event": [colour(0)]}, {"Tag": "cucumber", "Event": [colour(1)]},
                {"Tag": "carrot", "Event": [colour(2)]}, {"Tag": "sausage", "Event": [colour(3)]},
                {"Tag": "bread", "Event": [colour(4)]}, {"Tag": "cheese", "Event": [colour(4)]},
                {"Tag": "gift", "Event": [colour(0), call(sounds, "PlayRandomGiftAudio"), call(manager, "ScoreUp", 4),
                                          call(manager, "SpeedUp"), log("ConveyorChop: a gift was cut")]}]
    bad = [{"Tag": "stone", "Event": [call(sounds, "PlayRandomBadAudio"), call(manager, "ScoreUp", -2),
                                      call(manager, "SpeedDown"), log("ConveyorChop: the knife hit a stone")]}]
    splatter_main = lambda c, size: {"loop": False, "duration": 0.3, "startLifetime": [0.35, 0.7],  # noqa: E731
                                     "startSpeed": [2.0, 4.0], "startSize": size, "startColor": c,
                                     "gravityModifier": 1.0, "playOnAwake": False, "simulationSpace": "World",
                                     "maxParticles": 40}
    splatter = obj("Splatter", [comp("engine.ParticleSystem", main=splatter_main("#E8322AFF", [0.1, 0.2]),
                                     emission={"rateOverTime": 0, "bursts": [{"time": 0, "count": 18}]},
                                     shape={"shapeType": "Hemisphere", "radius": 0.2})],
                   [obj("Splatter Dark", [comp("engine.ParticleSystem", main=splatter_main("#A01010FF", [0.06, 0.12]),
                                               emission={"rateOverTime": 0, "bursts": [{"time": 0, "count": 10}]},
                                               shape={"shapeType": "Hemisphere", "radius": 0.15})], id="splatter2")],
                   id="splatter", position=[0, 0.5, -0.4], rotation=[-90, 0, 0])
    digits = [asset("%s/digit_%d.png" % (game, d)) for d in range(10)]
    score_ui = [
        ui("Score Star", (80, 80), (230, -80), [image(game + "/score_star.png", raycast=False)], anchor=(0, 1)),
        ui("Score", (320, 90), (440, -80), [comp("engine.Text", text="<sprite=0>", fontSize=64, color="#FFFFFFFF",
                                                alignment="MiddleLeft", sprites=digits, raycastTarget=False)],
           id="scoretext", anchor=(0, 1)),
        ui("Trophy", (64, 64), (-250, -70), [image(game + "/trophy.png", raycast=False)], anchor=(1, 1)),
        ui("High Score", (200, 64), (-110, -70), [comp("engine.Text", text="<sprite=0>", fontSize=44,
                                                     color="#FFFFFFFF", alignment="MiddleLeft", sprites=digits,
                                                     raycastTarget=False)], id="hightext", anchor=(1, 1)),
        ui("Knife Button", (150, 150), (-110, 110), [
            image(game + "/btn_knife.png"),
            comp("engine.Button", onClick=[call(manager, "KnifeChange"), call(ref("snd_click", "AudioSource"), "Play")]),
        ], anchor=(1, 0)),
    ]
    objects = common_objects("#FFE9D6FF") + kitchen("belt", [comp("CustomCutting3D.ConveyorBeltController",
                                                                   defaultSpeed=1.5)]) + \
        supply(game + "/ConveyorChop.items") + [
        knife({"_specialItemsEventsSetup": specials, "_nonSlicibleEventsSetup": bad},
              extra_components=[comp("CustomCutting3D.KnifeChanger", knifeMeshes=[
                  mesh("knife_chef"), mesh("knife_cleaver"), mesh("knife_bread")])],
              on_item_cut=[call(manager, "ScoreUp", 1), call(sounds, "PlayCutSound"), count_cut()]),
        splatter,
        obj("Game Manager", [comp("CustomCutting3D.CustomCuttingGameManager",
                                  movingParent=ref("carrier", "CuttingGame.MovingParent"),
                                  conveyorBeltController=ref("beltin", "CustomCutting3D.ConveyorBeltController"),
                                  _knifeChanger=ref("knife", "CustomCutting3D.KnifeChanger"),
                                  _scoreController=ref("score", "CustomCutting3D.ScoreController"),
                                  splatterParticle=ref("splatter", "engine.ParticleSystem"),
                                  splatterParticle2=ref("splatter2", "engine.ParticleSystem"),
                                  _colorArray=["#E8322AFF", "#8CD65AFF", "#FF8A1EFF", "#F4A48CFF", "#FFE9B0FF"])],
            id="manager"),
        obj("Score", [comp("CustomCutting3D.ScoreController", scoreText=ref("scoretext", "engine.Text"),
                           highScoreText=ref("hightext", "engine.Text"))], id="score"),
        obj("Sounds", [comp("engine.AudioSource", playOnAwake=False),
                       comp("CustomCutting3D.CuttingSoundManager", _audioSource=ref("sounds", "AudioSource"),
                            giftSounds=[asset(SHARED + "/sparkle.wav"), asset(SHARED + "/sparkle2.wav")],
                            badSounds=[asset(SHARED + "/bonk.wav"), asset(SHARED + "/bonk2.wav")],
                            cutSound=asset(SHARED + "/chop.wav"))],
            [sound("snd_cheer", SHARED + "/cheer.wav"),
             sound("snd_click", "resources/audio/click.wav")], id="sounds"),
        counter(8, "ConveyorChop: all cut"),
        canvas(score_ui, "ConveyorChop: all cut"),
    ]
    write_json(game + "/ConveyorChopScene.scene", {"objects": objects})


write_shared()
knife_art()
knife_chop()
conveyor_art()
conveyor_chop()
