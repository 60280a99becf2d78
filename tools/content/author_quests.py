#!/usr/bin/env python3
"""Writes the quests screen's templates under assets/templates/menu: the screen with its two
tabs (the day's quests with the reward panel and the reset countdown; the seven-day gifts with
their day cards and selector) and the quest row, and puts the screen into the menu scene.

Everything is drawn from plain shapes; run it again after changing it (it is idempotent).

    tools/content/author_quests.py [ASSETS_DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from author_friends import tab_button  # noqa: E402
from author_lobby import add_to_menu_scene, button, fill, image, label, node, rect, text, view_root, write  # noqa: E402
from author_social import back_panel, red_alert, scroll_list  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')

# The colours the screen is told apart by (and the tests look for).
QUESTS_BG = '#14213D'
TAB_SHINE = '#FFB300'
GREEN, GREY, BLUE = '#43A047', '#616161', '#1E88E5'
CLAIM, TIMER = '#43A047', '#546E7A'
CARD, CARD_LIGHT, TAKEN = '#263A5A', '#FFD54F', '#2E7D32'
# Per row state (not started, in progress, ready, collected): border, border when selected,
# progress bar, description, description when selected.
ROW_COLOURS = [
    ('#37474F', '#546E7A', '#90A4AE', '#B0BEC5', '#FFFFFF'),
    ('#1E4D6B', '#2B6A93', '#29B6F6', '#CFD8DC', '#FFFFFF'),
    ('#2E7D32', '#43A047', '#FFD54F', '#E8F5E9', '#FFFFFF'),
    ('#263238', '#37474F', '#607D8B', '#78909C', '#B0BEC5'),
]

ROW_W, ROW_H = 700, 92
DAYS = 7


def left(pos, size):
    return rect(pos, size, (0, 0.5), pivot=(0, 0.5))


def quest_item():
    colours = [{'bgColor': b, 'bgColorSelected': bs, 'progressColor': p, 'descColor': d, 'descColorSelected': ds}
               for b, bs, p, d, ds in ROW_COLOURS]
    comp = {'type': 'Menu::TextQuest::TextQuestItem', 'questItemsColors': colours, 'title': 'Content/Title',
            'desc': 'Content/Desc', 'progressTitle': 'Content/Bar/Text', 'borderImg': 'Content/Border',
            'progressImg': 'Content/Bar/Fill', 'sliderProgress': 'Content/Bar', 'checkMarkGO': 'Content/Check',
            'selectMarkGO': 'Content/Select', 'button': '.'}
    bar = node('Bar', [left((430, 0), (220, 26)), image('#102030', raycastTarget=False),
                       {'type': 'Slider', 'minValue': 0, 'maxValue': 1, 'value': 0, 'interactable': False,
                        'fillRect': 'Fill'}], [
        node('Fill', [rect((0, 0), (0, 0), (0, 0), (0, 1), pivot=(0, 0.5)), image('#90A4AE', raycastTarget=False)]),
        node('Text', [fill(), text('0/0', 18, 'white', bold=True)]),
    ])
    return node('TextQuestItem', [rect((0, 0), (ROW_W, ROW_H)), image([0, 0, 0, 0]), {'type': 'Button'}, comp], [
        node('Content', [fill()], [
            node('Border', [fill(), image(ROW_COLOURS[0][0], raycastTarget=False)]),
            node('Inner', [rect((0, 0), (-8, -8), (0, 0), (1, 1)), image('#0F1B2D', raycastTarget=False)]),
            node('Select', [left((4, 0), (8, ROW_H - 8)), image(TAB_SHINE, raycastTarget=False)], active=False),
            node('Title', [left((24, 18), (400, 36)), text('', 24, 'white', 'MiddleLeft', bold=True)]),
            node('Desc', [left((24, -20), (400, 32)), text('', 18, '#B0BEC5', 'MiddleLeft')]),
            bar,
            node('Check', [left((656, 0), (34, 34)), image(GREEN, raycastTarget=False)], [
                node('Mark', [fill(), text('\u2713', 26, 'white', bold=True)]),
            ], active=False),
        ]),
    ])


def info_panel():
    tiles = [{'name': 'Tile%d' % i, 'template': 'menu/reward/ThingItemSmall'} for i in range(3)]
    comp = {'type': 'Menu::TextQuest::PropertyTQuestItem', 'blockThings': 'Rewards', 'title': 'Title',
            'buttonTake': 'TakeButton', 'buttonJump': 'JumpButton'}
    take = button('TakeButton', (0, -170), (260, 72), GREEN, 'qst_take', font=28)
    take['active'] = False
    jump = button('JumpButton', (0, -170), (260, 72), BLUE, 'qst_jump', font=28)
    jump['active'] = False
    return node('Info', [rect((390, -10), (420, 470)), image('#1B2A47'), comp], [
        label('Title', '', (0, 190), (400, 50), 28, '#FFD54F'),
        label('Heading', 'qst_reward', (0, 130), (400, 36), 22, '#CFD8DC', local=True),
        node('Rewards', [rect((0, 20), (400, 150)),
                         {'type': 'HorizontalLayoutGroup', 'spacing': 14, 'childAlignment': 'MiddleCenter',
                          'childControlWidth': False, 'childControlHeight': False,
                          'childForceExpandWidth': False, 'childForceExpandHeight': False},
                         {'type': 'Menu::Reward::StaticBlockThings', 'containetParent': '.', 'thingType': 0,
                          'rewardItems': ['Tile0', 'Tile1', 'Tile2']}], tiles),
        take,
        jump,
    ], active=False)


def daily_panel():
    return node('Daily', [fill(), {'type': 'Menu::TextQuest::TextQuests', 'idPanel': 1}], [
        scroll_list('List', (-230, -10), (ROW_W + 40, 470), spacing=10),
        # Filled by the screen: the localised caption and the countdown.
        node('Empty', [rect((-230, -10), (ROW_W, 120)), text('', 28, '#CFD8DC')], active=False),
        info_panel(),
        node('Reset', [rect((-230, -270), (ROW_W, 40))], [
            label('Label', 'qst_reset', (-155, 0), (300, 40), 22, '#CFD8DC', 'MiddleRight', local=True),
            label('Timer', '', (160, 0), (300, 40), 24, 'white', 'MiddleLeft'),
        ]),
        node('Effect', [rect((390, 10), (10, 10)), {'type': 'TakeAnimationEffect', 'animationTime': 0.5,
                                                    'animatedShift': [0, 220, 0]}]),
    ], active=False)


def day_x(day):
    return day * 190 - 862 + (96 if day == DAYS else 0)


def day_card(day):
    last = day == DAYS
    w, h = (300, 330) if last else (170, 290)
    comp = {'type': 'Menu::TextQuest::Quest7WeekItem', 'takeAnimationEffect': 'Effect', 'lightImg': 'Light',
            'numberItem': 'Number/Value', 'thingItem': 'Thing', 'ready': 'Taken'}
    thing = {'name': 'Thing', 'template': 'menu/reward/ThingItem'}
    return node('Day%d' % day, [rect((day_x(day), -50 if last else -45), (w, h)), image(CARD), comp], [
        node('Light', [rect((0, 0), (w + 14, h + 14)), image(CARD_LIGHT, raycastTarget=False)], active=False),
        node('Inner', [rect((0, 0), (w - 10, h - 10)), image(CARD, raycastTarget=False)]),
        node('Number', [rect((0, -h // 2 + 24), (w, 40))], [
            label('Label', 'qst_day', (-37, 0), (120, 40), 22, '#CFD8DC', 'MiddleRight', local=True),
            label('Value', str(day), (56, 0), (60, 40), 26, 'white', 'MiddleLeft'),
        ]),
        thing,
        # A taken day is dimmed under a green badge.
        node('Taken', [fill(), image([0, 0, 0, 0.45], raycastTarget=False)], [
            node('Badge', [rect((0, 0), (90, 90)), image(TAKEN, raycastTarget=False)], [
                node('Mark', [fill(), text('\u2713', 56, 'white', bold=True)]),
            ]),
        ], active=False),
        node('Effect', [rect((0, 0), (10, 10)), {'type': 'TakeAnimationEffect', 'animationTime': 0.5,
                                                 'animatedShift': [0, 200, 0]}]),
    ])


def selector():
    return node('Selector', [rect((day_x(1), 105), (200, 56))], [
        node('Bg', [fill(), image(CLAIM, raycastTarget=False)]),
        node('Line', [rect((0, -30), (200, 6)), image(CLAIM, raycastTarget=False)]),
        node('Angle', [rect((0, -38), (24, 14)), image(CLAIM, raycastTarget=False)]),
        node('Claim', [fill(), text('qst_claim', 26, 'white', local=True, bold=True)]),
        node('Clock', [rect((-70, 0), (30, 30)), image('#ECEFF1', raycastTarget=False)], [
            node('Hand', [rect((0, 4), (4, 12)), image('#263238', raycastTarget=False)]),
        ], active=False),
        node('Time', [rect((18, 0), (150, 50)), text('', 22, 'white', bold=True)], active=False),
    ])


def week_panel():
    comp = {'type': 'Menu::TextQuest::Quest7Week', 'idPanel': 2, 'claimColor': CLAIM, 'timerColor': TIMER,
            'selector': 'Days/Selector', 'bgSelector': 'Days/Selector/Bg', 'lineSelector': 'Days/Selector/Line',
            'angleSelector': 'Days/Selector/Angle', 'clockSelector': 'Days/Selector/Clock',
            'timeSelector': 'Days/Selector/Time', 'claimSelector': 'Days/Selector/Claim',
            'quest7WeekItems': ['Days/Day%d' % d for d in range(1, DAYS + 1)], 'takeBtn': 'TakeButton',
            'passiveTakeBtn': 'WaitButton'}
    # The cards are laid out on the selector's scale and the whole row shrunk to fit the screen.
    days = node('Days', [rect((40, 30), (1500, 420))], [day_card(d) for d in range(1, DAYS + 1)] + [selector()])
    days['scale'] = [0.8, 0.8]
    take = button('TakeButton', (0, -250), (300, 72), GREEN, 'qst_take', font=28)
    take['active'] = False
    wait = node('WaitButton', [rect((0, -250), (300, 72)), image(GREY)], [
        node('Label', [fill(), text('qst_week_wait', 24, '#BDBDBD', local=True)]),
    ], active=False)
    return node('Week', [fill(), comp], [
        label('Heading', 'qst_week_title', (0, 215), (900, 40), 26, '#FFD54F', local=True),
        days,
        take,
        wait,
    ], active=False)


def quests_view():
    comp = {'type': 'Menu::TextQuest::TextQuestView', 'canvases': ['.'], 'isWaterfall': False,
            'topLeftPanel': 'TopLeftPanel', 'questTabs': 'Panel/Tabs', 'panels': ['Panel/Daily', 'Panel/Week'],
            'tQuestItemInstance': 'menu/quests/TextQuestItem',
            'tQuestContainer': 'Panel/Daily/List/Viewport/Content', 'questInfoPanel': 'Panel/Daily/Info',
            'timerReset': 'Panel/Daily/Reset/Timer', 'emptyQuestTxt': 'Panel/Daily/Empty',
            'weeklyTabRedAlert': 'Panel/Tabs/WeekTabButton/RedAlert', 'takeAnimationEffect': 'Panel/Daily/Effect'}
    tabs = node('Tabs', [rect((0, 270), (640, 60)),
                         {'type': 'Menu::Tabs', 'tabsButtuns': ['DailyTabButton', 'WeekTabButton']}], [
        tab_button('DailyTabButton', 1, 'qst_tab_daily', -160),
        tab_button('WeekTabButton', 2, 'qst_tab_week', 160),
    ])
    return node('TextQuest', view_root('TextQuest', comp), [
        node('Background', [fill(), image(QUESTS_BG)]),
        label('Title', 'qst_title', (0, 330), (600, 50), 36, '#FFD54F', local=True),
        node('Panel', [rect((0, -30), (1240, 600))], [tabs, daily_panel(), week_panel()]),
        back_panel(),
    ], active=False)


def main():
    write(os.path.join(MENU, 'TextQuest.json'), quests_view())
    write(os.path.join(MENU, 'quests', 'TextQuestItem.json'), quest_item())
    # The menu scene holds every view, inactive: the quests screen joins it once.
    add_to_menu_scene(ASSETS, 'TextQuest', 'menu/TextQuest')


if __name__ == '__main__':
    main()
