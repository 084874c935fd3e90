#!/usr/bin/env python3
"""Writes the bundled tracing shapes: one mini-game template per shape, their art descriptions,
the catalogue fragments, the sequence template and the headless journey that traces it.

Run from the repository root: tools/tracegen/tracing_shapes.py
Shapes are strokes in local units (a 5 x 5 box around the origin); each stroke is
("line", start, end), ("curve", start, startTangent, endTangent, end) or ("dot", point), plus a
continue flag. The picture is 600 x 600 pixels at 100 per unit, centred on the shape."""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
GAME_DIR = os.path.join(ROOT, "data", "games", "TraceShapes")
SEQ_DIR = os.path.join(ROOT, "data", "games", "TraceSequence")
DEMO_DIR = os.path.join(ROOT, "data", "games", "TraceSunDemo")
DEMO_SEQ_DIR = os.path.join(ROOT, "data", "games", "TraceDemoSequence")
JOURNEY = os.path.join(ROOT, "tests", "e2e", "tracing_digits.json")
ART_DIR = "resources/tracing"
PICTURE = 600          # pixels, square
PPU = 100              # pixels per world unit
CENTER = (0.0, -0.3)   # world placement of the shape (the game camera shows x -6.4..6.4, y -3.6..3.6)
K = 0.5523             # cubic approximation of a quarter circle


def L(a, b, cont=False):
    return {"kind": "line", "pts": [a, b], "cont": cont}


def C(s, st, et, e, cont=False):
    return {"kind": "curve", "pts": [s, st, et, e], "cont": cont}


def D(p, cont=False):
    return {"kind": "dot", "pts": [p, p], "cont": cont}


def ellipse(cx, cy, rx, ry):
    top, left, bottom, right = (cx, cy + ry), (cx - rx, cy), (cx, cy - ry), (cx + rx, cy)
    return [
        C(top, (cx - rx * K, cy + ry), (cx - rx, cy + ry * K), left),
        C(left, (cx - rx, cy - ry * K), (cx - rx * K, cy - ry), bottom, True),
        C(bottom, (cx + rx * K, cy - ry), (cx + rx, cy - ry * K), right, True),
        C(right, (cx + rx, cy + ry * K), (cx + rx * K, cy + ry), top, True),
    ]


def star():
    tips = [(2.3 * math.sin(math.radians(144 * i)), 2.3 * math.cos(math.radians(144 * i))) for i in range(6)]
    return [L(tips[i], tips[i + 1], i > 0) for i in range(5)]


def sun():
    # 34 strokes: the disc in four curves and 30 rays, each ray a stroke of its own.
    strokes = ellipse(0, 0, 1.1, 1.1)
    for i in range(30):
        a = math.radians(12 * i + 90)
        strokes.append(L((1.45 * math.cos(a), 1.45 * math.sin(a)), (2.35 * math.cos(a), 2.35 * math.sin(a))))
    return strokes


