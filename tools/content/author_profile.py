#!/usr/bin/env python3
"""Writes the player-profile popups under assets/templates/menu and adds them to the menu scene:
the level-up popup and the invitation-reward popup (the pending rewards the ping brings), the
rate and invite popups, the settings screen with its avatar and language choosers, the
change-name and gift-code popups; and the avatar table (one picture per catalogue car).

Everything is drawn from plain shapes and the package's icons; run it again after changing it
(it is idempotent).

    tools/content/author_profile.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import author_lobby as al  # noqa: E402  (the menus' shape helpers)
import author_shop as ash  # noqa: E402  (the icons)
import look  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')

rect, image, text, node, label, button, fill = al.rect, al.image, al.text, al.node, al.label, al.button, al.fill
icon = ash.icon


def static_tiles(name, pos, count, template='menu/reward/ThingItem', width=720, height=190):
    tiles = [{'name': 'Tile%d' % i, 'template': template} for i in range(count)]
    return node(name, [rect(pos, (width, height)),
                       {'type': 'HorizontalLayoutGroup', 'spacing': 14, 'childAlignment': 'MiddleCenter',
                        'childControlWidth': False, 'childControlHeight': False,
                        'childForceExpandWidth': False, 'childForceExpandHeight': False},
                       {'type': 'Menu::Reward::StaticBlockThings', 'containetParent': '.', 'thingType': 0,
                        'rewardItems': [t['name'] for t in tiles]}], tiles)


def popup_level_up():
    # Queued: the popup queue opens it with the pending reward it shows.
    comp = {'type': 'PopupLevelUpView', 'canvases': ['.'], 'isWaterfall': True,
            'rewardLoot': 'Panel/Rewards', 'levelText': 'Panel/Badge/Level',
            'continueButton': 'Panel/ContinueButton', 'upgradeCarButton': 'Panel/UpgradeCarButton'}
    panel = al.panel((900, 560), '#1B5E20', [
        label('Title', 'popup_levelup_title', (0, 246), (860, 60), 40, '#FFD54F', local=True),
        node('Badge', [rect((0, 150), (120, 120)), image('#FFB300', raycastTarget=False)], [
            node('Level', [fill(), text('1', 60, 'white', bold=True)]),
        ]),
        static_tiles('Rewards', (0, -20), 4),
        button('ContinueButton', (-170, -210), (300, 80), '#43A047', 'popup_levelup_continue'),
        button('UpgradeCarButton', (170, -210), (300, 80), '#1E88E5', 'popup_levelup_upgrade'),
    ])
    return node('PopupLevelUp', al.view_root('PopupLevelUp', comp), [al.dim(), panel], active=False)


def popup_share_reward():
    comp = {'type': 'Menu::PopupShare::PopupShareRewardView', 'canvases': ['.'], 'isWaterfall': True,
            'chestAnimationActions': 'Panel/Chest', 'animator': 'Panel', 'goldCntTxt': 'Panel/Gold/Count',
            'takeButton': 'Panel/TakeButton'}
    # The panel's own clips: taking plays a short shrink whose end closes the popup.
    states = [
        {'name': 'Falling', 'length': 1, 'loop': True, 'tracks': [{'property': 'scale', 'keys': [[0, 1]], 'step': True}]},
        {'name': 'Shown', 'length': 1, 'loop': True, 'tracks': [{'property': 'scale', 'keys': [[0, 1]], 'step': True}]},
        {'name': 'Took', 'length': 0.35, 'next': 'Done',
         'tracks': [{'property': 'scale', 'keys': [[0, 1], [0.35, 0.85]]}],
         'events': [{'time': 0.35, 'name': 'OnAnimationFinish'}]},
        {'name': 'Done', 'length': 1, 'loop': True},
    ]
    transitions = [
        {'from': 'Done', 'to': 'Falling', 'bool': 'IsStartFall', 'value': 1},
        {'from': 'Falling', 'to': 'Shown', 'bool': 'IsOpened', 'value': 1},
        {'from': 'Falling', 'to': 'Took', 'bool': 'IsRewardTook', 'value': 1},
        {'from': 'Shown', 'to': 'Took', 'bool': 'IsRewardTook', 'value': 1},
    ]
    panel = node('Panel', [rect((0, 0), (900, 560)), image('#4A148C'),
                           {'type': 'Animator', 'defaultState': 'Falling', 'unscaledTime': True,
                            'parameters': {'IsStartFall': False, 'IsOpened': False, 'IsRewardTook': False},
                            'states': states, 'transitions': transitions}], [
        label('Title', 'popup_share_reward_title', (0, 236), (860, 60), 36, '#FFD54F', local=True),
        al.chest('Chest', al.PURPLE_CHEST),
        node('Gold', [rect((0, -120), (260, 70))], [
            icon('Icon', (-60, 0), (60, 60), 'icons/res/gold'),
            node('Count', [rect((40, 0), (140, 60)), text('0', 40, 'white', 'MiddleLeft', bold=True)]),
        ]),
        button('TakeButton', (0, -210), (280, 80), '#43A047', 'popup_reward_take'),
    ])
    return node('PopupShareReward', al.view_root('PopupShareReward', comp), [al.dim(), panel], active=False)


def invite_item(name, pos):
    return node(name, [rect(pos, (150, 170)), image('#37474F'),
                       {'type': 'Menu::PopupInviteFriend::InviteItem', 'image': 'Icon', 'countTxt': 'Count'}], [
        icon('Icon', (0, 16), (90, 90), 'icons/res/gold'),
        node('Count', [rect((0, -58), (140, 40)), text('0', 28, 'white', bold=True)]),
    ])


def popup_invite_friend():
    comp = {'type': 'Menu::PopupInviteFriend::PopupInviteFriend', 'canvases': ['.'], 'isWaterfall': False,
            'mineLootItems': ['Panel/Variant1/Mine'], 'friendLootItems': ['Panel/Variant1/Friend'],
            'variants': ['Panel/Variant1'], 'shareButton': 'Panel/ShareButton',
            'closeButton': 'Panel/CloseButton'}
    variant = node('Variant1', [rect((0, 10), (860, 300))], [
        label('MineCaption', 'popup_invite_you_get', (-200, 120), (380, 40), 24, '#CFD8DC', local=True),
        invite_item('Mine', (-200, -10)),
        label('FriendCaption', 'popup_invite_friend_gets', (200, 120), (380, 40), 24, '#CFD8DC', local=True),
        invite_item('Friend', (200, -10)),
    ])
    panel = al.panel((900, 540), '#0D47A1', [
        label('Title', 'popup_invite_title', (0, 226), (740, 60), 38, '#FFD54F', local=True),
        variant,
        button('ShareButton', (0, -200), (320, 80), '#43A047', 'popup_invite_share'),
        button('CloseButton', (410, 230), (56, 56), '#B71C1C', 'X', local=False),
    ])
    return node('PopupInviteFriend', al.view_root('PopupInviteFriend', comp), [al.dim(), panel], active=False)


def star(i):
    return node('Star%d' % i, [rect(((i - 3) * 110, 0), (96, 96)), image([0, 0, 0, 0]), {'type': 'Button'},
                               {'type': 'Menu::RateGame::RateStar', 'starEmpty': 'Empty', 'starFilled': 'Filled'}], [
        node('Empty', [fill(), image('#546E7A', raycastTarget=False)]),
        node('Filled', [fill(), image('#FFC107', raycastTarget=False)], active=False),
    ])


def popup_rate_game():
    comp = {'type': 'Menu::RateGame::PopupRateGame', 'canvases': ['.'], 'isWaterfall': False,
            'rateStars': ['Panel/Stars/Star%d' % i for i in range(1, 6)], 'stady1GO': 'Panel/Stage1',
            'stady2GO': 'Panel/Stage2', 'confirmBtn': 'Panel/Stage1/ConfirmButton', 'starsRect': 'Panel/Stars',
            'storeButton': 'Panel/Stage2/StoreButton', 'closeButton': 'Panel/CloseButton',
            'stady1StarsPos': [0, 20], 'stady2StarsPos': [0, 90]}
    panel = al.panel((860, 520), '#311B92', [
        node('Stage1', [fill()], [
            label('Question', 'popup_rate_question', (0, 180), (720, 80), 32, 'white', local=True),
            button('ConfirmButton', (0, -180), (300, 80), '#43A047', 'popup_rate_confirm'),
        ]),
        node('Stage2', [fill()], [
            label('Thanks', 'popup_rate_thanks', (0, 180), (800, 80), 32, '#FFD54F', local=True),
            label('Ask', 'popup_rate_store_ask', (0, -40), (800, 80), 26, 'white', local=True),
            button('StoreButton', (0, -180), (320, 80), '#1E88E5', 'popup_rate_store'),
        ], active=False),
        node('Stars', [rect((0, 20), (560, 110))], [star(i) for i in range(1, 6)]),
        button('CloseButton', (400, 230), (56, 56), '#B71C1C', 'X', local=False),
    ])
    return node('PopupRateGame', al.view_root('PopupRateGame', comp), [al.dim(), panel], active=False)


# ---------------------------------------------------------------- settings

PANEL = '#263238'
CAPTION = '#B0BEC5'


def switch(name, pos):
    comp = {'type': 'SettingsButton', 'bgImage': '.', 'tumblerImage': 'Tumbler', 'tumbler': 'Tumbler',
            'onColor': '#43A047', 'offColor': '#78909C', 'disabledColor': '#455A64',
            'innerOnColor': '#FFFFFF', 'innerOffColor': '#ECEFF1', 'innerDisabledColor': '#90A4AE'}
    return node(name, [rect(pos, (84, 44)), image('#43A047'), {'type': 'Button'}, comp], [
        node('Tumbler', [rect((17.5, 0), (38, 38)), image('#FFFFFF', sprite=look.HINT, preserveAspect=True,
                                                          raycastTarget=False)]),
    ])


def option_row(name, key, y, control):
    return node(name, [rect((0, y), (460, 60))], [
        label('Caption', key, (-90, 0), (260, 50), 26, 'white', 'MiddleLeft', local=True),
        control,
    ])


def stat(name, key, pos):
    return node(name, [rect(pos, (200, 80)), image([0, 0, 0, 0.25])], [
        label('Caption', key, (0, 20), (190, 34), 20, CAPTION, local=True),
        node('Count', [rect((0, -18), (190, 40)), text('0', 32, 'white', bold=True)]),
    ])


def text_field(name, pos, size, hint_key, limit=24, font=30):
    field = {'type': 'InputField', 'textComponent': 'Text', 'placeholder': 'Placeholder', 'characterLimit': limit}
    w, h = size
    return node(name, [rect(pos, size), image('#ECEFF1'), field], [
        node('Text', [rect((0, 0), (w - 24, h)), text('', font, '#263238', 'MiddleLeft', richText=False)]),
        node('Placeholder', [rect((0, 0), (w - 24, h)), text(hint_key, font - 4, '#90A4AE', 'MiddleLeft', local=True)]),
    ])


def avatar_item():
    comp = {'type': 'Menu::Settings::AvatarItem', 'lockGO': 'Lock', 'avatarImage': 'Avatar',
            'selectedBorderGO': 'Border', 'button': '.'}
    return node('AvatarItem', [rect((0, 0), (150, 110)), image('#37474F'), {'type': 'Button'}, comp], [
        node('Border', [fill(), image('#FFD54F', raycastTarget=False)], active=False),
        node('Avatar', [rect((0, 0), (140, 100)), image('#FFFFFF', raycastTarget=False, preserveAspect=True)]),
        node('Lock', [fill(), image([0, 0, 0, 0.6], raycastTarget=False)], [
            node('Mark', [rect((0, 0), (48, 48)), image('#FFFFFF', sprite='ui/campaign/lock_big', preserveAspect=True,
                                                        raycastTarget=False)]),
        ], active=False),
    ])


def avatars_panel():
    comp = {'type': 'AvatarsPopup', 'avatarItemPrefab': 'menu/social/AvatarItem', 'root': 'Items/Viewport/Content',
            'contentRoot': 'Content', 'choseButton': 'ChoseButton', 'closeButton': 'CloseButton'}
    items = node('Items', [rect((0, 10), (1000, 440)),
                           {'type': 'ScrollRect', 'content': 'Viewport/Content', 'horizontal': False,
                            'vertical': True, 'movementType': 'Elastic'}], [
        node('Viewport', [fill(), image([0, 0, 0, 0.25]), {'type': 'Mask', 'showMaskGraphic': True}], [
            node('Content', [rect((0, 0), (1000, 440), (0.5, 1), pivot=(0.5, 1)),
                             {'type': 'GridLayoutGroup', 'cellSize': [150, 110], 'spacing': [12, 12],
                              'constraint': 'FixedColumnCount', 'constraintCount': 6,
                              'padding': {'left': 6, 'right': 6, 'top': 12, 'bottom': 12},
                              'childAlignment': 'UpperCenter'},
                             {'type': 'ContentSizeFitter', 'verticalFit': 'PreferredSize'}]),
        ]),
    ])
    return node('Avatars', [rect((0, 0), (1100, 640)), image(PANEL), comp], [
        label('Title', 'sett_avatar_title', (0, 280), (1000, 56), 34, '#FFD54F', local=True),
        items,
        button('ChoseButton', (0, -262), (300, 76), '#43A047', 'sett_avatar_choose'),
        # Back to the settings without choosing, where the language chooser has its X too.
        button('CloseButton', (510, 280), (56, 56), '#B71C1C', 'X', local=False),
    ], active=False)


def language_panel():
    # The first-run chooser's flags and marker, with a confirmation before the language changes.
    with open(os.path.join(ASSETS, 'templates', 'loader', 'LanguagePopup.json')) as f:
        loader = json.load(f)
    loader_panel = next(c for c in loader['children'] if c['name'] == 'Panel')
    select = next(c for c in loader_panel['children'] if c['name'] == 'Select')
    items = next(c for c in loader_panel['children'] if c['name'] == 'Items')
    chooser = next(c for c in loader['components'] if c['type'] == 'Menu::LanguageLoaderPopup')
    comp = {'type': 'Menu::Settings::LanguagePopup', 'select': 'Select', 'langItems': chooser['langItems'],
            'acceptBtn': 'YN/AcceptButton', 'confirmBtn': 'ConfirmButton', 'refuseBtn': 'YN/NoButton',
            'closeBtn': 'CloseButton', 'ynPopup': 'YN'}
    comp['langItems'] = [p.replace('Panel/', '', 1) for p in comp['langItems']]
    yn = node('YN', [fill(), image([0, 0, 0, 0.7])], [
        node('Box', [rect((0, 0), (640, 300)), image('#37474F')], [
            label('Question', 'sett_lang_question', (0, 60), (600, 100), 28, 'white', local=True),
        ]),
        button('AcceptButton', (-140, -80), (240, 76), '#43A047', 'sett_yes'),
        button('NoButton', (140, -80), (240, 76), '#B71C1C', 'sett_no'),
    ], active=False)
    return node('LanguagePopup', [rect((0, 0), (1100, 640)), image(PANEL), comp], [
        label('Title', 'sett_lang_title', (0, 270), (940, 56), 34, '#FFD54F', local=True),
        select,
        items,
        button('ConfirmButton', (0, -250), (300, 76), '#43A047', 'sett_lang_confirm'),
        button('CloseButton', (510, 280), (56, 56), '#B71C1C', 'X', local=False),
        yn,
    ], active=False)


def overlay_language_popup():
    # The same chooser on a canvas of its own, above everything, for the persistent overlay.
    chooser = language_panel()
    chooser['active'] = True
    return node('OverlayLanguagePopup', [fill(), {'type': 'Canvas', 'sortingLayer': 'UIOverlay', 'sortingOrder': 160},
                                         {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize',
                                          'referenceResolution': [1280, 720], 'matchWidthOrHeight': 0.5}],
                [chooser], active=True)


def settings_view():
    # The pictures the screen fills in: the player's avatar and the saved language's flag.
    comp = {'type': 'SettingsView', 'canvases': ['.'], 'isWaterfall': False,
            'avatar': 'Content/Profile/AvatarButton/Avatar', 'langFlag': 'Content/Options/Language/LanguageButton/Flag'}
    profile = node('Profile', [rect((-270, 60), (500, 380))], [
        node('AvatarButton', [rect((-150, 100), (170, 130)), image('#37474F'), {'type': 'Button'}], [
            node('Avatar', [rect((0, 0), (160, 118)), image('#FFFFFF', raycastTarget=False, preserveAspect=True)]),
        ]),
        text_field('NickName', (90, 130), (290, 60), 'sett_nick_hint'),
        button('ChangeNameButton', (90, 70), (290, 44), '#455A64', 'sett_change_name', font=20),
        stat('Races', 'sett_races', (-110, -80)),
        stat('Cars', 'sett_cars', (110, -80)),
    ])
    lang = node('LanguageButton', [rect((140, 0), (150, 56)), image('#37474F'), {'type': 'Button'}], [
        node('Flag', [rect((-42, 0), (54, 38)), image('#FFFFFF', raycastTarget=False, preserveAspect=True)]),
        node('Name', [rect((30, 0), (80, 50)), text('', 26, 'white', bold=True)]),
    ])
    options = node('Options', [rect((270, 90), (460, 260))], [
        option_row('Language', 'sett_language', 80, lang),
        option_row('Music', 'sett_music', 0, switch('Switch', (140, 0))),
        option_row('Sound', 'sett_sound', -80, switch('Switch', (140, 0))),
    ])
    buttons = node('Buttons', [rect((0, -170), (1040, 70))], [
        button('GiftCodeButton', (-390, 0), (240, 64), '#6A1B9A', 'sett_gift_code', font=22),
        button('InviteButton', (-130, 0), (240, 64), '#1E88E5', 'sett_invite', font=22),
        button('RateButton', (130, 0), (240, 64), '#F9A825', 'sett_rate', font=22),
        button('FacebookButton', (390, 0), (240, 64), '#3949AB', 'sett_account', font=22),
    ])
    links = node('Links', [rect((0, -260), (1040, 56))], [
        button('PrivacyButton', (-420, 0), (190, 48), '#37474F', 'sett_privacy', font=18),
        button('TermsButton', (-210, 0), (190, 48), '#37474F', 'sett_terms', font=18),
        button('VideoButton', (0, 0), (190, 48), '#37474F', 'sett_video', font=18),
        button('PicturesButton', (210, 0), (190, 48), '#37474F', 'sett_pictures', font=18),
        button('SiteButton', (420, 0), (190, 48), '#37474F', 'sett_site', font=18),
    ])
    content = node('Content', [rect((0, 0), (1100, 640)), image(PANEL)], [
        label('Title', 'sett_title', (0, 280), (940, 56), 38, '#FFD54F', local=True),
        button('CloseButton', (510, 280), (56, 56), '#B71C1C', 'X', local=False),
        profile, options, buttons, links,
    ])
    return node('Settings', al.view_root('Settings', comp), [al.dim(), content, avatars_panel(), language_panel()],
                active=False)


def popup_change_name():
    comp = {'type': 'PopupChangeName', 'canvases': ['.'], 'isWaterfall': False, 'goodColor': '#66BB6A',
            'badColor': '#EF5350'}
    panel = al.panel((760, 420), PANEL, [
        label('Title', 'popup_change_name_title', (0, 160), (620, 56), 34, '#FFD54F', local=True),
        text_field('NickName', (0, 50), (520, 64), 'sett_nick_hint'),
        node('Message', [rect((0, -20), (520, 40)), text('', 24, '#66BB6A', richText=False)]),
        button('ConfirmButton', (0, -130), (300, 76), '#43A047', 'popup_change_name_confirm'),
        button('CloseButton', (350, 180), (56, 56), '#B71C1C', 'X', local=False),
    ])
    return node('PopupChangeName', al.view_root('PopupChangeName', comp), [al.dim(), panel], active=False)


def popup_gift_code():
    comp = {'type': 'PopupGiftcode', 'canvases': ['.'], 'isWaterfall': False}
    code = node('CodeStage', [fill()], [
        label('Hint', 'popup_gift_enter', (0, 120), (700, 50), 26, CAPTION, local=True),
        text_field('Code', (0, 40), (520, 64), 'popup_gift_hint', limit=32),
        button('OkButton', (0, -120), (280, 76), '#43A047', 'popup_gift_ok'),
        node('OkButtonOff', [rect((0, -120), (280, 76)), image('#546E7A', raycastTarget=False)], [
            node('Label', [fill(), text('popup_gift_ok', 26, '#B0BEC5', local=True)]),
        ]),
    ])
    gift = node('GiftStage', [fill()], [
        al.reward_list('Rewards', (0, 30), (700, 190), 'menu/reward/ThingItem'),
        button('GetButton', (0, -140), (280, 76), '#43A047', 'popup_gift_get'),
    ], active=False)
    panel = al.panel((800, 460), '#4A148C', [
        label('Title', 'popup_gift_title', (0, 190), (660, 56), 34, '#FFD54F', local=True),
        code, gift,
        button('CloseButton', (370, 200), (56, 56), '#B71C1C', 'X', local=False),
    ])
    return node('PopupGiftCode', al.view_root('PopupGiftCode', comp), [al.dim(), panel], active=False)


def avatar_table():
    # One avatar per catalogue car, in catalogue order: its picture of make_car_pictures.py, each
    # car in a paint of its own.
    with open(os.path.join(ASSETS, 'cars', 'catalogue.json')) as f:
        catalogue = json.load(f)['carInfos']
    rows = []
    for car in catalogue:
        with open(os.path.join(ASSETS, 'cars', car['carSetting'] + '.json')) as f:
            car_id = json.load(f)['m_id']
        rows.append({'carId': car_id, 'sprite': 'cars/avatars/' + car['carSetting']})
    return {'avatarItems': rows}


POPUPS = {'PopupLevelUp': popup_level_up, 'PopupShareReward': popup_share_reward,
          'PopupInviteFriend': popup_invite_friend, 'PopupRateGame': popup_rate_game, 'Settings': settings_view,
          'PopupChangeName': popup_change_name, 'PopupGiftCode': popup_gift_code}


def main():
    for name, make in POPUPS.items():
        al.write(os.path.join(MENU, name + '.json'), make())
    al.write(os.path.join(MENU, 'social', 'AvatarItem.json'), avatar_item())
    al.write(os.path.join(MENU, 'social', 'OverlayLanguagePopup.json'), overlay_language_popup())
    al.write(os.path.join(ASSETS, 'lookup', 'AvatarImagesDatabase.json'), avatar_table())
    al.add_menu_views(ASSETS, POPUPS)


if __name__ == '__main__':
    main()
