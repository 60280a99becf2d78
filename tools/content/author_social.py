#!/usr/bin/env python3
"""Writes the social screens' templates under assets/templates/menu: the mail screen with its
message row, the achievements screen with its two tabs (every achievement; the players' ranking)
and their rows.

Everything is drawn from plain shapes; run it again after changing it (it is idempotent).

    tools/content/author_social.py [ASSETS_DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from author_lobby import button, fill, image, label, node, rect, text, view_root, write  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')

# The colours the screens are told apart by (and the tests look for).
MAIL_BG, ACH_BG = '#1A237E', '#004D40'
ROW, ROW_SELECTED, NEW_MARK = '#37474F', '#607D8B', '#FFC107'
READY, COLLECTED, MINE = '#2E7D32', '#263238', '#1565C0'
TAB, TAB_SELECTED = '#455A64', '#FFB300'


def back_panel():
    return node('TopLeftPanel', [rect((20, -20), (120, 80), (0, 1), pivot=(0, 1)), {'type': 'Menu::TopPanel'}], [
        node('BackItem', [fill(), image('#455A64'), {'type': 'Button'}, {'type': 'Menu::BackPanelItem'}], [
            node('Label', [fill(), text('panel_back', 26, local=True)]),
        ]),
    ])


def scroll_list(name, pos, size, spacing=8):
    # A vertical list: rows are laid out top down in the content of a masked scroll view.
    w, h = size
    return node(name, [rect(pos, size), {'type': 'ScrollRect', 'content': 'Viewport/Content', 'horizontal': False,
                                         'vertical': True, 'movementType': 'Elastic'}], [
        node('Viewport', [fill(), image([0, 0, 0, 0.25]), {'type': 'Mask', 'showMaskGraphic': True}], [
            node('Content', [rect((0, 0), (w, h), (0.5, 1), pivot=(0.5, 1)),
                             {'type': 'VerticalLayoutGroup', 'spacing': spacing, 'childAlignment': 'UpperCenter',
                              'childControlWidth': False, 'childControlHeight': False,
                              'childForceExpandWidth': False, 'childForceExpandHeight': False,
                              'padding': {'left': 0, 'right': 0, 'top': 10, 'bottom': 10}},
                             {'type': 'ContentSizeFitter', 'verticalFit': 'PreferredSize'}]),
        ]),
    ])


def red_alert(size=20):
    return node('RedAlert', [rect((-6, -6), (size, size), (1, 1), pivot=(1, 1)), image('#E53935', raycastTarget=False),
                             {'type': 'RedAlert'}], active=False)


# ---------------------------------------------------------------- mail

def mail_item():
    comp = {'type': 'Menu::Mail::MailItem', 'newGO': 'New', 'titleTxt': 'Title', 'descTxt': 'Desc', 'bgImg': '.',
            'button': '.', 'normalColor': ROW, 'selectedColor': ROW_SELECTED}
    return node('MailItem', [rect((0, 0), (660, 110)), image(ROW), {'type': 'Button'}, comp], [
        node('Title', [rect((24, -14), (540, 40), (0, 1), pivot=(0, 1)), text('', 26, 'white', 'MiddleLeft', bold=True)]),
        node('Desc', [rect((24, -58), (600, 40), (0, 1), pivot=(0, 1)), text('', 20, '#CFD8DC', 'MiddleLeft')]),
        node('New', [rect((-14, -14), (80, 30), (1, 1), pivot=(1, 1)), image(NEW_MARK, raycastTarget=False)], [
            node('Label', [fill(), text('mail_new', 18, '#263238', local=True, bold=True)]),
        ], active=False),
    ])


def mail_view():
    comp = {'type': 'Menu::Mail::MailView', 'canvases': ['.'], 'isWaterfall': False, 'topLeftPanel': 'TopLeftPanel',
            'ItemShowDelay': 0.08, 'mailContent': 'Panel/Content', 'emptyContent': 'Panel/Empty'}
    tiles = [{'name': 'Tile%d' % i, 'template': 'menu/reward/ThingItemSmall'} for i in range(3)]
    right = node('Right', [rect((370, 0), (460, 540)), image('#283593'),
                           {'type': 'Menu::Mail::MailRightBlock', 'staticBlockThings': 'Rewards',
                            'getBtnGO': 'TakeButton'}], [
        label('Header', 'mail_reward', (0, 230), (420, 50), 30, '#FFD54F', local=True),
        node('Rewards', [rect((0, 40), (420, 170)),
                         {'type': 'HorizontalLayoutGroup', 'spacing': 14, 'childAlignment': 'MiddleCenter',
                          'childControlWidth': False, 'childControlHeight': False,
                          'childForceExpandWidth': False, 'childForceExpandHeight': False},
                         {'type': 'Menu::Reward::StaticBlockThings', 'containetParent': '.', 'thingType': 0,
                          'rewardItems': ['Tile0', 'Tile1', 'Tile2']}], tiles),
        button('TakeButton', (0, -190), (280, 80), '#43A047', 'popup_reward_take'),
    ], active=False)
    content = node('Content', [fill(), {'type': 'Menu::Mail::MailContent', 'mailItemPrefab': 'menu/social/MailItem',
                                        'mailItemsRoot': 'List/Viewport/Content', 'scrollRect': 'List',
                                        'mailRightBlock': 'Right'}], [
        scroll_list('List', (-230, 0), (700, 540)),
        right,
    ], active=False)
    return node('Mail', view_root('Mail', comp), [
        node('Background', [fill(), image(MAIL_BG)]),
        label('Title', 'mail_title', (0, 310), (600, 60), 40, '#FFD54F', local=True),
        node('Panel', [rect((0, -40), (1200, 560))], [
            content,
            node('Empty', [rect((0, 0), (800, 200))], [
                label('Label', 'mail_empty', (0, 0), (800, 80), 30, '#C5CAE9', local=True),
            ], active=False),
        ]),
        back_panel(),
    ], active=False)


# ---------------------------------------------------------------- achievements

def achievement_item():
    comp = {'type': 'Menu::Achievement::AchievementItem', 'readyGO': 'Ready', 'readyCollectGO': 'Collect',
            'collectedReadyGO': 'Collected', 'inProgressGO': 'InProgress', 'readyAchName': 'Ready/Name',
            'inProgressAchName': 'InProgress/Name', 'progress': 'Progress', 'redAlert': 'RedAlert',
            'collectButton': '.'}
    return node('AchievementItem', [rect((0, 0), (1080, 84)), image(ROW), {'type': 'Button'}, comp], [
        node('Collect', [fill(), image(READY, raycastTarget=False)], [
            node('Label', [rect((-170, 0), (200, 40), (1, 0.5)), text('ach_collect', 22, 'white', local=True, bold=True)]),
        ], active=False),
        node('Collected', [fill(), image(COLLECTED, raycastTarget=False)], [
            node('Label', [rect((-170, 0), (200, 40), (1, 0.5)), text('ach_collected', 20, '#90A4AE', local=True)]),
        ], active=False),
        node('Ready', [fill()], [
            node('Name', [rect((24, 0), (640, 44), (0, 0.5), pivot=(0, 0.5)), text('', 26, 'white', 'MiddleLeft', bold=True)]),
        ], active=False),
        node('InProgress', [fill()], [
            node('Name', [rect((24, 0), (640, 44), (0, 0.5), pivot=(0, 0.5)), text('', 26, '#CFD8DC', 'MiddleLeft')]),
        ]),
        node('Progress', [rect((700, 0), (160, 40), (0, 0.5), pivot=(0, 0.5)), text('0/0', 24, '#FFD54F', 'MiddleLeft', bold=True)]),
        red_alert(),
    ])


def player_top_item():
    comp = {'type': 'Menu::Achievement::PlayerTopItem', 'placeTxt': 'Place', 'userExpImg': 'Level/Bar/Fill',
            'levelTxt': 'Level/Value', 'flagImg': 'Flag', 'userNameTxt': 'Name', 'achievementsCnt': 'Count',
            'powerTxt': 'Power', 'mineBG': 'Mine'}
    return node('PlayerTopItem', [rect((0, 0), (1080, 60)), image(ROW), comp], [
        node('Mine', [fill(), image(MINE, raycastTarget=False)], active=False),
        node('Place', [rect((20, 0), (70, 40), (0, 0.5), pivot=(0, 0.5)), text('0', 26, 'white', bold=True)]),
        node('Flag', [rect((110, 0), (42, 28), (0, 0.5), pivot=(0, 0.5)), image('#B0BEC5', raycastTarget=False)]),
        node('Name', [rect((170, 0), (360, 40), (0, 0.5), pivot=(0, 0.5)), text('', 24, 'white', 'MiddleLeft')]),
        node('Power', [rect((560, 0), (130, 40), (0, 0.5), pivot=(0, 0.5)), text('0', 24, '#FFC107', 'MiddleLeft', bold=True)]),
        node('Count', [rect((710, 0), (100, 40), (0, 0.5), pivot=(0, 0.5)), text('0', 24, '#A5D6A7', 'MiddleLeft', bold=True)]),
        node('Level', [rect((830, 0), (230, 40), (0, 0.5), pivot=(0, 0.5))], [
            node('Value', [rect((0, 0), (50, 40), (0, 0.5), pivot=(0, 0.5)), text('1', 24, 'white', bold=True)]),
            node('Bar', [rect((60, 0), (160, 16), (0, 0.5), pivot=(0, 0.5)), image('#102027', raycastTarget=False)], [
                node('Fill', [fill(), image('#29B6F6', raycastTarget=False, imageType='Filled', fillMethod='Horizontal',
                                            fillAmount=0)]),
            ]),
        ]),
    ])


def tab_button(name, key, x):
    return node(name, [rect((x, 0), (300, 60)), image(TAB), {'type': 'Button'}], [
        node('Label', [fill(), text(key, 26, 'white', local=True, bold=True)]),
    ])


def header(columns):
    return node('Header', [rect((0, 230), (1080, 36))],
                [node(n, [rect((x, 0), (w, 36), (0, 0.5), pivot=(0, 0.5)), text(k, 18, '#B2DFDB', 'MiddleLeft', local=True)])
                 for n, k, x, w in columns])


def achievement_view():
    comp = {'type': 'Menu::Achievement::AchievementView', 'canvases': ['.'], 'isWaterfall': False,
            'topLeftPanel': 'TopLeftPanel', 'tabsController': 'Panel/Tabs', 'tabsContent': 'Panel/Pages'}
    tabs = node('Tabs', [rect((0, 270), (640, 60)),
                         {'type': 'Menu::TabsController', 'achievementsBtn': 'AchievementsButton',
                          'topBtn': 'TopUsersButton', 'selectedColor': TAB_SELECTED}], [
        tab_button('AchievementsButton', 'ach_tab', -160),
        tab_button('TopUsersButton', 'ach_top_tab', 160),
    ])
    achievements = node('Achievements', [fill(), {'type': 'Menu::Achievement::AchievementTab',
                                                  'totalCountTxt': 'Count', 'itemsRoot': 'List/Viewport/Content',
                                                  'achievementItemPrefab': 'menu/social/AchievementItem'}], [
        node('Count', [rect((0, 215), (1080, 40)), text('', 26, '#FFD54F', 'MiddleLeft', bold=True)]),
        scroll_list('List', (0, -30), (1100, 440)),
    ], active=False)
    top = node('TopUsers', [fill(), {'type': 'Menu::Achievement::TopUsersTab', 'itemsRoot': 'List/Viewport/Content',
                                     'playerTopItemPrefab': 'menu/social/PlayerTopItem'}], [
        header([('Place', 'ach_top_place', 20, 80), ('Name', 'ach_top_name', 170, 360),
                ('Power', 'ach_top_power', 560, 130), ('Count', 'ach_top_count', 710, 110),
                ('Level', 'ach_top_level', 830, 230)]),
        scroll_list('List', (0, -30), (1100, 440), spacing=6),
    ], active=False)
    pages = node('Pages', [fill(), {'type': 'Menu::TabsContent', 'tabs': ['Achievements', 'TopUsers']}],
                 [achievements, top])
    return node('Achievement', view_root('Achievement', comp), [
        node('Background', [fill(), image(ACH_BG)]),
        label('Title', 'ach_title', (0, 330), (600, 50), 36, '#FFD54F', local=True),
        node('Panel', [rect((0, -30), (1200, 600))], [tabs, pages]),
        back_panel(),
    ], active=False)


def main():
    write(os.path.join(MENU, 'Mail.json'), mail_view())
    write(os.path.join(MENU, 'social', 'MailItem.json'), mail_item())
    write(os.path.join(MENU, 'Achievement.json'), achievement_view())
    write(os.path.join(MENU, 'social', 'AchievementItem.json'), achievement_item())
    write(os.path.join(MENU, 'social', 'PlayerTopItem.json'), player_top_item())


if __name__ == '__main__':
    main()
