#!/usr/bin/env python3
"""Writes the lobby's template and the reward display's templates under assets/templates/menu:
the lobby (tabs, pages, player card, chests block with the free chest buttons; its garage and
shop buttons are kept from the file as it stands) and, for developer builds, its interim race and
screen launchers (templates/dev/LobbyLaunchers.json, kept from the files as they stand), the
reward tiles, the two chests with their animations, the chest-open, reward, possible-reward and
update popups and the free chests' popups.

Everything is drawn from plain shapes; run it again after changing it (it is idempotent).

    tools/content/author_lobby.py [ASSETS_DIR]
"""
import json
import os
import sys

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write('\n')


def add_to_menu_scene(assets, name, template):
    """Puts a view into the menu scene once, below the overlay (which stays the top-most object)."""
    add_menu_views(assets, [name], {name: template})


def add_menu_views(assets, names, templates=None):
    """The menu scene holds every view, inactive: each named view (templates/menu/<name> unless
    `templates` names another) joins it once, below the overlay."""
    scene_path = os.path.join(assets, 'scenes', 'Menu.json')
    with open(scene_path) as f:
        scene = json.load(f)
    objects = scene['objects']
    for name in names:
        if name not in [o.get('name') for o in objects]:
            at = next((i for i, o in enumerate(objects) if o.get('name') == 'Notifications'), len(objects))
            objects.insert(at, {'name': name, 'template': (templates or {}).get(name, 'menu/' + name)})
    write(scene_path, scene)


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {'type': 'RectTransform', 'anchorMin': list(anchor), 'anchorMax': list(anchor_max or anchor),
            'anchoredPosition': list(pos), 'sizeDelta': list(size), 'pivot': list(pivot)}


def fill():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def image(color, **kw):
    c = {'type': 'Image', 'color': color}
    c.update(kw)
    return c


def text(value, size=24, color='white', align='MiddleCenter', local=False, **kw):
    c = {'type': 'LocalUIText' if local else 'Text', 'text': value, 'fontSize': size, 'color': color,
         'alignment': align, 'raycastTarget': False}
    c.update(kw)
    return c


def node(name, components, children=None, active=True):
    n = {'name': name}
    if not active:
        n['active'] = False
    n['components'] = components
    if children:
        n['children'] = children
    return n


def label(name, value, pos, size, font=24, color='white', align='MiddleCenter', local=False, anchor=(0.5, 0.5)):
    return node(name, [rect(pos, size, anchor), text(value, font, color, align, local)])


def button(name, pos, size, color, caption, local=True, font=26, extra=None, anchor=(0.5, 0.5)):
    comps = [rect(pos, size, anchor), image(color), {'type': 'Button'}]
    comps += extra or []
    return node(name, comps, [node('Label', [fill(), text(caption, font, 'white', 'MiddleCenter', local)])])


def view_root(name, component, sorting_layer='UI'):
    return [fill(), {'type': 'Canvas', 'sortingLayer': sorting_layer, 'sortingOrder': 0},
            {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize', 'referenceResolution': [1280, 720],
             'matchWidthOrHeight': 0.5},
            {'type': 'CanvasGroup'}, {'type': 'OpenCloseFaderAnimation'}, component]


# ---------------------------------------------------------------- reward tiles

