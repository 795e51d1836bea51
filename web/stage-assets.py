#!/usr/bin/python3
"""Lays out the game's assets for the browser in two folders, one for each download:

    web/stage-assets.py ASSETS OUT [--fonts DIR]

OUT/first holds what the page needs before its first picture (the start-up scenes and the
menu: fonts, string tables, layouts, the interface and the menu's sky); OUT/later holds the
rest, which the page fetches once the game shows its first picture. On the way:
- the menu music becomes Ogg Vorbis (oggenc, from Debian's vorbis-tools);
- the opaque backdrops (the skies, the splash, the map) become JPEG (Debian's python3-pil),
  at the size they are drawn at;
- the single face pictures stay out, since the game draws faces from the atlas;
- the assets' notes and licence texts and the desktop's icon theme stay out.
OUT/page holds the page's own icons (the web app manifest's and iOS's). With --fonts, the
fonts come from DIR (where a build cuts them) instead of ASSETS/fonts. Every run gives the
same bytes for the same assets."""

import os
import re
import shutil
import subprocess
import sys

from PIL import Image

# Drawn full screen or as the map's backdrop: no transparency, photographic content.
JPEG = {"textures/texture.png", "textures/texture2.png", "ui/splash_bg.png", "ui/map_0.png", "ui/map_1.png",
        "ui/map_2.png"}
JPEG_QUALITY = 85
OGG = {"sounds/menu_music.wav"}
OGG_QUALITY = "3"  # about 110 kbit/s for the mono loop
# What the start-up scenes (gate, splash) and the menu with its dialogs and help panel use
# goes first; everything else comes later. A new interface picture goes first unless it is
# named below among those that only the later scenes (new game, map, level) show; an early
# scene that asks for a later picture logs an error, which fails the browser test.
LATER_UI = ("btn_hint", "btn_menu", "btn_next", "btn_replay", "btn_shuffle", "btn_undo", "button_undo",
            "gesture_swipe", "icon_blocks", "icon_pairs", "icon_shuffles", "notice_banner", "check",
            "gui_arrow_left", "gui_arrow_right", "map_node_closed", "map_node_plate", "map_node_solved",
            "map_[0-9]+")
FIRST = [re.compile(p) for p in (
    r"Localization/", r"Levels/", r"fonts/", r"icons/64\.png$", r"ui/(?!(%s)\.png$)" % "|".join(LATER_UI),
    r"textures/texture\.png$", r"textures/(block_side|block_side_blue|sparkle|mark|select|hint)\.png$",
    r"sounds/click\.wav$")]
LEFT_OUT = [re.compile(p) for p in (r"\.md$", r"^textures/faces/[0-9]+\.png$", r"^icons/(?!64\.png$)")]


def jpeg(source, target):
    with Image.open(source) as image:
        if image.mode in ("RGBA", "LA") and image.getextrema()[-1][0] < 255:
            raise SystemExit("stage-assets: %s has transparent pixels and cannot become JPEG" % source)
        image.convert("RGB").save(target, "JPEG", quality=JPEG_QUALITY, optimize=True, progressive=False)


def ogg(source, target):
    # A fixed stream serial number makes the file the same on every run.
    subprocess.run(["oggenc", "--quiet", "-q", OGG_QUALITY, "--serial", "1", "-o", target, source], check=True)


def sources(assets, fonts):
    """(path, resource path) of every asset, the fonts from `fonts` when given."""
    for top, prefix in ((assets, ""), (fonts, "fonts/")):
        if top is None:
            continue
        for root, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                source = os.path.join(root, name)
                rel = prefix + os.path.relpath(source, top).replace(os.sep, "/")
                if name.startswith(".") or (fonts is not None and not prefix and rel.startswith("fonts/")):
                    continue
                yield source, rel


def main():
    args = sys.argv[1:]
    fonts = None
    if len(args) == 4 and args[2] == "--fonts":
        fonts = args[3]
        args = args[:2]
    if len(args) != 2:
        raise SystemExit("usage: web/stage-assets.py ASSETS OUT [--fonts DIR]")
    assets, out = args
    shutil.rmtree(out, ignore_errors=True)
    for source, rel in sources(assets, fonts):
        name = os.path.basename(rel)
        if rel.startswith("icons/web/"):
            os.makedirs(os.path.join(out, "page"), exist_ok=True)
            shutil.copyfile(source, os.path.join(out, "page", name))
            continue
        if any(p.search(rel) for p in LEFT_OUT):
            continue
        part = "first" if any(p.match(rel) for p in FIRST) else "later"
        target = os.path.join(out, part, rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if rel in JPEG:
            jpeg(source, target[:-4] + ".jpg")
        elif rel in OGG:
            ogg(source, target[:-4] + ".ogg")
        else:
            shutil.copyfile(source, target)


if __name__ == "__main__":
    main()
