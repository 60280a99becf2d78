#!/usr/bin/env python3
"""Writes the garage's templates under assets/templates/menu: the garage (the sort buttons, the
class filter with its list of classes, the grid with one tile per car the garage collects: every
catalogue car but the tutorial race's buggies; its back item and currency bar are kept from the
file as it stands), the car tile and the filter's choice; the workspace's skins list (in
Workspace.json, whose other parts stay as they stand) and its skin item; the new-car popup.

    tools/content/author_garage.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from author_lobby import button, fill, image, label, node, rect, text, view_root, write  # noqa: E402
import look  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')

# The classes the filter offers, in order (0 is "All").
FILTER_CAR_TYPES = [0, 1, 2, 3, 4, 5, 6]
SELECTED, UNSELECTED = '#FFD54F', '#FFFFFF'


# The tutorial race's buggies (1005, 2005, ... 6005) stay in the catalogue but are no cars to collect.
TUTORIAL_CARS = {n * 1000 + 5 for n in range(1, 7)}


def tile(car=None):
    """The car tile; with a catalogue car (id, row), the garage's authored tile of that car."""
    comp = {'type': 'Menu::Garage::GarageCarItem::GarageItem', 'carImg': 'Body/Car', 'carNameTxt': 'Body/Name',
            'lockBlockGO': 'Body/LockBlock', 'lkCarOnShardImage': 'Body/LockBlock/Shard',
            'lkCarShardsCountTxt': 'Body/LockBlock/Count', 'openBlockBGGO': 'Body/OpenBG',
            'openBlockBGShineGO': 'Body/Shine', 'openBlockGO': 'Body/OpenBlock', 'redAlert': 'Body/RedAlert',
            'powerTx': 'Body/Power', 'giLevel': {'light': 'Body/LevelLight', 'number': 'Body/Level'},
            'giSet': {'light': 'Body/SetLight', 'number': 'Body/Set'},
            'listStars': ['Body/Stars/Star%d' % i for i in range(7)], 'animationGI': 'Body',
            'lockFadeGO': 'Body/LockFade', 'button': '.',
            'starSprites': {'shadow': '#424242', 'light': '#FFFFFF', 'ready': '#FFCA28'},
            'notEnoughColor': '#E53935'}
    car_sprite, shard_sprite = {}, {}
    if car:
        car_id, row = car
        comp.update({'carId': car_id, 'carType': row.get('carType', 0)})
        car_sprite = {'sprite': row['largeIcon']} if row.get('largeIcon') else {}
        shard_sprite = {'sprite': row['shardIcon']} if row.get('shardIcon') else {}
    stars = [node('Star%d' % i, [rect((-48 + 16 * i, 0), (14, 14)), image('#FFCA28', raycastTarget=False)])
             for i in range(7)]
    # The tile's parts sit in Body, whose show animation fades and grows it in when it is switched on.
    show = {'type': 'ActionController', 'speed': 1, 'maxTimeCurve': 0.25, 'isAlphaFlag': True,
            'alphaCurve': {'keys': [[0, 0], [0.25, 1]]}, 'isScaleFlag': True, 'samescale': True,
            'scaleCurveX': {'keys': [[0, -0.25], [0.25, 0]]}}
    body = node('Body', [fill(), image('#37474F', raycastTarget=False), {'type': 'CanvasGroup'}, show], [
        node('Shine', [fill(), image('#FFF59D', raycastTarget=False)], active=False),
        node('OpenBG', [rect((0, 0), (188, 138)), image('#455A64', raycastTarget=False)]),
        node('Car', [rect((0, 10), (150, 80)), image('#90A4AE', raycastTarget=False, preserveAspect=True,
                                                     **car_sprite)]),
        node('Name', [rect((0, -44), (190, 24)), text('', 16, 'white')]),
        node('OpenBlock', [rect((0, 56), (190, 24))], [
            node('Icon', [rect((-80, 0), (18, 18)), image('#FFFFFF', sprite='ui/race/power', raycastTarget=False)]),
        ]),
        # Power, level and set numbers side by side, clear of the red dot in the corner.
        node('Power', [rect((-24, 56), (80, 24)), text('0', 18, '#FFC107', 'MiddleLeft', bold=True)]),
        node('LevelLight', [rect((38, 56), (28, 26)), image('#66BB6A', sprite=look.HINT, preserveAspect=True,
                                                       raycastTarget=False)], active=False),
        node('Level', [rect((38, 56), (28, 24)), text('1', 18, 'white', bold=True)]),
        node('SetLight', [rect((64, 56), (26, 26)), image('#42A5F5', sprite=look.HINT, preserveAspect=True,
                                                       raycastTarget=False)], active=False),
        node('Set', [rect((64, 56), (26, 24)), text('1', 18, 'white', bold=True)]),
        node('Stars', [rect((0, -62), (120, 16))], stars),
        node('LockFade', [fill(), image([0, 0, 0, 0.55], raycastTarget=False)], active=False),
        node('LockBlock', [rect((0, -8), (180, 40))], [
            node('Shard', [rect((-60, 0), (28, 28)), image('#B0BEC5', raycastTarget=False, **shard_sprite)]),
            node('Count', [rect((16, 0), (130, 30)), text('0/0', 20, '#FFD54F', bold=True)]),
        ], active=False),
        node('RedAlert', [rect((-4, -4), (20, 20), (1, 1), pivot=(1, 1)), image('#E53935', raycastTarget=False)],
             active=False),
    ])
    name = 'Car%d' % car[0] if car else 'GarageItem'
    # The tile itself only takes the taps; it stays clickable while its body is hidden.
    return node(name, [rect((0, 0), (200, 150)), image([0, 0, 0, 0]), {'type': 'Button'}, comp], [body])