SHAPES = {
    "TraceDigit0": ("#F26B8AFF", ellipse(0, 0, 1.5, 2.3)),
    "TraceDigit1": ("#F5A623FF", [L((-0.9, 1.4), (0.2, 2.3)), L((0.2, 2.3), (0.2, -2.3), True)]),
    "TraceDigit2": ("#4FB3E8FF", [C((-1.3, 1.3), (-1.0, 2.9), (2.2, 2.6), (0.9, 0.3)),
                                  L((0.9, 0.3), (-1.4, -2.3), True), L((-1.4, -2.3), (1.5, -2.3), True)]),
    "TraceDigit3": ("#7ED957FF", [C((-1.3, 1.8), (0.2, 3.0), (2.4, 0.3), (-0.2, 0.1)),
                                  C((-0.2, 0.1), (2.6, 0.0), (0.5, -3.3), (-1.4, -1.7), True)]),
    "TraceDigit4": ("#B07CF2FF", [L((0.8, 2.3), (-1.5, -0.8)), L((-1.5, -0.8), (1.6, -0.8), True),
                                  L((0.8, 0.9), (0.8, -2.3))]),
    "TraceDigit5": ("#FF8C42FF", [L((1.3, 2.3), (-1.0, 2.3)), L((-1.0, 2.3), (-1.2, 0.3), True),
                                  C((-1.2, 0.3), (0.8, 1.5), (2.8, -2.8), (-1.3, -1.9), True)]),
    "TraceDigit6": ("#2EC4B6FF", [C((1.0, 2.2), (-0.9, 2.0), (-1.5, 0.5), (-1.3, -0.8)),
                                  C((-1.3, -0.8), (-1.2, -2.7), (1.4, -2.7), (1.3, -1.0), True),
                                  C((1.3, -1.0), (1.2, 0.6), (-1.2, 0.6), (-1.3, -0.8), True)]),
    "TraceDigit7": ("#E84855FF", [L((-1.4, 2.3), (1.4, 2.3)), L((1.4, 2.3), (-0.4, -2.3), True)]),
    "TraceDigit8": ("#F9C80EFF", [C((0, 0.2), (-1.8, 1.0), (-1.0, 2.3), (0, 2.3)),
                                  C((0, 2.3), (1.0, 2.3), (1.8, 1.0), (0, 0.2), True),
                                  C((0, 0.2), (-2.0, -0.5), (-1.2, -2.3), (0, -2.3), True),
                                  C((0, -2.3), (1.2, -2.3), (2.0, -0.5), (0, 0.2), True)]),
    "TraceDigit9": ("#3D5AFEFF", [C((1.2, 1.2), (1.0, 2.6), (-1.3, 2.6), (-1.3, 1.1)),
                                  C((-1.3, 1.1), (-1.3, -0.3), (1.1, -0.2), (1.2, 1.2), True),
                                  L((1.2, 1.2), (0.9, -2.3), True)]),
    "TraceLetterA": ("#FF6F91FF", [L((-1.5, -2.3), (0, 2.3)), L((0, 2.3), (1.5, -2.3), True),
                                   L((-0.8, -0.5), (0.8, -0.5))]),
    "TraceLetterC": ("#00B4D8FF", [C((1.4, 1.5), (0.4, 2.9), (-1.8, 2.6), (-1.6, 0)),
                                   C((-1.6, 0), (-1.8, -2.6), (0.4, -2.9), (1.4, -1.5), True)]),
    "TraceLetterI": ("#8AC926FF", [L((0, 0.9), (0, -2.3)), D((0, 1.9))]),
    "TraceLetterL": ("#FF924CFF", [L((-1.0, 2.3), (-1.0, -2.3)), L((-1.0, -2.3), (1.4, -2.3), True)]),
    "TraceStar": ("#FFCA3AFF", star()),
    "TraceHeart": ("#FF595EFF", [C((0, 1.1), (-0.8, 2.6), (-3.0, 1.2), (0, -2.2)),
                                 C((0, -2.2), (3.0, 1.2), (0.8, 2.6), (0, 1.1), True)]),
    "TraceHouse": ("#6A4C93FF", [L((-1.6, -2.3), (-1.6, 0.3)), L((-1.6, 0.3), (0, 2.2), True),
                                 L((0, 2.2), (1.6, 0.3), True), L((1.6, 0.3), (1.6, -2.3), True),
                                 L((1.6, -2.3), (-1.6, -2.3), True)]),
    "TraceSun": ("#FFB703FF", sun()),
}
# Shapes with strokes close together draw thinner and stamp a smaller brush (picture pixels, stamp scale).
WIDTH = {"TraceSun": (22, 0.45)}
SEQUENCE = ["TraceDigit2", "TraceDigit7"]


# --- sampling, as the geometry container does it -----------------------------------------------

