#!/usr/bin/env python3
"""Writes the campaign screen's authored content under assets/: the screen and tile templates
(a pool of level tiles and banner tiles below the level path's scroll), their pictures, the
built-in one-time reward table of the main campaign (regular rows before heroic rows), and the
main campaign's rows of the level tables (race, fuel cost, win reward: silver, experience and one
of the ingredients the cars' parts take) for its whole regular track. Each table goes to the package and, unchanged, to the stand-in server's data folder.

Layout in the canvas units of a 1280 x 720 screen: six level tiles fill the width, and the pools
hold the tiles the scroll can have in use at once (those in view, the one leaving, the one
entering). Run it again after changing it; it is idempotent.

    tools/content/author_campaign.py [ASSETS_DIR]
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import author_content as ac  # noqa: E402  (the shared writers and widget builders)
import make_icons as icons  # noqa: E402  (the menus' drawings: trophies, chests, the spray can)
import pngdraw as pd  # noqa: E402

ASSETS = ac.ASSETS
T = ac.T
PICS = 'ui/campaign'

TILE_W, TILE_H = 180, 250
BANNER_W, BANNER_H = 260, 250
LEVEL_POOL, BANNER_POOL = 8, 4

# Tile backgrounds by status: Lock, ChestLock, Forward, PassedSilver, PassedGold.
STATUS = ['lock', 'chestlock', 'forward', 'silver', 'gold']
NORMAL = [(86, 92, 104), (120, 88, 58), (40, 120, 200), (120, 140, 160), (214, 160, 40)]
HEROIC = [(84, 60, 66), (120, 70, 50), (190, 50, 50), (150, 110, 120), (230, 120, 40)]
CUPS = {'metal': (150, 150, 160), 'silver': (210, 214, 224), 'gold': (250, 200, 50)}


def rounded(w, h, color, radius=0.14, border=None):
    r = radius * min(w, h)

    def pixel(x, y):
        dx = max(r - x, 0, x - (w - r))
        dy = max(r - y, 0, y - (h - r))
        d = math.hypot(dx, dy)
        if d > r:
            return (0, 0, 0, 0)
        if border and (d > r - 4 or x < 4 or y < 4 or x > w - 4 or y > h - 4):
            return border + (255,)
        shade = 1.0 - 0.25 * (y / h)
        return tuple(int(c * shade) for c in color) + (255,)
    return pixel


def padlock(body, shackle):
    """A padlock: a rounded body with a keyhole under its shackle."""
    return [(pd.ring(0.5, 0.42, 0.14, 0.25) - pd.box(0, 0.42, 1, 1), icons.OUTLINE),
            (pd.ring(0.5, 0.42, 0.17, 0.22) - pd.box(0, 0.42, 1, 1), shackle),
            (pd.box(0.16, 0.4, 0.84, 0.92, 0.1), icons.OUTLINE),
            (pd.box(0.2, 0.44, 0.8, 0.88, 0.08), pd.vertical(pd.shade(body, 0.25), pd.shade(body, -0.15), 0.44, 0.88)),
            (pd.circle(0.5, 0.6, 0.07), icons.OUTLINE), (pd.box(0.47, 0.6, 0.53, 0.76), icons.OUTLINE)]


def season_bg(top, bottom):
    def pixel(x, y):
        t = y / 72
        c = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
        # faint hills, so the screen reads as a landscape behind the path
        if y > 50 + 6 * math.sin(x / 9):
            c = tuple(int(v * 0.8) for v in c)
        return c + (255,)
    return pixel


def write_pictures():
    p = lambda name: os.path.join(ASSETS, PICS, name + '.png')
    for name, n, h in zip(STATUS, NORMAL, HEROIC):
        ac.png(p('tile_' + name), 72, 100, rounded(72, 100, n, border=tuple(min(255, c + 50) for c in n)))
        ac.png(p('tile_heroic_' + name), 72, 100, rounded(72, 100, h, border=(255, 200, 120)))
    for name, c in CUPS.items():
        pd.draw(p('cup_' + name), 64, 64, icons.trophy(c))
    pd.draw(p('lock_big'), 64, 64, padlock((200, 200, 210), (230, 230, 240)))
    pd.draw(p('lock_small'), 64, 64, padlock((214, 160, 70), (210, 210, 220)))
    pd.draw(p('chest'), 64, 64, icons.chest((150, 95, 50), (255, 200, 60)))
    # A level that pays a skin: the paint can that the reward's tile shows.
    pd.draw(p('skin'), 64, 64, icons.spray_can())
    ac.png(p('season_regular'), 128, 72, season_bg((70, 150, 210), (40, 110, 70)))
    ac.png(p('season_heroic'), 128, 72, season_bg((90, 30, 40), (40, 20, 30)))
    ac.png(p('banner_default'), 104, 100, rounded(104, 100, (70, 80, 96)))
    ac.png(p('banner_skin'), 104, 100, rounded(104, 100, (120, 50, 150), border=(230, 150, 250)))
    ac.png(p('banner_progress'), 104, 100, rounded(104, 100, (30, 110, 120), border=(120, 230, 230)))
    ac.png(p('title_skin'), 128, 32, rounded(128, 32, (240, 200, 80), radius=0.4))
    ac.png(p('title_content'), 128, 32, rounded(128, 32, (120, 230, 140), radius=0.4))
    ac.png(p('label_new'), 48, 24, rounded(48, 24, (230, 60, 50), radius=0.4))


def level_item():
    rt, ui, image, text = ac.rt, ac.ui, ac.image, ac.text
    pic = lambda name: PICS + '/' + name
    children = [
        ui('Bg', ac.full(), image(sprite=pic('tile_forward'), raycast=True), {'type': 'Button'}),
        ui('Cup', rt((0.5, 1), (0, -70), (90, 90)), image(sprite=pic('cup_metal'))),
        ui('BigLock', rt((0.5, 1), (0, -70), (90, 90)), image(sprite=pic('lock_big')), active=False),
        ui('ChestLock', rt((0.5, 1), (0, -70), (90, 90)), image(sprite=pic('chest')), active=False),
        ui('SmallLock', rt((0, 1), (26, -26), (40, 40)), image(sprite=pic('lock_small')), active=False),
        ui('PassedGold', rt((0, 1), (26, -26), (36, 36)), image((1, 0.85, 0.2, 1), pic('cup_gold')), active=False),
        ui('PassedSilver', rt((0, 1), (26, -26), (36, 36)), image((0.85, 0.88, 0.95, 1), pic('cup_silver')), active=False),
        ui('Skin', rt((0.5, 1), (0, -70), (80, 80)), image(sprite=pic('skin')), active=False),
        ui('CarType', rt((1, 1), (-26, -26), (32, 32)), image(sprite=pic('skin')), active=False),
        # The fuel price shows the top bar's can.
        ui('FuelIcon', rt((0.5, 0), (-34, 96), (28, 28)), image(sprite='icons/res/benzin', preserveAspect=True)),
        ui('Fuel', rt((0.5, 0), (14, 96), (70, 34)), text('0', 26, bold=True)),
        ui('LevelNum', rt((0.5, 0), (0, 40), (170, 40)), text('Level 1', 28, bold=True)),
    ]
    comp = {'type': 'Menu::Compain::LevelItem', 'itemType': 'Level', 'bgImage': 'Bg', 'cup': 'Cup',
            'bigLockBg': 'BigLock', 'chestLock': 'ChestLock', 'smallLockGO': 'SmallLock',
            'passedGoldGO': 'PassedGold', 'passedSilverGO': 'PassedSilver', 'skinGO': 'Skin',
            'carTypeIcon': 'CarType', 'benzCountTxt': 'Fuel', 'levelNum': 'LevelNum', 'button': 'Bg',
            'enoughColor': ac.rgba((1, 1, 1, 1)), 'notEnoughColor': ac.rgba((1, 0.3, 0.25, 1))}
    return ui('LevelItem', rt((0.5, 0.5), (1500, -10), (TILE_W, TILE_H)), comp, children=children, active=False)


def banner_item():
    rt, ui, image = ac.rt, ac.ui, ac.image
    pic = lambda name: PICS + '/' + name
    fader = ui('Fader', rt((0.5, 0), (0, 60), (BANNER_W - 20, 100)), image((1, 1, 1, 0.7)),
               {'type': 'Gradient', 'direction': 'Vertical', 'color1': ac.rgba((1, 1, 1, 0)),
                'color2': ac.rgba((1, 1, 1, 0.8))})
    children = [
        ui('Bg', ac.full(), image(sprite=pic('banner_default'))),
        fader,
        ui('Car', rt((0.5, 0.5), (0, 10), (200, 110)), image(preserveAspect=True)),
        ui('Title', rt((0.5, 0), (0, 34), (220, 48)), image(sprite=pic('title_content'))),
        ui('New', rt((1, 1), (-36, -24), (56, 28)), image(sprite=pic('label_new'))),
    ]
    comp = {'type': 'Menu::Compain::BannerItem', 'itemType': 'Banner', 'bgIm': 'Bg', 'titleIm': 'Title',
            'carImg': 'Car', 'newLablImg': 'New', 'faderImg': 'Fader', 'grayscale': ac.rgba((0.42, 0.42, 0.45, 1))}
    return ui('BannerItem', rt((0.5, 0.5), (1500, -10), (BANNER_W, BANNER_H)), comp, children=children, active=False)


# The banner pictures of the reward kinds: skins by car class, the feature unlocks by sub-id.
CAR_TYPES = {'A': 1, 'B': 2, 'C': 3}
PROGRESS_CARS = {11: 3, 12: 2, 13: 4, 14: 5, 15: 1, 16: 6, 17: 2, 18: 6}


def bonus_bgs():
    pic = lambda name: PICS + '/' + name
    rows = [{'resType': 18, 'subId': 0, 'carType': v, 'carId': 0, 'faderColor': ac.rgba((0.9, 0.6, 1, 0.9)),
             'bgSpr': pic('banner_skin'), 'titleSpr': pic('title_skin')} for v in CAR_TYPES.values()]
    rows += [{'resType': 20, 'subId': sub, 'carId': car, 'carType': 0, 'faderColor': ac.rgba((0.6, 1, 0.9, 0.9)),
              'bgSpr': pic('banner_progress'), 'titleSpr': pic('title_content')} for sub, car in PROGRESS_CARS.items()]
    return rows


def screen():
    rt, ui, image = ac.rt, ac.ui, ac.image
    pic = lambda name: PICS + '/' + name
    pool = [{'name': 'Level%d' % i, 'template': 'menu/campaign/LevelItem'} for i in range(LEVEL_POOL)]
    pool += [{'name': 'Banner%d' % i, 'template': 'menu/campaign/BannerItem'} for i in range(BANNER_POOL)]
    scroll = ui('Scroll', ac.full(), image((0, 0, 0, 0), raycast=True),
                {'type': 'Menu::Compain::Scroll', 'widthScreen': 1280}, children=pool)
    seasones = {'type': 'Menu::Compain::Seasones',
                'bgsNormalMode': [pic('tile_' + s) for s in STATUS],
                'bgsHeroicMode': [pic('tile_heroic_' + s) for s in STATUS],
                'cups': [pic('cup_metal'), pic('cup_silver'), pic('cup_gold')],
                'seasonBgHeroicNormal': [pic('season_regular'), pic('season_heroic')],
                'bonusBgs': bonus_bgs(),
                'levelItems': ['Scroll/' + p['name'] for p in pool],
                'bgSeasons': 'Background', 'scrollItems': 'Scroll'}
    # The background goes with the path, below everything else of the screen.
    path = ui('Path', ac.full(), seasones,
              children=[ui('Background', ac.full(), image(sprite=pic('season_regular'))), scroll])
    panel = lambda name, anchor, pivot, x, items, align: {
        'name': name, 'components': [
            rt(anchor, (x, -20), (760, 56), pivot),
            {'type': 'HorizontalLayoutGroup', 'spacing': 10, 'childAlignment': align, 'childControlWidth': False,
             'childControlHeight': False, 'childForceExpandWidth': False, 'childForceExpandHeight': False},
            {'type': 'Menu::TopPanel'}],
        'children': [{'name': i, 'template': 'menu/chrome/' + i} for i in items]}
    view = {'type': 'Menu::Compain::CompainView', 'canvases': ['.'], 'isWaterfall': False, 'seasones': 'Path',
            'closeButton': 'CloseButton', 'continueButton': 'ContinueButton', 'compaignButton': 'Title',
            # The title names the track shown, as the lobby's buttons do.
            'titleTxt': 'Title/Label', 'regularTitleKey': 'cml_campaign', 'heroicTitleKey': 'lb_starmode',
            'topLeftPanel': 'TopLeftPanel', 'topRightPanel': 'TopRightPanel'}
    children = [
        path,
        # The title is the campaign choice: the main campaign is the only one, and tapping it
        # chooses it (the tutorial waits for that choice), so it looks like the button it is.
        ac.button('Title', rt((0.5, 1), (0, -110), (360, 64)), 'cml_campaign', (0.09, 0.4, 0.75, 1), size=36),
        ac.button('ContinueButton', rt((0.5, 0), (0, 70), (300, 80)), 'cml_continue', (0.94, 0.42, 0.0, 1)),
        ac.button('CloseButton', rt((0, 0), (110, 70), (160, 70)), 'cml_close', (0.3, 0.33, 0.4, 1), size=26),
        panel('TopLeftPanel', (0, 1), (0, 1), 20, ['GarageItem', 'QuestItem'], 'UpperLeft'),
        panel('TopRightPanel', (1, 1), (1, 1), -20, ['FuelItem', 'SilverItem', 'GoldItem'], 'UpperRight'),
    ]
    return {'name': 'Compaingns', 'active': False, 'components': [
        ac.full(), {'type': 'Canvas', 'sortingLayer': 'UI', 'sortingOrder': 0},
        {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize', 'referenceResolution': [1280, 720],
         'matchWidthOrHeight': 0.5},
        {'type': 'CanvasGroup'}, {'type': 'OpenCloseFaderAnimation'}, view], 'children': children}


# The main campaign's one-time rewards, in the order the campaign hands them out: car skins by
# unique skin id, chest markers (progress 10) and the feature unlocks (progress 11 to 18).
REGULAR = [(3, 20, 10), (5, 18, 1), (8, 20, 11), (10, 20, 10), (12, 18, 201), (15, 20, 12), (18, 20, 10),
           (20, 20, 13), (25, 18, 301), (30, 20, 14), (35, 20, 10), (40, 20, 15), (50, 18, 401), (60, 20, 16),
           (70, 20, 10), (80, 20, 17), (100, 18, 501), (120, 20, 18), (150, 20, 10), (200, 18, 601),
           (250, 20, 10), (300, 18, 102), (360, 18, 202)]
HEROIC_ROWS = [(1003, 20, 10), (1005, 18, 302), (1010, 20, 10), (1020, 18, 402), (1050, 18, 502),
               (1100, 20, 10), (1360, 18, 602)]


def loot_once_table():
    rows = [{'CampaignID': 8, 'Level': lvl, 'Loot': [{'ID': res, 'SubID': sub, 'Count': 1}]}
            for lvl, res, sub in REGULAR + HEROIC_ROWS]
    return {'Version': 3, 'Data': rows}


# The main campaign's level rows. The regular track runs the whole 360 levels, so that every
# unlock marker above is reachable and the level after it can be raced; the heroic track keeps
# its first levels. Rows of the other campaigns stay as they are in the tables.
MAIN = 8
REGULAR_LEVELS, HEROIC_LEVELS = 360, 6
LEVEL_TABLES_VERSION = 2
# The reward table's own version: it went up when the levels began to pay ingredients, and again
# when two of them began to pay the first-run tutorial's cars.
REWARDS_VERSION = 4


def read_table(name):
    return json.load(open(os.path.join(ASSETS, 'tables', name + '.json')))


def part_ingredients():
    """Every ingredient a car part takes (the part table of every craft set), in the order a player
    meets them: by the set level that first needs it, then craft set, slot and place in the part's
    list; with that first set level."""
    parts = read_table('CarCraftPartsDatabase')['Data']
    first = {}
    for row in sorted(parts, key=lambda r: (r['SetLevel'], r['CraftID'], r['LootSlot'])):
        for el in row['Loot']:
            first.setdefault(el['SubID'], row['SetLevel'])
    return list(first.items())


def level_ingredient(level, ingredients):
    """The ingredient a level of the main campaign pays besides its money: the levels walk the list
    in order and start again after its end, so that every part can be built from races, the
    starter car's first parts from the first levels; later parts take more of each."""
    n = level - 1000 if level > 1000 else level
    ingredient, set_level = ingredients[(n - 1) % len(ingredients)]
    return ingredient, 1 + set_level // 3