def collected_cars():
    """The catalogue's cars the garage shows, in catalogue order: (id, row)."""
    with open(os.path.join(ASSETS, 'cars', 'catalogue.json')) as f:
        rows = json.load(f)['carInfos']
    out = []
    for row in rows:
        with open(os.path.join(ASSETS, 'cars', row['carSetting'] + '.json')) as f:
            car_id = json.load(f)['m_id']
        if car_id not in TUTORIAL_CARS:
            out.append((car_id, row))
    return out


def filter_item():
    item = {'type': 'Menu::FilterElemItem', 'itemTxt': 'Label', 'button': '.'}
    return node('FilterItem', [rect((0, 0), (180, 44)), image('#263238'), {'type': 'Button'}, item], [
        node('Label', [fill(), text('', 20, UNSELECTED)]),
    ])


def sort_button(name, key, x, caption):
    elem = {'type': 'Menu::Garage::Sortings::SortElement', 'id': key, 'sortTx': 'Label', 'dirArrIm': 'Arrow',
            'button': '.'}
    return node(name, [rect((x, 0), (150, 56)), image('#263238'), {'type': 'Button'}, elem], [
        node('Label', [rect((-14, 0), (110, 50)), text(caption, 20, UNSELECTED, local=True)]),
        node('Arrow', [rect((54, 0), (22, 22)), image(UNSELECTED, sprite=look.SORT, preserveAspect=True,
                                                   raycastTarget=False)]),
    ])


