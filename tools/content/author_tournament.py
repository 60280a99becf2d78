#!/usr/bin/env python3
"""Writes the tournament screen's templates under assets/templates/menu: the screen (the car
carousel, arrows, start and buy-tries buttons, tries and top panels taken from the select-car
screen's template as it stands; the countdown; the tab buttons; the three tab pages) and the
leaderboard's row and separator.

Everything is drawn from plain shapes; run it again after changing it (it is idempotent).

    tools/content/author_tournament.py [ASSETS_DIR]
"""
import copy
import json
import os
import sys

import look
# The plain-shape helpers the lobby's script writes its templates with.
from author_lobby import button, fill, image, label, node, rect, text, write

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')

# The leagues of the strip: (league, lowest level, highest level). League 1 is the top one.
LEAGUES = [(5, 1, 14), (4, 15, 29), (3, 30, 39), (2, 40, 49), (1, 50, 99)]
# The reward bands, by rank (their places come from the tournament reward table).
RANKS = [1, 2, 3, 4, 5]
# The countdown's colour outside the last hour.
DIGIT_COLOUR = '#FFFFFF'


def kept(doc, name):
    return copy.deepcopy(next(c for c in doc['children'] if c['name'] == name))


# ---------------------------------------------------------------- countdown

def countdown():
    digits = []
    for i, x in enumerate([-96, -52, 52, 96]):
        digits.append(node('Digit%d' % (i + 1), [rect((x, -8), (42, 60)), image('#1B1030', raycastTarget=False),
                                                 {'type': 'Menu::Tournament::TimerNumber', 'numberTxt': 'Text'}],
                           [node('Text', [fill(), text('0', 44, DIGIT_COLOUR, bold=True)])]))
    dots = node('Dots', [rect((0, -8), (30, 60)), text(':', 44, DIGIT_COLOUR, bold=True)])
    comp = {'type': 'Menu::Tournament::TimerVisual', 'textWaitStartGO': 'StartCaption', 'textWaitEndGO': 'EndCaption',
            'dotsGO': 'Dots', 'dotsTxt': 'Dots', 'timerNumbers': ['Digit1', 'Digit2', 'Digit3', 'Digit4']}
    return node('Timer', [rect((0, -120), (300, 110), (0.5, 1)), image([0, 0, 0, 0.35], raycastTarget=False), comp],
                [label('StartCaption', 'tr_starts_in', (0, 36), (280, 28), 22, '#A5D6A7', local=True),
                 label('EndCaption', 'tr_ends_in', (0, 36), (280, 28), 22, '#EF9A9A', local=True)] + digits + [dots])


# ---------------------------------------------------------------- tab pages

def sheet(name, pos, size):
    w, h = size
    comp = {'type': 'Menu::Tournament::TLeaderboardSheet', 'tLbItemPrefab': 'menu/tournament/LeaderboardItem',
            'emptyItemPrefab': 'menu/tournament/EmptyItem', 'itemsRoot': 'Scroll/Viewport/Content', 'scroll': 'Scroll'}
    content = node('Content', [rect((0, 0), (0, 0), (0, 1), (1, 1), pivot=(0.5, 1)),
                               {'type': 'VerticalLayoutGroup', 'spacing': 4, 'childAlignment': 'UpperCenter',
                                'childControlWidth': True, 'childControlHeight': True,
                                'childForceExpandWidth': True, 'childForceExpandHeight': False},
                               {'type': 'ContentSizeFitter', 'verticalFit': 'PreferredSize'}])
    scroll = node('Scroll', [fill(), image([0, 0, 0, 0.2]),
                             {'type': 'ScrollRect', 'content': 'Viewport/Content', 'viewport': 'Viewport',
                              'horizontal': False, 'vertical': True, 'movementType': 'Clamped', 'inertia': False}],
                  [node('Viewport', [fill(), {'type': 'RectMask2D'}], [content])])
    return node(name, [rect(pos, size), comp], [scroll])


def league(spec, x):
    number, lo, hi = spec
    comp = {'type': 'Menu::Tournament::TLeague', 'league': number, 'minLv': lo, 'maxLv': hi,
            'simpleSprite': '', 'fatSprite': '', 'lvText': 'Level', 'mainSprite': 'Badge',
            'textToFat': ['Name', 'Level'], 'glowGO': 'Glow'}
    return node('League%d' % number, [rect((x, 0), (150, 64)), comp], [
        node('Glow', [rect((0, 0), (158, 72)), image('#FFD54F', raycastTarget=False)], active=False),
        node('Badge', [fill(), image('#4A2C6F', raycastTarget=False)]),
        label('Name', str(number), (0, 12), (140, 30), 24, 'white'),
        label('Level', '', (0, -16), (140, 24), 16, '#E1BEE7'),
    ])


