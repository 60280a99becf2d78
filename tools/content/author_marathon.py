#!/usr/bin/env python3
"""Writes the marathon screen's template under assets/templates/menu (the ladder with one level
widget per table row, the reward summary with its reward slots and chest marks, the start and
reset buttons, the info panel the ladder zooms beside) and adds the screen to the menu scene.

Layout in the canvas units of a 1280 x 720 screen. Run it again after changing it; it is
idempotent.

    tools/content/author_marathon.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from author_events import back_panel, panel  # noqa: E402
import look  # noqa: E402
import make_icons as icons  # noqa: E402  (the chest's drawing)
import pngdraw as pd  # noqa: E402
from author_lobby import button, fill, image, node, rect, text, view_root, write  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')

# The level widgets, left to right; the table must hold a row for each.
LEVELS = 6
LEVEL_W, LEVEL_H, LEVEL_STEP, FIRST_X = 180, 250, 205, 127
# The reward kinds the summary counts, in order (ResType numbers): marathon points, silver, gold.
REWARD_SLOTS = [(13, 'icons/res/maraphonepoint'), (2, 'icons/res/silver'), (3, 'icons/res/gold')]
# The chests of the ladder, in ladder order.
CHESTS = 2
OPEN, CLOSED, DONE = '#2E7D32', '#37474F', '#1565C0'
# The chest is drawn in amber and its check mark in bright green, so that a screenshot can find
# them by their colours.
CHEST = '#FFB300'
CHECK = '#76FF03'
CHEST_PICTURE, CHECK_PICTURE, LOCK_PICTURE = 'ui/marathon/chest', 'ui/marathon/check', 'ui/campaign/lock_big'
INFO_W = 440


def lock(name, pos, size, active=False):
    return node(name, [rect(pos, size), image('#FFFFFF', sprite=LOCK_PICTURE, preserveAspect=True, raycastTarget=False)],
                active=active)


def pictures():
    pd.draw(os.path.join(ASSETS, CHEST_PICTURE + '.png'), 96, 80, icons.chest(pd.hexcolour(CHEST), (255, 236, 179)))
    tick = [(0.2, 0.52), (0.42, 0.74), (0.82, 0.28)]
    pd.draw(os.path.join(ASSETS, CHECK_PICTURE + '.png'), 64, 64,
            [(pd.stroke(tick, 0.26), icons.OUTLINE), (pd.stroke(tick, 0.16), pd.hexcolour(CHECK))])


def level(i):
    comp = {'type': 'Menu::Marathon::Mission', 'contentRoot': 'Content', 'openColor': '#FFFFFF',
            'closeColor': '#90A4AE', 'missionNumberTxt': 'Content/Number', 'bgOpenGO': 'Content/BgOpen',
            'bgCloseGO': 'Content/BgClose', 'bgDoneGO': 'Content/BgDone', 'simpleLockGO': 'Content/Lock',
            'cornerLockGO': 'Content/CornerLock', 'simpleOpenGO': 'Content/OpenMark', 'chestGO': 'Content/Chest',
            'missionTimeTxt': 'Content/Time', 'button': '.'}
    bg = lambda name, color: node(name, [fill(), image(color, raycastTarget=False)], active=False)
    content = node('Content', [fill()], [
        bg('BgOpen', OPEN),
        bg('BgClose', CLOSED),
        node('BgDone', [fill(), image(DONE, raycastTarget=False)], [
            node('Check', [rect((0, -20), (60, 60)), image('#FFFFFF', sprite=CHECK_PICTURE, raycastTarget=False)]),
        ], active=False),
        node('Number', [rect((0, 95), (LEVEL_W - 10, 36)), text('', 26, 'white', bold=True)]),
        node('Time', [rect((0, -95), (LEVEL_W - 10, 32)), text('', 24, '#FFE082')]),
        lock('Lock', (0, 5), (70, 70)),
        node('OpenMark', [rect((0, 5), (80, 80)), image('#A5D6A7', sprite=look.HINT, preserveAspect=True,
                                                       raycastTarget=False)], [
            node('Play', [rect((3, 2), (80, 80)), text('>', 54, '#1B5E20', bold=True)]),
        ], active=False),
        node('Chest', [rect((0, 5), (110, 92)), image('#FFFFFF', sprite=CHEST_PICTURE, preserveAspect=True,
                                                      raycastTarget=False)], active=False),
        # The lock sits on the chest's upper right corner.
        lock('CornerLock', (44, 44), (38, 38)),
    ], active=False)
    return node('Level%d' % (i + 1), [rect((FIRST_X + i * LEVEL_STEP, 0), (LEVEL_W, LEVEL_H), (0, 0.5)),
                                      image([0, 0, 0, 0]), {'type': 'Button'}, comp], [content])


def ladder():
    return node('Ladder', [rect((0, 0), (1280, 300), (0, 0.5), pivot=(0, 0.5))], [level(i) for i in range(LEVELS)])


def reward_slot(kind, icon, x):
    comp = {'type': 'Menu::Marathon::MarathonThingItemPart', 'ResType': kind, 'countTxt': 'Count'}
    return node('Reward%d' % kind, [rect((x, -14), (190, 44)), comp], [
        node('Icon', [rect((-70, 0), (40, 40)), image('white', sprite=icon, raycastTarget=False)]),
        node('Count', [rect((25, 0), (140, 40)), text('0/0', 24, 'white', 'MiddleLeft', bold=True)]),
    ])


def chest(k, x):
    comp = {'type': 'Menu::Marathon::MarathonChest', 'chestImg': 'Image', 'checkmarkGO': 'Check'}
    return node('Chest%d' % (k + 1), [rect((x, -14), (60, 52)), comp], [
        node('Image', [fill(), image('#FFFFFF', sprite=CHEST_PICTURE, preserveAspect=True, raycastTarget=False)]),
        node('Check', [rect((18, -14), (34, 34)), image('#FFFFFF', sprite=CHECK_PICTURE, raycastTarget=False)],
             active=False),
    ])


def summary():
    slots = [reward_slot(kind, icon, -330 + 200 * n) for n, (kind, icon) in enumerate(REWARD_SLOTS)]
    chests = [chest(k, 310 + 75 * k) for k in range(CHESTS)]
    comp = {'type': 'Menu::Marathon::MarathonInfo', 'titleTxt': 'Title',
            'rewardList': [s['name'] for s in slots], 'chests': [c['name'] for c in chests]}
    return node('Summary', [rect((0, 150), (980, 100), (0.5, 0)), image('#1A2330E6', raycastTarget=False), comp], [
        node('Title', [rect((0, 30), (960, 30)), text('', 22, '#B0BEC5')]),
    ] + slots + chests)


def reset_block():
    comp = {'type': 'Menu::Marathon::MarathonResetButton', 'resetBtnGO': 'ResetButton', 'waitResetBtnGO': 'Wait',
            'waitTxt': 'Wait/Text', 'button': 'ResetButton'}
    reset = button('ResetButton', (0, 0), (260, 56), '#C62828', 'mr_reset', font=24)
    reset['active'] = False
    return node('Reset', [rect((-170, 50), (300, 60), (1, 0)), comp], [
        reset,
        node('Wait', [fill(), image('#263238', raycastTarget=False)], [
            node('Text', [fill(), text('', 20, '#FFD54F')]),
        ], active=False),
    ])


def info_panel():
    return node('InfoPanel', [rect((-20, 0), (INFO_W, 420), (1, 0.5), pivot=(1, 0.5)), image('#102A43F2')], [
        node('Title', [rect((0, 170), (INFO_W - 20, 40)), text('mr_marathon', 30, 'white', local=True, bold=True)]),
        node('Desc', [rect((0, 10), (INFO_W - 40, 240)), text('mr_info_desc', 22, '#CFD8DC', 'UpperLeft', local=True)]),
        button('CloseButton', (0, -170), (160, 52), '#455A64', 'panel_back', font=22),
    ], active=False)


def screen():
    start = button('StartButton', (0, 50), (260, 64), '#EF6C00', 'sc_start', font=28, anchor=(0.5, 0))
    view = {'type': 'Menu::Marathon::MarathonView', 'canvases': ['.'], 'isWaterfall': False,
            'missions': ['Ladder/Level%d' % (i + 1) for i in range(LEVELS)], 'marathonInfo': 'Summary',
            'resetBtn': 'Reset', 'startRaceBtnGO': 'StartButton', 'startButton': 'StartButton', 'zoom': '.',
            'topLeftPanel': 'TopLeftPanel', 'topRightPanel': 'TopRightPanel'}
    zoom = {'type': 'Menu::Marathon::MarathonZoom', 'speedOfZoom': 4, 'rect': 'Ladder', 'canvas': '.',
            'infoPanel': 'InfoPanel', 'closeButton': 'InfoPanel/CloseButton'}
    children = [
        node('Background', [fill(), image('#0D1B2A', raycastTarget=False)]),
        node('Title', [rect((160, -50), (370, 56), (0, 1), pivot=(0, 0.5)),
                       text('mr_marathon', 36, 'white', 'MiddleLeft', True, bold=True)]),
        ladder(),
        summary(),
        start,
        reset_block(),
        info_panel(),
        back_panel(),
        panel('TopRightPanel', (1, 1), (1, 1), -20, ['MarathonItem', 'ShopItem'], 'UpperRight'),
    ]
    return {'name': 'Marathon', 'active': False, 'components': view_root('Marathon', view) + [zoom],
            'children': children}


def main():
    pictures()
    write(os.path.join(MENU, 'Marathon.json'), screen())
    # The menu scene holds every view, inactive: the marathon screen joins it once.
    scene_path = os.path.join(ASSETS, 'scenes', 'Menu.json')
    with open(scene_path) as f:
        scene = json.load(f)
    objects = scene['objects']
    if 'Marathon' not in [o.get('name') for o in objects]:
        # Below the overlay, which stays the top-most object of the menu.
        at = next((i for i, o in enumerate(objects) if o.get('name') == 'Notifications'), len(objects))
        objects.insert(at, {'name': 'Marathon', 'template': 'menu/Marathon'})
    write(scene_path, scene)


if __name__ == '__main__':
    main()