def garage():
    path = os.path.join(MENU, 'Garage.json')
    with open(path) as f:
        old = json.load(f)
    kept = {c['name']: c for c in old.get('children', [])}
    comp = {'type': 'Menu::GarageView', 'canvases': ['.'], 'isWaterfall': False, 'topLeftPanel': 'TopLeftPanel',
            'powerTxt': 'PowerObj/Value', 'powerObj': 'PowerObj', 'sortings': 'Sortings', 'listCars': 'Cars',
            'listCarsGrid': 'Cars/Viewport/Content'}
    list_cars = {'type': 'Menu::Garage::ListCars', 'goCarListItem': 'menu/garage/GarageItem',
                 'containerList': 'Viewport/Content', 'gridLayoutGroup': 'Viewport/Content'}
    cars = node('Cars', [rect((0, -60), (1240, 520)),
                         {'type': 'ScrollRect', 'content': 'Viewport/Content', 'horizontal': False, 'vertical': True,
                          'movementType': 'Elastic'}, list_cars], [
        node('Viewport', [fill(), image([0, 0, 0, 0.2]), {'type': 'Mask', 'showMaskGraphic': True}], [
            node('Content', [rect((0, 0), (1240, 520), (0.5, 1), pivot=(0.5, 1)),
                             {'type': 'GridLayoutGroup', 'cellSize': [196, 150], 'spacing': [8, 8],
                              'constraint': 'FixedColumnCount', 'constraintCount': 6,
                              'padding': {'left': 6, 'right': 6, 'top': 10, 'bottom': 10},
                              'childAlignment': 'UpperCenter'},
                             {'type': 'ContentSizeFitter', 'verticalFit': 'PreferredSize'}],
                 [tile(car) for car in collected_cars()]),
        ]),
    ])
    # Below the fuel counter's refill timer, above the grid.
    sortings = node('Sortings', [rect((120, 226), (900, 60)),
                                 {'type': 'Menu::Garage::Sortings', 'sortElements': ['Power', 'Level', 'Stars'],
                                  'elementDropdown': 'Filter', 'selectedColor': SELECTED,
                                  'unselectedColor': UNSELECTED}], [
        sort_button('Power', 0, -300, 'garage_sort_power'),
        sort_button('Level', 1, -140, 'garage_sort_level'),
        sort_button('Stars', 2, 20, 'garage_sort_stars'),
        node('Filter', [rect((250, 0), (200, 56)), image('#263238'), {'type': 'Button'},
                        {'type': 'Menu::Garage::Sortings::SortElementDropdown', 'filterCarTypes': FILTER_CAR_TYPES,
                         'arrowImage': 'Arrow', 'mainText': 'Label', 'root': 'List', 'button': '.',
                         'itemTemplate': 'menu/garage/FilterItem'}], [
            node('Label', [rect((-14, 0), (160, 50)), text('All', 22, UNSELECTED)]),
            node('Arrow', [rect((84, 0), (22, 22)), image(UNSELECTED, sprite=look.CARET, preserveAspect=True,
                                                       raycastTarget=False)]),
            node('List', [rect((0, -28), (190, 340), (0.5, 0), pivot=(0.5, 1)), image('#102027'),
                          {'type': 'VerticalLayoutGroup', 'spacing': 4, 'childAlignment': 'UpperCenter',
                           'childControlWidth': False, 'childControlHeight': False,
                           'childForceExpandWidth': False, 'childForceExpandHeight': False,
                           'padding': {'left': 4, 'right': 4, 'top': 4, 'bottom': 4}}], active=False),
        ]),
    ])
    power = node('PowerObj', [rect((-470, 230), (200, 50))], [
        node('Icon', [rect((-80, 0), (28, 28)), image('#FFFFFF', sprite='ui/race/power', raycastTarget=False)]),
        node('Value', [rect((20, 0), (150, 40)), text('0', 26, '#FFC107', 'MiddleLeft', bold=True)]),
    ])
    background = kept.get('Background') or node('Background', [fill(), image('#1A237E', raycastTarget=False)])
    children = [background, cars, power, sortings]
    for name in ('TopLeftPanel', 'CurrencyBar'):
        if name in kept:
            children.append(kept[name])
    write(path, {'name': 'Garage', 'active': False, 'components': view_root('Garage', comp), 'children': children})


# ---------------------------------------------------------------- skins and the new-car popup

GLOW, CHECK = '#FFD54F', '#66BB6A'
# A locked skin's picture is the grey variant that make_car_pictures.py draws beside it.
GREY_SUFFIX = '_grey'
MAX_STAR_FRAMES = 8
# The list stands right of the car on the stand (the tutorial's arrows point at it there).
LIST_X = 390


def skin_item():
    comp = {'type': 'Menu::Workspace::SkinItem', 'carImage': 'Car', 'glowGO': 'Glow', 'checkmarkGO': 'Checkmark',
            'lockGO': 'Lock', 'button': '.', 'grayscaleMaterial': GREY_SUFFIX}
    return node('SkinItem', [rect((0, 0), (340, 110)), image('#263238'), {'type': 'Button'}, comp], [
        node('Glow', [fill(), image(GLOW, raycastTarget=False)], active=False),
        node('Inner', [rect((0, 0), (328, 98)), image('#37474F', raycastTarget=False)]),
        node('Car', [rect((-40, 0), (200, 100)), image('#FFFFFF', raycastTarget=False, preserveAspect=True)]),
        node('Lock', [rect((120, 0), (48, 48)), image('#FFFFFF', sprite='ui/campaign/lock_small',
                                                        raycastTarget=False, preserveAspect=True)], active=False),
        node('Checkmark', [rect((120, 0), (52, 52)), image(CHECK, raycastTarget=False)], [
            node('Mark', [fill(), text('\u2713', 40, 'white', bold=True)]),
        ], active=False),
    ])