def segments_count(s, st, et, e):
    d2 = lambda a, b: (a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2
    half = 0.5 * (d2(st, s) + d2(et, st) + d2(st, e) + d2(s, e))
    return int(min(max(half, 16), 64))


def bezier(t, p0, p1, p2, p3):
    u = 1 - t
    return tuple(u ** 3 * p0[i] + 3 * u * u * t * p1[i] + 3 * u * t * t * p2[i] + t ** 3 * p3[i] for i in range(2))


def sample(stroke):
    if stroke["kind"] == "curve":
        n = segments_count(*stroke["pts"])
        return [bezier(i / n, *stroke["pts"]) for i in range(n + 1)]
    return [stroke["pts"][0], stroke["pts"][1]]


def world(p):
    return (round(p[0] + CENTER[0], 5), round(p[1] + CENTER[1], 5))


def pixel(p):
    return [round((p[0] + PICTURE / 2 / PPU) * PPU, 2), round((p[1] + PICTURE / 2 / PPU) * PPU, 2)]


def screen(p):
    w = world(p)
    return [round(640 + w[0] * PPU, 1), round(360 + w[1] * PPU, 1)]


# --- art ----------------------------------------------------------------------------------------

def stroke_shapes(strokes, color, width, dots=None):
    shapes = []
    for s in strokes:
        pts = [pixel(p) for p in sample(s)]
        if s["kind"] == "dot":
            shapes.append({"type": "circle", "center": pts[0], "radius": width * 0.75, "fill": color})
            continue
        shapes.append({"type": "line", "points": pts, "width": width, "stroke": color})
        for end in (pts[0], pts[-1]):
            shapes.append({"type": "circle", "center": end, "radius": width / 2, "fill": color})
        if dots:
            shapes.append({"type": "line", "points": pts, "width": 6, "stroke": dots})
    return shapes


def art(name, color, strokes):
    settings = {"pixelsPerUnit": PPU, "pivot": [0.5, 0.5], "filter": "Bilinear"}
    width = WIDTH.get(name, (58, 1.15))[0]
    guide = stroke_shapes(strokes, "#FFFFFFFF", width + 16) + stroke_shapes(strokes, "#E9DCCBFF", width,
                                                                             "#FFFFFFFF" if width > 30 else None)
    # Start marks: a green dot where each fresh stroke begins.
    for s in strokes:
        if not s["cont"]:
            guide.append({"type": "circle", "center": pixel(s["pts"][0]), "radius": min(13, width / 2), "fill": "#5CC46BFF"})
    picture = stroke_shapes(strokes, color, width)
    return [
        {"output": f"{ART_DIR}/{name}_guide.png", "width": PICTURE, "height": PICTURE, "settings": settings, "shapes": guide},
        {"output": f"{ART_DIR}/{name}.png", "width": PICTURE, "height": PICTURE, "settings": settings, "shapes": picture},
    ]


COMMON_ART = [
    {"output": f"{ART_DIR}/brush.png", "width": 96, "height": 96,
     "settings": {"pixelsPerUnit": PPU, "pivot": [0.5, 0.5], "filter": "Bilinear"},
     "shapes": [
         {"type": "circle", "center": [48, 44], "radius": 40, "fill": "#00000033"},
         {"type": "circle", "center": [48, 50], "radius": 40, "fill": "#FFFFFFFF", "stroke": "#C2557AFF", "strokeWidth": 6},
         {"type": "star", "center": [48, 50], "points": 5, "outer": 26, "inner": 12, "fill": "#FF7AA2FF"},
     ]},
    {"output": f"{ART_DIR}/game_trace.png", "width": 170, "height": 170,
     "settings": {"pixelsPerUnit": PPU, "pivot": [0.5, 0.5], "filter": "Bilinear"},
     "shapes": [
         {"type": "roundrect", "x": 6, "y": 6, "width": 158, "height": 158, "radius": 36, "fill": "#FFF1E0FF",
          "stroke": "#E7A56BFF", "strokeWidth": 6},
         {"type": "line", "points": [[55, 118], [75, 140], [110, 138], [118, 110], [54, 40], [120, 40]], "width": 22,
          "stroke": "#E9DCCBFF"},
         {"type": "line", "points": [[55, 118], [75, 140], [110, 138], [118, 110], [86, 75]], "width": 22,
          "stroke": "#4FB3E8FF"},
         {"type": "circle", "center": [86, 75], "radius": 20, "fill": "#FFFFFFFF", "stroke": "#C2557AFF", "strokeWidth": 4},
         {"type": "star", "center": [86, 75], "points": 5, "outer": 12, "inner": 6, "fill": "#FF7AA2FF"},
     ]},
    {"output": f"{ART_DIR}/icon_play.png", "width": 64, "height": 64, "settings": {"pixelsPerUnit": PPU, "pivot": [0.5, 0.5]},
     "shapes": [{"type": "polygon", "points": [[20, 12], [54, 32], [20, 52]], "fill": "#5CC46BFF"}]},
    {"output": f"{ART_DIR}/icon_cursor.png", "width": 64, "height": 64, "settings": {"pixelsPerUnit": PPU, "pivot": [0.5, 0.5]},
     "shapes": [{"type": "star", "center": [32, 32], "points": 5, "outer": 26, "inner": 12, "fill": "#FF7AA2FF"}]},
    {"output": f"{ART_DIR}/icon_picture.png", "width": 64, "height": 64, "settings": {"pixelsPerUnit": PPU, "pivot": [0.5, 0.5]},
     "shapes": [{"type": "roundrect", "x": 6, "y": 10, "width": 52, "height": 44, "radius": 6, "fill": "#8ED1FCFF"},
                {"type": "polygon", "points": [[8, 12], [26, 36], [40, 22], [56, 12]], "fill": "#5CC46BFF"},
                {"type": "circle", "center": [44, 42], "radius": 6, "fill": "#FFD23FFF"}]},
    {"output": f"{ART_DIR}/icon_follow.png", "width": 64, "height": 64, "settings": {"pixelsPerUnit": PPU, "pivot": [0.5, 0.5]},
     "shapes": [{"type": "ring", "center": [32, 32], "inner": 14, "outer": 22, "fill": "#B07CF2FF"},
                {"type": "polygon", "points": [[44, 40], [60, 40], [52, 26]], "fill": "#B07CF2FF"}]},
    {"output": f"{ART_DIR}/icon_restart.png", "width": 96, "height": 96, "settings": {"pixelsPerUnit": PPU, "pivot": [0.5, 0.5]},
     "shapes": [{"type": "circle", "center": [48, 48], "radius": 44, "fill": "#FFFFFFFF", "stroke": "#E7A56BFF", "strokeWidth": 6},
                {"type": "ring", "center": [48, 48], "inner": 18, "outer": 28, "fill": "#E7A56BFF"},
                {"type": "polygon", "points": [[62, 56], [82, 56], [72, 40]], "fill": "#E7A56BFF"}]},
    {"output": f"{ART_DIR}/hint_ring.png", "width": 160, "height": 160, "settings": {"pixelsPerUnit": PPU, "pivot": [0.5, 0.5]},
     "shapes": [{"type": "ring", "center": [80, 80], "inner": 62, "outer": 76, "fill": "#FFE066CC"}]},
    {"output": f"{ART_DIR}/game_trace_demo.png", "width": 170, "height": 170,
     "settings": {"pixelsPerUnit": PPU, "pivot": [0.5, 0.5], "filter": "Bilinear"},
     "shapes": [
         {"type": "roundrect", "x": 6, "y": 6, "width": 158, "height": 158, "radius": 36, "fill": "#FFF1E0FF",
          "stroke": "#E7A56BFF", "strokeWidth": 6},
         {"type": "circle", "center": [85, 85], "radius": 30, "fill": "#FFB703FF"},
         {"type": "star", "center": [85, 85], "points": 12, "outer": 62, "inner": 36, "fill": "#FFB70388"},
     ]},
    {"output": f"{ART_DIR}/stamp.png", "width": 64, "height": 64,
     "settings": {"pixelsPerUnit": PPU, "pivot": [0.5, 0.5], "filter": "Bilinear"},
     "shapes": [{"type": "circle", "center": [32, 32], "radius": 31, "fill": "#FFFFFFFF"}]},
]


# --- templates ----------------------------------------------------------------------------------

def comp(type_, fields=None):
    c = {"type": type_}
    if fields is not None:
        c["fields"] = fields
    return c


def sprite(asset, layer, order):
    return comp("engine.SpriteRenderer", {"sprite": {"asset": asset}, "sortingLayerName": layer, "sortingOrder": order})


def shape_parts(name, strokes, components, extra_children=()):
    """The objects of one traceable shape: guide, revealed picture, strokes, brush."""
    stroke_objects, segments = [], []
    for i, s in enumerate(strokes):
        sid = f"s{i}"
        kind = {"line": "TraceCurve.Line", "curve": "TraceCurve.Curve", "dot": "TraceCurve.Dot"}[s["kind"]]
        p = s["pts"]
        fields = {"Name": f"{s['kind']} {i}", "ShouldContinue": s["cont"],
                  "Start": [p[0][0], p[0][1], 0], "End": [p[-1][0], p[-1][1], 0]}
        if s["kind"] == "curve":
            fields["StartTangent"] = [p[1][0], p[1][1], 0]
            fields["EndTangent"] = [p[2][0], p[2][1], 0]
        stroke_objects.append({"name": f"Stroke {i}", "id": sid, "components": [comp(kind, fields)]})
        # The sampling made while authoring, so the brush finds its start before the first frame.
        segments.append({"Object": {"ref": f"{sid}/{kind}"},
                         "Points": [[*world(q), 0] for q in sample(s)]})
    start = world(strokes[0]["pts"][0])
    children = [
        {"name": "Guide", "id": "guide", "transform": {"position": [CENTER[0], CENTER[1], 1]},
         "components": [sprite(f"{ART_DIR}/{name}_guide.png", "Background", 1)]},
        {"name": "Picture", "id": "picture", "transform": {"position": [CENTER[0], CENTER[1], 0.5]},
         "components": [sprite(f"{ART_DIR}/{name}.png", "Midground", 1)]},
        {"name": "Shape", "id": "shape", "transform": {"position": [CENTER[0], CENTER[1], 0]},
         "components": [comp("TraceCurve.GeometryContainer", {
             "Objects": [{"ref": f"s{i}/{o['components'][0]['type']}"} for i, o in enumerate(stroke_objects)],
             "SegmentsData": segments})],
         "children": stroke_objects},
        {"name": "Brush", "id": "brush", "transform": {"position": [start[0], start[1], -0.5]},
         "components": [sprite(f"{ART_DIR}/brush.png", "Overlay", 10)]},
        *extra_children,
    ]
    return components, children


def engine_components(owner, name):
    scale = WIDTH.get(name, (58, 1.15))[1]
    return [
        comp("TraceCurve.TracePainter", {
            "RenderTextureQuality": "High",
            "TraceObject": {"ref": "picture/engine.Transform"},
            "BrushObject": {"ref": "brush/engine.Transform"},
            "BrushTexture": {"asset": f"{ART_DIR}/stamp.png"},
            "BrushScale": [scale, scale],
            "BrushExtraBounds": [0.5, 0.5],
            "BrushShader": {"asset": "Custom/TraceStamp"},
            "MaskShader": {"asset": "Custom/TraceMask"},
        }),
        comp("TraceCurve.TraceBrushMover", {"Speed": 2.5}),
        comp("TraceCurve.TraceInput", {
            "TracePainter": {"ref": f"{owner}/TraceCurve.TracePainter"},
            "GeometryContainer": {"ref": "shape/TraceCurve.GeometryContainer"},
            "BrushMover": {"ref": f"{owner}/TraceCurve.TraceBrushMover"},
            "ConnectRadius": 0.15,
        }),
    ]


def template(name, strokes):
    game = "game/YolBase.Core.Scripts.MiniGame"
    sound = lambda wav: {"target": {"ref": game}, "method": "PlaySound", "arg": {"asset": f"resources/audio/{wav}"}}
    sparkle = {"name": "Sparkle", "id": "sparkle", "active": False,
               "transform": {"position": [CENTER[0], CENTER[1], -1]},
               "components": [comp("engine.ParticleSystem", {
                   "sortingLayerName": "Overlay", "sortingOrder": 12,
                   "main": {"loop": False, "duration": 0.8, "startLifetime": [0.6, 1.1], "startSpeed": [2.0, 4.0],
                            "startSize": [0.12, 0.26], "startColor": "#FFE066FF", "playOnAwake": True,
                            "simulationSpace": "World", "maxParticles": 80},
                   "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 40}]},
                   "shape": {"shapeType": "Circle", "radius": 1.5}})]}
    components = [comp("YolBase.Core.Scripts.MiniGame", {})] + engine_components("game", name) + [
        comp("YolBase.Core.GameTemplates.Tracing.TracingGameManager", {
            "_showLogs": True,
            "_traceInput": {"ref": "game/TraceCurve.TraceInput"},
            "OnTraceStart": [sound("click.wav")],
            "OnPointerDown": [sound("click.wav")],
            "OnTraceComplete": [sound("right.wav"),
                                {"target": {"ref": "sparkle"}, "method": "SetActive", "arg": True},
                                {"target": {"ref": game}, "method": "EndGame", "arg": 1.5}],
        })]
    components, children = shape_parts(name, strokes, components, [sparkle])
    return {"name": name, "id": "game", "components": components, "children": children}


def ui(name, id_, pos, size, components, children=(), anchor=(0.5, 0.5)):
    node = {"name": name, "rect": {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
                                   "sizeDelta": list(size), "anchoredPosition": list(pos)},
            "components": components}
    if id_:
        node["id"] = id_
    if children:
        node["children"] = list(children)
    return node


def image(asset, color="#FFFFFFFF", sliced=False):
    fields = {"color": color, "sprite": {"asset": asset}}
    if sliced:
        fields["type"] = "Sliced"
    return comp("engine.Image", fields)


def toggle(name, id_, pos, icon, on):
    return ui(name, id_, pos, [96, 96],
              [image("resources/ui/widgets_panel.png", "#FFFFFFFF", True),
               comp("engine.Toggle", {"isOn": on, "graphic": {"ref": f"{id_}_check/Image"}})],
              [ui("Icon", None, [0, 0], [64, 64], [image(icon)]),
               ui("Check", f"{id_}_check", [30, -30], [36, 36], [image("resources/ui/widgets_check.png")])],
              anchor=(1, 1))


def demo_template():
    """The engine's try-out screen: the 34-stroke sun with a fill slider, auto fill, cursor, background
    and follow switches, a restart button and a first-run hint ring; Space steps through strokes."""
    name, (color, strokes) = "TraceSun", SHAPES["TraceSun"]
    components, children = shape_parts(name, strokes, engine_components("sunShape", name) + [
        comp("TraceCurve.Demo.Background", {"BackgroundObject": {"ref": "guide"}})])
    sun = {"name": "SunShape", "id": "sunShape", "active": False, "components": components, "children": children}
    hint = {"name": "Hint", "id": "hint", "active": False, "transform": {"position": [0, 0, -1]},
            "components": [sprite(f"{ART_DIR}/hint_ring.png", "Overlay", 20)]}
    slider = ui("Fill", "fill", [0, 60], [560, 44], [
        comp("engine.Slider", {"minValue": 0, "maxValue": 1, "value": 0,
                               "fillRect": {"ref": "fill_fill/RectTransform"},
                               "handleRect": {"ref": "fill_handle/RectTransform"}})], [
        ui("Background", None, [0, 0], [0, -16], [image("resources/ui/widgets_panel.png", "#D9B38CFF", True)]),
        {"name": "Fill Area", "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0.5, 0.5],
                                       "sizeDelta": [-20, -16], "anchoredPosition": [0, 0]},
         "children": [{"name": "Fill", "id": "fill_fill",
                       "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0.5, 0.5], "sizeDelta": [0, 0],
                                "anchoredPosition": [0, 0]},
                       "components": [image("resources/ui/widgets_panel.png", "#FFB703FF", True)]}]},
        {"name": "Handle Area", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                         "sizeDelta": [-20, 0], "anchoredPosition": [0, 0]},
         "children": [ui("Handle", "fill_handle", [0, 0], [52, 52], [image("resources/ui/widgets_knob.png")])]},
    ], anchor=(0.5, 0))
    slider["children"][0]["rect"].update({"anchorMin": [0, 0.5], "anchorMax": [1, 0.5]})
    canvas = {"name": "Demo Canvas", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                                              "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}, "components": [
        comp("engine.Canvas", {"sortingOrder": 5}),
        comp("engine.CanvasScaler", {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                                     "matchWidthOrHeight": 0.5}),
        comp("engine.GraphicRaycaster")], "children": [
        slider,
        ui("Percent", "percent", [340, 60], [90, 50],
           [comp("engine.Text", {"text": "0", "fontSize": 28, "color": "#5A2A0AFF", "alignment": "MiddleCenter"})],
           anchor=(0.5, 0)),
        toggle("Auto Fill", "autofill", [-70, -70], f"{ART_DIR}/icon_play.png", False),
        toggle("Cursor", "cursor", [-70, -180], f"{ART_DIR}/icon_cursor.png", True),
        toggle("Background", "backdrop", [-70, -290], f"{ART_DIR}/icon_picture.png", True),
        toggle("Follow", "follow", [-70, -400], f"{ART_DIR}/icon_follow.png", False),
        ui("Restart", "restart", [-70, 70], [96, 96], [image(f"{ART_DIR}/icon_restart.png"), comp("engine.Button", {})],
           anchor=(1, 0)),
    ]}
    return {"name": "TraceSunDemo", "id": "game", "components": [
        comp("YolBase.Core.Scripts.MiniGame", {}),
        comp("TraceCurve.TraceFiller", {}),
        comp("TraceCurve.Demo.TraceDemo", {
            "DemoComponents": [{"Type": "SpriteRenderer", "Template": {"ref": "sunShape"}}],
            "SelectedComponent": "SpriteRenderer",
            "TraceFiller": {"ref": "game/TraceCurve.TraceFiller"},
            "Restart": {"ref": "restart/Button"},
            "Fill": {"ref": "fill/Slider"},
            "AutoFill": {"ref": "autofill/Toggle"},
            "Cursor": {"ref": "cursor/Toggle"},
            "Background": {"ref": "backdrop/Toggle"},
            "Follow": {"ref": "follow/Toggle"},
            "SliderText": {"ref": "percent/Text"},
            "Tutorial": {"ref": "hint"},
            "TutorialContainer": {"ref": "hint/engine.Transform"},
        })], "children": [sun, hint, canvas]}


