#!/usr/bin/env python3
"""Writes the dialogue story: its window (assets/templates/story/Story.json), the episodes of each
season and A/B group (assets/templates/story/Story<season>Episodes[_1]/Episode_<n>.json), the
characters' portraits (assets/icons/story/*.png) and the speech bubble's tail.

The window is laid out on the 1280 x 720 reference: the two portraits stand on the bottom corners
(their slots start at -635.3 / +635.3 from the centre, where the window's animation resets them),
the bubble between them with the speaker's name on a plate above it and a tail towards the
speaker. The texts are keys of the story localisation table (assets/localization/story.csv).

Run it again after changing it (it is idempotent):

    tools/content/author_story.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pngdraw as d  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
TEMPLATES = os.path.join(ASSETS, 'templates', 'story')
ICONS = os.path.join(ASSETS, 'icons', 'story')

PORTRAIT_W, PORTRAIT_H = 300, 400
OFFSET = 635.3  # the portrait slots' horizontal place, from the centre

# The characters: name key, portrait file and its colours (skin, hair, shirt); the hair style
# tells them apart as much as the colours do.
CHARACTERS = [
    ('Anna', 'story_name_anna', 'anna', '#F1C9A5', '#C0392B', '#2E86C1', 'long'),
    ('James', 'story_name_james', 'james', '#D9A47A', '#3B2A20', '#27AE60', 'short'),
    ('Tessa', 'story_name_tessa', 'tessa', '#8D5B3E', '#1B1B1B', '#F39C12', 'bun'),
    ('Kris', 'story_name_kris', 'kris', '#F5D6BA', '#E5C158', '#8E44AD', 'spiky'),
    ('Lu', 'story_name_lu', 'lu', '#E8BE94', '#17202A', '#D35400', 'bob'),
]


def portrait_sprite(personage):
    """The one picture of a personage, shown wherever it speaks (the story and the part tutorials)."""
    return 'icons/story/' + next(c[2] for c in CHARACTERS if c[0] == personage)


def portrait(file, skin, hair, shirt, style):
    """A bust on a transparent ground, shoulders at the bottom edge."""
    skin, hair, shirt = d.hexcolour(skin), d.hexcolour(hair), d.hexcolour(shirt)
    back = {
        'long': d.box(0.26, 0.16, 0.74, 0.62, 0.08),
        'bob': d.box(0.27, 0.14, 0.73, 0.50, 0.10),
        'bun': d.circle(0.5, 0.10, 0.10),
        'short': d.ellipse(0.5, 0.27, 0.20, 0.15),
        'spiky': d.star(0.5, 0.24, 0.27, 0.17, 9),
    }[style]
    layers = [
        (back, hair),
        (d.ellipse(0.5, 1.02, 0.46, 0.30), d.vertical(shirt, d.shade(shirt, -0.35), 0.72, 1.0)),
        (d.box(0.44, 0.50, 0.56, 0.72, 0.02), d.shade(skin, -0.12)),
        (d.ellipse(0.5, 0.36, 0.17, 0.21), skin),
        (d.ellipse(0.5, 0.19, 0.18, 0.08), hair),  # the fringe
        (d.circle(0.44, 0.37, 0.018), (35, 35, 45)),
        (d.circle(0.56, 0.37, 0.018), (35, 35, 45)),
        (d.stroke([(0.45, 0.47), (0.5, 0.49), (0.55, 0.47)], 0.012), d.shade(skin, -0.4)),
    ]
    d.draw(os.path.join(ICONS, file + '.png'), PORTRAIT_W, PORTRAIT_H, layers, ss=2)


def tail():
    """The bubble's tail, pointing right (towards the right-hand speaker); mirrored for the left."""
    d.draw(os.path.join(ICONS, 'tail.png'), 48, 48,
           [(d.polygon([(0, 0.1), (1, 0.5), (0, 0.9)]), d.vertical((250, 248, 240), (228, 224, 212)))])


def rect(anchor_min, anchor_max, pos, size, pivot):
    return {'type': 'RectTransform', 'anchorMin': list(anchor_min), 'anchorMax': list(anchor_max),
            'anchoredPosition': list(pos), 'sizeDelta': list(size), 'pivot': list(pivot)}


def fill():
    return rect((0, 0), (1, 1), (0, 0), (0, 0), (0.5, 0.5))


def text(size, colour, alignment, bold=False):
    return {'type': 'Text', 'text': '', 'fontSize': size, 'color': colour, 'alignment': alignment,
            'bold': bold, 'raycastTarget': False}


