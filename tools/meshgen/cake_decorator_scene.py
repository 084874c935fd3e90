#!/usr/bin/env python3
"""Writes data/scenes/CakeDecoratorScene.scene (run once; the scene is kept in data/)."""
import json, math
G = "games/CakeDecorator/"
th = math.radians(17.132)
C = (3.58, 0.0, 0.0)
f = (0.0, -math.sin(th), math.cos(th))
u = (0.0, math.cos(th), math.sin(th))
def at(dx, dy, d):
    return [round(C[0] + dx, 4), round(C[1] + dy * u[1] + d * f[1], 4), round(C[2] + dy * u[2] + d * f[2], 4)]
cake_pos = at(0, 0, 20)

def ui(name, anchor, size, pos, comps, id=None, children=None, active=True):
    o = {"name": name, "rect": {"anchorMin": anchor, "anchorMax": anchor, "pivot": [0.5, 0.5],
                                 "sizeDelta": size, "anchoredPosition": pos}, "components": comps}
    if id: o["id"] = id
    if children: o["children"] = children
    if not active: o["active"] = False
    return o

def sprite(path, order=0):
    return {"type": "engine.SpriteRenderer", "fields": {"sprite": {"asset": path}, "sortingOrder": order}}

clips = ["snd_00_tap", "snd_01_pick", "snd_02_page", "snd_03_cheer", "snd_04_cheer", "snd_05_camera",
         "snd_06_reset", "snd_07_cheer", "snd_08_paint_loop", "snd_09_cheer", "snd_10_finale"]