def skins_list():
    comp = {'type': 'Menu::Workspace::Skins', 'scrollRect': 'List', 'skinsRoot': 'List/Viewport/Content',
            'equipButton': 'EquipButton', 'lockedNote': 'LockedNote', 'lockedNoteTxt': 'LockedNote/Text',
            'itemTemplate': 'menu/garage/SkinItem'}
    return node('Skins', [fill(), comp], [
        node('List', [rect((LIST_X, 55), (380, 360)),
                      {'type': 'ScrollRect', 'content': 'Viewport/Content', 'horizontal': False, 'vertical': True,
                       'movementType': 'Clamped'}], [
            node('Viewport', [fill(), image([0, 0, 0, 0.35]), {'type': 'Mask', 'showMaskGraphic': True}], [
                node('Content', [rect((0, 0), (380, 360), (0.5, 1), pivot=(0.5, 1)),
                                 {'type': 'VerticalLayoutGroup', 'spacing': 8, 'childAlignment': 'UpperCenter',
                                  'childControlWidth': False, 'childControlHeight': False,
                                  'childForceExpandWidth': False, 'childForceExpandHeight': False,
                                  'padding': {'left': 8, 'right': 8, 'top': 8, 'bottom': 8}},
                                 {'type': 'ContentSizeFitter', 'verticalFit': 'PreferredSize'}]),
            ]),
        ]),
        button('EquipButton', (LIST_X, -210), (260, 70), '#43A047', 'skins_equip', font=30),
        # Under the car on the stand, after a tap on a locked skin: how that skin is got.
        node('LockedNote', [rect((-150, -205), (620, 100)), look.sliced('card', '#263238', raycastTarget=False)], [
            node('Text', [rect((0, 0), (580, 84)), text('', 22, '#FFE082', 'MiddleCenter', raycastTarget=False)]),
        ], active=False),
    ], active=False)


def workspace():
    path = os.path.join(MENU, 'Workspace.json')
    with open(path) as f:
        doc = json.load(f)
    ui = [c for c in doc['children'] if c['name'] == 'UI'][0]
    ui['children'] = [skins_list() if c['name'] == 'Skins' else c for c in ui['children']]
    write(path, doc)


def popup_newcar():
    path = os.path.join(MENU, 'PopupNewcarOpen.json')
    # No back item: the popup goes only through its take.
    comp = {'type': 'NewcarOpenView', 'canvases': ['.'], 'isWaterfall': True,
            'carName': 'Panel/Name', 'carType': 'Panel/Class', 'carImage': 'Panel/Car', 'rewardStars': 'Panel/Stars',
            'takeBtn': 'Panel/TakeButton', 'workspaceBtn': 'Panel/WorkspaceButton'}
    frames = ['Star%d' % i for i in range(MAX_STAR_FRAMES)]
    # The frames the car can have stand centred in a row; the hidden ones take no room.
    stars = node('Stars', [rect((150, -40), (300, 40)),
                           {'type': 'Menu::NewCar::Stars', 'starsGO': ['Row/' + f for f in frames],
                            'listStars': ['Row/%s/Fill' % f for f in frames], 'cntTxt': 'Count'}], [
        node('Row', [fill(), {'type': 'HorizontalLayoutGroup', 'spacing': 4, 'childAlignment': 'MiddleCenter',
                              'childControlWidth': False, 'childControlHeight': False,
                              'childForceExpandWidth': False, 'childForceExpandHeight': False}],
             [node(f, [rect((0, 0), (26, 26)), image('#263238', raycastTarget=False)], [
                 node('Fill', [rect((0, 0), (20, 20)), image('#FFCA28', raycastTarget=False)], active=False)])
              for f in frames]),
        node('Count', [rect((0, -34), (300, 30)), text('', 22, '#FFD54F', bold=True)])])
    panel = node('Panel', [rect((0, 0), (720, 420)), image('#00695C')], [
        node('Title', [rect((0, 150), (680, 70)), text('popup_newcar_title', 40, 'white', local=True)]),
        node('CarBack', [rect((-160, 20), (320, 180)), image('#004D40', raycastTarget=False)]),
        node('Car', [rect((-160, 20), (300, 150)), image('#FFFFFF', raycastTarget=False, preserveAspect=True)]),
        node('Name', [rect((150, 70), (320, 44)), text('', 32, 'white', bold=True)]),
        node('Class', [rect((150, 25), (320, 36)), text('', 26, '#B2DFDB')]),
        stars,
        button('TakeButton', (0, -130), (240, 64), '#F9A825', 'popup_newcar_take', font=30),
        button('WorkspaceButton', (0, -130), (240, 64), '#1565C0', 'popup_newcar_workspace', font=24),
    ])
    children = [node('Shade', [fill(), image([0, 0, 0, 0.55])]), panel]
    write(path, {'name': 'PopupNewcarOpen', 'active': False, 'components': view_root('PopupNewcarOpen', comp),
                 'children': children})


def main():
    write(os.path.join(MENU, 'garage', 'GarageItem.json'), tile())
    write(os.path.join(MENU, 'garage', 'FilterItem.json'), filter_item())
    garage()
    write(os.path.join(MENU, 'garage', 'SkinItem.json'), skin_item())
    workspace()
    popup_newcar()


if __name__ == '__main__':
    main()