def tile(kind, small=False):
    w, h = (110, 126) if small else (150, 170)
    icon = 64 if small else 90
    comp = {'type': kind, 'iconRes': 'Icon', 'shardBlock': 'ShardBlock', 'countTxt': 'Count', 'frameImg': '.',
            'rankImage': 'Rank', 'rangText': 'Rank/Tier', 'iconShards': 'ShardBlock/Icon',
            'greenAlert': 'GreenAlert', 'button': '.'}
    children = [
        node('Inner', [rect((0, 14), (w - 12, h - 52)), image('#263238', raycastTarget=False)]),
        node('Icon', [rect((0, 12), (icon, icon)), image('#ECEFF1', raycastTarget=False, preserveAspect=True)]),
        node('ShardBlock', [rect((0, 12), (icon, icon)), image('#37474F', raycastTarget=False)], [
            node('Icon', [rect((0, 6), (icon - 16, icon - 30)), image('#B0BEC5', raycastTarget=False)]),
            label('Label', 'reward_shards', (0, -icon // 2 + 10), (icon, 18), 14, '#FFD54F', local=True),
        ], active=False),
        node('Rank', [rect((8, -8), (34, 34), (0, 1), pivot=(0, 1)), image('#9E9E9E', raycastTarget=False)], [
            node('Tier', [fill(), text('1', 20, 'white', 'MiddleCenter', bold=True)]),
        ], active=False),
        node('Count', [rect((0, 18), (w - 8, 40), (0.5, 0), pivot=(0.5, 0.5)),
                       text('0', 20 if small else 24, 'white', 'MiddleCenter', bold=True,
                            horizontalOverflow='Overflow', verticalOverflow='Overflow')]),
        node('GreenAlert', [rect((-6, -6), (22, 22), (1, 1), pivot=(1, 1)), image('#43A047', raycastTarget=False)],
             active=False),
    ]
    return node('ThingItemSmall' if small else 'ThingItem',
                [rect((0, 0), (w, h)), image('#9E9E9E'), {'type': 'Button'}, comp], children)


# ---------------------------------------------------------------- chests

def chest(name, body, lid, trim):
    # Fall from above, land (the landed event), shake, spring open (the opened event); asked not
    # to show the opening, it stands opened at once and raises the opened event.
    states = [
        {'name': 'Start', 'length': 0.01},
        {'name': 'Fall', 'length': 0.45, 'next': 'Shake',
         'tracks': [{'property': 'position.y', 'keys': [[0, 420], [0.35, 0], [0.4, 14], [0.45, 0]]}],
         'events': [{'time': 0.45, 'name': 'OnChestFall'}]},
        {'name': 'Shake', 'length': 0.6, 'next': 'Opening',
         'tracks': [{'property': 'rotation', 'keys': [[0, 0], [0.15, -7], [0.3, 7], [0.45, -7], [0.6, 0]]}]},
        {'name': 'Opening', 'length': 0.3, 'next': 'Opened',
         'tracks': [{'property': 'scale', 'keys': [[0, 1], [0.15, 1.25], [0.3, 1]]}],
         'events': [{'time': 0.3, 'name': 'OnStady1Finished'}]},
        {'name': 'OpenedAtOnce', 'length': 0.05, 'next': 'Opened', 'events': [{'time': 0, 'name': 'OnStady1Finished'}]},
        {'name': 'Opened', 'length': 1, 'loop': True},
    ]
    transitions = [
        {'from': 'Start', 'to': 'Fall', 'bool': 'IsShowOpen', 'value': 1},
        {'from': 'Start', 'to': 'OpenedAtOnce', 'bool': 'IsShowOpen', 'value': 0},
    ]
    return node(name, [rect((0, -10), (260, 200)),
                       {'type': 'Animator', 'defaultState': 'Start', 'unscaledTime': True,
                        'parameters': {'IsShowOpen': False}, 'states': states, 'transitions': transitions},
                       {'type': 'Menu::Chests::Chest', 'animator': '.', 'startState': 'Start'}], [
        node('Body', [rect((0, -30), (240, 130)), image(body, raycastTarget=False)]),
        node('Lid', [rect((0, 55), (250, 60)), image(lid, raycastTarget=False)]),
        node('Band', [rect((0, -10), (250, 16)), image(trim, raycastTarget=False)]),
        node('Lock', [rect((0, 20), (44, 52)), image(trim, raycastTarget=False)]),
    ], active=False)


# ---------------------------------------------------------------- popups

def dim():
    return node('Dim', [fill(), image([0, 0, 0, 0.72])])


def panel(size, color, children):
    return node('Panel', [rect((0, 0), size), image(color)], children)


def reward_list(name, pos, size, tile_template, thing_type=0, scale=(1, 1)):
    # A horizontal list: the block lays its tiles out in the content of a scroll view.
    return node(name, [rect(pos, size), image([0, 0, 0, 0.25]), {'type': 'Mask', 'showMaskGraphic': True},
                       {'type': 'ScrollRect', 'content': 'Content', 'horizontal': True, 'vertical': False,
                        'movementType': 'Elastic'}], [
        node('Content', [rect((0, 0), (size[0], size[1]), (0.5, 0.5)),
                         {'type': 'HorizontalLayoutGroup', 'spacing': 14, 'childAlignment': 'MiddleCenter',
                          'childControlWidth': False, 'childControlHeight': False,
                          'childForceExpandWidth': False, 'childForceExpandHeight': False},
                         {'type': 'Menu::Reward::DynamicBlockThings', 'instThingItem': tile_template,
                          'containetParent': '.', 'thingType': thing_type, 'itemScale': list(scale)}]),
    ])


def popup_chest_open():
    comp = {'type': 'PopupChestOpen', 'canvases': ['.'], 'isWaterfall': False,
            'study1': 'Panel/Study1', 'study2': 'Panel/Study2', 'rewardLoot': 'Panel/Study2/Rewards/Content',
            'scrollView': 'Panel/Study2/Rewards', 'blueChest': 'Panel/Study1/BlueChest',
            'pinkChest': 'Panel/Study1/PinkChest', 'closeButton': 'Panel/Study2/TakeButton'}
    return node('PopupChestOpen', view_root('PopupChestOpen', comp), [
        dim(),
        panel((960, 560), '#283593', [
            label('Title', 'popup_chest_title', (0, 236), (900, 60), 40, '#FFD54F', local=True),
            node('Study1', [rect((0, -20), (900, 440))], [
                node('Glow', [rect((0, 0), (380, 380)), image([1, 0.92, 0.5, 0.18], raycastTarget=False)]),
                chest('PinkChest', '#D81B60', '#F06292', '#FFD54F'),
                chest('BlueChest', '#1E88E5', '#64B5F6', '#FFD54F'),
            ]),
            node('Study2', [rect((0, -20), (900, 440))], [
                reward_list('Rewards', (0, 40), (880, 200), 'menu/reward/ThingItem'),
                button('TakeButton', (0, -150), (280, 80), '#43A047', 'popup_reward_take'),
            ], active=False),
        ]),
    ], active=False)


def popup_reward():
    comp = {'type': 'Menu::PopupReward::PopupReward', 'canvases': ['.'], 'isWaterfall': False,
            'dynamicBlockThings': 'Panel/Rewards/Content', 'titleTxt': 'Panel/Title', 'takeBtn': 'Panel/TakeButton'}
    return node('PopupReward', view_root('PopupReward', comp), [
        dim(),
        panel((900, 480), '#37474F', [
            label('Title', '', (0, 190), (860, 60), 36, '#FFD54F'),
            reward_list('Rewards', (0, 20), (860, 200), 'menu/reward/ThingItem'),
            button('TakeButton', (0, -170), (280, 80), '#43A047', 'popup_reward_take'),
        ]),
    ], active=False)


def popup_possible_reward():
    comp = {'type': 'PopupPossibleReward', 'canvases': ['.'], 'isWaterfall': False,
            'dynamicBlockThings': 'Panel/Rewards/Content', 'closeButton': 'Panel/CloseButton'}
    return node('PopupPossibleReward', view_root('PopupPossibleReward', comp), [
        dim(),
        panel((900, 440), '#37474F', [
            label('Title', 'popup_possible_reward_title', (0, 170), (860, 60), 36, '#FFD54F', local=True),
            reward_list('Rewards', (0, 0), (860, 170), 'menu/reward/ThingItemSmall', thing_type=1),
            button('CloseButton', (0, -160), (240, 70), '#546E7A', 'popup_close'),
        ]),
    ], active=False)


def popup_new_version():
    comp = {'type': 'Menu::PopupNewVersionView', 'canvases': ['.'], 'isWaterfall': False,
            'closeButton': 'Panel/CloseButton', 'marketButton': 'Panel/MarketButton'}
    return node('PopupSoftDownloadNewVersion', view_root('PopupSoftDownloadNewVersion', comp), [
        dim(),
        panel((760, 400), '#37474F', [
            label('Title', 'popup_new_version_title', (0, 140), (720, 60), 36, '#FFD54F', local=True),
            label('Desc', 'popup_new_version_desc', (0, 30), (680, 120), 26, 'white', local=True),
            button('MarketButton', (-150, -130), (260, 76), '#43A047', 'popup_new_version_go'),
            button('CloseButton', (150, -130), (260, 76), '#546E7A', 'popup_close'),
        ]),
    ], active=False)


# ---------------------------------------------------------------- free chest popups

def popup_chest(name, kind, title_key, body, lid, extra_comp, buttons):
    idle = {'type': 'Animator', 'defaultState': 'Idle', 'unscaledTime': True,
            'states': [{'name': 'Idle', 'length': 1.2, 'loop': True,
                        'tracks': [{'property': 'position.y', 'keys': [[0, 40], [0.6, 54], [1.2, 40]]}]}]}
    comp = {'type': kind, 'canvases': ['.'], 'isWaterfall': False, 'chestAnimator': 'Panel/Chest'}
    comp.update(extra_comp)
    return node(name, view_root(name, comp), [
        node('Dim', [fill(), image([0, 0, 0, 0.72]), {'type': 'Button'}]),
        panel((640, 440), '#37474F', [
            # The title ends short of the close button at the panel's top right.
            label('Title', title_key, (0, 180), (500, 56), 34, '#FFD54F', local=True),
            node('Chest', [rect((0, 40), (200, 130)), idle], [
                node('Body', [rect((0, -20), (190, 90)), image(body, raycastTarget=False)]),
                node('Lid', [rect((0, 40), (200, 40)), image(lid, raycastTarget=False)]),
                node('Lock', [rect((0, 14), (28, 36)), image('#FFD54F', raycastTarget=False)]),
            ]),
        ] + buttons),
    ], active=False)


def countdown_button(name, pos):
    return node(name, [rect(pos, (300, 76)), image('#546E7A'), {'type': 'Button'}], [
        node('Text', [fill(), text('', 30, 'white', bold=True)]),
    ], active=False)


def popup_ads_reward():
    return popup_chest('PopupAdsReward', 'Menu::PopupAdsReward::PopupAdsRewardView', 'popup_ads_chest_title',
                       '#1E88E5', '#64B5F6',
                       {'waitGO': 'Panel/Wait', 'watchBtnGO': 'Panel/WatchButton', 'timerBtnGO': 'Panel/TimerButton',
                        'timerTxt': 'Panel/TimerButton/Text', 'closeBtnGO': 'Panel/CloseButton', 'fadeCloseBtn': 'Dim'}, [
        label('Wait', 'popup_ads_chest_novideo', (0, -130), (560, 80), 26, '#B0BEC5', local=True),
        button('WatchButton', (0, -130), (300, 76), '#43A047', 'popup_ads_chest_watch'),
        countdown_button('TimerButton', (0, -130)),
        button('CloseButton', (290, 190), (56, 56), '#B71C1C', 'X', local=False),
    ])


def popup_fuel_chest():
    return popup_chest('PopupFuelChestReward', 'Menu::PopupFuelChest::PopupFuelChestView', 'popup_fuel_chest_title',
                       '#D81B60', '#F06292',
                       {'confirmBtnGO': 'Panel/TakeButton', 'timerBtnGO': 'Panel/TimerButton',
                        'timerTxt': 'Panel/TimerButton/Text', 'availableTxt': 'Panel/Available',
                        'closeButton': 'Panel/CloseButton'}, [
        node('Available', [rect((0, -70), (560, 40)), text('', 24, '#FFD54F')], active=False),
        button('TakeButton', (0, -140), (300, 76), '#43A047', 'popup_fuel_chest_take'),
        countdown_button('TimerButton', (0, -140)),
        button('CloseButton', (290, 190), (56, 56), '#B71C1C', 'X', local=False),
    ])


# ---------------------------------------------------------------- lobby

TABS = [(0, 'Home', 'lobby_tab_home', -200), (1, 'Game', 'lobby_tab_game', 0), (2, 'PVP', 'lobby_tab_pvp', 200)]
PAGES = {0: '#1B5E20', 1: '#0D47A1', 2: '#880E4F'}


def tab(kind, name, key, x):
    comp = {'type': 'Menu::Lobby::LobbyTab', 'isSelected': kind == 0, 'selectedGO': 'Selected',
            'unselectedGO': 'Unselected', 'redAlertGO': 'RedAlert', 'button': '.'}
    # "type" names the component, so the tab's own type goes under "tabType".
    comp['tabType'] = kind
    return node(name + 'Tab', [rect((x, 0), (190, 60)), image([0, 0, 0, 0]), {'type': 'Button'}, comp], [
        node('Selected', [fill(), image('#FFB300')], [node('Label', [fill(), text(key, 26, '#263238', local=True, bold=True)])],
             active=kind == 0),
        node('Unselected', [fill(), image('#455A64')], [node('Label', [fill(), text(key, 24, 'white', local=True)])],
             active=kind != 0),
        node('RedAlert', [rect((-4, -4), (18, 18), (1, 1), pivot=(1, 1)), image('#E53935', raycastTarget=False)],
             active=False),
    ])


# The mode buttons: (name, component, target view, unlock marker, position, size, colour, title key,
# extra values). The marker numbers are the progress markers of the one-time campaign rewards.
SIDE_BUTTONS = [
    ('CampaignButton', 'CampaignLB', 'Compaingns', 0, (-420, 60), (260, 70), '#1565C0', 'lb_company_low',
     {'completedPercentTxt': 'Percent', 'titleTxt': 'Label'}),
    ('HeroicButton', 'HeroModeLB', 'Compaingns', 11, (-420, -30), (260, 70), '#B71C1C', 'lb_starmode',
     {'completedPercentTxt': 'Descriptions/Percent', 'titleTxt': 'Label', 'descriptionsGO': 'Descriptions'}),
]
# The social buttons in the top bar beside the quests, open from the start: the mail and the
# achievements (the free chests take the corner under the invite block).
SOCIAL_BUTTONS = [
    ('MailButton', 'MailLB', 'Mail', 0, (-222, 312), (145, 52), '#00897B', 'lb_mail', {}),
    ('AchievementButton', 'AchievementLB', 'Achievement', 0, (-67, 312), (145, 52), '#827717', 'lb_achievements', {}),
]
PAGE_BUTTONS = {
    'Home': [('QuickStartButton', 'QuickStartLB', 'Compaingns', 0, (-30, -180), (180, 50), '#EF6C00', 'lb_quickstart', {}),
             # The day's quests and the seven-day gifts, open from the start.
             ('QuestsButton', 'QuestsLB', 'TextQuest', 0, (130, -180), (130, 50), '#5E35B1', 'lb_quests', {})],
    'Game': [
        ('Event1Button', 'Event1LB', 'Events', 15, (-130, -180), (120, 50), '#6A1B9A', 'lb_event1',
         {'locationID': 1, 'littleDescTxt': 'Desc'}),
        ('Event2Button', 'Event2LB', 'Events', 17, (0, -180), (120, 50), '#4A148C', 'lb_event2',
         {'locationID': 2, 'littleDescTxt': 'Desc'}),
        ('MarathonButton', 'MarathonLB', 'Marathon', 13, (130, -180), (120, 50), '#00838F', 'lb_marathon',
         {'littleDescTxt': 'Desc', 'timerTxt': 'Timer'}),
    ],
    'PVP': [
        ('TournamentButton', 'TournamentLB', 'Tournament', 18, (-130, -180), (120, 50), '#AD1457', 'lb_tournament',
         {'titleTxt': 'Label', 'isPVPTab': True}),
        ('FriendsButton', 'FriendsLB', 'Friends', 12, (0, -180), (120, 50), '#283593', 'lb_friends', {}),
        ('AutoraceButton', 'AutoraceLB', 'AutoRace', 14, (130, -180), (120, 50), '#2E7D32', 'lb_autorace',
         {'littleDescTxt': 'Desc', 'timerTxt': 'Timer'}),
    ],
}
MODE_BUTTONS = [(b[0], b) for b in SIDE_BUTTONS + SOCIAL_BUTTONS] + [
    ('Pages/%s/%s' % (page, b[0]), b) for page, specs in PAGE_BUTTONS.items() for b in specs]


def red_alert():
    return node('RedAlert', [rect((-4, -4), (20, 20), (1, 1), pivot=(1, 1)), image('#E53935', raycastTarget=False)],
                active=False)


def mode_button(spec):
    name, kind, target, marker, pos, size, color, title, extra = spec
    comp = {'type': 'Menu::Lobby::' + kind, 'openViewType': target, 'buildId': marker, 'button': '.',
            'redAlert': 'RedAlert', 'lockGO': 'Lock', 'lockTxt': 'Lock/Text'}
    comp.update(extra)
    w, h = size
    small = w < 200
    # A title the button sets itself is plain text; the others localise their key.
    titled = 'titleTxt' in extra
    children = [node('Label', [rect((0, 10), (w - 8, 30)),
                               text('' if titled else title, 16 if small else 24, 'white', local=not titled, bold=True)])]
    if 'completedPercentTxt' in extra:
        percent = node('Percent', [rect((0, -18), (w - 8, 24)), text('0%', 18, '#FFD54F')])
        if 'descriptionsGO' in extra:
            children.append(node('Descriptions', [rect((0, 0), (w, h))], [percent]))
        else:
            children.append(percent)
    if 'littleDescTxt' in extra:
        children.append(node('Desc', [rect((0, -18), (w - 8, 22)), text('', 13 if small else 18, '#E0E0E0')]))
    if 'timerTxt' in extra:
        children.append(node('Timer', [rect((0, -18), (w - 8, 22)), text('', 14, '#FFD54F')]))
    lock = [node('Icon', [rect((6, 0), (18, 22), (0, 0.5), pivot=(0, 0.5)),
                          image('#FFFFFF', sprite='ui/campaign/lock_small', preserveAspect=True, raycastTarget=False)])]
    if 'littleDescTxt' in extra:
        # The description already says at which level the mode opens, where the lock's text would go.
        comp['lockTxt'] = ''
    else:
        lock.append(node('Text', [rect((12, -22), (w - 30, 22)), text('', 14 if small else 18, 'white')]))
    children.append(node('Lock', [rect((0, 0), (0, 0), (0, 0), (1, 1)), image([0, 0, 0, 0.45], raycastTarget=False)],
                         lock, active=False))
    children.append(red_alert())
    return node(name, [rect(pos, size), image(color), {'type': 'Button'}, comp], children)


# The interim race launchers of the lobby, in drawing order: developer builds only, as the
# template dev/LobbyLaunchers (the game hangs its children on the lobby).
LAUNCHERS = ['RaceButton', 'EventButton', 'MarathonButton', 'TutorialRaceButton', 'PlaybackButton',
             'SelectCarButton', 'WorkshopButton']
LAUNCHERS_PATH = os.path.join(ASSETS, 'templates', 'dev', 'LobbyLaunchers.json')


def chest_button(kind, pos, body, lid):
    # A free chest: a countdown at half alpha until its time, then shine, a ready mark and the
    # chest bobbing on its idle animation.
    comp = {'type': kind, 'chestImage': 'Chest', 'shineGO': 'Shine', 'readyGO': 'Ready', 'timerGO': 'Timer',
            'timerTxt': 'Timer/Text', 'chestAnimator': 'Chest', 'BackGO': 'Back', 'button': '.'}
    idle = {'type': 'Animator', 'defaultState': 'Idle', 'unscaledTime': True,
            'states': [{'name': 'Idle', 'length': 1.2, 'loop': True,
                        'tracks': [{'property': 'position.y', 'keys': [[0, 6], [0.6, 14], [1.2, 6]]}]}]}
    return node(kind, [rect(pos, (150, 96)), image([0, 0, 0, 0]), {'type': 'Button'}, comp], [
        node('Shine', [rect((0, 0), (164, 110)), image('#FFF59D', raycastTarget=False)], active=False),
        node('Back', [fill(), image('#37474F', raycastTarget=False)]),
        node('Chest', [rect((0, 4), (90, 62)), idle], [
            node('Body', [rect((0, -8), (86, 42)), image(body, raycastTarget=False)]),
            node('Lid', [rect((0, 20), (90, 20)), image(lid, raycastTarget=False)]),
            node('Lock', [rect((0, 6), (14, 18)), image('#FFD54F', raycastTarget=False)]),
        ]),
        node('Ready', [rect((-8, -8), (30, 30), (1, 1), pivot=(1, 1)), image('#43A047', raycastTarget=False)], [
            node('Mark', [fill(), text('!', 22, 'white', bold=True)]),
        ], active=False),
        node('Timer', [rect((0, 12), (144, 24), (0.5, 0)), image([0, 0, 0, 0.6], raycastTarget=False)], [
            node('Text', [fill(), text('', 18, 'white', bold=True)]),
        ]),
    ])


def lobby():
    path = os.path.join(MENU, 'Lobby.json')
    with open(path) as f:
        old = json.load(f)
    kept = {c['name']: c for c in old.get('children', [])}
    if os.path.exists(LAUNCHERS_PATH):
        with open(LAUNCHERS_PATH) as f:
            kept.update({c['name']: c for c in json.load(f).get('children', [])})
    # The garage and shop buttons keep their place and look; they become mode buttons.
    for name, kind, target in (('GarageButton', 'GarageLB', 'Garage'), ('ShopButton', 'ShopLB', 'Shop')):
        b = kept[name]
        b['components'] = [c for c in b['components'] if not c['type'].startswith('Menu::Lobby::')]
        b['components'].append({'type': 'Menu::Lobby::' + kind, 'openViewType': target, 'button': '.',
                                'redAlert': 'RedAlert'})
        b['children'] = [c for c in b.get('children', []) if c['name'] != 'RedAlert'] + [red_alert()]

    comp = {'type': 'Menu::Lobby::LobbyView', 'canvases': ['.'], 'isWaterfall': False,
            'topLeftPanel': 'TopLeftPanel', 'topRightPanel': 'TopRightPanel',
            'lobbyButtons': ['GarageButton', 'ShopButton'] + [path for path, _ in MODE_BUTTONS], 'lobbyTabs': 'Tabs', 'lobbyContentSelector': 'Pages',
            'chestsBlock': 'ChestsBlock', 'userInfo': 'UserInfo', 'grayscaleMaterial': 'UI/Grayscale',
            'objectsToDisable': ['Background/Seasonal'], 'objectsToWhiteColor': ['Background/Trim'],
            'shareInviteButton': 'ChestsBlock/InviteButton', 'settingsButton': 'UserInfo/AvatarButton'}

    pages = node('Pages', [rect((0, 20), (400, 420)), {'type': 'Menu::Lobby::LobbyContentSelector',
                                                      'contents': ['Home', 'Game', 'PVP']}],
                 [node(n, [fill(), image(PAGES[k], raycastTarget=False), {'type': 'Menu::Lobby::LobbyTabContent', 'lobbyTabType': k}],
                       [label('Header', key, (0, 185), (380, 40), 28, '#FFD54F', local=True)] +
                       [mode_button(spec) for spec in PAGE_BUTTONS[n]], active=k == 0)
                  for k, n, key, _ in TABS])

    tabs = node('Tabs', [rect((0, 24), (620, 80), (0.5, 0), pivot=(0.5, 0)),
                         {'type': 'Menu::Lobby::LobbyTabs', 'lobbyTabs': [n + 'Tab' for _, n, _, _ in TABS],
                          'arrowTransform': 'Arrow'}],
                [tab(k, n, key, x) for k, n, key, x in TABS] +
                [node('Arrow', [rect((-200, -38), (150, 10)), image('#FFEB3B', raycastTarget=False)])])

    card = node('UserInfo', [rect((20, -92), (410, 170), (0, 1), pivot=(0, 1)), image('#263238'),
                             {'type': 'Menu::Lobby::UserInfo', 'avatar': 'AvatarButton/Avatar',
                              'progressBar': 'XpBar/Fill', 'flagImg': 'Flag', 'nickName': 'Nickname',
                              'lvlValue': 'Level/Value', 'countryTxt': 'Country', 'userPowerTxt': 'Power/Value',
                              'newVersionInfo': 'NewVersion', 'newVersionButton': 'NewVersion'}], [
        node('AvatarButton', [rect((12, -12), (110, 110), (0, 1), pivot=(0, 1)), image('#546E7A'), {'type': 'Button'}], [
            node('Avatar', [rect((0, 0), (96, 96)), image('#90A4AE', raycastTarget=False, preserveAspect=True)]),
        ]),
        node('Level', [rect((100, -100), (44, 44), (0, 1), pivot=(0.5, 0.5)), image('#FFB300', raycastTarget=False)], [
            node('Value', [fill(), text('1', 22, '#263238', bold=True)]),
        ]),
        node('Nickname', [rect((136, -14), (260, 36), (0, 1), pivot=(0, 1)), text('', 28, 'white', 'MiddleLeft', bold=True)]),
        node('Flag', [rect((136, -60), (42, 28), (0, 1), pivot=(0, 1)), image('#B0BEC5', raycastTarget=False)]),
        node('Country', [rect((186, -58), (70, 32), (0, 1), pivot=(0, 1)), text('', 24, '#CFD8DC', 'MiddleLeft')]),
        node('Power', [rect((260, -58), (140, 32), (0, 1), pivot=(0, 1))], [
            node('Icon', [rect((0, 0), (26, 26), (0, 0.5), pivot=(0, 0.5)),
                          image('#FFFFFF', sprite='ui/race/power', raycastTarget=False)]),
            node('Value', [rect((34, 0), (120, 32), (0, 0.5), pivot=(0, 0.5)), text('0', 24, '#FFC107', 'MiddleLeft', bold=True)]),
        ]),
        node('XpBar', [rect((136, -110), (260, 22), (0, 1), pivot=(0, 1)), image('#37474F', raycastTarget=False)], [
            node('Fill', [fill(), image('#29B6F6', raycastTarget=False, imageType='Filled', fillMethod='Horizontal',
                                        fillAmount=0)]),
        ]),
        node('NewVersion', [rect((136, -140), (200, 24), (0, 1), pivot=(0, 1)), image('#43A047'), {'type': 'Button'}], [
            node('Label', [fill(), text('lobby_new_version', 18, 'white', local=True)]),
        ], active=False),
    ])

    chests = node('ChestsBlock', [rect((20, 120), (410, 150), (0, 0), pivot=(0, 0)), image([0, 0, 0, 0.3]),
                                  {'type': 'Menu::Lobby::ChestsBlock', 'shareInviteButton': 'InviteButton',
                                   'halloweenBtnLB': 'SeasonalButton'}], [
        button('InviteButton', (-100, 0), (200, 110), '#7B1FA2', 'lobby_invite', font=20),
        # The seasonal week's button counts down the day's offer (the shadow sits under the text).
        node('SeasonalButton', [rect((105, 0), (190, 110)), image('#EF6C00'), {'type': 'Button'},
                                {'type': 'HalloweenBtnLB', 'timerTxt': 'Timer', 'timerShadowTxt': 'TimerShadow'}], [
            node('Label', [rect((0, 22), (180, 40)), text('seasonal_button', 22, 'white', local=True, bold=True)]),
            node('TimerShadow', [rect((2, -24), (180, 34)), text('', 22, [0, 0, 0, 0.6])]),
            node('Timer', [rect((0, -22), (180, 34)), text('', 22, '#FFF3E0', bold=True)]),
        ], active=False),
        chest_button('AdsChestRewardBtn', (-130, -135), '#1E88E5', '#64B5F6'),
        chest_button('FuelChestRewardBtn', (25, -135), '#D81B60', '#F06292'),
    ])

    # The select-car launcher (straight to the select-car screen of the campaign's first level)
    # sits with the developer launchers at the right.
    launcher = kept.get('SelectCarButton')
    if launcher is None:
        launcher = next(c for c in old.get('children', []) if c['name'] == 'CampaignButton' and any(
            x['type'] == 'Menu::SelectCar::SelectCarLauncher' for x in c['components']))
    launcher['name'] = 'SelectCarButton'
    launcher['components'][0] = rect((365, -240), (120, 56))
    launcher['children'][0]['components'][1]['fontSize'] = 18
    # Beside it the workshop launcher (the workspace on the player's first car).
    workshop = kept['WorkshopButton']
    workshop['components'][0] = rect((495, -240), (120, 56))
    for child in workshop.get('children', []):
        for c in child['components']:
            if c['type'] in ('Text', 'LocalUIText'):
                c['fontSize'] = 18

    # The launchers' captions go through the language table like every other text.
    for name, key in LAUNCHER_KEYS.items():
        button_node = launcher if name == 'SelectCarButton' else kept[name]
        for child in button_node.get('children', []):
            for c in child['components']:
                if c['type'] in ('Text', 'LocalUIText'):
                    c['type'], c['text'] = 'LocalUIText', key

    background = kept['Background']
    background['children'] = [
        # Orange in the seasonal week, white after it (the lobby tints it).
        node('Trim', [rect((0, -90), (1280, 4), (0.5, 1)), image('#FF9800', raycastTarget=False)]),
        node('Seasonal', [rect((560, -300), (120, 80)), image('#FF6F00', raycastTarget=False)]),
    ]
    order = [background, pages] + [mode_button(spec) for spec in SIDE_BUTTONS + SOCIAL_BUTTONS] + [kept['GarageButton'], kept['ShopButton'],
             card, chests, tabs, kept['TopLeftPanel'], kept['TopRightPanel']]
    doc = {'name': 'Lobby', 'active': False, 'components': view_root('Lobby', comp), 'children': order}
    write(path, doc)
    launchers = {'SelectCarButton': launcher, 'WorkshopButton': workshop}
    write(LAUNCHERS_PATH, {'name': 'LobbyLaunchers', 'components': [fill()],
                           'children': [launchers.get(name) or kept[name] for name in LAUNCHERS]})


LAUNCHER_KEYS = {'GarageButton': 'lobby_garage', 'ShopButton': 'lobby_shop', 'RaceButton': 'lobby_race', 'EventButton': 'lobby_event',
                 'MarathonButton': 'lobby_marathon', 'TutorialRaceButton': 'lobby_fast_race',
                 'PlaybackButton': 'lobby_replay', 'SelectCarButton': 'lobby_select_car',
                 'WorkshopButton': 'lobby_workshop'}


def main():
    write(os.path.join(MENU, 'reward', 'ThingItem.json'), tile('ThingItemSmall'))
    write(os.path.join(MENU, 'reward', 'ThingItemSmall.json'), tile('ThingItemSmall', small=True))
    write(os.path.join(MENU, 'PopupChestOpen.json'), popup_chest_open())
    write(os.path.join(MENU, 'PopupReward.json'), popup_reward())
    write(os.path.join(MENU, 'PopupPossibleReward.json'), popup_possible_reward())
    write(os.path.join(MENU, 'PopupSoftDownloadNewVersion.json'), popup_new_version())
    write(os.path.join(MENU, 'PopupAdsReward.json'), popup_ads_reward())
    write(os.path.join(MENU, 'PopupFuelChestReward.json'), popup_fuel_chest())
    lobby()


if __name__ == '__main__':
    main()