# The first-run tutorial's new cars: the race it wins after the skins (level 2, the lost race of
# level 2 before it) pays the shards that open the swamp car, and the next level those that open
# the snow car, so that its last two stages can be played; every later win of them pays the same.
TUTORIAL_CARS = {2: 6, 3: 2}


def shards_to_open(car_id):
    """The shards a new player still needs to open the car: the prices of the stars below its
    opening stars, less the shards the stand-in's new player starts with."""
    cars = {c['ID']: c for c in read_table('CarStaticDatabase')['Cars']}
    prices = read_table('CarStarsPriceDatabase')['Data']
    price = sum(row[0]['Count'] for row in prices[:cars[car_id]['MinStars']])
    player = json.load(open(os.path.join(ASSETS, '..', 'tools', 'devserver', 'data', 'player.json')))
    held = sum(c.get('Shards', 0) for c in player['NewPlayer']['Cars'] if c['ID'] == car_id)
    return price - held


def level_rows(level):
    """Bots, map, fuel and win reward (silver, experience) of a level of the main campaign; a
    heroic level races like its regular one with a full field and pays and costs twice."""
    heroic = level > 1000
    n = level - 1000 if heroic else level
    bots = 3 if heroic else min(n, 3)
    fuel = min(4 + (n - 1) // 2, 6) + (n - 1) // 60
    silver, xp = 60 + 20 * (n - 1), 15 + 5 * (n - 1)
    times = 2 if heroic else 1
    return bots, (n - 1) % 3 + 1, fuel * times, silver * times, xp * times


def main_levels():
    return list(range(1, REGULAR_LEVELS + 1)) + list(range(1001, 1001 + HEROIC_LEVELS))


def level_tables():
    """The three level tables with the main campaign's rows made anew after the other campaigns'."""
    read = read_table
    prefix = '%d:' % MAIN
    races, costs, rewards = read('CompaignLevelsStatDatabase'), read('CompaignReqDatabase'), read('CompaignRewardsDatabase')
    race_rows = {k: v for k, v in races['Data'].items() if not k.startswith(prefix)}
    cost_rows = {k: v for k, v in costs['Data'].items() if not k.startswith(prefix)}
    reward_rows = [r for r in rewards['Data'] if r['CampaignID'] != MAIN]
    ingredients = part_ingredients()
    for level in main_levels():
        bots, map_id, fuel, silver, xp = level_rows(level)
        key = '%d:%d' % (MAIN, level)
        race_rows[key] = {'Botcount': bots, 'Cartype': 1, 'Mapid': map_id}
        cost_rows[key] = {'ID': 5, 'SubID': 0, 'Count': fuel}
        ingredient, count = level_ingredient(level, ingredients)
        loot = [{'ID': 2, 'SubID': 0, 'Count': silver}, {'ID': 9, 'SubID': 0, 'Count': xp},
                {'ID': 0, 'SubID': ingredient, 'Count': count * (2 if level > 1000 else 1)}]
        if level in TUTORIAL_CARS:
            car = TUTORIAL_CARS[level]
            loot.append({'ID': 1, 'SubID': car, 'Count': shards_to_open(car)})
        reward_rows.append({'CampaignID': MAIN, 'Level': level, 'Loot': loot})
    return {'CompaignLevelsStatDatabase': {'Version': LEVEL_TABLES_VERSION, 'Data': race_rows},
            'CompaignReqDatabase': {'Version': LEVEL_TABLES_VERSION, 'Data': cost_rows},
            'CompaignRewardsDatabase': {'Version': REWARDS_VERSION, 'Data': reward_rows}}


def write_table(name, table):
    ac.write(os.path.join(ASSETS, 'tables', name + '.json'), table)
    ac.write(os.path.join(ASSETS, '..', 'tools', 'devserver', 'data', 'tables', name + '.json'), table)


if __name__ == '__main__':
    write_pictures()
    ac.write(os.path.join(T, 'menu', 'campaign', 'LevelItem.json'), level_item())
    ac.write(os.path.join(T, 'menu', 'campaign', 'BannerItem.json'), banner_item())
    ac.write(os.path.join(T, 'menu', 'Compaingns.json'), screen())
    write_table('CompaignLootOnceDatabase', loot_once_table())
    for name, table in level_tables().items():
        write_table(name, table)
    print('campaign content written under', os.path.abspath(ASSETS))
