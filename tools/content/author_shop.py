#!/usr/bin/env python3
"""Writes the shop's templates under assets/templates/menu: the shop screen with its tab bar,
one page per tab, the reset countdown and one tile template per offer mod (kept inactive under
the screen); the big offer popup with one banner template per mod and its reward list; the
small offer popup; the empty-currency popup.

Everything is drawn from plain shapes and the package's icons; run it again after changing it
(it is idempotent). The shop's top panels are kept from the file as it stands.

    tools/content/author_shop.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import author_lobby as al  # noqa: E402  (the menus' shape helpers)
import look  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')

rect, fill, image, text, node, label, button = al.rect, al.fill, al.image, al.text, al.node, al.label, al.button

# The tabs: (id, name, title key); the first four always show, the others slide in.
TABS = [(0, 'Daily', 'shop_tab_daily'), (1, 'Promo', 'shop_tab_promo'), (2, 'Chest', 'shop_tab_chest'),
        (4, 'Gold', 'shop_tab_gold'), (5, 'ClanPoint', 'shop_tab_clan'), (6, 'MarathonCoin', 'shop_tab_marathon'),
        (7, 'Campaign3Point', 'shop_tab_campaign3'), (8, 'Shards', 'shop_tab_shards')]
TAB_W = 120
TILE_W, TILE_H = 220, 380

# Tile colours by mod.
MOD_COLOURS = {1: '#F9A825', 2: '#00897B', 3: '#5E35B1', 4: '#6A1B9A', 5: '#3949AB', 6: '#1E88E5', 7: '#8D6E63',
               8: '#6D4C41', 9: '#C62828', 10: '#283593', 11: '#AD1457', 12: '#2E7D32', -1: '#455A64'}
MOD_NAMES = {1: 'One', 2: 'Two', 3: 'Three', 4: 'Four', 5: 'Five', 6: 'Six', 7: 'Seven', 8: 'Eight', 9: 'Nine',
             10: 'Ten', 11: 'Eleven', 12: 'Twelve'}


def icon(name, pos, size, sprite='', color='#FFFFFF', active=True, anchor=(0.5, 0.5)):
    return node(name, [rect(pos, size, anchor), image(color, sprite=sprite, raycastTarget=False, preserveAspect=True)],
                active=active)


def red_alert(pos=(-8, -8)):
    return node('RedAlert', [rect(pos, (30, 30), (1, 1), pivot=(1, 1)), image('#E53935', raycastTarget=False)],
                active=False)


def price_block(name='Price', pos=(0, 34), width=TILE_W - 30, color='#43A047'):
    # A price widget on a button-coloured plate: the currency icon left of the amount (the banknote
    # of a price in real money, which keeps the authored picture; the screen sets the others).
    return node(name, [rect(pos, (width, 54), (0.5, 0)), image(color, raycastTarget=False),
                       {'type': 'Menu::Price', 'priceText': 'Amount', 'currencyImage': 'Currency'}], [
        icon('Currency', (-width // 2 + 30, 0), (36, 36), 'icons/res/realmoney'),
        node('Amount', [rect((18, 0), (width - 70, 50)), text('0', 28, 'white', bold=True)]),
    ])


# The six sub-mod entries of the currency packs (mod 1) and of the other packs (mod 2): title key,
# picture, size step and whether the entry is marked best. The shop table's rows pick one by
# their sub-mod.
PACK_ENTRIES = {
    1: [('mk_gold_pack_small', 'icons/res/gold', 0, False), ('mk_gold_pack_medium', 'icons/res/gold', 1, False),
        ('mk_gold_pack_big', 'icons/res/gold', 2, True), ('mk_silver_pack_small', 'icons/res/silver', 0, False),
        ('mk_silver_pack_medium', 'icons/res/silver', 1, False), ('mk_silver_pack_big', 'icons/res/silver', 2, True)],
    2: [('mk_pack_fuel', 'icons/res/benzin', 1, False), ('mk_pack_silver', 'icons/res/silver', 1, False),
        ('mk_pack_gold', 'icons/res/gold', 1, False), ('mk_pack_powder', 'icons/res/powder', 1, False),
        ('mk_pack_ingredients', 'icons/res/ingredient', 1, False), ('mk_pack_present', 'icons/res/present', 2, True)],
}


def sub_entries(mod, pos=(0, 50)):
    # A big icon object per entry with its title key.
    entries, objects = [], []
    for i, (key, sprite, step, best) in enumerate(PACK_ENTRIES[mod], 1):
        entries.append({'title': key, 'bigIcon': 'Entries/Entry%d' % i, 'isBest': best})
        objects.append(icon('Entry%d' % i, (0, 0), (110 + 18 * step, 110 + 18 * step), sprite, active=False))
    return entries, node('Entries', [rect(pos, (200, 180))], objects)


def tile(mod):
    """The tile template of one mod: the parts its class fills, named in its component."""
    kind = 'Menu::Shop::SmallItem' if mod == -1 else 'Menu::Shop::%sModBigItem' % MOD_NAMES[mod]
    comp = {'type': kind, 'redAlert': 'RedAlert', 'button': '.', 'title': 'Title'}
    children = [node('Inner', [rect((0, 10), (TILE_W - 16, TILE_H - 110)), image([0, 0, 0, 0.25], raycastTarget=False)]),
                label('Title', '', (0, -26), (TILE_W - 10, 40), 20, 'white', anchor=(0.5, 1))]
    if mod not in (11, 12, -1):
        comp['price'] = 'Price'
        children.append(price_block())
    if mod == 1:
        entries, obj = sub_entries(1)
        comp.update({'itemInfos': entries, 'highlight': 'Highlight', 'x2Block': 'X2', 'crossedBlock': 'Crossed',
                     'crossedCount': 'Crossed/Count', 'plainBlock': 'Plain', 'plainCount': 'Plain/Count',
                     'bestBlock': 'Best'})
        children = [node('Highlight', [rect((0, 0), (TILE_W + 12, TILE_H + 12)), image('#FFEB3B', raycastTarget=False)],
                         active=False)] + children + [
            obj,
            node('X2', [rect((-60, -80), (70, 44), (0.5, 1)), image('#E53935', raycastTarget=False)],
                 [node('Label', [fill(), text('x2', 28, 'white', bold=True)])], active=False),
            # The first purchase's plain amount, struck out above the doubled one it pays.
            node('Crossed', [rect((0, 150), (TILE_W - 20, 32), (0.5, 0))], [
                node('Count', [fill(), text('0', 24, '#4E342E', bold=True)]),
                node('Line', [rect((0, 0), (100, 3)), image('#E53935', raycastTarget=False)]),
            ], active=False),
            node('Plain', [rect((0, 108), (TILE_W - 20, 40), (0.5, 0))],
                 [node('Count', [fill(), text('0', 30, 'white', bold=True)])]),
            node('Best', [rect((60, -80), (80, 34), (0.5, 1)), image('#FF6F00', raycastTarget=False)],
                 [node('Label', [fill(), text('mk_best', 18, 'white', local=True, bold=True)])], active=False),
        ]
    elif mod == 2:
        entries, obj = sub_entries(2, (0, 40))
        comp.update({'itemInfos': entries, 'count': 'Count', 'bestBlock': 'Best', 'simpleBlock': 'Simple'})
        children += [obj, label('Count', '0', (0, 118), (TILE_W - 20, 40), 30, 'white', anchor=(0.5, 0)),
                     node('Best', [rect((60, -80), (80, 34), (0.5, 1)), image('#FF6F00', raycastTarget=False)],
                          [node('Label', [fill(), text('mk_best', 18, 'white', local=True, bold=True)])], active=False),
                     # An entry that is not the best has no badge: its block draws nothing.
                     node('Simple', [rect((0, -70), (80, 6), (0.5, 1))])]
    elif mod in (3, 4, 5, 6):
        comp.update({'carIcon': 'Car', 'timer': 'Timer', 'starsUI': 'Stars'})
        children += [icon('Car', (0, 20), (180, 110)),
                     label('Timer', '', (0, -66), (TILE_W - 10, 26), 18, '#FFD54F', anchor=(0.5, 1)),
                     node('Stars', [rect((0, -100), (180, 30), (0.5, 1)),
                                    # a shard offer's row shows the stars its shards could buy
                                    {'type': 'Menu::Star::StarsUI', 'starsList': ['S%d' % i for i in range(5)],
                                     'isStarsCounting': True}],
                          [node('S%d' % i, [rect((-72 + 36 * i, 0), (30, 30)),
                                            {'type': 'Menu::Star::StarUI', 'readyStar': 'Ready', 'possibleStar': 'Possible',
                                             'emptyStar': 'Empty'}],
                                [node('Ready', [fill(), image('#FFD600', raycastTarget=False)], active=False),
                                 node('Possible', [fill(), image('#FFF59D', raycastTarget=False)], active=False),
                                 node('Empty', [fill(), image('#616161', raycastTarget=False)])])
                           for i in range(5)])]
        # The car's shard picture heads the row of the shard count, beside it and never over it.
        if mod in (3, 4):
            # The stats block's own icon is that picture.
            comp.update({'shardIcon': 'Stats/Icon', 'statsBlock': 'Stats', 'statsIcon': 'Stats/Icon',
                         'statsCount': 'Stats/Count'})
            children.append(node('Stats', [rect((0, 104), (150, 40), (0.5, 0))], [
                icon('Icon', (-50, 0), (36, 36), 'icons/res/shard'),
                node('Count', [rect((20, 0), (90, 36)), text('0', 26, 'white', bold=True)])]))
        else:
            comp.update({'shardIcon': 'ShardIcon', 'count': 'Count'})
            children += [icon('ShardIcon', (-TILE_W // 2 + 30, 118), (40, 40), 'icons/res/shard', anchor=(0.5, 0)),
                         label('Count', '', (24, 118), (TILE_W - 62, 36), 22, 'white', anchor=(0.5, 0))]
    elif mod == 7:
        comp.update({'smallChest': 'SmallChest', 'bigChest': 'BigChest', 'description': 'Desc', 'background': 'Inner'})
        # Each chest keeps the key of its title for the tile's heading; the key's own object is
        # never shown, so it stays inactive.
        children += [node('SmallChest', [rect((0, 40), (160, 160))], [
                         icon('Icon', (0, 0), (130, 130), 'icons/res/chest1'),
                         node('Title', [rect((0, 0), (160, 30)), text('mk_chest_small', 18, 'white', local=True)],
                              active=False)],
                          active=False),
                     node('BigChest', [rect((0, 40), (180, 180))], [
                         icon('Icon', (0, 0), (170, 170), 'icons/res/chest2'),
                         node('Title', [rect((0, 0), (180, 30)), text('mk_chest_big', 18, 'white', local=True)],
                              active=False)],
                          active=False),
                     label('Desc', '', (0, 110), (TILE_W - 10, 40), 18, 'white', anchor=(0.5, 0))]
    elif mod == 8:
        comp.update({'icon': 'Chest', 'background': 'Inner', 'description': 'Desc', 'timer': 'Timer',
                     'chestTypes': [
                         {'carType': t, 'chestSprite': 'icons/res/chest%d' % (1 if t % 2 else 2),
                          'itemBG': '', 'titleLocale': 'mk_chest_type_%d' % t} for t in range(1, 7)]})
        children += [icon('Chest', (0, 40), (160, 160), 'icons/res/chest1'),
                     label('Desc', '', (0, 110), (TILE_W - 10, 40), 18, 'white', anchor=(0.5, 0)),
                     label('Timer', '', (0, -66), (TILE_W - 10, 26), 18, '#FFD54F', anchor=(0.5, 1))]
    elif mod == 9:
        comp.update({'icon': 'Chest', 'background': 'Inner', 'timer': 'Timer'})
        children[1] = label('Title', 'mk_timed_chest', (0, -26), (TILE_W - 10, 40), 24, 'white', local=True, anchor=(0.5, 1))
        children += [icon('Chest', (0, 40), (170, 170), 'icons/res/chest2'),
                     label('Timer', '', (0, -66), (TILE_W - 10, 26), 20, '#FFD54F', anchor=(0.5, 1))]
    elif mod == 10:
        comp.update({'carIcon': 'Car', 'count': 'Count'})
        children += [icon('Car', (0, 50), (200, 140)),
                     label('Count', '', (0, 110), (TILE_W - 10, 36), 24, 'white', anchor=(0.5, 0))]
    elif mod == 11:
        comp.update({'gift9': 'Gift9', 'gift25': 'Gift25'})
        # The gift's text heads the tile in the title's place, on two lines where it needs them.
        children += [node('Gift9', [rect((0, 20), (180, 220))], [
                         icon('Icon', (0, 0), (140, 140), 'icons/res/present'),
                         node('Text', [rect((0, 138), (TILE_W - 10, 52)), text('mk_gift_level9', 20, 'white', local=True)])],
                          active=False),
                     node('Gift25', [rect((0, 20), (180, 220))], [
                         icon('Icon', (0, 0), (160, 160), 'icons/res/present', '#FFD54F'),
                         node('Text', [rect((0, 138), (TILE_W - 10, 52)), text('mk_gift_level25', 20, 'white', local=True)])],
                          active=False)]
    elif mod == 12:
        comp.update({'count': 'Count', 'timer': 'TimerBlock/Timer', 'timerBlock': 'TimerBlock',
                     'buttonText': 'Collect/Label'})
        # The title keeps clear of the ready badge in the corner.
        children[1] = label('Title', 'mk_free_chest', (-18, -26), (TILE_W - 46, 40), 18, 'white', local=True,
                            anchor=(0.5, 1))
        children += [icon('Chest', (0, 50), (150, 150), 'icons/res/chest1'),
                     label('Count', '(5)', (0, -66), (TILE_W - 10, 30), 24, '#C8E6C9', anchor=(0.5, 1)),
                     node('TimerBlock', [rect((0, 100), (TILE_W - 20, 30), (0.5, 0))],
                          [node('Timer', [fill(), text('', 22, '#FFD54F')])]),
                     node('Collect', [rect((0, 34), (TILE_W - 30, 54), (0.5, 0)), image('#43A047', raycastTarget=False)],
                          [node('Label', [fill(), text('', 26, 'white', bold=True)])])]
    elif mod == -1:
        comp.update({'icon': 'Icon', 'count': 'Count', 'tierPlate': 'Tier', 'tierText': 'Tier/Text',
                     'greenAlert': 'GreenAlert', 'buyButton': 'Buy', 'fade': 'Fade', 'price': 'Buy/Price'})
        children += [icon('Icon', (0, 40), (140, 140)),
                     node('Tier', [rect((14, -60), (40, 40), (0, 1), pivot=(0, 1)), image('#9E9E9E', raycastTarget=False)],
                          [node('Text', [fill(), text('', 22, 'white', bold=True)])]),
                     label('Count', '', (0, 118), (TILE_W - 10, 36), 26, 'white', anchor=(0.5, 0)),
                     node('Buy', [rect((0, 0), (TILE_W, 100), (0.5, 0), pivot=(0.5, 0))], [price_block()]),
                     node('GreenAlert', [rect((-10, -60), (26, 26), (1, 1), pivot=(1, 1)), image('#43A047', raycastTarget=False)],
                          active=False),
                     node('Fade', [fill(), image([0, 0, 0, 0.55], raycastTarget=False)], active=False)]
    children.append(red_alert())
    name = 'SmallItem' if mod == -1 else '%sModBigItem' % MOD_NAMES[mod]
    return node(name, [rect((0, 0), (TILE_W, TILE_H)), image(MOD_COLOURS[mod]), {'type': 'Button'}, comp], children,
                active=False)


def tab_button(kind, name, key, x):
    comp = {'type': 'Menu::Shop::ShopTabButton', 'idTab': kind, 'title': 'Label', 'shineBg': 'Shine',
            'redAlert': 'RedAlert', 'redAlertCount': 'RedAlert/Count', 'colorPressed': '#B0BEC5'}
    return node(name + 'Tab', [rect((x, 0), (TAB_W - 6, 56)), image('#37474F'), {'type': 'Button'}, comp], [
        node('Shine', [fill(), image('#FFB300', raycastTarget=False)], active=False),
        # The caption keeps clear of the badge's half that lies over the tab.
        node('Label', [rect((0, 0), (-28, 0), (0, 0), (1, 1)), text(key, 18, 'white', local=True, bold=True)]),
        # The count's badge on the tab's top right corner, above the caption's letters.
        node('RedAlert', [rect((0, 0), (28, 28), (1, 1), pivot=(0.5, 0.5)), image('#E53935', raycastTarget=False)],
             [node('Count', [rect((0, 1), (28, 28)), text('', 17, 'white', bold=True)])], active=False),
    ])


def tabs_bar():
    width = 60 + TAB_W * len(TABS)
    left = -width // 2
    buttons = [tab_button(k, n, key, left + 60 + TAB_W * i + TAB_W // 2) for i, (k, n, key) in enumerate(TABS)]
    mark = node('Mark', [rect((left + 30, 0), (54, 56)), image('#FF8F00'), {'type': 'Button'}], [
        node('Arrow', [rect((0, 10), (26, 18)), image('#FFFFFF', sprite=look.CHEVRON, preserveAspect=True,
                                                          raycastTarget=False)]),
        node('Text', [rect((0, -16), (48, 20)), text('shop_tabs_less', 12, 'white', local=True)]),
    ])
    comp = {'type': 'Menu::Shop::TabsMover', 'tabs': '.', 'markArrowImageTransform': 'Mark/Arrow',
            'markText': 'Mark/Text', 'markButton': 'Mark', 'markClosedLocale': 'shop_tabs_more',
            'markOpenedLocale': 'shop_tabs_less', 'extraTabs': [n + 'Tab' for k, n, _ in TABS if k >= 5]}
    return node('TabsBar', [rect((-110, -130), (width, 60), (0.5, 1)),
                            {'type': 'Menu::Shop::TabsShop', 'tabsButtuns': [n + 'Tab' for _, n, _ in TABS]}, comp],
                [mark] + buttons)


def tab_panel(kind, name):
    content = node('Content', [rect((0, 0), (0, TILE_H), (0, 0.5), pivot=(0, 0.5)),
                               {'type': 'HorizontalLayoutGroup', 'spacing': 18, 'childAlignment': 'MiddleLeft',
                                'childControlWidth': False, 'childControlHeight': False,
                                'childForceExpandWidth': False, 'childForceExpandHeight': False,
                                'padding': [10, 10, 0, 0]},
                               {'type': 'ContentSizeFitter', 'horizontalFit': 'PreferredSize'}])
    # What an empty tab says instead of showing nothing.
    empty = node('Empty', [rect((0, 0), (900, 60)), text('shop_tab_empty', 30, '#B0BEC5', 'MiddleCenter', True)],
                 active=False)
    return node(name + 'Panel', [rect((0, -60), (1240, 420)), {'type': 'Mask', 'showMaskGraphic': False},
                                 image([0, 0, 0, 0.01]),
                                 {'type': 'ScrollRect', 'content': 'Content', 'horizontal': True, 'vertical': False,
                                  'movementType': 'Clamped'},
                                 {'type': 'ShopTabPanel', 'shopTabType': name, 'scrollRect': '.',
                                  'scrollContainer': 'Content', 'emptyMessage': 'Empty'}], [content, empty],
                active=False)


def shop():
    path = os.path.join(MENU, 'Shop.json')
    with open(path) as f:
        old = json.load(f)
    kept = {c['name']: c for c in old.get('children', [])}
    top_right = kept['TopRightPanel']
    names = [c['name'] for c in top_right.get('children', [])]
    if 'MarathonItem' not in names:
        top_right['children'].insert(0, {'name': 'MarathonItem', 'template': 'menu/chrome/MarathonItem'})
    mods = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1]
    protos = [tile(m) for m in mods]
    comp = {'type': 'ShopView', 'canvases': ['.'], 'isWaterfall': False,
            'topLeftPanel': 'TopLeftPanel', 'topRightPanel': 'TopRightPanel',
            'goldTopPanel': 'TopRightPanel/GoldItem', 'silverTopPanel': 'TopRightPanel/SilverItem',
            'marathonTopPanel': 'TopRightPanel/MarathonItem',
            'shopTabPanels': ['Pages/%sPanel' % n for _, n, _ in TABS], 'tabsMover': 'TabsBar',
            'instItems': ['Prototypes/' + p['name'] for p in protos], 'shopResetBtn': 'ResetButton'}
    background = node('Background', [fill(), image('#1A237E')], [
        node('Band', [rect((0, -130), (1280, 70), (0.5, 1)), image('#0D1642', raycastTarget=False)])])
    title = label('Title', 'shop_title', (0, -50), (600, 60), 40, '#FFD54F', local=True, anchor=(0.5, 1))
    pages = node('Pages', [fill()], [tab_panel(k, n) for k, n, _ in TABS])
    reset = node('ResetButton', [rect((30, 30), (380, 50), (0, 0), pivot=(0, 0)), {'type': 'ShopResetButton',
                                                                                   'contentGO': 'Content',
                                                                                   'timerTxt': 'Content/Timer'}], [
        node('Content', [fill(), image([0, 0, 0, 0.4])], [
            node('Label', [rect((10, 0), (190, 44), (0, 0.5), pivot=(0, 0.5)),
                           text('shop_reset_in', 20, 'white', 'MiddleLeft', local=True)]),
            node('Timer', [rect((-10, 0), (170, 44), (1, 0.5), pivot=(1, 0.5)),
                           text('', 24, '#FFD54F', 'MiddleRight', bold=True)]),
        ])], active=False)
    prototypes = node('Prototypes', [rect((0, 0), (TILE_W, TILE_H))], protos, active=False)
    doc = {'name': 'Shop', 'active': False, 'components': al.view_root('Shop', comp),
           'children': [background, title, pages, tabs_bar(), reset, prototypes,
                        kept['TopLeftPanel'], top_right]}
    al.write(path, doc)


# ---------------------------------------------------------------- big offer popup

BANNER_W, BANNER_H = 940, 300
# The place of a banner that cannot be shown: nothing here sells what the popup was opened for.
NOT_SOLD_BG = '#37474F'


def banner_price(name, pos, color='#43A047', caption=None, width=260):
    # A buy button whose label is a price widget.
    return node(name, [rect(pos, (width, 70)), image(color), {'type': 'Button'}], [
        node('Price', [fill(), {'type': 'Menu::Price', 'priceText': 'Amount', 'currencyImage': 'Currency'}], [
            icon('Currency', (-width // 2 + 34, 0), (40, 40), 'icons/res/realmoney'),
            node('Amount', [rect((20, 0), (width - 80, 60)), text(caption or '0', 30, 'white', bold=True)]),
        ]),
    ])


def amount_block(name, pos, colour, active=True, crossed=False):
    children = [node('Price', [fill(), {'type': 'Menu::Price', 'priceText': 'Amount', 'currencyImage': 'Currency',
                                        'isChangeColor': False}], [
        icon('Currency', (-80, 0), (44, 44), 'icons/res/realmoney'),
        node('Amount', [rect((20, 0), (150, 50)), text('0', 34, colour, bold=True)]),
    ])]
    if crossed:
        children.append(node('Line', [rect((10, 0), (170, 5)), image('#E53935', raycastTarget=False)]))
    return node(name, [rect(pos, (220, 56))], children, active=active)


def banner(mod):
    name = '%sModBanner' % MOD_NAMES[mod]
    comp = {'type': 'Menu::Shop::' + name, 'title': 'Title', 'buyBtn': 'BuyButton', 'price': 'BuyButton/Price'}
    children = [node('Glow', [rect((0, 0), (BANNER_W - 20, BANNER_H - 20)), image([1, 1, 1, 0.08], raycastTarget=False)]),
                label('Title', '', (0, -34), (BANNER_W - 40, 50), 34, '#FFD54F', anchor=(0.5, 1))]
    buy = banner_price('BuyButton', (300, -90))
    if mod == 1:
        # The yellow of the currency banner takes a dark title.
        children[1] = label('Title', '', (0, -34), (BANNER_W - 40, 50), 34, '#4E342E', anchor=(0.5, 1))
        entries, obj = sub_entries(1)
        comp.update({'itemInfo': [{'title': e['title'], 'bigIcon': e['bigIcon']} for e in entries],
                     'x2Block': 'X2', 'discountBlock': 'Discount', 'realBlock': 'Real',
                     'discountPrice': 'Discount/Big/Price', 'crossedPrice': 'Discount/Crossed/Price',
                     'realPrice': 'Real/Price/Price'})
        obj['components'][0] = rect((-300, 0), (200, 180))
        children += [obj,
                     node('X2', [rect((-140, 70), (90, 54)), image('#E53935', raycastTarget=False)],
                          [node('Label', [fill(), text('x2', 34, 'white', bold=True)])], active=False),
                     node('Discount', [rect((40, 10), (300, 130))], [
                         amount_block('Big', (0, 30), '#FFEB3B'),
                         amount_block('Crossed', (0, -34), '#CFD8DC', crossed=True)], active=False),
                     node('Real', [rect((40, 10), (300, 60))], [amount_block('Price', (0, 0), 'white')]),
                     buy]
    elif mod == 2:
        entries, obj = sub_entries(2)
        comp.update({'itemInfo': [{'title': e['title'], 'bigIcon': e['bigIcon']} for e in entries], 'count': 'Count',
                     'buyX5Btn': 'BuyX5Button'})
        obj['components'][0] = rect((-300, 0), (200, 180))
        children += [obj, label('Count', '0', (0, 10), (300, 60), 44, 'white'), buy,
                     button('BuyX5Button', (300, 0), (260, 60), '#00897B', 'mk_buy_x5', font=24)]
    elif mod in (3, 4, 5, 6):
        comp.update({'carImage': 'Car', 'lightCarBack': 'Light', 'timer': 'Timer'})
        children += [node('Light', [rect((-230, 0), (360, 220)), image([1, 0.95, 0.6, 0.25], raycastTarget=False)], active=False),
                     icon('Car', (-230, -10), (320, 200)),
                     label('Timer', '', (300, 40), (300, 36), 24, '#FFD54F'), buy]
        if mod in (3, 4):
            comp.update({'statsBlock': 'Stats', 'statsIcon': 'Stats/Icon', 'statsCount': 'Stats/Count'})
            children.append(node('Stats', [rect((60, 0), (200, 60))], [
                icon('Icon', (-60, 0), (54, 54), 'icons/res/shard'),
                node('Count', [rect((30, 0), (120, 54)), text('0', 34, 'white', bold=True)])]))
        else:
            comp['description'] = 'Desc'
            children.append(label('Desc', '', (60, 0), (320, 60), 24, 'white'))
    elif mod == 7:
        comp.update({'smallChest': 'SmallChest', 'bigChest': 'BigChest', 'buyX5Btn': 'BuyX5Button',
                     'titles': ['Titles/Small', 'Titles/Big'], 'title': ''})
        children = children[:1] + [
            node('Titles', [rect((0, -34), (BANNER_W - 40, 50), (0.5, 1))], [
                node('Small', [fill(), text('mk_chest_small', 34, '#FFD54F', local=True)], active=False),
                node('Big', [fill(), text('mk_chest_big', 34, '#FFD54F', local=True)], active=False)]),
            icon('SmallChest', (-250, -10), (180, 180), 'icons/res/chest1', active=False),
            icon('BigChest', (-250, -10), (220, 220), 'icons/res/chest2', active=False),
            buy, button('BuyX5Button', (300, 0), (260, 60), '#6D4C41', 'mk_buy_x5', font=24)]
    elif mod == 8:
        comp.update({'icon': 'Chest', 'timer': 'Timer'})
        children += [icon('Chest', (-250, -10), (200, 200), 'icons/res/chest1'),
                     label('Timer', '', (300, 40), (300, 36), 24, '#FFD54F'), buy]
    elif mod == 9:
        comp.update({'smallChest': 'SmallChest', 'bigChest': 'BigChest', 'timer': 'Timer'})
        children[1] = label('Title', 'mk_timed_chest', (0, -34), (BANNER_W - 40, 50), 34, '#FFD54F', local=True,
                            anchor=(0.5, 1))
        children += [icon('SmallChest', (-250, -10), (180, 180), 'icons/res/chest1', active=False),
                     icon('BigChest', (-250, -10), (220, 220), 'icons/res/chest2', active=False),
                     label('Timer', '', (300, 40), (300, 36), 24, '#FFD54F'), buy]
    elif mod == 10:
        # The car banner has no display step of its own: a stand-in picture of a new car.
        children += [icon('Car', (-230, -10), (160, 160), 'icons/res/carstarslevel'), buy]
    elif mod == 11:
        comp.update({'gift9': 'Gift9', 'gift25': 'Gift25', 'description': 'Locked'})
        comp.pop('price')
        children += [node('Gift9', [rect((-200, -10), (300, 220))], [
                         icon('Icon', (0, 20), (160, 160), 'icons/res/present'),
                         node('Text', [rect((0, -96), (300, 40)), text('mk_gift_level9', 26, 'white', local=True)])],
                          active=False),
                     node('Gift25', [rect((-200, -10), (300, 220))], [
                         icon('Icon', (0, 20), (180, 180), 'icons/res/present', '#FFD54F'),
                         node('Text', [rect((0, -96), (300, 40)), text('mk_gift_level25', 26, 'white', local=True)])],
                          active=False),
                     button('BuyButton', (300, -90), (260, 70), '#43A047', 'mk_take', font=28),
                     # In the take button's place below the gift's level: the level it opens at.
                     label('Locked', '', (260, -80), (360, 100), 26, '#FFE082')]
    elif mod == 12:
        comp.update({'count': 'Count', 'timer': 'Wait/Timer', 'collectButton': 'BuyButton', 'waitButton': 'Wait'})
        comp.pop('price')
        children[1] = label('Title', 'mk_free_chest', (0, -34), (BANNER_W - 40, 50), 34, '#FFD54F', local=True,
                            anchor=(0.5, 1))
        children += [icon('Chest', (-250, -10), (200, 200), 'icons/res/chest1'),
                     label('Count', '(5)', (0, 30), (200, 50), 34, '#C8E6C9'),
                     button('BuyButton', (300, -90), (260, 70), '#43A047', 'mk_free', font=30),
                     node('Wait', [rect((300, -90), (260, 70)), image('#546E7A')],
                          [node('Timer', [fill(), text('', 28, 'white', bold=True)])], active=False)]
    comp = {k: v for k, v in comp.items() if v != ''}
    return node(name, [rect((0, 0), (BANNER_W, BANNER_H)), image(MOD_COLOURS[mod]), comp], children, active=False)


# Reward-list layouts by mod: (mod, grid rows, tile mode); the chests list what they may give.
LOOT_SETTINGS = [(1, 1, 0), (2, 1, 0), (3, 1, 0), (4, 1, 0), (5, 1, 1), (6, 1, 1), (7, 1, 1), (8, 1, 1), (9, 1, 1),
                 (10, 1, 0), (11, 1, 0), (12, 1, 0)]


def popup_big():
    protos = [banner(m) for m in range(1, 13)]
    comp = {'type': 'PopupShopBigBunnerView', 'canvases': ['.'], 'isWaterfall': False,
            'topRightPanel': 'TopRightPanel', 'goldTopPanel': 'TopRightPanel/GoldItem',
            'silverTopPanel': 'TopRightPanel/SilverItem', 'marathonTopPanel': 'TopRightPanel/MarathonItem',
            'bannerRoot': 'Panel/BannerRoot', 'bannerVarientBasePrefabs': ['Prototypes/' + p['name'] for p in protos],
            'waitScreen': 'Panel/Wait', 'notSoldGO': 'Panel/NotSold', 'bannerLoot': 'Panel/Loot',
            'closeButton': 'Panel/CloseButton'}
    loot = node('Loot', [rect((0, -200), (940, 170)), image([0, 0, 0, 0.3]), {'type': 'Mask', 'showMaskGraphic': True},
                         {'type': 'ScrollRect', 'content': 'Content', 'horizontal': True, 'vertical': False,
                          'movementType': 'Clamped'},
                         {'type': 'BannerLoot', 'takeAnimationEffect': 'Effect', 'dynamicBlockThings': 'Content',
                          'scroll': '.', 'grid': 'Content',
                          'lootSettings': [{'modId': m, 'rawsCount': r, 'isGarantedReward': m in (7, 8, 9),
                                            'thingType': t} for m, r, t in LOOT_SETTINGS]}], [
        node('Content', [rect((0, 0), (0, 150), (0, 0.5), pivot=(0, 0.5)),
                         {'type': 'GridLayoutGroup', 'cellSize': [110, 126], 'spacing': 14,
                          'constraint': 'FixedRowCount', 'constraintCount': 1, 'startAxis': 'Vertical'},
                         {'type': 'ContentSizeFitter', 'horizontalFit': 'PreferredSize'},
                         {'type': 'Menu::Reward::DynamicBlockThings', 'instThingItem': 'menu/reward/ThingItemSmall',
                          'containetParent': '.', 'thingType': 0}]),
        node('Effect', [rect((0, 0), (10, 10)), {'type': 'TakeAnimationEffect', 'animationTime': 0.5,
                                                 'animatedShift': [0, 160, 0]}]),
    ], active=False)
    top = currency_panel()
    panel = al.panel((1000, 620), '#263238', [
        node('BannerRoot', [rect((0, 110), (BANNER_W, BANNER_H))]),
        loot,
        node('Wait', [rect((0, 110), (BANNER_W, BANNER_H)), image([0, 0, 0, 0.4])],
             [node('Label', [fill(), text('mk_loading', 30, 'white', local=True)])], active=False),
        # Where the banner would be when nothing here sells what is needed (a real-money price).
        node('NotSold', [rect((0, 110), (BANNER_W, BANNER_H)), image(NOT_SOLD_BG)],
             [node('Label', [rect((0, 0), (BANNER_W - 80, BANNER_H - 40)),
                             text('mk_not_sold', 34, 'white', local=True)])], active=False),
        button('CloseButton', (455, 240), (64, 64), '#B71C1C', 'X', local=False, font=30),
    ])
    prototypes = node('Prototypes', [rect((0, 0), (BANNER_W, BANNER_H))], protos, active=False)
    return node('PopupShopBigBunner', al.view_root('PopupShopBigBunner', comp), [al.dim(), panel, prototypes, top],
                active=False)


# ---------------------------------------------------------------- small offer popup

def currency_panel():
    return node('TopRightPanel', [rect((-20, -20), (760, 56), (1, 1), pivot=(1, 1)),
                                  {'type': 'HorizontalLayoutGroup', 'spacing': 10, 'childAlignment': 'UpperRight',
                                   'childControlWidth': False, 'childControlHeight': False,
                                   'childForceExpandWidth': False, 'childForceExpandHeight': False},
                                  # the shown counter stands on the screen's own counter of its currency
                                  {'type': 'Menu::TopPanel'}, {'type': 'Menu::TopPanelOverScreen'}], [
        {'name': 'MarathonItem', 'template': 'menu/chrome/MarathonItem'},
        {'name': 'SilverItem', 'template': 'menu/chrome/SilverItem'},
        {'name': 'GoldItem', 'template': 'menu/chrome/GoldItem'}])


def units_slider():
    # Whole units from 1 up; the end mark at the right is part of the track (a tap there takes
    # the most units).
    track = node('Track', [rect((0, 0), (420, 24)), image('#37474F'),
                           {'type': 'Slider', 'minValue': 1, 'maxValue': 10, 'value': 1, 'wholeNumbers': True,
                            'fillRect': 'Fill', 'handleRect': 'Handle'}], [
        node('Fill', [rect((0, 0), (0, 0), (0, 0), (0, 1), pivot=(0, 0.5)), image('#FFB300', raycastTarget=False)]),
        node('Handle', [rect((0, 0), (30, 44), (0, 0.5)), image('#FFFFFF', raycastTarget=False)]),
        node('End', [rect((-6, 0), (12, 24), (1, 0.5)), image([1, 1, 1, 0.01])]),
    ])
    return node('Slider', [rect((0, -120), (560, 70)),
                           {'type': 'UISlider', 'minValueTxt': 'Min', 'maxValueTxt': 'Max', 'currentValueTxt': 'Current',
                            'slider': 'Track'}], [
        track,
        label('Min', '1', (-250, 0), (50, 40), 24, 'white'),
        label('Max', '10', (250, 0), (50, 40), 24, 'white'),
        label('Current', '1', (0, 40), (80, 34), 26, '#FFD54F'),
    ], active=False)


def popup_small():
    comp = {'type': 'PopupShopSmallBunnerView', 'canvases': ['.'], 'isWaterfall': False,
            'topRightPanel': 'TopRightPanel', 'goldTopPanel': 'TopRightPanel/GoldItem',
            'silverTopPanel': 'TopRightPanel/SilverItem', 'marathonTopPanel': 'TopRightPanel/MarathonItem',
            'shardsBlock': 'Panel/Shards', 'mainThingItem': 'Panel/Thing', 'priceBlockGO': 'Panel/PriceBlock',
            'currencyImage': 'Panel/PriceBlock/Currency', 'price': 'Panel/PriceBlock/Amount', 'haveGO': 'Panel/Have',
            'haveCountTxt': 'Panel/Have/Count', 'shardProgressGO': 'Panel/Shards/Progress',
            'progressText': 'Panel/Shards/Progress/Text', 'progressFillSlider': 'Panel/Shards/Progress/Bar',
            'shardIcon': 'Panel/Shards/Icon', 'carNameTxt': 'Panel/Shards/Name', 'whomBlock': 'Panel/Whom',
            'shopCarItemPrefab': 'Prototypes/ShopCarItem',
            'carsRoot': 'Panel/Whom/Cars', 'buyButton': 'Panel/BuyButton', 'uiSlider': 'Panel/Slider',
            'takeAnimEffect': 'Panel/Effect', 'closeButton': 'Panel/CloseButton'}
    thing = al.tile('ThingItemSmall')
    thing['name'] = 'Thing'
    thing['components'][0] = rect((-300, 60), (150, 170))
    car_row = node('ShopCarItem', [rect((0, 0), (120, 110)), image('#37474F'),
                                   {'type': 'ShopCarItem', 'countTxt': 'Count', 'carImage': 'Car'}], [
        icon('Car', (0, 12), (110, 70)),
        label('Count', '0/0', (0, -38), (110, 30), 22, 'white')], active=False)
    panel = al.panel((1000, 560), '#263238', [
        thing,
        node('Shards', [rect((120, 80), (520, 140))], [
            icon('Icon', (-220, 30), (64, 64), 'icons/res/shard'),
            # Whose shards they are, over the bar and in line with it.
            node('Name', [rect((30, 40), (420, 40)), text('', 30, 'white', 'MiddleLeft', bold=True)]),
            node('Progress', [rect((30, -20), (420, 70))], [
                node('Bar', [rect((0, 10), (420, 26)), image('#37474F'),
                             {'type': 'Slider', 'minValue': 0, 'maxValue': 1, 'value': 0, 'interactable': False,
                              'fillRect': 'Fill'}], [
                    node('Fill', [rect((0, 0), (0, 0), (0, 0), (0, 1), pivot=(0, 0.5)), image('#7E57C2', raycastTarget=False)])]),
                node('Text', [rect((0, -24), (420, 30)), text('', 24, 'white', bold=True)]),
            ]),
        ], active=False),
        node('Have', [rect((120, 140), (520, 50))], [
            node('Label', [rect((-100, 0), (260, 44)), text('sp_you_have', 24, '#CFD8DC', 'MiddleRight', local=True)]),
            node('Count', [rect((124, 0), (160, 44)), text('0', 30, 'white', 'MiddleLeft', bold=True)]),
        ], active=False),
        node('Whom', [rect((120, 20), (600, 150))], [
            node('Label', [rect((0, 60), (600, 30)), text('sp_who_needs', 22, '#CFD8DC', local=True)]),
            node('Cars', [rect((0, -18), (600, 110)),
                          {'type': 'HorizontalLayoutGroup', 'spacing': 10, 'childAlignment': 'MiddleCenter',
                           'childControlWidth': False, 'childControlHeight': False,
                           'childForceExpandWidth': False, 'childForceExpandHeight': False}]),
        ], active=False),
        node('PriceBlock', [rect((-300, -210), (220, 60)), image([0, 0, 0, 0.3], raycastTarget=False)], [
            icon('Currency', (-80, 0), (44, 44), 'icons/res/realmoney'),
            node('Amount', [rect((20, 0), (150, 54)), text('0', 32, 'white', bold=True)]),
        ], active=False),
        units_slider(),
        button('BuyButton', (300, -210), (260, 76), '#43A047', 'sp_buy', font=30),
        button('CloseButton', (470, 250), (64, 64), '#B71C1C', 'X', local=False, font=30),
        node('Effect', [rect((0, 0), (10, 10)), {'type': 'TakeAnimationEffect', 'animationTime': 0.5,
                                                 'animatedShift': [0, 160, 0], 'objectsToAnimate': ['Thing']}]),
    ])
    prototypes = node('Prototypes', [rect((0, 0), (120, 110))], [car_row], active=False)
    return node('PopupShopSmallBunner', al.view_root('PopupShopSmallBunner', comp),
                [al.dim(), panel, prototypes, currency_panel()], active=False)


# ---------------------------------------------------------------- empty-currency popup

# (currency number, title key, description key) for every currency the market does not sell.
EMPTY_CURRENCIES = [(9, 'pec_title_userxp', 'pec_desc_userxp'), (10, 'pec_title_powder', 'pec_desc_powder'),
                    (12, 'pec_title_clanpoint', 'pec_desc_clanpoint'),
                    (13, 'pec_title_maraphonepoint', 'pec_desc_maraphonepoint'),
                    (14, 'pec_title_compaign3point', 'pec_desc_compaign3point'),
                    (15, 'pec_title_bigchestpoint', 'pec_desc_bigchestpoint')]


def popup_empty_currency():
    comp = {'type': 'Menu::Shop::PopupEmptyCurrency', 'canvases': ['.'], 'isWaterfall': False,
            'currencyInfos': [{'currencyType': c, 'title': t, 'descriptrion': d} for c, t, d in EMPTY_CURRENCIES],
            'image': 'Panel/Icon', 'titleText': 'Panel/Title', 'descriptionText': 'Panel/Desc',
            'needCountText': 'Panel/Need/Count', 'currentCountText': 'Panel/Current',
            'continueButton': 'Panel/ContinueButton'}
    panel = al.panel((760, 460), '#37474F', [
        label('Title', '', (0, 180), (720, 50), 34, '#FFD54F'),
        icon('Icon', (0, 90), (100, 100), 'icons/res/clanpoint'),
        node('Need', [rect((0, 10), (600, 50))], [
            # The caption ends where the number begins: right- and left-aligned about a small gap.
            node('Label', [rect((-110, 0), (260, 44)), text('pec_need', 26, '#CFD8DC', 'MiddleRight', local=True)]),
            node('Count', [rect((130, 0), (200, 44)), text('0', 32, 'white', 'MiddleLeft', bold=True)]),
        ]),
        label('Current', '', (0, -40), (600, 40), 24, 'white'),
        label('Desc', '', (0, -100), (680, 70), 22, '#E0E0E0'),
        button('ContinueButton', (0, -180), (280, 70), '#43A047', 'pec_continue', font=28),
    ])
    return node('PopupEmptyCurrency', al.view_root('PopupEmptyCurrency', comp), [al.dim(), panel], active=False)


def main():
    shop()
    al.write(os.path.join(MENU, 'PopupShopBigBunner.json'), popup_big())
    al.write(os.path.join(MENU, 'PopupShopSmallBunner.json'), popup_small())
    al.write(os.path.join(MENU, 'PopupEmptyCurrency.json'), popup_empty_currency())


if __name__ == '__main__':
    main()
