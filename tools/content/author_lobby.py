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
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import look  # noqa: E402  (the menus' look: every template written here takes it)
import make_icons as icons  # noqa: E402  (the chests' drawing)
import pngdraw as pd  # noqa: E402

# The free chests, as every screen shows them: the ad chest in blue, the fuel chest in pink; the
# share reward's chest in purple.
BLUE_CHEST, PINK_CHEST, PURPLE_CHEST = 'ui/lobby/chest_blue', 'ui/lobby/chest_pink', 'ui/lobby/chest_purple'


def chest_pictures():
    for sprite, wood, band in ((BLUE_CHEST, (40, 120, 220), (255, 210, 80)),
                               (PINK_CHEST, (216, 27, 96), (255, 210, 80)),
                               (PURPLE_CHEST, (142, 36, 170), (255, 210, 80))):
        pd.draw(os.path.join(ASSETS, sprite + '.png'), 128, 128, icons.chest(wood, band))

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    look.style(doc)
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
            # The mark may run past the picture onto the tile's frame: "FRAGMENTOS" is wider than
            # a small tile's picture even at the smallest size a caption is shown.
            label('Label', 'reward_shards', (0, -icon // 2 + 10), (w - 12, 18), 14, '#FFD54F', local=True),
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

def chest(name, sprite):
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
        node('Picture', [fill(), image('#FFFFFF', sprite=sprite, preserveAspect=True, raycastTarget=False)]),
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
                chest('PinkChest', PINK_CHEST),
                chest('BlueChest', BLUE_CHEST),
            ]),
            node('Study2', [rect((0, -20), (900, 440))], [
                reward_list('Rewards', (0, 40), (880, 200), 'menu/reward/ThingItem'),
                button('TakeButton', (0, -150), (280, 80), '#43A047', 'popup_reward_take'),
            ], active=False),
        ]),
    ], active=False)


def back_panel():
    # The screen's "< Back" in its upper left corner; the back key acts as it does.
    back = node('BackItem', [fill(), image('#455A64'), {'type': 'Button'}, {'type': 'Menu::BackPanelItem'}],
                [node('Label', [fill(), text('panel_back', 26, 'white', 'MiddleCenter', True)])], active=False)
    return node('TopLeftPanel', [rect((20, -20), (120, 80), (0, 1), pivot=(0, 1)), {'type': 'Menu::TopPanel'}], [back])


def popup_reward():
    # Also a preview of a reward not yet reached, with nothing to take: its X and its back item
    # (so the back key too) close it without taking.
    comp = {'type': 'Menu::PopupReward::PopupReward', 'canvases': ['.'], 'isWaterfall': False,
            'dynamicBlockThings': 'Panel/Rewards/Content', 'titleTxt': 'Panel/Title', 'takeBtn': 'Panel/TakeButton',
            'closeButton': 'Panel/CloseButton', 'topLeftPanel': 'TopLeftPanel'}
    return node('PopupReward', view_root('PopupReward', comp), [
        dim(),
        panel((900, 480), '#37474F', [
            label('Title', '', (0, 190), (740, 60), 36, '#FFD54F'),
            reward_list('Rewards', (0, 20), (860, 200), 'menu/reward/ThingItem'),
            button('TakeButton', (0, -170), (280, 80), '#43A047', 'popup_reward_take'),
            button('CloseButton', (410, 200), (56, 56), '#B71C1C', 'X', local=False),
        ]),
        back_panel(),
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

def popup_chest(name, kind, title_key, sprite, extra_comp, buttons):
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
            node('Chest', [rect((0, 40), (200, 150)), idle], [
                node('Picture', [fill(), image('#FFFFFF', sprite=sprite, preserveAspect=True, raycastTarget=False)]),
            ]),
        ] + buttons),
    ], active=False)


def countdown_button(name, pos):
    return node(name, [rect(pos, (300, 76)), image('#546E7A'), {'type': 'Button'}], [
        node('Text', [fill(), text('', 30, 'white', bold=True)]),
    ], active=False)