def write(path, value, compact=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=None if compact else 1)
        f.write("\n")


# --- the journey --------------------------------------------------------------------------------

def trace_steps(strokes):
    """Press on each fresh stroke's start, move along its points (and every continuing stroke's),
    release, and wait for the brush to be carried to the next fresh stroke."""
    steps = []
    for i, s in enumerate(strokes):
        pts = sample(s)
        if not s["cont"]:
            if i > 0:
                steps += [{"release": last}, {"wait": 0.8}]
            steps += [{"press": screen(pts[0])}, {"wait": 0.1}]
        for a, b in zip(pts, pts[1:]):
            n = max(1, int(math.dist(a, b) / 0.25))
            for k in range(1, n + 1):
                q = (a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n)
                steps += [{"move": screen(q)}, {"wait": 0.04}]
        # A little beyond the end, so the last point counts as reached.
        end, before = pts[-1], pts[-2]
        d = math.dist(end, before) or 1
        over = (end[0] + (end[0] - before[0]) / d * 0.1, end[1] + (end[1] - before[1]) / d * 0.1)
        last = screen(over)
        steps += [{"move": last}, {"wait": 0.04}]
    steps += [{"release": last}]
    return steps


def journey():
    steps = [
        {"until_scene": "HomeScene", "timeout": 20}, {"wait": 2.0}, {"tap": [640, 320]},
        {"until_scene": "SelectionScene", "timeout": 5}, {"wait": 2.0}, {"tap": [970, 550]}, {"wait": 0.5},
        {"tap": [280, 320]}, {"until_scene": "SubSelectionScene", "timeout": 5}, {"wait": 2.5},
        {"tap": [870, 88]}, {"until_scene": "GameScene", "timeout": 5},
        {"until_log": "GameLoader: loading TraceSequence", "timeout": 5},
    ]
    for i, name in enumerate(SEQUENCE):
        steps += [{"wait": 2.5 if i == 0 else 6.0}, {"screenshot": f"trace_{name}_start.png"}]
        traced = trace_steps(SHAPES[name][1])
        half = len(traced) // 2
        while "move" not in traced[half]:
            half += 1
        steps += traced[:half] + [{"screenshot": f"trace_{name}_half.png"}] + traced[half:]
        steps += [{"until_log": "TracingGameManager: OnTraceComplete", "timeout": 3}, {"wait": 0.3},
                  {"screenshot": f"trace_{name}_done.png"},
                  {"until_log": f"Game Ended: {name}(Clone)", "timeout": 8}]
    steps += [{"until_log": "Sequence Over", "timeout": 8}, {"back": True},
              {"until_scene": "SubSelectionScene", "timeout": 5}, {"quit": True}]
    with open(JOURNEY, "w") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(s) for s in steps) + "\n]\n")


