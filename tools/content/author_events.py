#!/usr/bin/env python3
"""Writes the events screen's authored content under assets/: the screen (the list page and the
level page of one event), the event row and level card, the required-cars and event-reward
popups, and the event tables (the display catalogue and the event rows, the latter also into the
stand-in's data folder).

Layout in the canvas units of a 1280 x 720 screen. Run it again after changing it; it is
idempotent.

    tools/content/author_events.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from author_lobby import back_panel, fill, image, label, node, rect, text, view_root, write  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')

ROW_W, ROW_H = 1040, 120
# A level card holds its reward tiles side by side: as many as the card's block has (three, the
# most an event level pays), each 110 wide.
CARD_W, CARD_H = 360, 380
MAX_TRIES = 5
# The badge: a plain red square, so that a screenshot can find it by its colour.
BADGE = '#FF1744'
WAITING, ACTIVE, FINISHED = '#FFD54F', '#69F0AE', '#9E9E9E'


def button(name, pos, size, color, caption, anchor=(0.5, 0.5), font=22, active=True, local=True):
    return node(name, [rect(pos, size, anchor), image(color), {'type': 'Button'}],
                [node('Label', [fill(), text(caption, font, 'white', 'MiddleCenter', local)])], active=active)


def timer(name, pos, size, anchor=(0.5, 0.5)):
    comp = {'type': 'Menu::Events::EventTimer', 'isUseColors': True, 'titleTime': 'Title', 'timerGO': 'Clock',
            'time': 'Clock/Time', 'descTxt': 'Desc', 'waitingColor': WAITING, 'activeColor': ACTIVE,
            'finishedColor': FINISHED}
    return node(name, [rect(pos, size, anchor), comp], [
        node('Title', [rect((0, 16), (size[0], 26)), text('', 20, ACTIVE, 'MiddleCenter', bold=True)]),
        node('Clock', [rect((0, -14), (size[0], 30))], [
            node('Time', [fill(), text('00:00:00', 24, 'white', 'MiddleCenter', bold=True)]),
        ]),
        node('Desc', [rect((0, -14), (size[0], 30)), text('', 18, '#CFD8DC')], active=False),
    ])


def event_item():
    comp = {'type': 'Menu::Events::EventItem', 'title': 'Title', 'spriteImg': 'Logo', 'bigSpriteImg': 'BigCar',
            'activeBtn': 'Play', 'passiveBtn': 'Closed', 'timer': 'Timer', 'redAlert': 'RedAlert',
            'button': '.', 'infoButton': 'InfoButton'}
    return node('EventItem', [rect((0, 0), (ROW_W, ROW_H)), image('#263238'), {'type': 'Button'}, comp], [
        node('Logo', [rect((70, 0), (100, 100), (0, 0.5)), image('#FFFFFF', raycastTarget=False, preserveAspect=True)]),
        node('BigCar', [rect((-420, 0), (130, 90), (1, 0.5)), image('#FFFFFF', raycastTarget=False, preserveAspect=True)],
             active=False),
        node('Title', [rect((140, 28), (420, 40), (0, 0.5), pivot=(0, 0.5)),
                       text('', 28, 'white', 'MiddleLeft', bold=True)]),
        timer('Timer', (270, -22), (260, 60), (0, 0.5)),
        node('Play', [rect((-170, 0), (180, 64), (1, 0.5)), image('#2E7D32', raycastTarget=False)],
             [node('Label', [fill(), text('ev_play', 24, 'white', 'MiddleCenter', True)])]),
        node('Closed', [rect((-170, 0), (180, 64), (1, 0.5)), image('#546E7A', raycastTarget=False)],
             [node('Label', [fill(), text('ev_closed', 22, '#ECEFF1', 'MiddleCenter', True)])], active=False),
        button('InfoButton', (-40, 0), (56, 56), '#1565C0', 'i', (1, 0.5), font=28, local=False),
        node('RedAlert', [rect((-10, -10), (30, 30), (1, 1), pivot=(1, 1)), image(BADGE, raycastTarget=False)],
             active=False),
    ])


def level_item():
    comp = {'type': 'Menu::Events::Levels::EventLevelItem', 'title': 'Title', 'lockGO': 'Lock', 'noReqGO': 'NoReq',
            'activeGO': 'Active', 'noTriesGO': 'NoTries', 'eventClosedGO': 'Closed', 'completeGO': 'Complete',
            'rewardBlock': 'Rewards', 'normalRaceBtn': 'Active/RaceButton', 'instantlyRaceBtn': 'Active/InstantButton',
            'infoButton': 'CarsButton'}
    tiles = [{'name': 'T%d' % i, 'template': 'menu/reward/ThingItemSmall'} for i in range(3)]
    state = lambda name, key, color: node(name, [rect((0, -95), (CARD_W - 20, 64)), image(color, raycastTarget=False)],
                                         [node('Label', [fill(), text(key, 20, 'white', 'MiddleCenter', True)])],
                                         active=False)
    rewards = node('Rewards', [rect((0, 40), (CARD_W - 10, 130)),
                               {'type': 'HorizontalLayoutGroup', 'spacing': 6, 'childAlignment': 'MiddleCenter',
                                'childControlWidth': False, 'childControlHeight': False,
                                'childForceExpandWidth': False, 'childForceExpandHeight': False},
                               {'type': 'Menu::Reward::StaticBlockThings', 'rewardItems': [t['name'] for t in tiles],
                                'thingType': 1}], tiles)
    return node('EventLevelItem', [rect((0, 0), (CARD_W, CARD_H)), image('#37474F'), comp], [
        node('Title', [rect((0, -30), (CARD_W - 20, 40), (0.5, 1)), text('', 28, 'white', 'MiddleCenter', bold=True)]),
        rewards,
        node('Active', [rect((0, -95), (CARD_W - 20, 64))], [
            button('RaceButton', (-56, 0), (110, 60), '#EF6C00', 'ev_race'),
            button('InstantButton', (60, 0), (110, 60), '#6A1B9A', 'ev_instant', font=18, active=False),
        ], active=False),
        state('Lock', 'ev_lvl_lock', '#424242'),
        state('NoReq', 'ev_lvl_noreq', '#B71C1C'),
        state('NoTries', 'ev_lvl_notries', '#5D4037'),
        state('Closed', 'ev_lvl_closed', '#455A64'),
        state('Complete', 'ev_lvl_complete', '#1B5E20'),
        button('CarsButton', (0, 30), (160, 44), '#1565C0', 'ev_cars', (0.5, 0), font=20),
    ])


def panel(name, anchor, pivot, x, items, align):
    return node(name, [rect((x, -20), (760, 56), anchor, pivot=pivot),
                       {'type': 'HorizontalLayoutGroup', 'spacing': 10, 'childAlignment': align,
                        'childControlWidth': False, 'childControlHeight': False, 'childForceExpandWidth': False,
                        'childForceExpandHeight': False},
                       {'type': 'Menu::TopPanel'}],
                [{'name': i, 'template': 'menu/chrome/' + i} for i in items])


def scroll(name, pos, size, horizontal, layout, extra=None):
    content_rect = rect((0, 0), size, (0, 1) if horizontal else (0.5, 1), pivot=(0, 1) if horizontal else (0.5, 1))
    fitter = {'type': 'ContentSizeFitter', ('horizontalFit' if horizontal else 'verticalFit'): 'PreferredSize'}
    return node(name, [rect(pos, size), {'type': 'ScrollRect', 'content': 'Viewport/Content', 'horizontal': horizontal,
                                         'vertical': not horizontal, 'movementType': 'Elastic'}] + (extra or []), [
        node('Viewport', [fill(), image([0, 0, 0, 0.15]), {'type': 'Mask', 'showMaskGraphic': True}], [
            node('Content', [content_rect, layout, fitter]),
        ]),
    ])


def layout(horizontal, spacing):
    return {'type': 'HorizontalLayoutGroup' if horizontal else 'VerticalLayoutGroup', 'spacing': spacing,
            'childAlignment': 'UpperLeft' if horizontal else 'UpperCenter', 'childControlWidth': False,
            'childControlHeight': False, 'childForceExpandWidth': False, 'childForceExpandHeight': False,
            'padding': {'left': 10, 'right': 10, 'top': 10, 'bottom': 10}}


def screen():
    events_list = scroll('List', (0, -50), (1100, 540), False, layout(False, 12),
                         [{'type': 'Menu::Events::EventsList', 'eventItemPrefab': 'menu/events/EventItem',
                           'scrollRect': '.', 'eventItemRoot': 'Viewport/Content'}])
    max_marks = [node('Max%d' % i, [rect((40 * i - 80, 0), (30, 30)), image('#546E7A', raycastTarget=False)])
                 for i in range(MAX_TRIES)]
    left_marks = [node('Left%d' % i, [rect((40 * i - 80, 0), (22, 22)), image('#FFCA28', raycastTarget=False)])
                  for i in range(MAX_TRIES)]
    info = node('Info', [rect((0, -120), (1100, 90), (0.5, 1)),
                         {'type': 'Menu::Events::EventLevelsInfo', 'triesGO': 'Tries',
                          'triesMaxGOs': ['Tries/Marks/Max%d' % i for i in range(MAX_TRIES)],
                          'triesGOs': ['Tries/Marks/Left%d' % i for i in range(MAX_TRIES)],
                          'eventTimer': 'Timer', 'title': 'Title'}], [
        # The event's title, clear of the back button above it, then its timer and its tries.
        node('Title', [rect((70, 0), (380, 50), (0, 0.5), pivot=(0, 0.5)), text('', 32, 'white', 'MiddleLeft', bold=True)]),
        timer('Timer', (40, 0), (280, 64)),
        node('Tries', [rect((-180, 0), (320, 70), (1, 0.5))], [
            node('Caption', [rect((0, 24), (320, 24)), text('ev_tries', 18, '#CFD8DC', 'MiddleCenter', True)]),
            node('Marks', [rect((0, -10), (320, 36))], max_marks + left_marks),
        ]),
    ])
    levels = node('Levels', [fill(), {'type': 'Menu::Events::EventLevels',
                                      'eventLevelItemPrefab': 'menu/events/EventLevelItem',
                                      'eventLevelsInfo': 'Info', 'eventLevelItemRoot': 'Cards/Viewport/Content',
                                      'scrollRect': 'Cards'}], [
        info,
        scroll('Cards', (0, -70), (1160, 420), True, layout(True, 16)),
    ], active=False)
    view = {'type': 'Menu::Events::EventsView', 'canvases': ['.'], 'isWaterfall': False, 'eventsList': 'List',
            'eventLevels': 'Levels', 'topLeftPanel': 'TopLeftPanel', 'topRightPanel': 'TopRightPanel'}
    children = [
        node('Background', [fill(), image('#102027', raycastTarget=False)]),
        node('Title', [rect((160, -50), (370, 56), (0, 1), pivot=(0, 0.5)),
                       text('ev_title', 36, 'white', 'MiddleLeft', True, bold=True)]),
        events_list,
        levels,
        back_panel(),
        panel('TopRightPanel', (1, 1), (1, 1), -20, ['PowderItem', 'FuelItem', 'SilverItem', 'GoldItem'], 'UpperRight'),
    ]
    return {'name': 'Events', 'active': False, 'components': view_root('Events', view), 'children': children}


def popup_shell(name, comp, panel_size, children):
    return {'name': name, 'active': False, 'components': view_root(name, comp), 'children': [
        node('Dim', [fill(), image([0, 0, 0, 0.72])]),
        node('Panel', [rect((0, 0), panel_size), image('#37474F')], children),
    ]}


def popup_cars_require():
    comp = {'type': 'Menu::Events::PopupEventCarsRequire', 'canvases': ['.'], 'isWaterfall': False,
            'carsScroll': 'Panel/Cars', 'bottomBlock': 'Panel/Bottom', 'closeButton': 'Panel/CloseButton'}
    cars = scroll('Cars', (0, 40), (760, 220), True, layout(True, 14),
                  [{'type': 'Menu::Events::ECRCarsScrollView', 'giPrefab': 'menu/garage/GarageItem',
                    'giRoot': 'Viewport/Content', 'scrollRect': '.', 'tileScale': [1, 1]}])
    # The needed car's line on the left, then the three requirements side by side, none over another.
    pair = lambda name, key, x: [label(name + 'Caption', key, (x, 10), (140, 28), 20, '#CFD8DC', local=True),
                                 label(name, '0', (x, -22), (140, 36), 30, 'white')]
    bottom = node('Bottom', [rect((0, -140), (760, 110)),
                             {'type': 'Menu::Events::ECRBottomBlock', 'necessaryTxt': 'Necessary',
                              'levelTxt': 'Level', 'starTxt': 'Stars', 'detailTxt': 'Set',
                              'enoughColor': '#69F0AE', 'notEnoughColor': '#FF5252'}],
                  [label('Necessary', '', (-217.5, 0), (325, 40), 24)] + pair('Level', 'ecr_level', 20) +
                  pair('Stars', 'ecr_stars', 165) + pair('Set', 'ecr_set', 310))
    return popup_shell('PopupEventCarsRequire', comp, (820, 520), [
        label('Title', 'ecr_title', (0, 220), (630, 50), 34, '#FFD54F', local=True),  # short of the close button
        cars,
        bottom,
        button('CloseButton', (360, 220), (70, 56), '#546E7A', 'X', font=28, local=False),
    ])


def popup_event_reward():
    comp = {'type': 'Menu::Events::PopupEventRewards', 'canvases': ['.'], 'isWaterfall': False,
            'titleTxt': 'Panel/Title', 'dynamicBlockThings': 'Panel/Rewards/Viewport/Content',
            'button': 'Panel/GoButton', 'closeButton': 'Panel/CloseButton'}
    rewards = scroll('Rewards', (0, 10), (740, 190), True, layout(True, 14))
    content = rewards['children'][0]['children'][0]
    content['components'].append({'type': 'Menu::Reward::DynamicBlockThings', 'instThingItem': 'menu/reward/ThingItem',
                                  'containetParent': '.', 'thingType': 1, 'itemScale': [1, 1]})
    return popup_shell('PopupEventReward', comp, (820, 480), [
        label('Title', '', (0, 190), (700, 50), 34, '#FFD54F'),
        label('Caption', 'ev_rewards', (0, 135), (700, 30), 22, '#CFD8DC', local=True),
        rewards,
        button('GoButton', (0, -180), (260, 64), '#2E7D32', 'ev_go', font=24),
        button('CloseButton', (360, 190), (70, 56), '#546E7A', 'X', font=28, local=False),
    ])


# ---------------------------------------------------------------- tables

def req(level, stars, cars, set_level=0):
    return {'CarLevel': level, 'CarSetLevel': set_level, 'CarStar': stars, 'CarIDList': cars}


def lvl(n, map_id, percented, random, required):
    return {'ID': n, 'MapID': map_id, 'Loot': {'Percented': percented, 'Random': random}, 'RequireCars': required}


def el(kind, sub, count):
    return {'ID': kind, 'SubID': sub, 'Count': count}


SILVER, GOLD, SHARD = 2, 3, 1


def event_rows():
    """Event 11 runs on listed days with three tries a day; event 12 is a one-time event without a
    tries limit; event 13 repeats every two days, features car 3 through its shards and gives two
    tries a day."""
    return {'Version': 2, 'Data': [
        {'ID': 11, 'IsOneTime': 0, 'DailyTries': 3, 'Periodical': -1, 'ListDayOfWeek': '1,3,5,7', 'Levels': [
            lvl(1, 2, [el(SILVER, 0, 300)], [el(SHARD, 2, 5)], req(1, 1, [2])),
            lvl(2, 3, [el(SILVER, 0, 500)], [el(SHARD, 2, 8)], req(3, 1, [2])),
        ]},
        {'ID': 12, 'IsOneTime': 1, 'Levels': [
            lvl(1, 1, [el(GOLD, 0, 5)], None, req(1, 1, [1, 3])),
        ]},
        {'ID': 13, 'IsOneTime': 0, 'DailyTries': 2, 'Periodical': 172800, 'Levels': [
            lvl(1, 1, [el(SILVER, 0, 200)], [el(SHARD, 3, 200003)], req(1, 1, [1, 2, 3, 4])),
            lvl(2, 2, [el(SILVER, 0, 400)], [el(SHARD, 3, 300006)], req(2, 1, [1, 2, 3, 4])),
            lvl(3, 3, [el(SILVER, 0, 800), el(GOLD, 0, 3)], [el(SHARD, 3, 500010)], req(3, 2, [3, 4], 1)),
        ]},
    ]}


def event_catalogue():
    return {'eventTypeID': 1, 'eventInfos': [
        {'titleEvent': 'event_%d_title' % i, 'eventID': i, 'logoIcon': 'icons/events/event%d' % i,
         'searchSprite': 'icons/events/event%d_search' % i} for i in (11, 12, 13)]}


def main():
    write(os.path.join(MENU, 'events', 'EventItem.json'), event_item())
    write(os.path.join(MENU, 'events', 'EventLevelItem.json'), level_item())
    write(os.path.join(MENU, 'Events.json'), screen())
    write(os.path.join(MENU, 'PopupEventCarsRequire.json'), popup_cars_require())
    write(os.path.join(MENU, 'PopupEventReward.json'), popup_event_reward())
    write(os.path.join(ASSETS, 'lookup', 'EventsDatabase.json'), event_catalogue())
    rows = event_rows()
    write(os.path.join(ASSETS, 'tables', 'EventsRewardsDatabase.json'), rows)
    write(os.path.join(ASSETS, '..', 'tools', 'devserver', 'data', 'tables', 'EventsRewardsDatabase.json'), rows)
    # The menu scene holds every view, inactive: the events screen and its popups join it once.
    scene_path = os.path.join(ASSETS, 'scenes', 'Menu.json')
    with open(scene_path) as f:
        scene = json.load(f)
    objects = scene['objects']
    for name in ('Events', 'PopupEventCarsRequire', 'PopupEventReward'):
        if name not in [o.get('name') for o in objects]:
            # Below the overlay, which stays the top-most object of the menu.
            at = next((i for i, o in enumerate(objects) if o.get('name') == 'Notifications'), len(objects))
            objects.insert(at, {'name': name, 'template': 'menu/' + name})
    write(scene_path, scene)


if __name__ == '__main__':
    main()