def person_slot(name, left):
    pivot = (0, 0) if left else (1, 0)
    return {'name': name, 'active': False, 'components': [
        rect((0.5, 0), (0.5, 0), (-OFFSET if left else OFFSET, 0), (PORTRAIT_W, PORTRAIT_H), pivot),
        {'type': 'Image', 'sprite': '', 'color': [1, 1, 1, 1], 'raycastTarget': False, 'preserveAspect': True},
        {'type': 'Menu::Story::DPerson', 'personageImage': '.'}]}


# The bubble's, the name plate's and the tail's places for each speaking side.
SIDES = {
    'leftDialoguesPositions': {'dialogueRootPosition': [24, 36], 'nameRootPosition': [-170, 6],
                               'dialogueTailPosition': [-330, -30]},
    'rightDialoguesPositions': {'dialogueRootPosition': [-24, 36], 'nameRootPosition': [170, 6],
                                'dialogueTailPosition': [330, -30]},
}


def animator():
    """The side change is a short settle of the window; "Close" shrinks it away and tells the
    window its closing is over."""
    settle = [{'property': 'scale', 'keys': [[0, 0.97], [0.18, 1]]}]
    return {'type': 'Animator', 'defaultState': 'Idle', 'unscaledTime': True,
            'states': [{'name': 'Idle', 'length': 1, 'loop': True},
                       {'name': 'ChangeLeft', 'length': 0.18, 'next': 'Idle', 'tracks': settle},
                       {'name': 'ChangeRight', 'length': 0.18, 'next': 'Idle', 'tracks': settle},
                       {'name': 'Close', 'length': 0.3,
                        'tracks': [{'property': 'scale', 'keys': [[0, 1], [0.25, 0.02], [0.3, 0.02]]}],
                        'events': [{'time': 0.27, 'name': 'OnCloseAnimFinish'}]}],
            'transitions': [{'from': 'Any', 'to': 'ChangeLeft', 'trigger': 'ChangeLeft'},
                            {'from': 'Any', 'to': 'ChangeRight', 'trigger': 'ChangeRight'},
                            {'from': 'Any', 'to': 'Close', 'trigger': 'Close'}]}


def story():
    bubble = {'name': 'Bubble', 'components': [
        rect((0.5, 0), (0.5, 0), (24, 36), (600, 200), (0.5, 0)),
        {'type': 'Image', 'color': [0.98, 0.97, 0.94, 1], 'raycastTarget': False}],
        'children': [
            {'name': 'Tail', 'components': [
                rect((0.5, 0.5), (0.5, 0.5), (330, -30), (48, 48), (0.5, 0.5)),
                {'type': 'Image', 'sprite': 'icons/story/tail', 'color': [1, 1, 1, 1], 'raycastTarget': False}]},
            {'name': 'NameRoot', 'components': [
                rect((0.5, 1), (0.5, 1), (-170, 6), (240, 46), (0.5, 0)),
                {'type': 'Image', 'color': [0.17, 0.24, 0.31, 1], 'raycastTarget': False}],
             'children': [{'name': 'Name', 'components': [
                 fill(), text(26, [1, 0.86, 0.42, 1], 'MiddleCenter', bold=True)]}]},
            {'name': 'Message', 'components': [
                rect((0, 0), (1, 1), (0, 4), (-48, -64), (0.5, 0.5)),
                text(26, [0.13, 0.14, 0.18, 1], 'UpperLeft')]},
            {'name': 'Tap', 'active': False, 'components': [
                rect((1, 0), (1, 0), (-16, 8), (320, 28), (1, 0)),
                text(18, [0.35, 0.42, 0.5, 1], 'LowerRight')]},
        ]}
    body = {'name': 'Body', 'active': False, 'components': [
        fill(), animator(),
        {'type': 'DialogueAnimation', 'animator': '.', 'leftPersonRect': 'LeftPerson',
         'rightPersonRect': 'RightPerson', 'dialogueRoot': '.', 'uiGradient': 'Shade'},
        dict({'type': 'Menu::Story::DSideController', 'dialogueRootRect': 'Bubble',
              'nameRootRect': 'Bubble/NameRoot', 'dialogueTailRect': 'Bubble/Tail'}, **SIDES)],
        'children': [
            # Darkens the screen towards the bottom, under the portraits and the bubble.
            {'name': 'Shade', 'components': [
                fill(), {'type': 'Image', 'color': [0.04, 0.05, 0.08, 0.72], 'raycastTarget': False},
                {'type': 'Gradient', 'direction': 'Vertical', 'color1': [1, 1, 1, 0.15], 'color2': [0, 0, 0, 1]}]},
            person_slot('LeftPerson', True),
            person_slot('RightPerson', False),
            bubble,
        ]}
    click = {'name': 'ClickZone', 'active': False, 'components': [
        fill(), {'type': 'Image', 'color': [0, 0, 0, 0], 'raycastTarget': True},
        {'type': 'Button', 'transition': 'None'}]}
    infos = [{'name': key, 'personage': name, 'sprite': portrait_sprite(name), 'emotionsSprite': []}
             for name, key, file, *_ in CHARACTERS]
    window = {'name': 'Window', 'components': [
        fill(),
        {'type': 'Menu::Story::Dialogue', 'latterPrintTime': 0.03, 'sideController': 'Body',
         'dialogueAnimation': 'Body', 'clickZone': 'ClickZone', 'leftPerson': 'Body/LeftPerson',
         'rightPerson': 'Body/RightPerson', 'nameTxt': 'Body/Bubble/NameRoot/Name',
         'messageTxt': 'Body/Bubble/Message', 'tapTxt': 'Body/Bubble/Tap', 'personagesInfo': infos}],
        'children': [body, click]}
    return {'name': 'Story', 'components': [
        fill(),
        # Above the screens, the queued popups and every other guide: a story line goes first,
        # and its window takes every tap while it talks. Below the loading screen (order 100).
        # The menu's layer counter never reaches this layer.
        {'type': 'Canvas', 'sortingLayer': 'UIOverlay', 'sortingOrder': 99},
        {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize', 'referenceResolution': [1280, 720],
         'matchWidthOrHeight': 0.5},
        {'type': 'Menu::Story::Story', 'dialogue': 'Window', 'animationGO': 'Window/Body',
         'clickZoneGO': 'Window/ClickZone'}],
        'children': [window]}


