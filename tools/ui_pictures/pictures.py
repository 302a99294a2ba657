"""Which interface pictures make_ui_pictures.py draws: (name, look, glyph,
width, height, state). Looks: "round" (a round button face, as the 22-point
tool buttons have), "face" (a rounded square face), "bare" (the glyph alone;
pressed or switched on adds a light frame), "dark" (a light glyph for the dark
bars of the book preview), "raw" (a whole drawing given in place of a glyph).
"""

PICTURES = []

STATE_SUFFIX = {'normal': '', 'hov': '_hov', 'pus': '_pus', 'dis': '_dis'}


def four(name, look, glyph, width, height, normal_suffix=''):
    """The four states of one button: name + normal_suffix, _hov, _pus, _dis."""
    for state, suffix in STATE_SUFFIX.items():
        PICTURES.append((name + (suffix or normal_suffix), look, glyph, width, height, state))


# Tool buttons of the organizer's and the autolayout's photo lists: the
# "<stem>_def" / "_hov" / "_pus" / "_dis" pictures of one button.
for stem, glyph in [('tb_folder', 'folder'), ('tb_image', 'image'), ('tb_roteleft', 'rotleft'),
                    ('tb_roteright', 'rotright'), ('tb_delete', 'trash'), ('tb_sort', 'sortasc'),
                    ('tb_sortz', 'sortdesc'), ('tb_info_on', 'info'), ('tb_info_off', 'infooff'),
                    ('tb_exif_on', 'exif'), ('tb_exif_off', 'exifoff'), ('viewbtn_list', 'grid'),
                    ('viewbtn_keyw', 'tag'), ('viewbtn_folder', 'folder'), ('viewbtn_large', 'large')]:
    four(stem, 'round', glyph, 22, 22, '_def')

# Tool buttons of the material palettes and the layout-box choosers.
for name, glyph in [('main_view_btn_boxdel', 'boxdel'), ('main_view_btn_cutdel', 'cutdel'),
                    ('main_view_btn_sloppydel', 'sloppydel'), ('main_view_btn_bgdel', 'bgdel'),
                    ('main_view_btn_turnlr', 'mirrorlr'), ('main_view_btn_turntb', 'mirrortb'),
                    ('main_view_btn_ratio', 'ratio'), ('main_view_btn_ratio2', 'ratio2'),
                    ('main_view_btn_square', 'square'), ('main_view_btn_orga', 'orga'),
                    ('main_view_btn_org', 'image'), ('main_view_btn_roteleft', 'rotleft'),
                    ('main_view_btn_roteright', 'rotright'), ('main_view_btn_web', 'web'),
                    ('main_view_btn_update', 'update'), ('main_view_btn_update_caution', 'caution'),
                    ('main_view_btn_reput', 'reput'), ('main_view_btn_magnifier', 'magnifier'),
                    ('imgwin_btn_01', 'newtab'), ('imgwin_btn_02', 'folder'), ('imgwin_btn_03', 'sortasc'),
                    ('imgwin_btn_04', 'sortdesc')]:
    four(name, 'bare', glyph, 22, 22)
PICTURES.append(('menu', 'bare', 'menu', 22, 22, 'normal'))
PICTURES.append(('menu_on', 'bare', 'menu', 22, 22, 'hov'))

# The ends of the photo lists' size sliders.
PICTURES.append(('thum_control_small', 'bare', 'smallpicture', 16, 16, 'normal'))
PICTURES.append(('thum_control_large', 'bare', 'largepicture', 16, 16, 'normal'))

# Entries of the layout-box choosers' category menus.
PICTURES.append(('icon_s_all', 'bare', 'stack', 16, 16, 'normal'))
PICTURES.append(('icon_s_fav', 'bare', 'star', 16, 16, 'normal'))
PICTURES.append(('icon_s_user', 'bare', 'folder', 16, 16, 'normal'))

# The book preview's page bar and mode bar.
for name, glyph in [('preview_btm_bt_prev', 'first'), ('preview_btm_bt_backward', 'prev'),
                    ('preview_btm_bt_forward', 'next'), ('preview_btm_bt_next', 'last')]:
    four(name, 'dark', glyph, 32, 28)