def main():
    # Pictures the shapes, the demo screen and the menu share live with the shared art.
    with open(os.path.join(ROOT, "data", "art", "tracing.art.json"), "w") as f:
        f.write('{"images": [\n' + ",\n".join(" " + json.dumps(i) for i in COMMON_ART) + "\n]}\n")
    images = []
    locations = []
    for name, (color, strokes) in SHAPES.items():
        images += art(name, color, strokes)
        write(os.path.join(GAME_DIR, f"{name}.template"), template(name, strokes))
        locations.append({"key": f"GamePrefabs/{name}", "labels": ["GamePrefabs"], "type": "GameObject",
                          "file": f"games/TraceShapes/{name}.template"})
    with open(os.path.join(GAME_DIR, "tracing.art.json"), "w") as f:
        f.write('{"images": [\n' + ",\n".join(" " + json.dumps(i) for i in images) + "\n]}\n")
    with open(os.path.join(GAME_DIR, "catalog.json"), "w") as f:
        f.write('{\n  "locations": [\n' + ",\n".join("    " + json.dumps(l) for l in locations) + "\n  ]\n}\n")
    write(os.path.join(SEQ_DIR, "TraceSequence.template"), {
        "name": "TraceSequence",
        "components": [comp("YolBase.Core.Scripts.GameSequenceHandler", {"miniGameTemplateAddresses": SEQUENCE})]})
    with open(os.path.join(SEQ_DIR, "catalog.json"), "w") as f:
        f.write('{\n  "locations": [\n    ' + json.dumps(
            {"key": "GamePrefabs/TraceSequence", "labels": ["GamePrefabs"], "type": "GameObject",
             "file": "games/TraceSequence/TraceSequence.template"}) + "\n  ]\n}\n")
    write(os.path.join(DEMO_DIR, "TraceSunDemo.template"), demo_template())
    write(os.path.join(DEMO_SEQ_DIR, "TraceDemoSequence.template"), {
        "name": "TraceDemoSequence",
        "components": [comp("YolBase.Core.Scripts.GameSequenceHandler", {"miniGameTemplateAddresses": ["TraceSunDemo"]})]})
    with open(os.path.join(DEMO_DIR, "catalog.json"), "w") as f:
        f.write('{\n  "locations": [\n    ' + json.dumps(
            {"key": "GamePrefabs/TraceSunDemo", "labels": ["GamePrefabs"], "type": "GameObject",
             "file": "games/TraceSunDemo/TraceSunDemo.template"}) + "\n  ]\n}\n")
    with open(os.path.join(DEMO_SEQ_DIR, "catalog.json"), "w") as f:
        f.write('{\n  "locations": [\n    ' + json.dumps(
            {"key": "GamePrefabs/TraceDemoSequence", "labels": ["GamePrefabs"], "type": "GameObject",
             "file": "games/TraceDemoSequence/TraceDemoSequence.template"}) + "\n  ]\n}\n")
    journey()


if __name__ == "__main__":
    main()