def line(key, side, left, right, emotion='Default'):
    return {'editor': key, 'mainSide': side, 'message': key, 'leftPerson': left, 'rightPerson': right,
            'emotion': emotion}


# The seasons: folder -> episodes, each (trigger event, lines). The "_1" group of season 1 meets
# the characters in another order.
SEASONS = {
    'Story1Episodes': [
        ('Menu::Story::LobbyLoadedEvent', [
            line('story_s1_e0_l0', 'Left', 'Anna', 'James', 'Smile'),
            line('story_s1_e0_l1', 'Right', 'Anna', 'James', 'Clever'),
            line('story_s1_e0_l2', 'Left', 'Anna', 'James', 'Doit')]),
        ('Menu::Story::OnRaceFinishEvent', [
            line('story_s1_e1_l0', 'Right', 'Anna', 'James', 'Smile'),
            line('story_s1_e1_l1', 'Left', 'Anna', 'James', 'Serious')]),
        ('Menu::Story::LobbyLoadedEvent', [
            line('story_s1_e2_l0', 'Left', 'Tessa', 'James', 'Default'),
            line('story_s1_e2_l1', 'Right', 'Tessa', 'James', 'Shock')]),
    ],
    'Story1Episodes_1': [
        ('Menu::Story::LobbyLoadedEvent', [
            line('story_s1b_e0_l0', 'Right', 'none', 'Kris', 'Smile'),
            line('story_s1b_e0_l1', 'Left', 'Anna', 'Kris', 'Default')]),
        ('Menu::Story::OnRaceFinishEvent', [
            line('story_s1_e1_l0', 'Right', 'Anna', 'Kris', 'Smile'),
            line('story_s1_e1_l1', 'Left', 'Anna', 'Kris', 'Serious')]),
        ('Menu::Story::ChestClosedEvent', [
            line('story_s1b_e2_l0', 'Left', 'Lu', 'Kris', 'Think')]),
    ],
    'Story2Episodes': [
        ('Menu::Story::LobbyLoadedEvent', [
            line('story_s2_e0_l0', 'Left', 'Lu', 'Anna', 'Nervous'),
            line('story_s2_e0_l1', 'Right', 'Lu', 'Anna', 'Smile')]),
    ],
}


def episode(n, event, lines):
    return {'name': 'Episode_%d' % n, 'components': [
        {'type': 'Menu::Story::Episode', 'dialogs': lines, 'episodeEvent': '.'}, {'type': event}]}


def write(path, tree):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(tree, f, indent=1, ensure_ascii=False)
        f.write('\n')


def main():
    for _, _, file, skin, hair, shirt, style in CHARACTERS:
        portrait(file, skin, hair, shirt, style)
    tail()
    write(os.path.join(TEMPLATES, 'Story.json'), story())
    for folder, episodes in SEASONS.items():
        for n, (event, lines) in enumerate(episodes):
            write(os.path.join(TEMPLATES, folder, 'Episode_%d.json' % n), episode(n, event, lines))


if __name__ == '__main__':
    main()
