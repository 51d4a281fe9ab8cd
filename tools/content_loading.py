#!/usr/bin/env python3
"""Writes the loading scene (assets/scenes/Loading.json), the first scene of the build list.

The game opens here: the title, a progress bar with its percentage while the game scene loads in the
background, and the login gate, which asks the host for a login half a second after the game starts.
author_content.py calls main() at the end of its own; it can also be run alone:

    python3 tools/content_loading.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from author_content import THEMES, image, label, obj, rect, ui, write  # noqa: E402

# The game scene's index in the build list (src/app/GameTypes.cpp): what the bar loads.
GAME_SCENE_INDEX = 1


def loading_scene():
    bar = ui("LoadingSlider", (0, -250), [image("#00000080", "bar"),
                                          {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0,
                                           "fillImage": "@LoadingFill"}],
             [ui("LoadingFill", (0, 0), [{"type": "Image", "sprite": "bar", "color": "#ffd23f", "fillAmount": 0}],
                 size=(400, 24), id="LoadingFill")], size=(400, 24), id="loadingSlider")
    panel = ui("LoadingPanel", (0, 0), [], [
        label("LoadingTitle", "小队冲锋", (0, 200), 72, (500, 120)),
        label("LoadingSubtitle", "拖动手指左右移动", (0, 130), 30, (500, 50), color="#dfe8f0"),
        bar,
        label("LoadingPercent", "0%", (0, -200), 36, (240, 56), id="loadingText"),
        label("LoadingHint", "加载中...", (0, -310), 28, (300, 44), color="#dfe8f0"),
    ], full=True)
    canvas = {"name": "Canvas", "transform": {},
              "components": [{"type": "Canvas", "referenceWidth": 540, "referenceHeight": 960}, rect((540, 960))],
              "children": [panel]}
    objects = [
        obj("Main Camera", pos=(0, 9, -10), rot=(30, 0, 0), tag="MainCamera", comps=[
            {"type": "Camera", "fieldOfView": 60, "backgroundColor": THEMES[0]["sky"], "farClip": 200}]),
        obj("LoadingBar", comps=[{"type": "LoadingBar", "level": GAME_SCENE_INDEX, "slider": "@loadingSlider",
                                  "progressText": "@loadingText"}]),
        # The login gate; it keeps its object across the switch to the game scene until it has checked.
        obj("FirstIn", comps=[{"type": "FirstIn"}]),
        canvas,
    ]
    write("scenes/Loading.json", {"objects": objects})


def main():
    loading_scene()


if __name__ == "__main__":
    main()
