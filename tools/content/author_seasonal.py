#!/usr/bin/env python3
"""Writes the seasonal week's offer popup and the new-content popup under assets/templates/menu,
and puts both into the menu scene once (after the new-car popup).

    tools/content/author_seasonal.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from author_lobby import button, fill, image, label, node, rect, text, view_root, write  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')

# The tiles: past days grey, today orange, days to come dark violet.
TILE_COLOURS = {'finishedColor': '#616161', 'currentColor': '#FF8F00', 'nextColor': '#4A148C',
                'finishedColorTxt': '#BDBDBD', 'currentColorTxt': '#FFFFFF', 'nextColorTxt': '#CE93D8'}


def stars_row(pos):
    return node('Stars', [rect(pos, (240, 34)), {'type': 'Menu::Star::StarsUI',
                                                  'starsList': ['S%d' % i for i in range(5)]}],
                [node('S%d' % i, [rect((-96 + 48 * i, 0), (30, 30)),
                                  {'type': 'Menu::Star::StarUI', 'readyStar': 'Ready', 'possibleStar': 'Possible',
                                   'emptyStar': 'Empty'}],
                      [node('Ready', [fill(), image('#FFD600', raycastTarget=False)], active=False),
                       node('Possible', [fill(), image('#FFF59D', raycastTarget=False)], active=False),
                       node('Empty', [fill(), image('#616161', raycastTarget=False)])])
                 for i in range(5)])


def day_tile(day):
    comp = {'type': 'Menu::Halloween::HalloweenDay', 'day': day, 'bgGlowImg': 'Glow', 'bgInnerImg': 'Bg/Inner',
            'bgImg': 'Bg', 'dayTxt': 'Bg/Text', 'crossGO': 'Cross'}
    comp.update(TILE_COLOURS)
    return node('Day%d' % day, [rect((-390 + 130 * (day - 1), 0), (120, 70)), comp], [
        node('Glow', [rect((0, 0), (132, 82)), image('#FFE082', raycastTarget=False)]),
        node('Bg', [fill(), image('#4A148C', raycastTarget=False)], [
            node('Inner', [rect((0, 0), (108, 58)), image([0, 0, 0, 0.25], raycastTarget=False)]),
            node('Text', [fill(), text('', 24, 'white', bold=True)]),  # the popup writes "Day N"
        ]),
        node('Cross', [rect((0, 0), (90, 8)), image('#D50000', raycastTarget=False)], active=False),
    ])


def popup_seasonal():
    comp = {'type': 'Menu::Halloween::PopupHalloween', 'canvases': ['.'], 'isWaterfall': False,
            'waitScreenGO': 'Panel/Wait', 'offerPartGO': 'Panel/Offer', 'carOfferScreenGO': 'Panel/Offer/Car',
            'chestScreenGO': 'Panel/Offer/Chest', 'carImg': 'Panel/Offer/Car/Picture',
            'rewards': 'Panel/Offer/Car/Rewards', 'days': ['Panel/Offer/Days/Day%d' % d for d in range(1, 8)],
            'stars': 'Panel/Offer/Car/Stars', 'timerTxt': 'Panel/Timer/Text', 'closeButton': 'Panel/CloseButton'}
    rewards = node('Rewards', [rect((220, -20), (300, 200)),
                               {'type': 'Menu::Halloween::HalloweenRewards', 'shardImg': 'ShardIcon',
                                'shardCnt': 'Shards', 'goldCnt': 'Gold', 'benzCnt': 'Fuel'}], [
        node('ShardIcon', [rect((-90, 60), (56, 56)), image('#FFFFFF', raycastTarget=False, preserveAspect=True)]),
        node('Shards', [rect((40, 60), (160, 48)), text('0', 34, '#FFD54F', 'MiddleLeft', bold=True)]),
        node('GoldIcon', [rect((-90, 0), (48, 48)), image('#FFFFFF', sprite='icons/res/gold', raycastTarget=False)]),
        node('Gold', [rect((40, 0), (160, 48)), text('0', 34, 'white', 'MiddleLeft', bold=True)]),
        node('FuelIcon', [rect((-90, -60), (48, 48)), image('#FFFFFF', sprite='icons/res/benzin',
                                                             raycastTarget=False)]),
        node('Fuel', [rect((40, -60), (160, 48)), text('0', 34, 'white', 'MiddleLeft', bold=True)]),
    ])
    car = node('Car', [rect((0, -70), (900, 300))], [
        node('CarBack', [rect((-200, 10), (400, 230)), image('#311B92', raycastTarget=False)]),
        node('Picture', [rect((-200, 20), (360, 190)), image('#FFFFFF', raycastTarget=False, preserveAspect=True)]),
        stars_row((-200, -120)),
        rewards,
    ])
    chest = node('Chest', [rect((0, -70), (900, 300))], [
        node('Picture', [rect((0, 20), (220, 220)), image('#FFFFFF', sprite='icons/res/chest2', raycastTarget=False,
                                                          preserveAspect=True)]),
        node('Label', [rect((0, -120), (600, 44)), text('seasonal_chest', 30, '#FFD54F', local=True, bold=True)]),
    ])
    offer = node('Offer', [fill()], [
        node('Days', [rect((0, 130), (920, 90))], [day_tile(d) for d in range(1, 8)]),
        car, chest,
        # The day's offer has no price or button here: the line says for how long it stands and
        # that it is not sold on this computer.
        node('Note', [rect((0, -262), (900, 56))], [
            node('Text', [fill(), text('seasonal_day_note', 22, '#D1C4E9', local=True)]),
        ]),
    ])
    wait = node('Wait', [fill()], [
        node('Label', [rect((0, 40), (800, 60)), text('seasonal_wait', 34, 'white', local=True)]),
    ])
    panel = node('Panel', [rect((0, 0), (1000, 620)), image('#1A0033')], [
        node('Title', [rect((0, 265), (700, 60)), text('seasonal_title', 40, '#FF9800', local=True, bold=True)]),
        node('Timer', [rect((0, 215), (400, 40)), image([0, 0, 0, 0.35], raycastTarget=False)], [
            node('Text', [fill(), text('', 26, 'white')]),
        ]),
        wait, offer,
        button('CloseButton', (455, 265), (60, 60), '#B71C1C', 'X', local=False, font=30),
    ])
    children = [node('Shade', [fill(), image([0, 0, 0, 0.6])]), panel]
    return {'name': 'PopupHalloween', 'active': False, 'components': view_root('PopupHalloween', comp),
            'children': children}


def content_block(name, colour, caption, sprite=None, active=False):
    picture = image('#FFFFFF', sprite=sprite, raycastTarget=False, preserveAspect=True) if sprite \
        else image(colour, raycastTarget=False)
    return node(name, [rect((0, 20), (420, 220))], [
        node('Picture', [rect((0, 20), (260, 160)), picture]),
        node('Caption', [rect((0, -90), (420, 36)), text(caption, 26, 'white', local=True)]),
    ], active=active)


def popup_new_content():
    comp = {'type': 'Menu::NewContent::PopupOpenNewContent', 'canvases': ['.'], 'isWaterfall': False,
            'titleTxt': 'Panel/Title', 'smallContentGO': 'Panel/Small', 'marathonGO': 'Panel/Small/Marathon',
            'autoRaceGO': 'Panel/Small/AutoRace', 'heroicGO': 'Panel/Heroic', 'skinGO': 'Panel/Skin',
            'carSkinImage': 'Panel/Skin/Car', 'oncSkinAnimation': 'Panel/Skin', 'friendsGO': 'Panel/Friends',
            'event1': 'Panel/Event1', 'event2': 'Panel/Event2', 'tournamentGO': 'Panel/Tournament',
            'buttonsGO': 'Panel/Buttons', 'continueBtn': 'Panel/Buttons/ContinueButton',
            'openBtn': 'Panel/Buttons/OpenButton'}
    # The skin grows in; the buttons come when it has.
    reveal = {'type': 'Animator', 'defaultState': 'Idle', 'states': [
        {'name': 'Idle', 'length': 0},
        {'name': 'Show', 'length': 0.8, 'tracks': [{'property': 'scale', 'keys': [[0, 0.3], [0.8, 1]]}],
         'events': [{'time': 0.8, 'name': 'OnAnimationFinish'}]}]}
    skin = node('Skin', [rect((0, 20), (460, 260)), reveal, {'type': 'Menu::NewContent::ONCAnimation'}], [
        node('Back', [rect((0, 0), (440, 240)), image('#004D40', raycastTarget=False)]),
        node('Car', [rect((0, 0), (400, 220)), image('#FFFFFF', raycastTarget=False, preserveAspect=True)]),
    ], active=False)
    small = node('Small', [rect((0, 0), (460, 300))], [
        content_block('Marathon', '#6A1B9A', 'onc_marathon_desc', 'icons/res/maraphonepoint'),
        content_block('AutoRace', '#00838F', 'onc_autorace_desc', 'icons/autorace/sport'),
    ], active=False)
    panel = node('Panel', [rect((0, 0), (760, 560)), image('#0D47A1')], [
        node('Title', [rect((0, 225), (700, 70)), text('', 40, 'white', bold=True)]),
        skin, small,
        content_block('Heroic', '#B71C1C', 'onc_heroic_desc', 'ui/campaign/season_heroic'),
        content_block('Friends', '#2E7D32', 'onc_friends_desc', 'icons/res/present'),
        content_block('Event1', '#EF6C00', 'onc_events_desc', 'icons/events/event11'),
        content_block('Event2', '#AD1457', 'onc_carevents_desc', 'icons/events/event12'),
        content_block('Tournament', '#F9A825', 'onc_tournament_desc', 'ui/campaign/cup_gold'),
        node('Buttons', [rect((0, -210), (700, 80))], [
            button('OpenButton', (-160, 0), (280, 72), '#43A047', 'onc_open', font=30),
            button('ContinueButton', (160, 0), (280, 72), '#546E7A', 'onc_continue', font=30),
        ], active=False),
    ])
    children = [node('Shade', [fill(), image([0, 0, 0, 0.6])]), panel]
    return {'name': 'PopupOpenNewContent', 'active': False, 'components': view_root('PopupOpenNewContent', comp),
            'children': children}


def main():
    write(os.path.join(MENU, 'PopupHalloween.json'), popup_seasonal())
    write(os.path.join(MENU, 'PopupOpenNewContent.json'), popup_new_content())
    # The menu scene holds every view, inactive: each popup joins it once, after the new-car popup.
    scene_path = os.path.join(ASSETS, 'scenes', 'Menu.json')
    with open(scene_path) as f:
        scene = json.load(f)
    objects = scene['objects']
    names = [o.get('name') for o in objects]
    at = names.index('PopupNewcarOpen') + 1 if 'PopupNewcarOpen' in names else len(objects)
    for name in ('PopupOpenNewContent', 'PopupHalloween'):
        if name not in names:
            objects.insert(at, {'name': name, 'template': 'menu/' + name})
    write(scene_path, scene)


if __name__ == '__main__':
    main()