def leaderboard_page():
    xs = [-340, -170, 0, 170, 340]
    leagues = [league(spec, x) for spec, x in zip(LEAGUES, xs)]
    comp = {'type': 'Menu::Tournament::TTabLeaderboard', 'leagues': ['Leagues/' + l['name'] for l in leagues],
            'sheet': 'Sheet'}
    return node('Leaderboard', [fill(), comp], [
        node('Leagues', [rect((0, -50), (860, 70), (0.5, 1))], leagues),
        sheet('Sheet', (0, -45), (860, 225)),
    ], active=False)


def count_label(name, icon, x):
    return node(name, [rect((x, 0), (130, 40)), {'type': 'KFormatIntText', 'text': '0', 'fontSize': 24,
                                                  'color': 'white', 'alignment': 'MiddleLeft', 'raycastTarget': False}],
                [node('Icon', [rect((-82, 0), (32, 32)), image('white', sprite=icon, raycastTarget=False)])])


def reward_item(rank, y):
    comp = {'type': 'Menu::Tournament::TRewardItem', 'rank': rank, 'normalColor': '#2E1F47', 'selectedColor': '#8E6A12',
            'placeRange': 'Place', 'shardImage': 'Shard/Icon', 'shardCount': 'Shard/Count', 'benzCount': 'Fuel',
            'goldCount': 'Gold', 'silverCount': 'Silver', 'shardGO': 'Shard', 'bgImg': '.'}
    return node('Rank%d' % rank, [rect((0, y), (860, 54)), image('#2E1F47'), comp], [
        label('Place', '', (-350, 0), (140, 40), 26, 'white'),
        count_label('Fuel', 'icons/res/benzin', -120),
        count_label('Gold', 'icons/res/gold', 40),
        count_label('Silver', 'icons/res/silver', 200),
        node('Shard', [rect((360, 0), (130, 44))], [
            node('Icon', [rect((-40, 0), (36, 36)), image('white', raycastTarget=False)]),
            node('Count', [rect((30, 0), (80, 40)), {'type': 'KFormatIntText', 'text': '0', 'fontSize': 24,
                                                     'color': '#CE93D8', 'alignment': 'MiddleLeft',
                                                     'raycastTarget': False}]),
        ], active=False),
    ])


def rewards_page():
    items = [reward_item(rank, 124 - i * 62) for i, rank in enumerate(RANKS)]
    comp = {'type': 'Menu::Tournament::TTabRewards', 'rewardItems': [i['name'] for i in items]}
    return node('Rewards', [fill(), comp], items, active=False)


def results_page():
    comp = {'type': 'Menu::Tournament::TTabResults', 'sheet': 'Sheet'}
    return node('Results', [fill(), comp], [sheet('Sheet', (0, 0), (860, 300))], active=False)


def tab_pages():
    pages = [leaderboard_page(), rewards_page(), results_page()]
    comp = {'type': 'Menu::TabsContent', 'tabs': ['Content/' + p['name'] for p in pages], 'contentGO': 'Content',
            'canvas': '.'}
    return node('TabPages', [fill(), {'type': 'Canvas', 'sortingLayer': 'UI', 'sortingOrder': 1}, comp], [
        # Opaque and ending above the car's info block and the stars, which stay readable below it.
        node('Content', [rect((40, 12), (900, 330)), look.sliced('panel', '#1A1028')], pages, active=False),
    ])


def tab_buttons():
    comp = {'type': 'Menu::TabsController', 'leaderboardBtn': 'Leaderboard', 'rewardBtn': 'Rewards',
            'resultBtn': 'Results', 'backBtn': 'CloseTab', 'selectedColor': '#8E24AA'}
    close = button('CloseTab', (0, -140), (170, 56), '#455A64', 'X', local=False, font=28)
    close['active'] = False
    return node('TabButtons', [rect((100, -10), (180, 300), (0, 0.5)), comp], [
        button('Leaderboard', (0, 100), (170, 56), '#4A2C6F', 'tr_leaderboard', font=20),
        button('Rewards', (0, 30), (170, 56), '#4A2C6F', 'tr_rewards', font=20),
        button('Results', (0, -40), (170, 56), '#4A2C6F', 'tr_results', font=20),
        close,
    ])


# ---------------------------------------------------------------- rows