BAR = 'fill="#1e1e1e" fill-opacity="0.86" stroke="#5a5a5a"'
PICTURES.append(('preview_btm_bg', 'raw', f'<rect x="0.5" y="0.5" width="299" height="43" rx="10" {BAR}/>', 300, 44, 'normal'))
# Three pieces each: a left cap, a centre stretched between, a right cap.
BAR_FILL = 'fill="#1e1e1e" fill-opacity="0.86" stroke="none"'
BAR_EDGE = 'fill="none" stroke="#5a5a5a"'


def cap(width, height, radius, fill, edge, left):
    """A rounded end of a three-piece bar: filled, outlined on its round side
    only, so that no line shows where it meets the stretched centre."""
    w, h, r = width, height, radius
    if left:
        outline = f'M{w} 0.5 H{r + 0.5} A{r} {r} 0 0 0 0.5 {r + 0.5} V{h - r - 0.5} A{r} {r} 0 0 0 {r + 0.5} {h - 0.5} H{w}'
    else:
        outline = f'M0 0.5 H{w - r - 0.5} A{r} {r} 0 0 1 {w - 0.5} {r + 0.5} V{h - r - 0.5} A{r} {r} 0 0 1 {w - r - 0.5} {h - 0.5} H0'
    return f'<path d="{outline} Z" {fill}/><path d="{outline}" {edge}/>'


def centre(width, height, fill, edge):
    return (f'<rect x="0" y="0.5" width="{width}" height="{height - 1}" {fill}/>'
            f'<path d="M0 0.5 H{width} M0 {height - 0.5} H{width}" {edge}/>')


PICTURES.append(('preview_top_bg_left', 'raw', cap(12, 36, 10, BAR_FILL, BAR_EDGE, True), 12, 36, 'normal'))
PICTURES.append(('preview_top_bg_center', 'raw', centre(4, 36, BAR_FILL, BAR_EDGE), 4, 36, 'normal'))
PICTURES.append(('preview_top_bg_right', 'raw', cap(12, 36, 10, BAR_FILL, BAR_EDGE, False), 12, 36, 'normal'))
BUTTON_LOOKS = {'': ('#5a5a5a', '#8a8a8a'), 'hov_': ('#3a3a3a', '#6a6a6a'),
                'pus_': ('#262626', '#505050'), 'dis_': ('#2e2e2e', '#3e3e3e')}
for state, (fill, edge) in BUTTON_LOOKS.items():
    face = f'fill="{fill}" stroke="none"'
    line = f'fill="none" stroke="{edge}"'
    PICTURES.append((f'preview_top_bt_{state}left', 'raw', cap(8, 26, 6.5, face, line, True), 8, 26, 'normal'))
    PICTURES.append((f'preview_top_bt_{state}center', 'raw', centre(4, 26, face, line), 4, 26, 'normal'))
    PICTURES.append((f'preview_top_bt_{state}right', 'raw', cap(8, 26, 6.5, face, line, False), 8, 26, 'normal'))

# The organizer's and the autolayout's empty photo list: the plate behind the
# white message (stretched round it).
PICTURES.append(('Organizer_InitialMessage', 'raw',
                 '<rect x="0.5" y="0.5" width="319" height="63" rx="14" fill="#7d8b99" stroke="#6b7886"/>'
                 '<g transform="translate(14 20) scale(1)" fill="none" stroke="#ffffff" stroke-opacity="0.35" '
                 'stroke-width="2" stroke-linejoin="round"><path d="M0 2 h20 v16 h-20 z"/>'
                 '<path d="M3 15 l5 -6 4 4 2 -2 4 4"/></g>'
                 '<g transform="translate(286 20)" fill="none" stroke="#ffffff" stroke-opacity="0.35" '
                 'stroke-width="2" stroke-linejoin="round"><path d="M0 4 h7 l2 2 h11 v12 h-20 z"/></g>',
                 320, 64, 'normal'))
