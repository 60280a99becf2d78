#!/usr/bin/env python3
"""Writes the day's purchase popups under assets/templates/menu and adds them to the menu scene:
the buy-fuel popup (the next rung of the fuel price ladder, or a countdown to the server's
midnight), the instant-race popup (a slider of races with their powder and fuel price) and the
buy-tries popup (the next price of the day's tries, or a countdown to the record's reset).

Everything is drawn from plain shapes and the package's icons; run it again after changing it
(it is idempotent).

    tools/content/author_purchase_popups.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import author_lobby as al  # noqa: E402  (the menus' shape helpers)
import author_shop as ash  # noqa: E402  (the shop's slider and icons)

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')

rect, image, text, node, label, button = al.rect, al.image, al.text, al.node, al.label, al.button
icon = ash.icon


def wait_button(name, pos, size=(320, 76)):
    # The countdown stands where the buy button stood; its own face is the countdown.
    return node(name, [rect(pos, size), {'type': 'UIWaitServerMidnightBtn', 'waitBtnGO': 'Wait',
                                         'timerTxt': 'Wait/Time'}], [
        node('Wait', [al.fill(), image('#546E7A')], [
            label('Caption', 'pfe_wait', (0, 14), (size[0], 30), 20, '#CFD8DC', local=True),
            node('Time', [rect((0, -14), (size[0], 36)), text('', 30, 'white', bold=True)]),
        ], active=False),
    ])


def amount(name, sprite, pos, colour='white'):
    return node(name, [rect(pos, (220, 80))], [
        icon('Icon', (-60, 0), (64, 64), sprite),
        node('Count', [rect((40, 0), (120, 60)), text('0', 36, colour, 'MiddleLeft', bold=True)]),
    ])


def popup_fuel_empty():
    comp = {'type': 'PopupFuelEmpty', 'canvases': ['.'], 'isWaterfall': False,
            'txBtnPrice': 'Panel/PriceBlock/TakeButton/Price', 'txBuysAvailable': 'Panel/BuysLeft',
            'waitBtn': 'Panel/WaitButton', 'priceBlockGO': 'Panel/PriceBlock',
            'benzCnt': 'Panel/Fuel/Count', 'sphereCnt': 'Panel/Powder/Count',
            'takeButton': 'Panel/PriceBlock/TakeButton', 'closeButton': 'Panel/CloseButton'}
    take = node('TakeButton', [rect((0, 0), (320, 76)), image('#43A047'), {'type': 'Button'}], [
        icon('Gold', (-60, 0), (44, 44), 'icons/res/gold'),
        node('Price', [rect((30, 0), (160, 60)), text('0', 34, 'white', 'MiddleLeft', bold=True)]),
    ])
    panel = al.panel((720, 480), '#263238', [
        label('Title', 'pfe_title', (0, 190), (560, 56), 34, '#FFD54F', local=True),  # short of the close button
        amount('Fuel', 'icons/res/benzin', (-130, 70)),
        amount('Powder', 'icons/res/powder', (130, 70)),
        # The authored text is the key of the line; the popup fills in the purchases left.
        node('BuysLeft', [rect((0, -40), (680, 40)), text('pfe_buys_left', 24, '#CFD8DC')]),
        node('PriceBlock', [rect((0, -140), (320, 76))], [take]),
        wait_button('WaitButton', (0, -140)),
        button('CloseButton', (320, 200), (56, 56), '#B71C1C', 'X', local=False),
    ])
    return node('PopupFuelEmpty', al.view_root('PopupFuelEmpty', comp), [al.dim(), panel], active=False)


def popup_instantly_race():
    comp = {'type': 'PopupInstantlyRace', 'canvases': ['.'], 'isWaterfall': False,
            'slider': 'Panel/Slider', 'powderPriceTxt': 'Panel/Powder/Count', 'fuelPriceTxt': 'Panel/Fuel/Count',
            'btnTitleTxt': 'Panel/ConfirmButton/Label', 'confirmButton': 'Panel/ConfirmButton',
            'closeButton': 'Panel/CloseButton'}
    slider = ash.units_slider()
    slider['components'][0] = rect((0, -30), (560, 70))
    slider['active'] = True
    confirm = node('ConfirmButton', [rect((0, -160), (320, 76)), image('#43A047'), {'type': 'Button'}], [
        # The title's key; the popup localises it once and puts "buy" there when nothing is affordable.
        node('Label', [al.fill(), text('pir_race', 30, 'white', bold=True)])])
    panel = al.panel((760, 500), '#1A237E', [
        label('Title', 'pir_title', (0, 200), (600, 56), 34, '#FFD54F', local=True),  # short of the close button
        label('Desc', 'pir_desc', (0, 145), (700, 40), 22, '#C5CAE9', local=True),
        amount('Powder', 'icons/res/powder', (-130, 70), '#FFFFFF'),
        amount('Fuel', 'icons/res/benzin', (130, 70), '#FFFFFF'),
        slider,
        confirm,
        button('CloseButton', (340, 210), (56, 56), '#B71C1C', 'X', local=False),
    ])
    return node('PopupInstantlyRace', al.view_root('PopupInstantlyRace', comp), [al.dim(), panel], active=False)


def popup_buy_tries():
    comp = {'type': 'Menu::PopupTryReset::PopupMissionHeroTryReset', 'canvases': ['.'], 'isWaterfall': False,
            'priceText': 'Panel/PriceBlock/Price', 'availableText': 'Panel/Available',
            'priceBlock': 'Panel/PriceBlock', 'buyBtn': 'Panel/BuyButton', 'waitBtn': 'Panel/WaitButton',
            'closeButton': 'Panel/CloseButton'}
    panel = al.panel((700, 460), '#4A148C', [
        label('Title', 'pbt_title', (0, 180), (540, 56), 34, '#FFD54F', local=True),  # short of the close button
        icon('Tries', (0, 80), (96, 96), 'icons/res/missiontries'),
        node('Available', [rect((0, -5), (660, 40)), text('', 26, 'white')]),
        node('PriceBlock', [rect((0, -65), (220, 56)), image([0, 0, 0, 0.3], raycastTarget=False)], [
            icon('Gold', (-60, 0), (40, 40), 'icons/res/gold'),
            node('Price', [rect((24, 0), (140, 50)), text('0', 30, 'white', 'MiddleLeft', bold=True)]),
        ]),
        button('BuyButton', (0, -150), (320, 76), '#43A047', 'pbt_buy', font=30),
        wait_button('WaitButton', (0, -150)),
        button('CloseButton', (310, 190), (56, 56), '#B71C1C', 'X', local=False),
    ])
    return node('PopupMissionHeroTryReset', al.view_root('PopupMissionHeroTryReset', comp), [al.dim(), panel],
                active=False)


POPUPS = {'PopupFuelEmpty': popup_fuel_empty, 'PopupInstantlyRace': popup_instantly_race,
          'PopupMissionHeroTryReset': popup_buy_tries}


def main():
    for name, make in POPUPS.items():
        al.write(os.path.join(MENU, name + '.json'), make())
    # The menu scene holds every view, inactive: these join it once, below the overlay.
    scene_path = os.path.join(ASSETS, 'scenes', 'Menu.json')
    with open(scene_path) as f:
        scene = json.load(f)
    objects = scene['objects']
    for name in POPUPS:
        if name not in [o.get('name') for o in objects]:
            at = next((i for i, o in enumerate(objects) if o.get('name') == 'Notifications'), len(objects))
            objects.insert(at, {'name': name, 'template': 'menu/' + name})
    al.write(scene_path, scene)


if __name__ == '__main__':
    main()