def leaderboard_item():
    comp = {'type': 'Menu::Tournament::TLeaderboardItem', 'placeTxt': 'Place', 'countryImg': 'Flag',
            'nicknameTxt': 'Nickname', 'timeTxt': 'Time', 'powerTxt': 'Power', 'carImg': 'Car', 'bgImg': 'Bg'}
    return node('LeaderboardItem', [rect((0, 0), (860, 44), (0.5, 1), pivot=(0.5, 1)),
                                    {'type': 'LayoutElement', 'preferredHeight': 44}, comp], [
        node('Bg', [fill(), image([1, 0.84, 0.3, 0], raycastTarget=False)]),
        label('Place', '', (-390, 0), (60, 40), 22, 'white'),
        node('Flag', [rect((-330, 0), (36, 24)), image('white', raycastTarget=False)]),
        label('Nickname', '', (-150, 0), (300, 40), 22, 'white', 'MiddleLeft'),
        label('Time', '', (90, 0), (140, 40), 22, '#FFE082'),
        label('Power', '', (220, 0), (100, 40), 22, '#B0BEC5'),
        node('Car', [rect((360, 0), (90, 40)), image('white', raycastTarget=False)]),
    ])


def empty_item():
    return node('EmptyItem', [rect((0, 0), (860, 24), (0.5, 1), pivot=(0.5, 1)),
                              {'type': 'LayoutElement', 'preferredHeight': 24}], [
        label('Dots', '...', (0, 0), (200, 24), 22, '#B0BEC5'),
    ])


# ---------------------------------------------------------------- the screen

def tournament():
    select_car = json.load(open(os.path.join(MENU, 'SelectCar.json')))
    cars = kept(select_car, 'Cars')
    # The hovered car's info block sits in a bottom strip, where the screen moves it beside the
    # start button, alone, or centred before the start.
    info = next(c for c in cars['children'] if c['name'] == 'CarInfo')
    cars['children'].remove(info)
    info['name'] = 'InfoBlock'
    info['components'][0] = rect((65, -79.46), (420, 150))
    cars['children'].append(node('Bottom', [rect((0, 200), (0, 0), (0.5, 0))], [info]))
    next(c for c in cars['components'] if c['type'] == 'Menu::SelectCar::SCCars')['scCarInfo'] = 'Bottom/InfoBlock'
    start = kept(select_car, 'StartButton')
    start['active'] = False
    # The tab bar takes the left edge, so the previous-car arrow stands just right of it.
    left_arrow = kept(select_car, 'LeftArrow')
    left_arrow['components'][0]['anchoredPosition'] = [245, 20]
    comp = {'type': 'Menu::Tournament::TournamentView', 'canvases': ['.'], 'isWaterfall': False,
            'topLeftPanel': 'TopLeftPanel', 'topRightPanel': 'TopRightPanel', 'scCars': 'Cars',
            'leftArrowBtnGO': 'LeftArrow', 'rightArrowBtnGO': 'RightArrow', 'startBtnGO': 'StartButton',
            'buyTriesBtnGO': 'BuyTriesButton', 'triesVisual': 'Tries', 'timerVisual': 'Timer',
            'scCarInfo': 'Cars/Bottom/InfoBlock', 'tabsController': 'TabButtons', 'tabsContent': 'TabPages'}
    # The top-left panel holds only the back item: a tournament has no level reward to show.
    top_left = kept(select_car, 'TopLeftPanel')
    top_left['children'] = [c for c in top_left['children'] if c['name'] == 'BackItem']
    root = [c for c in select_car['components'] if c['type'] != 'Menu::SelectCar::SelectCarView'] + [comp]
    children = [
        node('Background', [fill(), image('#2A1745', raycastTarget=False)]),
        kept(select_car, 'StandCamera'),
        label('Title', 'lb_tournament', (0, -28), (500, 40), 30, 'white', local=True, anchor=(0.5, 1)),
        cars, countdown(), left_arrow, kept(select_car, 'RightArrow'), start,
        kept(select_car, 'BuyTriesButton'), kept(select_car, 'Tries'), tab_buttons(), tab_pages(),
        top_left, kept(select_car, 'TopRightPanel'),
    ]
    return {'name': 'Tournament', 'active': False, 'components': root, 'children': children}


def main():
    write(os.path.join(MENU, 'Tournament.json'), tournament())
    write(os.path.join(MENU, 'tournament', 'LeaderboardItem.json'), leaderboard_item())
    write(os.path.join(MENU, 'tournament', 'EmptyItem.json'), empty_item())


if __name__ == '__main__':
    main()
