"""The glyphs of the application's own interface pictures.

Each glyph is drawn on a 24 x 24 grid with the stroke colour {c} (and {f}
for filled parts); make_ui_pictures.py scales it into a picture of any size
and state. Lines are 2 units wide with round ends, so the pictures stay crisp
when rendered at 1x and 2x.
"""

STROKE = 'fill="none" stroke="{c}" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"'
THIN = 'fill="none" stroke="{c}" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"'
FILL = 'fill="{c}" stroke="none"'


def p(d, style=STROKE):
    return f'<path d="{d}" {style}/>'


GLYPHS = {
    'folder': p('M3 7.5 h6 l2 2 h10 v9.5 h-18 z'),
    'image': p('M3.5 5.5 h17 v13 h-17 z') + p('M5.5 16.5 l4.5 -5 3.5 3.5 2 -2 3 3.5')
    + '<circle cx="16" cy="9.5" r="1.6" fill="{c}"/>',
    'plus': p('M12 5 v14 M5 12 h14'),
    'minus': p('M5 12 h14'),
    'newtab': p('M3 19 v-11 h7 l1.5 -2.5 h4 l1.5 2.5 h4 v11 z') + p('M12 10.5 v6 M9 13.5 h6'),
    'sortasc': p('M7 18 v-12 M3.5 9.5 l3.5 -3.5 3.5 3.5') + p('M13 7 h3 M13 12 h5 M13 17 h7'),
    'sortdesc': p('M7 6 v12 M3.5 14.5 l3.5 3.5 3.5 -3.5') + p('M13 7 h7 M13 12 h5 M13 17 h3'),
    'sortboth': p('M8 18 v-12 M5 9 l3 -3 3 3') + p('M16 6 v12 M13 15 l3 3 3 -3'),
    'sortz': p('M5 6 h8 M5 10.5 h6 M5 15 h4') + p('M17 5 v13 M14 15 l3 3 3 -3'),
    'menu': p('M5 7 h14 M5 12 h14 M5 17 h14'),
    'magnifier': '<circle cx="10.5" cy="10.5" r="5.5" ' + STROKE + '/>' + p('M14.5 14.5 l5 5'),
    'cross': p('M7 7 l10 10 M17 7 l-10 10'),
    'trash': p('M5 7 h14 M9.5 7 v-2 h5 v2') + p('M6.5 7 l1 12.5 h9 l1 -12.5') + p('M10.5 10 v6.5 M13.5 10 v6.5', THIN),
    'boxdel': p('M4 6 h10 v10 h-10 z', THIN) + p('M13 13 l7 7 M20 13 l-7 7'),
    'cutdel': p('M4 4 h16 v16 h-16 z', THIN) + p('M8 8 h8 v8 h-8 z') + p('M14 14 l6 6 M20 14 l-6 6'),
    'sloppydel': p('M4 6 q2 -2 4 0 t4 0 t4 0 M4 6 v10 q2 2 4 0 t4 0', THIN) + p('M13 13 l7 7 M20 13 l-7 7'),
    'bgdel': '<rect x="4" y="4" width="11" height="11" rx="1" fill="{c}" opacity="0.35"/>' + p('M13 13 l7 7 M20 13 l-7 7'),
    'rotleft': p('M6.5 14 a6.5 6.5 0 1 0 2 -7.5') + p('M4.5 4.5 v4 h4'),
    'rotright': p('M17.5 14 a6.5 6.5 0 1 1 -2 -7.5') + p('M19.5 4.5 v4 h-4'),
    'mirrorlr': p('M12 3.5 v17', 'fill="none" stroke="{c}" stroke-width="1.5" stroke-dasharray="2 2"')
    + p('M9.5 7 v10 l-6 -5 z') + p('M14.5 7 v10 l6 -5 z'),
    'mirrortb': p('M3.5 12 h17', 'fill="none" stroke="{c}" stroke-width="1.5" stroke-dasharray="2 2"')
    + p('M7 9.5 h10 l-5 -6 z') + p('M7 14.5 h10 l-5 6 z'),
    'ratio': p('M3.5 7 h17 v10 h-17 z') + p('M7 12 h10 M8.5 10 l-1.5 2 1.5 2 M15.5 10 l1.5 2 -1.5 2', THIN),
    'ratio2': p('M3.5 7 h17 v10 h-17 z', 'fill="none" stroke="{c}" stroke-width="2" stroke-dasharray="3 2"')
    + p('M7.5 11 q2.25 -2 4.5 0 t4.5 0 M7.5 14 q2.25 -2 4.5 0 t4.5 0', THIN),
    'square': p('M6 6 h12 v12 h-12 z'),
    'orga': p('M10 14 l4 -4') + p('M8.5 11 l-2 2 a3.2 3.2 0 0 0 4.5 4.5 l2 -2') + p('M15.5 13 l2 -2 a3.2 3.2 0 0 0 -4.5 -4.5 l-2 2'),
    'reput': p('M5 5 h8 v8 h-8 z', THIN) + p('M11 19 h8 v-8') + p('M15 9 a6 6 0 0 1 4 2') + p('M16.5 15.5 l2.5 -4.5 -4.5 -0.5'),
    'web': '<circle cx="12" cy="12" r="8" ' + STROKE + '/>' + '<ellipse cx="12" cy="12" rx="3.5" ry="8" ' + THIN + '/>'
    + p('M4.5 9 h15 M4.5 15 h15', THIN),
    'update': p('M18 9.5 a6.5 6.5 0 0 0 -11.5 -2') + p('M6 14.5 a6.5 6.5 0 0 0 11.5 2') + p('M5.5 4 v4 h4 M18.5 20 v-4 h-4'),
    'info': '<circle cx="12" cy="12" r="8" ' + STROKE + '/>' + p('M12 11 v5.5') + '<circle cx="12" cy="7.8" r="1.3" fill="{c}"/>',
    'exif': p('M3.5 8 h4 l1.5 -2.5 h6 l1.5 2.5 h4 v11 h-17 z') + '<circle cx="12" cy="13" r="3.5" ' + STROKE + '/>',
    'grid': p('M4.5 4.5 h6 v6 h-6 z M13.5 4.5 h6 v6 h-6 z M4.5 13.5 h6 v6 h-6 z M13.5 13.5 h6 v6 h-6 z'),
    'large': p('M4 4 h16 v16 h-16 z') + p('M6.5 16.5 l4 -4.5 3 3 2 -2 2.5 3.5', THIN),
    'tag': p('M4 4 h7.5 l8.5 8.5 -7.5 7.5 -8.5 -8.5 z') + '<circle cx="8.3" cy="8.3" r="1.5" fill="{c}"/>',
    'smallpicture': p('M8 9 h8 v6 h-8 z', THIN),
    'largepicture': p('M4 6 h16 v12 h-16 z') + p('M6 16 l4 -4.5 3 3 2 -2 3 3.5', THIN),
    'stack': p('M7 4 h12 v12', THIN) + p('M5 7 h11 v12 h-11 z'),
    'star': p('M12 3.5 l2.6 5.4 5.9 0.8 -4.3 4.1 1 5.8 -5.2 -2.8 -5.2 2.8 1 -5.8 -4.3 -4.1 5.9 -0.8 z'),
    'starfill': '<path d="M12 3.5 l2.6 5.4 5.9 0.8 -4.3 4.1 1 5.8 -5.2 -2.8 -5.2 2.8 1 -5.8 -4.3 -4.1 5.9 -0.8 z" fill="{c}" stroke="{c}" stroke-width="1.5" stroke-linejoin="round"/>',
    'first': p('M6 6 v12', 'fill="none" stroke="{c}" stroke-width="2.5" stroke-linecap="round"') + p('M18 6 v12 l-9 -6 z', FILL),
    'prev': p('M16 6 v12 l-9 -6 z', FILL),
    'next': p('M8 6 v12 l9 -6 z', FILL),
    'last': p('M18 6 v12', 'fill="none" stroke="{c}" stroke-width="2.5" stroke-linecap="round"') + p('M6 6 v12 l9 -6 z', FILL),
    'check': p('M5 12.5 l4.5 4.5 9.5 -10'),
    'caution': p('M12 3.5 l9 16 h-18 z') + p('M12 9.5 v4.5') + '<circle cx="12" cy="17" r="1.2" fill="{c}"/>',
}

# A glyph struck through: the switch that turns its display off.
SLASH = p('M4.5 19.5 L19.5 4.5')
GLYPHS['infooff'] = GLYPHS['info'] + SLASH
GLYPHS['exifoff'] = GLYPHS['exif'] + SLASH