def popup_ads_reward():
    return popup_chest('PopupAdsReward', 'Menu::PopupAdsReward::PopupAdsRewardView', 'popup_ads_chest_title',
                       BLUE_CHEST,
                       {'waitGO': 'Panel/Wait', 'watchBtnGO': 'Panel/WatchButton', 'timerBtnGO': 'Panel/TimerButton',
                        'timerTxt': 'Panel/TimerButton/Text', 'closeBtnGO': 'Panel/CloseButton', 'fadeCloseBtn': 'Dim'}, [
        label('Wait', 'popup_ads_chest_novideo', (0, -130), (560, 80), 26, '#B0BEC5', local=True),
        button('WatchButton', (0, -130), (300, 76), '#43A047', 'popup_ads_chest_watch'),
        countdown_button('TimerButton', (0, -130)),
        button('CloseButton', (290, 190), (56, 56), '#B71C1C', 'X', local=False),
    ])


def popup_fuel_chest():
    return popup_chest('PopupFuelChestReward', 'Menu::PopupFuelChest::PopupFuelChestView', 'popup_fuel_chest_title',
                       PINK_CHEST,
                       {'confirmBtnGO': 'Panel/TakeButton', 'timerBtnGO': 'Panel/TimerButton',
                        'timerTxt': 'Panel/TimerButton/Text', 'availableTxt': 'Panel/Available',
                        'closeButton': 'Panel/CloseButton'}, [
        node('Available', [rect((0, -70), (560, 40)), text('', 24, '#FFD54F')], active=False),
        button('TakeButton', (0, -140), (300, 76), '#43A047', 'popup_fuel_chest_take'),
        countdown_button('TimerButton', (0, -140)),
        button('CloseButton', (290, 190), (56, 56), '#B71C1C', 'X', local=False),
    ])


# ---------------------------------------------------------------- lobby
# The lobby on the 1280 x 720 canvas: the top bar (the chrome's counters, the mail and the
# achievements), the player's card with the campaign's two buttons and the free chests down the
# left, the tab's page of mode cards in the middle with the tabs under it, and the garage and the
# shop on the right (the developer launchers under them).

TABS = [(0, 'Home', 'lobby_tab_home', -157), (1, 'Game', 'lobby_tab_game', 0), (2, 'PVP', 'lobby_tab_pvp', 157)]
PAGES = {0: '#1B5E20', 1: '#0D47A1', 2: '#880E4F'}
PAGE_X, PAGE_SIZE = 45, (470, 500)
BADGE = 24  # a badge's size: it sits on its control's top right corner, half outside it


def red_alert(size=BADGE, inset=0):
    """The badge of a control: centred on its top right corner (inset moves it inwards), so that
    it never covers the control's caption."""
    return node('RedAlert', [rect((-inset, -inset), (size, size), (1, 1), pivot=(0.5, 0.5)),
                             image('#E53935', raycastTarget=False)], active=False)


def tab(kind, name, key, x):
    comp = {'type': 'Menu::Lobby::LobbyTab', 'isSelected': kind == 0, 'selectedGO': 'Selected',
            'unselectedGO': 'Unselected', 'redAlertGO': 'RedAlert', 'button': '.'}
    # "type" names the component, so the tab's own type goes under "tabType".
    comp['tabType'] = kind
    return node(name + 'Tab', [rect((x, 0), (150, 58)), image([0, 0, 0, 0]), {'type': 'Button'}, comp], [
        node('Selected', [fill(), image('#FFB300')], [node('Label', [fill(), text(key, 21, '#263238', local=True, bold=True)])],
             active=kind == 0),
        node('Unselected', [fill(), image('#37474F')], [node('Label', [fill(), text(key, 20, 'white', local=True)])],
             active=kind != 0),
        red_alert(22, 4),
    ])


# The mode buttons: (name, component, target view, unlock marker, position, size, colour, title key,
# extra values, picture). The marker numbers are the progress markers of the one-time campaign rewards.
SIDE_BUTTONS = [
    ('CampaignButton', 'CampaignLB', 'Compaingns', 0, (-415, 38), (410, 96), '#1565C0', 'lb_company_low',
     {'completedPercentTxt': 'Percent', 'titleTxt': 'Label'}, 'icons/lobby/campaign'),
    ('HeroicButton', 'HeroModeLB', 'Compaingns', 11, (-415, -66), (410, 84), '#B71C1C', 'lb_starmode',
     {'completedPercentTxt': 'Descriptions/Percent', 'titleTxt': 'Label', 'descriptionsGO': 'Descriptions'},
     'icons/lobby/heroic'),
]
# The social buttons in the top bar beside the quests, open from the start: the mail and the
# achievements.
SOCIAL_BUTTONS = [
    ('MailButton', 'MailLB', 'Mail', 0, (-225, 312), (150, 52), '#00897B', 'lb_mail', {}, 'icons/lobby/mail'),
    ('AchievementButton', 'AchievementLB', 'Achievement', 0, (-49, 312), (186, 52), '#827717', 'lb_achievements', {},
     'icons/lobby/achievements'),
]
# A page's cards, spread across the page above its bottom edge.
CARD_Y, CARD_H = -33, 330


