#!/usr/bin/env python3
"""Writes the automatic-race screen's templates under assets/templates/menu: the screen with its
three slots (one per car class) and the slot with its states (empty, in line, racing with the two
speed-up buttons, finished with the take button), and adds the screen to the menu scene.

Everything is drawn from plain shapes; run it again after changing it (it is idempotent).

    tools/content/author_autorace.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from author_events import back_panel, panel  # noqa: E402
import look  # noqa: E402
from author_lobby import button, fill, image, label, node, rect, text, view_root, write  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')

# The slots' classes in slot order (Ram, Snow, Swamp) and their colours (outline, top band); the
# tests look for them.
CLASSES = [(1, 'Ram', '#E53935', '#B71C1C'), (2, 'Snow', '#42A5F5', '#0D47A1'), (6, 'Swamp', '#66BB6A', '#1B5E20')]
CLASS_CARS = ['Car_Ram01', 'Car_Snow01', 'Car_Swamp01']
SCREEN_BG, SLOT_BG, SHADE = '#1B2631', '#263238', [0, 0, 0, 0.55]
TAKE, CHOOSE, VIDEO, GOLD, WAIT = '#43A047', '#1E88E5', '#8E24AA', '#FFB300', '#455A64'


def speed_up(name, comp, pos, colour, caption, price=False):
    # The button while a use is possible, the waiting block with its countdown otherwise; the video
    # button also has a mark for while no video is ready, which on a desktop is always: it says so.
    # A price in gold shows the gem before the amount.
    children = [node('Button', [rect((0, 0), (160, 70)), image(colour), {'type': 'Button'}], [
        label('Label', caption, (0, 12), (150, 30), 20, 'white', local=True),
        label('Count', '', (-36 if price else 0, -16), (76 if price else 150, 26), 18, 'white'),
    ] + ([node('PriceIcon', [rect((14, -16), (24, 24)), image('#FFFFFF', sprite='icons/res/gold', preserveAspect=True,
                                                            raycastTarget=False)]),
          label('Price', '', (52, -16), (50, 26), 18, '#263238', align='MiddleLeft')] if price else []), active=False)]
    if comp['type'].endswith('ARAdsSpeedUpBtn'):
        children.append(node('WaitAds', [rect((0, 0), (160, 70)), image(WAIT)], [
            label('Label', 'ar_video_none', (0, 0), (150, 64), 16, '#CFD8DC', local=True),
        ], active=False))
    children.append(node('Wait', [rect((0, 0), (160, 70)), image('#37474F')], [
        node('Timer', [rect((0, 0), (150, 60)), text('', 22, '#FFD54F')]),
    ]))
    return node(name, [rect(pos, (160, 70)), comp], children, active=False)


def slot():
    w, h = 360, 470
    comp = {'type': 'Menu::AutoRace::AutoRaceItem', 'mapImage': 'Map', 'carImage': 'Car', 'titleTxt': 'TopBg/Title',
            'timerGO': 'Timer', 'timerTxt': 'Timer/Text', 'arAdsSpeedUpBtn': 'AdsSpeedUp',
            'arGoldSpeedUpBtn': 'GoldSpeedUp', 'fadeGO': 'Fade', 'inLineTextGO': 'InLine', 'rewardBlockGO': 'Reward',
            'inRaceGO': 'InRace', 'emptyCarBlock': 'EmptyCar', 'selectCarBtnGO': 'EmptyCar/ChooseButton',
            'takeButton': 'Reward/TakeButton', 'outlineImg': 'Outline', 'glowBgImg': 'Glow', 'topBgImage': 'TopBg',
            'emptyCarTxtGO': 'EmptyCar/Label', 'needCarTxt': 'EmptyCar/NeedCar',
            'carTypeObjects': [{'carType': n, 'fadedCarGO': 'EmptyCar/Faded' + name} for n, name, _, _ in CLASSES]}
    # An empty place: a dashed outline and the shadow of the class's car in it.
    silhouettes = [node('Faded' + name, [rect((0, 45), (250, 125)),
                                          image('#FFFFFF', sprite='cars/%s_shadow' % car, preserveAspect=True,
                                                raycastTarget=False)], active=False)
                   for (_, name, _, _), car in zip(CLASSES, CLASS_CARS)]
    return node('AutoRaceItem', [rect((0, 0), (w, h)), comp], [
        node('Outline', [fill(), image('#FFFFFF', raycastTarget=False)]),
        node('Body', [rect((0, 0), (w - 12, h - 12)), image(SLOT_BG, raycastTarget=False)]),
        node('Glow', [rect((0, -h // 2 + 14), (w - 12, 16)), image('#FFFFFF', raycastTarget=False)]),
        node('TopBg', [rect((0, h // 2 - 36), (w - 12, 60)), image('#FFFFFF', raycastTarget=False)], [
            node('Title', [fill(), text('', 26, 'white', bold=True)]),
        ]),
        node('Map', [rect((0, 55), (w - 28, 200)), image('#FFFFFF', raycastTarget=False, preserveAspect=False)]),
        node('Car', [rect((0, 35), (250, 125)), image('#FFFFFF', raycastTarget=False, preserveAspect=True)],
             active=False),
        node('Fade', [rect((0, 55), (w - 28, 200)), image(SHADE, raycastTarget=False)], active=False),
        node('InLine', [rect((0, 125), (w - 40, 50)), image([0, 0, 0, 0.6], raycastTarget=False)], [
            node('Label', [fill(), text('ar_inline', 26, '#FFD54F', local=True, bold=True)]),
        ], active=False),
        node('InRace', [rect((0, 125), (w - 40, 50)), image([0, 0, 0, 0.6], raycastTarget=False)], [
            node('Label', [fill(), text('ar_inrace', 26, '#80D8FF', local=True, bold=True)]),
        ], active=False),
        node('Timer', [rect((0, -85), (w - 40, 50)), image('#102027', raycastTarget=False)], [
            node('Text', [fill(), text('', 28, 'white', bold=True)]),
        ], active=False),
        node('Reward', [rect((0, -130), (w - 40, 170))], [
            label('Label', 'ar_finished', (0, 50), (w - 40, 40), 26, '#A5D6A7', local=True),
            button('TakeButton', (0, -30), (240, 76), TAKE, 'ar_take'),
        ], active=False),
        node('EmptyCar', [fill()], [node('Place', [rect((0, 45), (w - 60, 170)),
                                                  look.sliced('slot', '#90A4AE', raycastTarget=False)])] + silhouettes + [
            label('Label', 'ar_empty', (0, -70), (w - 40, 40), 22, '#B0BEC5', local=True),
            button('ChooseButton', (0, -150), (240, 76), CHOOSE, 'ar_choose'),
            # Where the player owns no car of the class: what the slot needs, instead of the two above.
            node('NeedCar', [rect((0, -110), (w - 40, 110)), text('', 22, '#FFCC80')], active=False),
        ], active=False),
        speed_up('AdsSpeedUp', {'type': 'Menu::AutoRace::ARAdsSpeedUpBtn', 'speedUpAdsCountTxt': 'Button/Count',
                                'adsSpeedUpBtnGO': 'Button', 'waitAdsGO': 'WaitAds', 'waitAdsSpeedUpGO': 'Wait',
                                'adsWaitSpeedUpTimerTxt': 'Wait/Timer'}, (-88, -175), VIDEO, 'ar_video'),
        speed_up('GoldSpeedUp', {'type': 'Menu::AutoRace::ARGoldSpeedUpBtn', 'speedUpCountTxt': 'Button/Count',
                                 'goldSpeedUpBtnGO': 'Button', 'waitGoldSpeedUpGO': 'Wait',
                                 'goldWaitSpeedUpTimerTxt': 'Wait/Timer', 'priceTxt': 'Button/Price'},
                 (88, -175), GOLD, 'ar_gold', price=True),
    ])


def screen():
    comp = {'type': 'Menu::AutoRace::AutoRaceView', 'canvases': ['.'], 'isWaterfall': False,
            'topLeftPanel': 'TopLeftPanel', 'topRightPanel': 'TopRightPanel', 'itemsRoot': 'Panel/Items',
            'autoRaceItemPrefab': 'menu/autorace/AutoRaceItem', 'maps': [n for n, _, _, _ in CLASSES],
            'itemsColors': [{'carType': n, 'outlineColor': o, 'topBgColor': t} for n, _, o, t in CLASSES]}
    children = [
        node('Background', [fill(), image(SCREEN_BG, raycastTarget=False)]),
        node('Title', [rect((160, -50), (500, 56), (0, 1), pivot=(0, 0.5)),
                       text('ar_title', 36, 'white', 'MiddleLeft', True, bold=True)]),
        node('Panel', [rect((0, -40), (1200, 560))], [
            node('Items', [rect((0, 0), (1160, 480)),
                           {'type': 'HorizontalLayoutGroup', 'spacing': 30, 'childAlignment': 'MiddleCenter',
                            'childControlWidth': False, 'childControlHeight': False,
                            'childForceExpandWidth': False, 'childForceExpandHeight': False}]),
        ]),
        back_panel(),
        panel('TopRightPanel', (1, 1), (1, 1), -20, ['SilverItem', 'GoldItem'], 'UpperRight'),
    ]
    return {'name': 'AutoRace', 'active': False, 'components': view_root('AutoRace', comp), 'children': children}


def main():
    write(os.path.join(MENU, 'autorace', 'AutoRaceItem.json'), slot())
    write(os.path.join(MENU, 'AutoRace.json'), screen())
    # The menu scene holds every view, inactive: the screen joins it once, below the overlay.
    scene_path = os.path.join(ASSETS, 'scenes', 'Menu.json')
    with open(scene_path) as f:
        scene = json.load(f)
    objects = scene['objects']
    if 'AutoRace' not in [o.get('name') for o in objects]:
        at = next((i for i, o in enumerate(objects) if o.get('name') == 'SelectCar'), len(objects))
        objects.insert(at, {'name': 'AutoRace', 'template': 'menu/AutoRace'})
    write(scene_path, scene)


if __name__ == '__main__':
    main()