stamp_pos = at(4.4, -1.3, 3)
knob = [round(C[0] + 5.7, 4), 0.0, -0.7]
TOOLS = [
      {"name": "Stamp", "transform": {"position": [4.4, -1.3, 3]}, "components": [
          sprite(G + "stamp_tool.png", 3),
          {"type": "engine.BoxCollider", "fields": {"size": [0.8, 0.8, 0.2]}},
          {"type": "cakeMaker.IODrawing", "fields": {
              "brush": {"color": "#7A4BC2FF", "texture": {"asset": G + "stamp_heart.png"}, "size": 36, "blend": "AlphaBlend"},
              "SpeedOfBrush": 0.3}}]},
      {"name": "Slider Track", "transform": {"position": [5.7, 0, -0.5]}, "components": [sprite(G + "slider_track.png", 1)]},
      {"name": "Slider Knob", "transform": {"position": [5.7, 0, -0.7]}, "components": [
          sprite(G + "slider_knob.png", 4),
          {"type": "engine.BoxCollider", "fields": {"size": [0.6, 0.6, 0.2]}},
          {"type": "cakeMaker.IBrushSlider"}]},
      {"name": "Slider Top Stop", "tag": "LIMIT", "layer": "Cake Decor", "transform": {"position": [5.7, 2.6, 3.0]},
       "components": [{"type": "engine.BoxCollider", "fields": {"size": [0.6, 1.6, 0.5]}}]},
      {"name": "Slider Bottom Stop", "tag": "LIMIT1", "layer": "Cake Decor", "transform": {"position": [5.7, -2.6, 3.0]},
       "components": [{"type": "engine.BoxCollider", "fields": {"size": [0.6, 1.6, 0.5]}}]}
]
objects = [
  {"name": "EventSystem", "components": [{"type": "engine.EventSystem"}, {"type": "engine.PointerInputModule"}]},
  {"name": "Sun", "transform": {"rotation": [50, -30, 0]}, "components": [
      {"type": "engine.Light", "fields": {"type": "Directional", "color": "#FFFFFFFF", "intensity": 1.0}}]},
  {"name": "Decorator", "id": "system", "components": [
      {"type": "engine.BoxCollider2D", "fields": {"size": [40, 40], "offset": [3.58, 0]}},
      {"type": "cakeMaker.InteractiveSystem", "fields": {
          "scroll": True, "shouldSpawn": True, "isUnicornCake": False,
          "targetTemplateObj": {"asset": G + "CakeDecoratorCake.template"},
          "cakePosition": {"ref": "cakepos/Transform"}}}],
   "children": [
      {"name": "Main Camera", "id": "cam", "tag": "MainCamera",
       "transform": {"position": [3.58, 0, 0], "rotation": [17.132, 0, 0]},
       "components": [
          {"type": "engine.Camera", "fields": {"orthographic": True, "orthographicSize": 3.6, "clearFlags": "SolidColor",
                                               "backgroundColor": "#FFE9F2FF", "nearClipPlane": -2, "farClipPlane": 100}},
          {"type": "engine.Physics2DRaycaster"}],
       "children": TOOLS},
      {"name": "Plate", "transform": {"position": [cake_pos[0], round(cake_pos[1] - 0.86, 4), cake_pos[2]], "scale": [4.4, 0.12, 4.4]},
       "components": [
          {"type": "engine.MeshFilter", "fields": {"sharedMesh": {"asset": "resources/kitchen3d/cylinder.obj"}}},
          {"type": "engine.MeshRenderer", "fields": {"sharedMaterial": {"asset": G + "plate.mat"}}}]},
      {"name": "CakePosition", "id": "cakepos", "transform": {"position": cake_pos}},
      {"name": "Star", "id": "star", "transform": {"scale": [1, 1, 1]}, "components": [sprite(G + "star_marker.png", 5)]},
      {"name": "ScrollingObject", "id": "scrolling", "components": [
          {"type": "engine.BoxCollider2D"},
          {"type": "cakeMaker.IOScrollingObject", "fields": {
              "starOnDrag": {"ref": "star"},
              "brush": {"color": "#FF4F8BFF", "size": 14, "blend": "AlphaBlend"},
              "useMethodType": "RaycastHitInfo", "erase": False}}]}]},
  {"name": "SoundManager", "id": "sounds", "components": [
      {"type": "cakeMaker.SoundManager", "fields": {
          "loopingAudioSource": {"asset": G + "music.wav"},
          "allSounds": [{"asset": G + c + ".wav"} for c in clips]}},
      {"type": "cakeMaker.soundPlayController"}]},
  {"name": "Finale", "components": [{"type": "cakeMaker.finalsceneManager"}]},
  {"name": "Canvas", "id": "canvas",
   "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
   "components": [
      {"type": "engine.Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 10}},
      {"type": "engine.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}},
      {"type": "engine.GraphicRaycaster"},
      {"type": "Zavrin.Modules.SystemBack.Scripts.SystemBackButton"},
      {"type": "cakeMaker.tutorialController", "fields": {
          "cakeDraw_Img": {"ref": "hintdraw/Image"}, "cakeRot_ImgtLR": {"ref": "hintturn/Image"},
          "cakeRot_ImgUD": {"ref": "hinttilt/Image"}, "colorSelect_img": {"ref": "hintcolour/Image"},
          "points": [{"ref": "p0/Transform"}, {"ref": "p1/Transform"}, {"ref": "p2/Transform"}, {"ref": "p3/Transform"}]}}],
   "children": [
      ui("Hint Draw", [0.5, 0.5], [160, 160], [0, 0], [{"type": "engine.Image", "fields": {"sprite": {"asset": G + "hint_draw.png"}, "raycastTarget": False}}], "hintdraw", active=False),
      ui("Hint Turn", [0.5, 0.5], [200, 160], [0, 0], [{"type": "engine.Image", "fields": {"sprite": {"asset": G + "hint_turn.png"}, "raycastTarget": False}}], "hintturn", active=False),
      ui("Hint Tilt", [0.5, 0.5], [160, 200], [0, 0], [{"type": "engine.Image", "fields": {"sprite": {"asset": G + "hint_tilt.png"}, "raycastTarget": False}}], "hinttilt", active=False),
      ui("Hint Colour", [0.5, 0.5], [160, 160], [0, 0], [{"type": "engine.Image", "fields": {"sprite": {"asset": G + "hint_colour.png"}, "raycastTarget": False}}], "hintcolour", active=False),
      ui("Point 0", [0.5, 0.5], [10, 10], [440, 220], [], "p0"),
      ui("Point 1", [0.5, 0.5], [10, 10], [440, -60], [], "p1"),
      ui("Point 2", [0.5, 0.5], [10, 10], [440, -110], [], "p2"),
      ui("Point 3", [0.5, 0.5], [10, 10], [0, -40], [], "p3"),
      ui("Back Button", [0, 1], [120, 120], [90, -80], [
          {"type": "engine.Image", "fields": {"sprite": {"asset": "resources/menus/btn_back.png"}}},
          {"type": "engine.Button", "fields": {"onClick": [{"target": {"ref": "canvas/Zavrin.Modules.SystemBack.Scripts.SystemBackButton"}, "method": "OnBackButtonClicked"}]}}]),
      ui("Camera Button", [0, 1], [110, 110], [230, -80], [
          {"type": "engine.Image", "fields": {"sprite": {"asset": G + "btn_camera.png"}}},
          {"type": "engine.Button", "fields": {"onClick": [
              {"target": {"ref": "scrolling/cakeMaker.IOScrollingObject"}, "method": "OnTapCameraButton"},
              {"target": {"ref": "sounds/cakeMaker.soundPlayController"}, "method": "PlaySoundNo", "arg": 5}]}}]),
      ui("Sound Button", [0, 1], [110, 110], [360, -80], [
          {"type": "engine.Image", "fields": {"sprite": {"asset": G + "btn_sound.png"}}},
          {"type": "engine.Button", "fields": {"onClick": [{"target": {"ref": "sounds/cakeMaker.SoundManager"}, "method": "SoundToggle"}]}}])]}
]
import os
OUT = os.path.join(os.path.dirname(__file__), "../../data/scenes/CakeDecoratorScene.scene")
json.dump({"objects": objects}, open(OUT, "w"), indent=1)

