#!/usr/bin/env python3
"""Writes the application's own interface drawings into resources/images/.

Every picture is one glyph of glyphs.py in one look (a button face or a bare
glyph) and one state: normal, "_hov" (the pointer over it), "_pus" (pressed or
switched on), "_dis" (disabled). Run it after changing a glyph or the table in
pictures.py; the written files are committed.
"""

import pathlib
import sys

from glyphs import GLYPHS
from pictures import PICTURES

OUT = pathlib.Path(__file__).resolve().parents[2] / 'resources' / 'images'

# Glyph colour and button face per state.
STATES = {
    'normal': {'glyph': '#474747', 'face': '#f1f1f1', 'edge': '#aaaaaa'},
    'hov': {'glyph': '#2f6fc6', 'face': '#eaf1fb', 'edge': '#8fb0de'},
    'pus': {'glyph': '#1f1f1f', 'face': '#d3d3d3', 'edge': '#8c8c8c'},
    'dis': {'glyph': '#c2c2c2', 'face': '#f5f5f5', 'edge': '#d6d6d6'},
}
# Glyphs on the dark bars of the book preview.
DARK_STATES = {
    'normal': {'glyph': '#e8e8e8'},
    'hov': {'glyph': '#ffffff'},
    'pus': {'glyph': '#9a9a9a'},
    'dis': {'glyph': '#5c5c5c'},
}


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def placed_glyph(name, colour, box, inset):
    """The glyph scaled into the square of side box - 2 * inset, centred."""
    x0, y0, w, h = box
    side = min(w, h) - 2 * inset
    scale = side / 24.0
    tx = x0 + (w - side) / 2.0
    ty = y0 + (h - side) / 2.0
    body = GLYPHS[name].replace('{c}', colour)
    return f'<g transform="translate({tx:g} {ty:g}) scale({scale:g})">{body}</g>'


def button_face(width, height, state, round_face):
    s = STATES[state]
    fill = s['face']
    if round_face:
        r = min(width, height) / 2.0 - 1
        return f'<circle cx="{width / 2:g}" cy="{height / 2:g}" r="{r:g}" fill="{fill}" stroke="{s["edge"]}"/>'
    return (f'<rect x="0.5" y="0.5" width="{width - 1:g}" height="{height - 1:g}" rx="4" '
            f'fill="{fill}" stroke="{s["edge"]}"/>')


def picture(entry):
    name, look, glyph, width, height, state = entry
    if look == 'round':
        body = button_face(width, height, state, True) + placed_glyph(glyph, STATES[state]['glyph'], (0, 0, width, height), min(width, height) * 0.22)
    elif look == 'face':
        body = button_face(width, height, state, False) + placed_glyph(glyph, STATES[state]['glyph'], (0, 0, width, height), min(width, height) * 0.16)
    elif look == 'bare':
        body = ''
        if state == 'pus':
            body = (f'<rect x="0.5" y="0.5" width="{width - 1:g}" height="{height - 1:g}" rx="4" '
                    f'fill="#d9e5f5" stroke="#8fb0de"/>')
        body += placed_glyph(glyph, STATES[state]['glyph'], (0, 0, width, height), min(width, height) * 0.08)
    elif look == 'dark':
        body = placed_glyph(glyph, DARK_STATES[state]['glyph'], (0, 0, width, height), min(width, height) * 0.12)
    elif look == 'raw':
        body = glyph  # a whole drawing of its own, already in picture units
    else:
        raise ValueError(look)
    return svg(width, height, body)


def main():
    written = 0
    for entry in PICTURES:
        (OUT / (entry[0] + '.svg')).write_text(picture(entry))
        written += 1
    print(f'{written} drawings in {OUT}', file=sys.stderr)


if __name__ == '__main__':
    main()