def cards(specs):
    n = len(specs)
    gap = 10
    w = (PAGE_SIZE[0] - 2 * 14 - (n - 1) * gap) // n
    x0 = -(n - 1) * (w + gap) / 2
    return [s[:4] + ((x0 + i * (w + gap), CARD_Y), (w, CARD_H)) + s[4:] for i, s in enumerate(specs)]


PAGE_BUTTONS = {
    'Home': cards([('QuickStartButton', 'QuickStartLB', 'Compaingns', 0, '#EF6C00', 'lb_quickstart', {},
                    'icons/lobby/quickrace'),
                   # The day's quests and the seven-day gifts, open from the start.
                   ('QuestsButton', 'QuestsLB', 'TextQuest', 0, '#5E35B1', 'lb_quests', {}, 'icons/lobby/quests')]),
    'Game': cards([
        ('Event1Button', 'Event1LB', 'Events', 15, '#6A1B9A', 'lb_event1', {'locationID': 1, 'littleDescTxt': 'Desc'},
         'icons/lobby/event'),
        ('Event2Button', 'Event2LB', 'Events', 17, '#4A148C', 'lb_event2', {'locationID': 2, 'littleDescTxt': 'Desc'},
         'icons/events/event13'),
        ('MarathonButton', 'MarathonLB', 'Marathon', 13, '#00838F', 'lb_marathon',
         {'littleDescTxt': 'Desc', 'timerTxt': 'Timer'}, 'icons/res/maraphonepoint'),
    ]),
    'PVP': cards([
        ('TournamentButton', 'TournamentLB', 'Tournament', 18, '#AD1457', 'lb_tournament',
         {'titleTxt': 'Label', 'isPVPTab': True}, 'ui/campaign/cup_gold'),
        ('FriendsButton', 'FriendsLB', 'Friends', 12, '#283593', 'lb_friends', {}, 'icons/lobby/friends'),
        ('AutoraceButton', 'AutoraceLB', 'AutoRace', 14, '#2E7D32', 'lb_autorace',
         {'littleDescTxt': 'Desc', 'timerTxt': 'Timer'}, 'icons/lobby/autorace'),
    ]),
}
MODE_BUTTONS = [(b[0], b) for b in SIDE_BUTTONS + SOCIAL_BUTTONS] + [
    ('Pages/%s/%s' % (page, b[0]), b) for page, specs in PAGE_BUTTONS.items() for b in specs]


