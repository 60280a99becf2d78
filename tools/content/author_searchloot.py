#!/usr/bin/env python3
"""Writes the loot search's templates under assets/templates/menu: the screen (its head with the
car's picture and the sought resource, the list of rows and the nothing-found message) and its
three row kinds (a campaign level with its race, instant-race and buy-tries buttons, an event,
a shop offer), plus the big-offer row nothing creates, and adds the screen to the menu scene.

Everything is drawn from plain shapes; run it again after changing it (it is idempotent).

    tools/content/author_searchloot.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from author_events import back_panel, layout, panel, scroll, timer  # noqa: E402
from author_events import button as small_button  # noqa: E402
from author_lobby import fill, image, label, node, rect, text, view_root, write  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')

ROW_W, ROW_H = 1000, 76
# Row backgrounds by kind, so that a screenshot tells them apart: campaign (locked, regular,
# heroic), event (running, not running), shop.
LOCKED, REGULAR, HEROIC = '#424242', '#1565C0', '#6A1B9A'
EVENT_ON, EVENT_OFF = '#00897B', '#455A64'
SHOP = '#EF6C00'
MAX_TRIES = 5


def row_shell(name, comp, bg, children, extra=None):
    return node(name, [rect((0, 0), (ROW_W, ROW_H)), image(bg)] + (extra or []) + [comp], children)


def tiles_block(name, pos, size):
    # The level's reward (its ingredients and shards), the sought one first.
    return node(name, [rect(pos, size, (1, 0.5)),
                       {'type': 'HorizontalLayoutGroup', 'spacing': 6, 'childAlignment': 'MiddleCenter',
                        'childControlWidth': False, 'childControlHeight': False,
                        'childForceExpandWidth': False, 'childForceExpandHeight': False},
                       {'type': 'WithSelectDynamicBlockThings',
                        'instThingItem': 'menu/reward/ThingItemSmall', 'containetParent': '.', 'thingType': 0,
                        'itemScale': [0.55, 0.55]}])


def campaign_row():
    comp = {'type': 'Menu::SearchIngr::CompainISRItem', 'noOpenBg': 'NoOpenBg', 'openedNormalBg': 'NormalBg',
            'openedHeroicBg': 'HeroicBg', 'borderHeroicBg': 'HeroicBorder', 'compNameBg': 'NameBg',
            'compName': 'NameBg/Name', 'seasonAndLevel': 'NameBg/Level', 'lockGroup': 'Lock',
            'raceBtn': 'RaceButton', 'instantlyBtn': 'InstantButton', 'buyTriesBtn': 'BuyTriesButton',
            'triesIcon': ['Tries/Try%d' % i for i in range(MAX_TRIES)], 'thingsBlock': 'Rewards',
            'colorsStatus': [{'bgColor': '#616161', 'titleColor': '#BDBDBD', 'textColor': '#9E9E9E'},
                             {'bgColor': '#0D47A1', 'titleColor': '#FFFFFF', 'textColor': '#BBDEFB'},
                             {'bgColor': '#4A148C', 'titleColor': '#FFD54F', 'textColor': '#E1BEE7'}],
            'triesColorsStatus': ['#546E7A', '#FFCA28']}
    bg = lambda name, colour: node(name, [fill(), image(colour, raycastTarget=False)], active=False)
    tries = [node('Try%d' % i, [rect((i * 22, 0), (16, 16)), image('#FFCA28', raycastTarget=False)], active=False)
             for i in range(MAX_TRIES)]
    return row_shell('CompainRow', comp, LOCKED, [
        bg('NoOpenBg', LOCKED), bg('NormalBg', REGULAR), bg('HeroicBg', HEROIC),
        node('HeroicBorder', [rect((0, -ROW_H // 2 + 3), (ROW_W, 6)), image('#FFD54F', raycastTarget=False)],
             active=False),
        node('NameBg', [rect((150, 0), (280, 64), (0, 0.5)), image('#0D47A1', raycastTarget=False)], [
            node('Name', [rect((0, 13), (270, 30)), text('', 22, 'white', bold=True)]),
            node('Level', [rect((0, -15), (270, 26)), text('', 18, '#BBDEFB')]),
        ]),
        node('Tries', [rect((300, -24), (120, 20), (0, 0.5), pivot=(0, 0.5))], tries),
        node('Lock', [rect((360, 0), (100, 44), (0, 0.5)), image([0, 0, 0, 0.5], raycastTarget=False)], [
            node('Label', [fill(), text('sl_locked', 20, '#E0E0E0', local=True)]),
        ], active=False),
        tiles_block('Rewards', (-470, 0), (240, 70)),
        small_button('RaceButton', (-95, 0), (150, 56), '#2E7D32', 'sl_race', (1, 0.5), active=False),
        small_button('InstantButton', (-255, 0), (150, 56), '#AD1457', 'sl_instant', (1, 0.5), font=18,
                     active=False),
        small_button('BuyTriesButton', (-95, 0), (150, 56), '#F9A825', 'sl_buy_tries', (1, 0.5), font=18,
                     active=False),
    ])


def event_row():
    comp = {'type': 'EventISRItem', 'activeTitleTxt': 'ActiveTitle', 'unactiveTitleTxt': 'InactiveTitle',
            'activeBGGO': 'ActiveBg', 'unactiveBGGO': 'InactiveBg', 'activeElemetnsGO': 'Go',
            'unactiveElemetnsGO': 'Closed', 'eventMainImage': 'Picture', 'eventTimer': 'Timer',
            'button': '.', 'infoButton': 'InfoButton'}
    return row_shell('EventRow', comp, EVENT_OFF, [
        node('ActiveBg', [fill(), image(EVENT_ON, raycastTarget=False)], active=False),
        node('InactiveBg', [fill(), image(EVENT_OFF, raycastTarget=False)]),
        node('Picture', [rect((70, 0), (110, 64), (0, 0.5)), image('#FFFFFF', raycastTarget=False,
                                                                   preserveAspect=True)]),
        # The title ends short of the timer beside it.
        node('ActiveTitle', [rect((140, 0), (320, 36), (0, 0.5), pivot=(0, 0.5)),
                             text('', 24, 'white', 'MiddleLeft', bold=True)], active=False),
        node('InactiveTitle', [rect((140, 0), (320, 36), (0, 0.5), pivot=(0, 0.5)),
                               text('', 24, '#CFD8DC', 'MiddleLeft', bold=True)]),
        timer('Timer', (600, 0), (260, 64), (0, 0.5)),
        node('Go', [rect((-170, 0), (180, 56), (1, 0.5)), image('#2E7D32', raycastTarget=False)],
             [node('Label', [fill(), text('sl_to_event', 20, 'white', local=True)])], active=False),
        node('Closed', [rect((-170, 0), (180, 56), (1, 0.5)), image('#546E7A', raycastTarget=False)],
             [node('Label', [fill(), text('ev_closed', 20, '#ECEFF1', local=True)])]),
        small_button('InfoButton', (-40, 0), (48, 48), '#1565C0', 'i', (1, 0.5), font=26, local=False),
    ], [{'type': 'Button'}])


def shop_row():
    comp = {'type': 'Menu::SearchIngr::ShopSmallISRItem', 'fader': 'Fader', 'bg': 'Bg', 'resIcon': 'Resource',
            'shardsBgIcon': 'ShardBg', 'shardsIcon': 'ShardBg/Shard', 'carIcon': 'Car', 'nameTxt': 'Name',
            'desc': 'Desc', 'priceResCount': 'Count', 'setCount': 'Set', 'levelCount': 'Levels',
            'timerTime': 'Timer/Time', 'timerGroup': 'Timer', 'price': 'Price', 'priceResIcon': 'Count/Resource',
            'priceShardsIcon': 'Count/Shard', 'button': '.',
            'resourceBgSp': '', 'shardsBgSp': '', 'shardsBlueBgSp': '', 'shardsPurpleBgSp': ''}
    # Left to right, none over another: the picture, the name, the set's counters, the count with
    # its icon (a range such as "5-50 shards" takes the whole box), the offer's timer, the price.
    return row_shell('ShopRow', comp, SHOP, [
        node('Bg', [rect((0, 0), (ROW_W - 8, ROW_H - 8)), image(SHOP, raycastTarget=False)]),
        # The shard background stays for every kind; an ingredient's picture is drawn over it.
        node('ShardBg', [rect((60, 0), (64, 64), (0, 0.5)), image('#1E88E5', raycastTarget=False)], [
            node('Shard', [rect((0, 0), (54, 54)), image('#FFFFFF', raycastTarget=False, preserveAspect=True)]),
        ]),
        node('Resource', [rect((60, 0), (60, 60), (0, 0.5)), image('#FFFFFF', raycastTarget=False,
                                                                  preserveAspect=True)], active=False),
        node('Car', [rect((70, 0), (110, 64), (0, 0.5)), image('#FFFFFF', raycastTarget=False,
                                                              preserveAspect=True)], active=False),
        node('Name', [rect((130, 0), (260, 36), (0, 0.5), pivot=(0, 0.5)),
                      text('', 24, 'white', 'MiddleLeft', bold=True)]),
        node('Desc', [rect((130, -24), (260, 24), (0, 0.5), pivot=(0, 0.5)), text('', 16, '#FFE0B2', 'MiddleLeft')]),
        node('Count', [rect((555, 0), (150, 44), (0, 0.5)), text('', 26, 'white', bold=True)], [
            node('Resource', [rect((-95, 0), (34, 34)), image('#FFFFFF', raycastTarget=False)], active=False),
            node('Shard', [rect((-95, 0), (34, 34)), image('#FFFFFF', raycastTarget=False)]),
        ]),
        label('Set', '', (415, 16), (40, 26), 20, '#FFE0B2', anchor=(0, 0.5)),
        label('Levels', '', (415, -16), (40, 26), 20, '#FFE0B2', anchor=(0, 0.5)),
        node('Timer', [rect((-315, 0), (100, 26), (1, 0.5))], [
            node('Time', [fill(), text('', 16, '#FFF3E0')]),
        ]),
        node('Price', [rect((-130, 0), (200, 56), (1, 0.5)), image('#43A047', raycastTarget=False),
                       {'type': 'Menu::Price', 'priceText': 'Amount', 'currencyImage': 'Currency'}], [
            node('Currency', [rect((-70, 0), (40, 40)), image('#FFFFFF', raycastTarget=False, preserveAspect=True)]),
            node('Amount', [rect((20, 0), (130, 56)), text('0', 28, 'white', bold=True)]),
        ]),
        node('Fader', [fill(), image([0, 0, 0, 0.6])], active=False),
    ], [{'type': 'Button'}])


def big_shop_row():
    # Kept for the offers that need a big tile; nothing in the search creates it.
    comp = {'type': 'Menu::SearchIngr::ShopBigISRItem', 'price': 'Price', 'nameBanner': 'Name',
            'buttonText': 'Button/Label', 'discountGO': 'Discount', 'button': 'Button'}
    return row_shell('ShopBigRow', comp, SHOP, [
        node('Name', [rect((160, 0), (400, 40), (0, 0.5), pivot=(0, 0.5)), text('', 28, 'white', 'MiddleLeft')]),
        node('Price', [rect((-330, 0), (200, 56), (1, 0.5)),
                       {'type': 'Menu::Price', 'priceText': 'Amount', 'currencyImage': 'Currency'}], [
            node('Currency', [rect((-70, 0), (40, 40)), image('#FFFFFF', raycastTarget=False, preserveAspect=True)]),
            node('Amount', [rect((20, 0), (130, 56)), text('0', 28, 'white', bold=True)]),
        ]),
        node('Discount', [rect((-330, 40), (120, 26), (1, 0.5)), image('#D50000', raycastTarget=False)],
             active=False),
        small_button('Button', (-120, 0), (180, 64), '#2E7D32', '', (1, 0.5), local=False),
    ])


def screen():
    rows = scroll('Rows', (0, -95), (1060, 520), False, layout(False, 6))
    head = node('Head', [rect((0, -135), (1060, 100), (0.5, 1)), image('#263238', raycastTarget=False),
                         {'type': 'Menu::SearchLoot::SearchInfoPanel', 'staticThings': 'Sought',
                          'carImage': 'Car'}], [
        node('Car', [rect((100, 0), (150, 90), (0, 0.5)), image('#FFFFFF', raycastTarget=False,
                                                               preserveAspect=True)]),
        node('Caption', [rect((200, 0), (460, 50), (0, 0.5), pivot=(0, 0.5)),
                         text('sl_where', 26, 'white', 'MiddleLeft', True, bold=True)]),
        node('Sought', [rect((-110, 0), (90, 90), (1, 0.5)),
                        {'type': 'Menu::Reward::StaticBlockThings', 'rewardItems': ['T0'], 'itemScale': [0.7, 0.7]}], [
            {'name': 'T0', 'template': 'menu/reward/ThingItemSmall'},
        ]),
    ])
    view = {'type': 'SearchLootView', 'canvases': ['.'], 'isWaterfall': False,
            'topLeftPanel': 'TopLeftPanel', 'topRightPanel': 'TopRightPanel',
            'searchItemsContainer': 'Rows/Viewport/Content', 'searchInfoPanel': 'Head',
            'contentEmptyMessage': 'Empty',
            'instIRSs': [{'itemType': 'Compaign', 'template': 'menu/searchloot/CompainRow'},
                         {'itemType': 'ShopSmall', 'template': 'menu/searchloot/ShopRow'},
                         {'itemType': 'Event', 'template': 'menu/searchloot/EventRow'}]}
    children = [
        node('Background', [fill(), image('#102027', raycastTarget=False)]),
        node('Title', [rect((160, -50), (370, 56), (0, 1), pivot=(0, 0.5)),
                       text('sl_title', 30, 'white', 'MiddleLeft', True, bold=True)]),
        head,
        rows,
        node('Empty', [rect((0, -60), (800, 80)), image([0, 0, 0, 0.4], raycastTarget=False)], [
            node('Label', [fill(), text('sl_nothing_found', 30, '#FFCC80', local=True)]),
        ], active=False),
        back_panel(),
        panel('TopRightPanel', (1, 1), (1, 1), -20, ['PowderItem', 'FuelItem', 'SilverItem', 'GoldItem'], 'UpperRight'),
    ]
    return {'name': 'SearchLoot', 'active': False, 'components': view_root('SearchLoot', view), 'children': children}


def main():
    write(os.path.join(MENU, 'searchloot', 'CompainRow.json'), campaign_row())
    write(os.path.join(MENU, 'searchloot', 'EventRow.json'), event_row())
    write(os.path.join(MENU, 'searchloot', 'ShopRow.json'), shop_row())
    write(os.path.join(MENU, 'searchloot', 'ShopBigRow.json'), big_shop_row())
    write(os.path.join(MENU, 'SearchLoot.json'), screen())
    # The menu scene holds every view, inactive: the screen joins it once, below the overlay.
    scene_path = os.path.join(ASSETS, 'scenes', 'Menu.json')
    with open(scene_path) as f:
        scene = json.load(f)
    objects = scene['objects']
    if 'SearchLoot' not in [o.get('name') for o in objects]:
        at = next((i for i, o in enumerate(objects) if o.get('name') == 'SelectCar'), len(objects))
        objects.insert(at, {'name': 'SearchLoot', 'template': 'menu/SearchLoot'})
    write(scene_path, scene)


if __name__ == '__main__':
    main()