def picture(name, sprite, pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return node(name, [rect(pos, size, anchor, pivot=pivot),
                       image('#FFFFFF', sprite=sprite, preserveAspect=True, raycastTarget=False)])


def mode_button(spec):
    """A mode's button: a tall card (picture above, caption and its line below) on the pages, a
    wide one (picture at the left, caption and line beside it) elsewhere; a lock over it until the
    mode opens, and its badge on the top right corner."""
    name, kind, target, marker, pos, size, color, title, extra, sprite = spec
    comp = {'type': 'Menu::Lobby::' + kind, 'openViewType': target, 'buildId': marker, 'button': '.',
            'redAlert': 'RedAlert', 'lockGO': 'Lock', 'lockTxt': 'Lock/Text'}
    comp.update(extra)
    w, h = size
    tall = h > w
    # A title the button sets itself is plain text; the others localise their key.
    titled = 'titleTxt' in extra
    lined = any(k in extra for k in ('completedPercentTxt', 'littleDescTxt', 'timerTxt'))
    if tall:
        # Without a line under it the picture and its caption stand in the card's middle.
        drop = 0 if lined else -40
        pic = picture('Icon', sprite, (0, -22 + drop), (w - 40, 120), (0.5, 1), (0.5, 1))
        caption = (0, -158 + drop), (w - 16, 40), (0.5, 1)
        line = (0, 50), (w - 12, 50), (0.5, 0)
        font, line_font = (22 if w > 180 else 18), 16
    else:
        side = h - 18
        pic = picture('Icon', sprite, (10, 0), (side, side), (0, 0.5), (0, 0.5))
        left = side + 20
        # The caption's box runs from the picture to the badge, raised above its line when it has one.
        caption = (left / 2 - BADGE / 4, 11 if lined else 0), (w - left - 16 - BADGE / 2, 30 if h < 60 else 40), (0.5, 0.5)
        line = (left / 2, -20), (w - left - 16, 26), (0.5, 0.5)
        font, line_font = (18 if h < 60 else 28), 18
    (cpos, csize, canchor), (lpos, lsize, lanchor) = caption, line
    children = [pic, node('Label', [rect(cpos, csize, canchor, pivot=(0.5, 0.5 if not tall else 1)),
                                    text('' if titled else title, font, 'white', local=not titled, bold=True)])]

    def line_text(n, value, colour):
        return node(n, [rect(lpos, lsize, lanchor, pivot=(0.5, 0.5 if not tall else 0)),
                        text(value, line_font, colour)])
    if 'completedPercentTxt' in extra:
        percent = line_text('Percent', '0%', '#FFD54F')
        if 'descriptionsGO' in extra:
            children.append(node('Descriptions', [fill()], [percent]))
        else:
            children.append(percent)
    if 'littleDescTxt' in extra:
        children.append(line_text('Desc', '', '#E0E0E0'))
    if 'timerTxt' in extra:
        timer = line_text('Timer', '', '#FFD54F')
        if 'littleDescTxt' in extra:  # under the description
            timer['components'][0]['anchoredPosition'][1] += -26 if not tall else -26
        children.append(timer)
    if tall:
        # The lock over the card's picture, its text under the caption.
        lock = [picture('Icon', 'ui/campaign/lock_big', (0, -44 + drop), (72, 72), (0.5, 1), (0.5, 1))]
    else:
        lock = [picture('Icon', 'ui/campaign/lock_big', (left / 2, 0), (36, 36), (0, 0.5), (0.5, 0.5))]
    if 'littleDescTxt' in extra:
        # The description already says at which level the mode opens, where the lock's text would go.
        comp['lockTxt'] = ''
    elif tall:
        lock.append(node('Text', [rect((0, 40), (w - 16, 44), (0.5, 0), pivot=(0.5, 0)), text('', 18, 'white', bold=True)]))
    else:
        lock.append(node('Text', [rect(lpos, lsize, lanchor), text('', 18, 'white', bold=True)]))
    children.append(node('Lock', [fill(), image([0, 0, 0, 0.55], raycastTarget=False)], lock, active=False))
    children.append(red_alert())
    face = look.sliced('card' if tall or h > 60 else 'button', color)
    return node(name, [rect(pos, size), face, {'type': 'Button'}, comp], children)


# The interim race launchers of the lobby, in drawing order: developer builds only, as the
# template dev/LobbyLaunchers (the game hangs its children on the lobby). They stand in two
# columns under the garage and the shop.
LAUNCHERS = ['RaceButton', 'EventButton', 'MarathonButton', 'TutorialRaceButton', 'PlaybackButton',
             'SelectCarButton', 'WorkshopButton']
LAUNCHERS_PATH = os.path.join(ASSETS, 'templates', 'dev', 'LobbyLaunchers.json')
RIGHT_X, RIGHT_W = 460, 320


def launcher_rect(i):
    col, row = i % 2, i // 2
    return rect((RIGHT_X - 82 + col * 164, -142 - row * 50), (156, 44))


def chest_button(kind, pos, sprite):
    # A free chest: a countdown at half alpha until its time, then shine, a ready mark and the
    # chest bobbing on its idle animation.
    comp = {'type': kind, 'chestImage': 'Chest', 'shineGO': 'Shine', 'readyGO': 'Ready', 'timerGO': 'Timer',
            'timerTxt': 'Timer/Text', 'chestAnimator': 'Chest', 'BackGO': 'Back', 'button': '.'}
    idle = {'type': 'Animator', 'defaultState': 'Idle', 'unscaledTime': True,
            'states': [{'name': 'Idle', 'length': 1.2, 'loop': True,
                        'tracks': [{'property': 'position.y', 'keys': [[0, 10], [0.6, 16], [1.2, 10]]}]}]}
    return node(kind, [rect(pos, (196, 92)), image([0, 0, 0, 0]), {'type': 'Button'}, comp], [
        node('Shine', [rect((0, 0), (208, 104)), look.sliced('frame', '#FFF59D', raycastTarget=False)], active=False),
        node('Back', [fill(), look.sliced('card', '#37474F', raycastTarget=False)]),
        node('Chest', [rect((0, 10), (96, 64)), idle], [
            node('Picture', [fill(), image('#FFFFFF', sprite=sprite, preserveAspect=True, raycastTarget=False)]),
        ]),
        node('Ready', [rect((0, 0), (30, 30), (1, 1), pivot=(0.5, 0.5)),
                       image('#43A047', sprite=look.HINT, preserveAspect=True, raycastTarget=False)], [
            node('Mark', [fill(), text('!', 20, 'white', bold=True)]),
        ], active=False),
        node('Timer', [rect((0, 6), (176, 24), (0.5, 0), pivot=(0.5, 0)),
                       look.sliced('button', [0, 0, 0, 0.6], raycastTarget=False)], [
            node('Text', [fill(), text('', 18, 'white', bold=True)]),
        ]),
    ])


def big_tile(name, kind, target, pos, color, key, sprite):
    """The garage's and the shop's tiles on the right: a picture and the caption under it."""
    return node(name, [rect(pos, (RIGHT_W, 150)), look.sliced('card', color), {'type': 'Button'},
                       {'type': 'Menu::Lobby::' + kind, 'openViewType': target, 'button': '.', 'redAlert': 'RedAlert'}], [
        picture('Icon', sprite, (0, 16), (RIGHT_W - 60, 88)),
        node('Label', [rect((0, 6), (RIGHT_W - 40, 40), (0.5, 0), pivot=(0.5, 0)),
                       text(key, 30, 'white', local=True, bold=True)]),
        red_alert(),
    ])


def backdrop_picture():
    """The lobby's backdrop: an evening sky over rolling hills with a road over them."""
    def hills(base, amp, freq, phase):
        return lambda u: base + amp * math.sin(u * freq + phase) + amp * 0.4 * math.sin(u * freq * 2.3 + phase * 1.7)

    far, mid, near = hills(0.58, 0.04, 7, 0.3), hills(0.7, 0.05, 5, 1.4), hills(0.84, 0.04, 4, 2.6)

    def under(f):
        return pd.Shape(lambda u, v: v >= f(u), (0, 0, 1, 1))
    road = pd.Shape(lambda u, v: abs(v - (mid(u) + 0.03)) < 0.012 + 0.01 * u, (0, 0.5, 1, 1))
    layers = [
        (pd.box(0, 0, 1, 1), pd.vertical((38, 84, 160), (250, 190, 120), 0.0, 0.62)),
        (pd.circle(0.74, 0.42, 0.09), (255, 236, 180, 200)),
        (pd.circle(0.74, 0.42, 0.06), (255, 248, 220)),
        (pd.ellipse(0.22, 0.2, 0.12, 0.035), (255, 255, 255, 70)),
        (pd.ellipse(0.55, 0.13, 0.16, 0.03), (255, 255, 255, 60)),
        (under(far), (104, 128, 150)),
        (under(mid), pd.vertical((70, 140, 70), (40, 100, 50), 0.62, 0.9)),
        (road, (120, 96, 80)),
        (under(near), pd.vertical((46, 110, 52), (24, 70, 36), 0.78, 1.0)),
    ]
    pd.draw(os.path.join(ASSETS, 'ui', 'lobby', 'backdrop.png'), 480, 270, layers, ss=2)


def lobby():
    path = os.path.join(MENU, 'Lobby.json')
    with open(path) as f:
        old = json.load(f)
    kept = {c['name']: c for c in old.get('children', [])}
    if os.path.exists(LAUNCHERS_PATH):
        with open(LAUNCHERS_PATH) as f:
            kept.update({c['name']: c for c in json.load(f).get('children', [])})

    comp = {'type': 'Menu::Lobby::LobbyView', 'canvases': ['.'], 'isWaterfall': False,
            'topLeftPanel': 'TopLeftPanel', 'topRightPanel': 'TopRightPanel',
            'lobbyButtons': ['GarageButton', 'ShopButton'] + [path for path, _ in MODE_BUTTONS], 'lobbyTabs': 'Tabs', 'lobbyContentSelector': 'Pages',
            'chestsBlock': 'ChestsBlock', 'userInfo': 'UserInfo', 'grayscaleMaterial': 'UI/Grayscale',
            'objectsToDisable': ['Background/Seasonal'], 'objectsToWhiteColor': ['Background/Trim'],
            'shareInviteButton': 'ChestsBlock/InviteButton', 'settingsButton': 'UserInfo/AvatarButton'}

    def page(k, n, key):
        return node(n, [fill(), look.sliced('panel', PAGES[k] + 'E6', raycastTarget=False),
                        {'type': 'Menu::Lobby::LobbyTabContent', 'lobbyTabType': k}],
                    [node('Ribbon', [rect((0, -16), (300, 50), (0.5, 1), pivot=(0.5, 1)),
                                     look.sliced('button', '#FFB300', raycastTarget=False)], [
                        node('Header', [fill(), text(key, 26, '#263238', local=True, bold=True)])])] +
                    [mode_button(spec) for spec in PAGE_BUTTONS[n]], active=k == 0)

    pages = node('Pages', [rect((PAGE_X, 10), PAGE_SIZE), {'type': 'Menu::Lobby::LobbyContentSelector',
                                                           'contents': ['Home', 'Game', 'PVP']}],
                 [page(k, n, key) for k, n, key, _ in TABS])

    tabs = node('Tabs', [rect((PAGE_X, 14), (470, 76), (0.5, 0), pivot=(0.5, 0)),
                         {'type': 'Menu::Lobby::LobbyTabs', 'lobbyTabs': [n + 'Tab' for _, n, _, _ in TABS],
                          'arrowTransform': 'Arrow'}],
                [tab(k, n, key, x) for k, n, key, x in TABS] +
                [node('Arrow', [rect((TABS[0][3], -34), (120, 6)), look.sliced('button', '#FFEB3B', raycastTarget=False)])])

    card = node('UserInfo', [rect((20, -94), (410, 170), (0, 1), pivot=(0, 1)), look.sliced('card', '#263238'),
                             {'type': 'Menu::Lobby::UserInfo', 'avatar': 'AvatarButton/Avatar',
                              'progressBar': 'XpBar/Fill', 'flagImg': 'Flag', 'nickName': 'Nickname',
                              'lvlValue': 'Level/Value', 'countryTxt': 'Country', 'userPowerTxt': 'Power/Value',
                              'newVersionInfo': 'NewVersion', 'newVersionButton': 'NewVersion'}], [
        node('AvatarButton', [rect((12, -12), (110, 110), (0, 1), pivot=(0, 1)), image('#546E7A'), {'type': 'Button'}], [
            node('Avatar', [rect((0, 0), (96, 96)), image('#90A4AE', raycastTarget=False, preserveAspect=True)]),
        ]),
        node('Level', [rect((108, -108), (44, 44), (0, 1), pivot=(0.5, 0.5)),
                       image('#FFFFFF', sprite=look.STAR_READY, preserveAspect=True, raycastTarget=False)], [
            node('Value', [rect((0, -2), (44, 44)), text('1', 18, '#263238', bold=True)]),
        ]),
        node('Nickname', [rect((136, -14), (260, 36), (0, 1), pivot=(0, 1)), text('', 28, 'white', 'MiddleLeft', bold=True)]),
        node('Flag', [rect((136, -60), (42, 28), (0, 1), pivot=(0, 1)), image('#B0BEC5', raycastTarget=False)]),
        node('Country', [rect((186, -58), (70, 32), (0, 1), pivot=(0, 1)), text('', 24, '#CFD8DC', 'MiddleLeft')]),
        node('Power', [rect((260, -58), (140, 32), (0, 1), pivot=(0, 1))], [
            node('Icon', [rect((0, 0), (26, 26), (0, 0.5), pivot=(0, 0.5)),
                          image('#FFFFFF', sprite='ui/race/power', raycastTarget=False)]),
            node('Value', [rect((34, 0), (120, 32), (0, 0.5), pivot=(0, 0.5)), text('0', 24, '#FFC107', 'MiddleLeft', bold=True)]),
        ]),
        node('XpBar', [rect((136, -110), (260, 22), (0, 1), pivot=(0, 1)), look.sliced('button', '#37474F', raycastTarget=False)], [
            node('Fill', [fill(), image('#29B6F6', raycastTarget=False, imageType='Filled', fillMethod='Horizontal',
                                        fillAmount=0)]),
        ]),
        node('NewVersion', [rect((136, -140), (200, 24), (0, 1), pivot=(0, 1)), image('#43A047'), {'type': 'Button'}], [
            node('Label', [fill(), text('lobby_new_version', 18, 'white', local=True)]),
        ], active=False),
    ])

    def block_card(name, pos, color, key, sprite, extra=None, children=None, active=True):
        comps = [rect(pos, (196, 100)), look.sliced('card', color), {'type': 'Button'}] + (extra or [])
        return node(name, comps, [picture('Icon', sprite, (10, 0), (64, 64), (0, 0.5), (0, 0.5)),
                                  node('Label', [rect((38, 0), (110, 80)), text(key, 20, 'white', local=True, bold=True)])] +
                    (children or []), active=active)

    chests = node('ChestsBlock', [rect((20, 14), (410, 226), (0, 0), pivot=(0, 0)),
                                  {'type': 'Menu::Lobby::ChestsBlock', 'shareInviteButton': 'InviteButton',
                                   'halloweenBtnLB': 'SeasonalButton'}], [
        block_card('InviteButton', (-103, 56), '#7B1FA2', 'lobby_invite', 'icons/res/present'),
        # The seasonal week's button counts down the day's offer. The shadow is the timer's own
        # text set the same way (bold, same size and box), 2 px down and right: set lighter, its
        # narrower glyphs spread apart from the timer's and read as a second timer.
        node('SeasonalButton', [rect((103, 56), (196, 100)), look.sliced('card', '#EF6C00'), {'type': 'Button'},
                                {'type': 'HalloweenBtnLB', 'timerTxt': 'Timer', 'timerShadowTxt': 'TimerShadow'}], [
            node('Label', [rect((0, 18), (180, 36)), text('seasonal_button', 22, 'white', local=True, bold=True)]),
            node('TimerShadow', [rect((2, -22), (180, 32)), text('', 22, [0, 0, 0, 0.6], bold=True)]),
            node('Timer', [rect((0, -20), (180, 32)), text('', 22, '#FFF3E0', bold=True)]),
        ], active=False),
        chest_button('AdsChestRewardBtn', (-103, -60), BLUE_CHEST),
        chest_button('FuelChestRewardBtn', (103, -60), PINK_CHEST),
    ])

    # The developer launchers under the garage and the shop, in two columns.
    launcher = kept.get('SelectCarButton')
    if launcher is None:
        launcher = next(c for c in old.get('children', []) if c['name'] == 'CampaignButton' and any(
            x['type'] == 'Menu::SelectCar::SelectCarLauncher' for x in c['components']))
    launcher['name'] = 'SelectCarButton'
    launchers = {'SelectCarButton': launcher}
    for i, name in enumerate(LAUNCHERS):
        button_node = launchers.get(name) or kept[name]
        launchers[name] = button_node
        button_node['components'][0] = launcher_rect(i)
        for child in button_node.get('children', []):
            for c in child['components']:
                if c['type'] in ('Text', 'LocalUIText'):
                    # The launchers' captions go through the language table like every other text.
                    c['type'], c['text'], c['fontSize'] = 'LocalUIText', LAUNCHER_KEYS[name], 18

    background = node('Background', [fill(), image('#FFFFFF', sprite='ui/lobby/backdrop', raycastTarget=False)], [
        node('TopBar', [rect((0, 0), (0, 90), (0, 1), (1, 1), pivot=(0.5, 1)), image([0.05, 0.07, 0.1, 0.55], raycastTarget=False)]),
        # Orange in the seasonal week, white after it (the lobby tints it).
        node('Trim', [rect((0, -90), (1280, 4), (0.5, 1)), image('#FF9800', raycastTarget=False)]),
        node('Seasonal', [rect((560, -300), (120, 80)), image('#FFFFFF', sprite='icons/res/present', preserveAspect=True,
                                                             raycastTarget=False)]),
    ])
    order = [background, pages] + [mode_button(spec) for spec in SIDE_BUTTONS + SOCIAL_BUTTONS] + [
        big_tile('GarageButton', 'GarageLB', 'Garage', (RIGHT_X, 185), '#1565C0', 'lobby_garage', 'icons/lobby/garage'),
        big_tile('ShopButton', 'ShopLB', 'Shop', (RIGHT_X, 23), '#6A1B9A', 'lobby_shop', 'icons/res/chest2'),
        card, chests, tabs, kept['TopLeftPanel'], kept['TopRightPanel']]
    doc = {'name': 'Lobby', 'active': False, 'components': view_root('Lobby', comp), 'children': order}
    write(path, doc)
    write(LAUNCHERS_PATH, {'name': 'LobbyLaunchers', 'components': [fill()],
                           'children': [launchers[name] for name in LAUNCHERS]})


LAUNCHER_KEYS = {'GarageButton': 'lobby_garage', 'ShopButton': 'lobby_shop', 'RaceButton': 'lobby_race', 'EventButton': 'lobby_event',
                 'MarathonButton': 'lobby_marathon', 'TutorialRaceButton': 'lobby_fast_race',
                 'PlaybackButton': 'lobby_replay', 'SelectCarButton': 'lobby_select_car',
                 'WorkshopButton': 'lobby_workshop'}


# Templates kept as they stand, given the menus' look in place.
KEPT_TEMPLATES = ['menu/LooseReward', 'menu/WinReward', 'menu/SelectCar', 'menu/SelectCarItem', 'menu/RankItem',
                  'menu/RankTable', 'menu/ThingItemX2', 'menu/WorkspaceStand', 'menu/PopupConfirmation',
                  'menu/PopupInfo', 'loader/LanguagePopup', 'loader/TermsOfUse', 'overlay/NotificationCanv'] + \
                 ['menu/chrome/' + n for n in ('CurrencyBar', 'FuelItem', 'GarageItem', 'GoldItem', 'MarathonItem',
                                               'PowderItem', 'QuestItem', 'SettingsItem', 'ShopItem', 'SilverItem',
                                               'SkinsItem')]


def lose_screen(doc):
    # The star-up price is in gold: the gem stands before the amount.
    price = look.child(doc, 'Panel/UpgradeButton/Price')
    if price and not look.child(price, 'Icon'):
        amount = look.child(price, 'Text')
        amount['components'][0] = rect((128, 0), (90, 80))
        amount['components'][1]['alignment'] = 'MiddleLeft'
        price['children'].insert(1, node('Icon', [rect((62, 0), (40, 40)), image('#FFFFFF', sprite='icons/res/gold',
                                                                               preserveAspect=True, raycastTarget=False)]))


def select_car(doc):
    # Where no owned car fits the race, a note in the strip's place says which class it needs.
    if look.child(doc, 'EmptyNote'):
        return
    note = node('EmptyNote', [rect((0, 20), (860, 200)), look.sliced('card', '#263238', raycastTarget=False)], [
        node('Text', [rect((0, 0), (800, 170)), text('', 30, 'white', 'MiddleCenter', raycastTarget=False)]),
    ], active=False)
    names = [c['name'] for c in doc['children']]
    doc['children'].insert(names.index('Cars') + 1, note)


def info_popup(doc):
    # The panel's own button, so that the message is closed where it is read.
    panel = look.child(doc, 'Panel')
    if not panel or look.child(panel, 'OkButton'):
        return
    panel['children'].append(button('OkButton', (0, -160), (220, 70), '#43A047', 'sys_msg_ok', font=30))


KEPT_CHANGES = {'menu/LooseReward': lose_screen, 'menu/SelectCar': select_car, 'menu/PopupInfo': info_popup}


def restyle_kept():
    for name in KEPT_TEMPLATES:
        path = os.path.join(ASSETS, 'templates', name + '.json')
        with open(path) as f:
            doc = json.load(f)
        KEPT_CHANGES.get(name, lambda d: None)(doc)
        write(path, doc)


def main():
    look.write_pictures(ASSETS)
    backdrop_picture()
    chest_pictures()
    restyle_kept()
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
